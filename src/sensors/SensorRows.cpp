// The result list's set-up, message rows and the clearing of the sensors' row marks.
#include "sensors/SensorRows.h"

#include <algorithm>
#include <cstring>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "html/EditorSelection.h"
#include "html/HtmlText.h"
#include "vcl/SysUtils.h"
#include "win/Sound.h"

namespace sensorrows {

namespace {

constexpr TColor kGrey = TColor(128 | (128 << 8) | (128 << 16));
constexpr auto npos = AnsiString::npos;

AnsiString TabsToBlanks(std::string_view S)
{
    AnsiString out(S);
    std::replace(out.begin(), out.end(), '\t', ' ');
    return out;
}

}  // namespace

void SetupView(TListView* View, TPopupMenu* Menu, std::initializer_list<const char*> Captions, const char* Section)
{
    View->SetPopupMenu(Menu);
    int column = 0;
    for (const char* caption : Captions) View->SetColumnCaption(column++, caption);
    View->SetViewStyle(TMain::ReadIniInteger("Kelvadore.ini", Section, "ViewStyle", 1) != 0 ? vsReport : vsList);
    if (Main) View->SetSmallImages(Main->SmallIcons());
    View->ClearItems();
}

void ShowMessage(TListView* View, const AnsiString& Text, std::initializer_list<AnsiString> SubItems)
{
    View->ClearItems();
    View->Font()->SetColor(kGrey);
    TListItem* row = View->AddItem();
    row->SetCaption(Text);
    row->SetImageIndex(kMessageImage);
    if (SubItems.size() == 0) return;
    TStrings* sub = row->SubItems();
    TUpdateLock<TStrings> lock(sub);
    for (const AnsiString& s : SubItems) sub->Add(s);
}

void ShowFindings(TListView* View) { View->Font()->SetColor(clWindowText); }

AnsiString SubItem(const TListItem* Row, int Index)
{
    return Row && Index < Row->SubItems()->Count() ? Row->SubItems()->Strings(Index) : AnsiString();
}

void ClearRowMarks(TEditor* Editor)
{
    const TRowMarks sensors(static_cast<uint16_t>(0x7C00));  // marks 10 .. 14
    for (int row = 0; row < Editor->GetListCount(); ++row) {
        const TRowMarks marks = Editor->GetListRowMarks(row);
        if ((marks.Bits & sensors.Bits) == 0) continue;
        for (int mark = rm10; mark <= rm14; ++mark) Editor->DeleteRowMark(row, static_cast<TRowMark>(mark));
    }
}

AnsiString LineFromRow(const TEditor* Editor, int Row, std::vector<size_t>* Starts)
{
    AnsiString line;
    const int count = Editor->GetListCount();
    for (int r = Row; r >= 0 && r < count; ++r) {
        if (Starts) Starts->push_back(line.size());
        line += Editor->GetListString(r);
        if (Editor->GetListRow(r) != raWrapped) break;
    }
    return line;
}

bool MarkAdmitted(int VisibleType, int Kind)
{
    const int limit = VisibleType == 0 ? 1 : VisibleType == 1 ? 3 : VisibleType == 2 ? 4 : -1;
    return Kind <= limit;
}

void SetRowMark(TEditor* Editor, bool UseLeftBar, int VisibleType, int Row, int Kind)
{
    if (!UseLeftBar || !Editor || !MarkAdmitted(VisibleType, Kind)) return;
    if (Row < 1 || Row > Editor->GetListCount()) return;
    Editor->PutRowMark(Row - 1, static_cast<TRowMark>(rm10 + Kind));
}

bool IsCheckTarget(const AnsiString& Path)
{
    const AnsiString name = ExtractFileName(Path);
    const size_t dot = name.rfind('.');
    if (dot == npos || dot + 1 == name.size()) return false;
    return std::string_view(kTargetExtensions).find(AnsiLowerCase(name.substr(dot))) != npos;
}

bool SelectSpot(TEditor* Editor, TListView* View, const TRowSpots& SpotsOf,
                const std::function<AnsiString(const TListItem*)>& KindOf, const char* GoneMessage)
{
    TListItem* item = View->Selected();
    if (!item || item->ImageIndex() == kMessageImage) return false;
    const AnsiString lineText = SubItem(item, 2);
    const int row = StrToIntDef(lineText, 0) - 1;
    const AnsiString& caption = item->Caption();
    const AnsiString kind = KindOf(item);
    std::vector<TSpot> spots;
    if (row >= 0 && row < Editor->GetListCount()) SpotsOf(row, spots);
    // Equal values above on the same row: this row's value is the next one of them.
    int k = 0;
    for (int i = 0; i < item->Index(); ++i) {
        const TListItem* above = View->Items(i);
        if (above->Caption() == caption && SubItem(above, 2) == lineText && KindOf(above) == kind) ++k;
    }
    const TSpot* spot = nullptr;
    for (const TSpot& s : spots)
        if (s.Caption == caption && s.Kind == kind && k-- == 0) {
            spot = &s;
            break;
        }
    if (!spot) {
        Application->MessageBox(GoneMessage, "KELVA DORE", MB_ICONINFORMATION | MB_OK);
        return false;
    }
    Editor->SetSelStart(spot->At);
    Editor->SetSelLength(spot->Length);
    Editor->Perform(EM_SCROLLCARET, 0, 0);
    if (Editor->CanFocus()) Editor->SetFocus();
    return true;
}

AnsiString TargetNote() { return AnsiString("対象拡張子:") + kTargetExtensions; }

void PlayAlert(bool SoundNotify, const AnsiString& SoundFilePath)
{
    if (SoundNotify && !SoundFilePath.empty() && FileExists(SoundFilePath))
        PlaySound(SoundFilePath, SND_FILENAME | SND_ASYNC);
}

// Most rows lack most names: a byte search that folds ASCII letters finds every row that may hold
// the name (and a few more, through trail bytes) before the row is copied and upper-cased. The
// places of the name's first letter, in either case, come from memchr; each is looked at once.
static bool MayHold(std::string_view Row, std::string_view Name)
{
    const auto fold = [](char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 32) : C; };
    const size_t n = Name.size();
    if (n == 0) return true;
    if (Row.size() < n) return false;
    const char upper = fold(Name[0]);
    const char lower = upper >= 'A' && upper <= 'Z' ? static_cast<char>(upper + 32) : upper;
    const char* const end = Row.data() + (Row.size() - n + 1);  // past the last place the name may start
    const auto find = [end](const char* From, char C) {
        return From < end ? static_cast<const char*>(std::memchr(From, C, static_cast<size_t>(end - From))) : nullptr;
    };
    const char* up = find(Row.data(), upper);
    const char* low = lower != upper ? find(Row.data(), lower) : nullptr;
    while (up || low) {
        const char* at = !low ? up : !up ? low : std::min(up, low);
        if (std::equal(Name.begin() + 1, Name.end(), at + 1, [&fold](char A, char B) { return fold(A) == fold(B); }))
            return true;
        if (at == up) up = find(at + 1, upper);
        else low = find(at + 1, lower);
    }
    return false;
}

namespace {

// How far the tags around a row are read for a fix: past the row's end, and back to the "<" of a
// tag that the row begins in.
constexpr int kTagReach = 1 << 20;

bool IsWhite(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

// Whether the attribute name Name is Wanted (upper case) in any letter case. Bytes are compared
// whole: Wanted is ASCII, and a name that holds a double-byte character differs from it in that
// character's lead byte.
bool SameName(std::string_view Name, std::string_view Wanted)
{
    if (Name.size() != Wanted.size()) return false;
    for (size_t i = 0; i < Name.size(); ++i) {
        const char c = Name[i];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c) != Wanted[i]) return false;
    }
    return true;
}

// The values of Names in the tag Tag, whose "<" stands at Open of the text.
void ValuesOfTag(std::string_view Tag, int Open, const std::vector<std::string_view>& Names,
                 const std::function<void(TTagValue&)>& Found)
{
    const htmltext::TTagParts parts = htmltext::ReadTagParts(Tag);
    for (const htmltext::TTagAttribute& a : parts.Attributes) {
        const std::string_view name = Tag.substr(a.NameAt, a.NameEnd - a.NameAt);
        size_t n = 0;
        while (n < Names.size() && !SameName(name, Names[n])) ++n;
        if (n == Names.size()) continue;
        size_t at = a.ValueAt, end = a.ValueEnd;
        if (at == npos) {
            // "NAME=" where the tag ends: an empty value just after the "=".
            size_t k = a.NameEnd;
            while (k < Tag.size() && IsWhite(Tag[k])) ++k;
            if (k >= Tag.size() || Tag[k] != '=') continue;
            at = end = k + 1;
        } else if (a.Quoted) {
            ++at;
            --end;
        } else if (end > at && (Tag[at] == '"' || Tag[at] == '\'')) {
            ++at;  // an opening quote without its partner on the line
        }
        TTagValue value;
        value.Name = n;
        value.NameAt = Open + static_cast<int>(a.NameAt);
        value.ValueAt = Open + static_cast<int>(at);
        value.ValueEnd = Open + static_cast<int>(end);
        value.Quoted = a.Quoted;
        value.Value = AnsiString(Tag.substr(at, end - at));
        value.Element = AnsiString(Tag.substr(parts.ElementAt, parts.ElementEnd - parts.ElementAt));
        Found(value);
    }
}

// ReadTagValues; Whole, when not null, is the whole text that Range reads, from which each tag's
// text is taken without a copy.
void ReadValues(const htmltext::TTextRange& Range, const AnsiString* Whole, int From, int To,
                const std::vector<std::string_view>& Names, const std::function<void(TTagValue&)>& Found,
                const htmltext::TTextKey& Key)
{
    if (Names.empty()) return;
    htmltext::ForEachMarkup(
        Range, From, To,
        [&](htmltext::TMarkup Kind, int Open, int Close) {
            if (Kind != htmltext::TMarkup::Tag) return true;
            const size_t length = static_cast<size_t>(Close - Open + 1);
            if (Whole) ValuesOfTag(std::string_view(*Whole).substr(static_cast<size_t>(Open), length), Open, Names, Found);
            else ValuesOfTag(Range(Open, static_cast<int>(length)), Open, Names, Found);
            return true;
        },
        Key);
}

}  // namespace

void ReadTagValues(const htmltext::TTextRange& Range, int From, int To, const std::vector<std::string_view>& Names,
                   const std::function<void(TTagValue&)>& Found, const htmltext::TTextKey& Key)
{
    ReadValues(Range, nullptr, From, To, Names, Found, Key);
}

void DocumentTagValues(const TEditor* Editor, const std::vector<std::string_view>& Names,
                       const std::function<void(TTagValue&)>& Found)
{
    if (Names.empty()) return;
    // The text is taken once: every piece the reader asks for is a part of it.
    const TEditorScreenStrings* store = Editor->ListStore();
    const AnsiString text = store->TextRange(0, store->TextLength());
    ReadValues(htmltext::StringRange(text), &text, 0, static_cast<int>(text.size()), Names, Found, {});
}

void RowTagValues(TEditor* Editor, int Row, const std::vector<std::string_view>& Names,
                  const std::function<void(TTagValue&)>& Found)
{
    if (Names.empty() || Row < 0 || Row >= Editor->GetListCount()) return;
    const TEditorScreenStrings* store = Editor->ListStore();
    const htmltext::TTextRange range = editsel::RangeOf(Editor);
    const htmltext::TTextKey key = editsel::KeyOf(Editor);
    const int rowStart = store->RowOffset(Row);
    const int rowEnd = rowStart + static_cast<int>(Editor->GetListString(Row).size());
    int from = rowStart, open = 0, close = 0;
    if (htmltext::MarkupAt(range, rowStart, kTagReach, open, close, key) == htmltext::TMarkup::Tag) from = open;
    const int to = static_cast<int>(std::min<long long>(store->TextLength(), static_cast<long long>(rowEnd) + kTagReach));
    ReadTagValues(
        range, from, to, Names,
        [&](TTagValue& Value) {
            if (Value.NameAt >= rowStart && Value.NameAt < rowEnd) Found(Value);
        },
        key);
}

int RowOfOffset(const TEditor* Editor, int At)
{
    int row = 0, byte = 0;
    Editor->ListStore()->OffsetToRow(At, row, byte);
    return row;
}

void ScanProperty(std::string_view Row, std::string_view Property, std::string_view Before, bool AnyCase, bool Strict,
                  std::vector<THit>& Hits)
{
    if (!MayHold(Row, Property)) return;
    const AnsiString row = TabsToBlanks(Row);
    const AnsiString folded = AnyCase ? AnsiUpperCase(row) : AnsiString();
    const AnsiString name = AnyCase ? AnsiUpperCase(AnsiString(Property)) : AnsiString(Property);
    const std::string_view all(AnyCase ? folded : row);
    const AnsiString nameColon = name + ":";
    AnsiString form = " " + name;
    for (size_t from = 0;;) {
        // The first of the forms: every value of the row is listed, also a property written twice.
        size_t first = npos;
        for (char b : Before) {
            form[0] = b;
            const size_t p = AnsiFind(all, form, from);
            if (p < first) first = p;
        }
        if (first == npos) return;
        const size_t at = first + 1;  // where the name begins
        const std::string_view rest = all.substr(at);
        if (Strict && rest.compare(0, nameColon.size(), nameColon) != 0) {
            from = at;
            continue;
        }
        size_t end;
        if (!htmltext::PropertyValueEnd(rest, name, end)) return;
        const size_t skip = name.size() + 1;
        size_t value = at + skip;
        const size_t valueEnd = at + std::max(end, skip);
        while (value < valueEnd && static_cast<unsigned char>(row[value]) <= ' ') ++value;  // what Trim passes over
        Hits.push_back({at, end > skip ? Trim(std::string_view(row).substr(at + skip, end - skip)) : AnsiString(), value});
        from = at;
    }
}

namespace {

// The user's quote clean-ups, and every double quote too when ClearDoubleQuotes.
AnsiString CleanQuotes(AnsiString Value, bool ClearEscape, bool ClearSingleQuote, bool ClearDoubleQuotes)
{
    if (Value.find_first_of("\"'") == npos) return Value;
    if (ClearEscape) Value = AnsiReplace(Value, "\\\"", "");
    if (ClearSingleQuote) Value = AnsiReplace(Value, "'", "");
    return ClearDoubleQuotes ? AnsiReplace(Value, "\"", "") : Value;
}

}  // namespace

AnsiString CleanValue(AnsiString Value, bool ClearEscape, bool ClearSingleQuote)
{
    return CleanQuotes(std::move(Value), ClearEscape, ClearSingleQuote, true);
}

AnsiString AttributeValue(AnsiString Value, bool Quoted, bool ClearEscape, bool ClearSingleQuote)
{
    return CleanQuotes(std::move(Value), ClearEscape, ClearSingleQuote, !Quoted);
}

}  // namespace sensorrows
