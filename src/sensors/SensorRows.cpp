// The result list's set-up, message rows and the clearing of the sensors' row marks; the reading of the attribute and CSS property values the sensors list, and the selection of a row's value.
#include "sensors/SensorRows.h"

#include <algorithm>
#include <climits>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "html/EditorSelection.h"
#include "html/CssText.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"
#include "win/Sound.h"

namespace sensorrows {

namespace {

constexpr TColor kGrey = TColor(128 | (128 << 8) | (128 << 16));
constexpr auto npos = AnsiString::npos;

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

namespace {

// How far the tags around a row are read for a fix: past the row's end, and back to the "<" of a
// tag that the row begins in.
constexpr int kTagReach = 1 << 20;
// How far past the next piece the reader looks for the end tag of a style element's content.
constexpr int kEndTagLook = 16;

bool IsWhite(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }
bool IsLineEnd(char C) { return C == '\r' || C == '\n'; }

// Whether the name Name is Wanted, in any ASCII letter case or exactly. Bytes are compared whole:
// Wanted is ASCII, and a name that holds a double-byte character differs from it in that
// character's lead byte.
bool SameName(std::string_view Name, std::string_view Wanted, bool AnyCase = true)
{
    if (Name.size() != Wanted.size()) return false;
    if (!AnyCase) return Name == Wanted;
    const auto fold = [](char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 32) : C; };
    for (size_t i = 0; i < Name.size(); ++i)
        if (fold(Name[i]) != fold(Wanted[i])) return false;
    return true;
}

// The closing quote of the CSS string whose opening quote is at Open of Text, before To: the next
// unescaped quote of its kind before its line ends; npos without one (the quote is then an
// ordinary character), as csstext::TWalker reads strings.
size_t StringEnd(std::string_view Text, size_t Open, size_t To)
{
    const char quote = Text[Open];
    for (size_t i = Open + 1; i < To; i += AnsiCharLen(Text, i)) {
        const char c = Text[i];
        if (IsLineEnd(c)) return npos;
        if (c == quote) return i;
        if (c == '\\' && i + 1 < To && !IsLineEnd(Text[i + 1])) i += 1;
    }
    return npos;
}

// The value of a declaration that runs from From to To of Css, without the white space and
// comments before and after it: At and End, both From's successors; At == End == To for a value
// of nothing else. A string is part of the value, comment marks in it too.
void TrimValue(std::string_view Css, size_t From, size_t To, size_t& At, size_t& End)
{
    At = End = npos;
    for (size_t i = From; i < To;) {
        const char c = Css[i];
        if (c == '/' && i + 1 < To && Css[i + 1] == '*') {
            const size_t close = Css.substr(0, To).find("*/", i + 2);  // bytes: "*" and "/" are below 0x40
            i = close == npos ? To : close + 2;
            continue;
        }
        size_t n = AnsiCharLen(Css, i);
        if (c == '"' || c == '\'') {
            const size_t close = StringEnd(Css, i, To);
            if (close != npos) n = close + 1 - i;
        } else if (c == '\\' && i + 1 < To && !IsLineEnd(Css[i + 1])) {
            n += AnsiCharLen(Css, i + 1);
        }
        if (n > 1 || static_cast<unsigned char>(c) > ' ') {
            if (At == npos) At = i;
            End = std::min(i + n, To);
        }
        i += n;
    }
    if (At == npos) At = End = To;
}

// Whether the tag Tag begins a style element: "<style" in any letter case, then a blank, "/",
// ">" or its end.
bool IsStyleStartTag(std::string_view Tag) { return htmltext::ElementNameAt(Tag, 1, "style"); }

// The values Query asks for in the tag Tag, whose "<" stands at Open of the text.
void ValuesOfTag(std::string_view Tag, int Open, const TValueQuery& Query)
{
    const std::vector<std::string_view>& names = Query.Attributes;
    const bool css = !Query.Properties.empty();
    if (names.empty() && !css) return;
    const htmltext::TTagParts parts = htmltext::ReadTagParts(Tag);
    bool styled = false;
    for (const htmltext::TTagAttribute& a : parts.Attributes) {
        const std::string_view name = Tag.substr(a.NameAt, a.NameEnd - a.NameAt);
        // Only the first style attribute is the tag's, as a browser reads it.
        const bool style = css && !styled && SameName(name, "STYLE");
        size_t n = 0;
        while (n < names.size() && !SameName(name, names[n])) ++n;
        if (n == names.size() && !style) continue;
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
            ++at;  // an opening quote without its partner
        }
        if (style) {
            styled = true;
            ReadDeclarations(Tag.substr(at, end - at), Open + static_cast<int>(at), Query, Query.Property);
        }
        if (n == names.size()) continue;
        TTagValue value;
        value.Name = n;
        value.NameAt = Open + static_cast<int>(a.NameAt);
        value.ValueAt = Open + static_cast<int>(at);
        value.ValueEnd = Open + static_cast<int>(end);
        value.Quoted = a.Quoted;
        value.Value = AnsiString(Tag.substr(at, end - at));
        value.Element = AnsiString(Tag.substr(parts.ElementAt, parts.ElementEnd - parts.ElementAt));
        Query.Attribute(value);
    }
}

// ReadValues; Whole, when not null, is the whole text that Range reads, from which each piece is
// taken without a copy. Until bounds the reading of a style element's content as in
// ReadDeclarations, counted in the text.
void Read(const htmltext::TTextRange& Range, const AnsiString* Whole, int From, int To, const TValueQuery& Query,
          const htmltext::TTextKey& Key, int Until = INT_MAX)
{
    const bool css = !Query.Properties.empty();
    if (Query.Attributes.empty() && !css) return;
    const auto piece = [&](int At, int Length, AnsiString& Copy) -> std::string_view {
        if (Whole) return std::string_view(*Whole).substr(static_cast<size_t>(At), static_cast<size_t>(Length));
        Copy = Range(At, Length);
        return Copy;
    };
    AnsiString copy;
    const auto content = [&](int At, int End) {
        if (End <= At || At >= Until) return;
        const std::string_view text = piece(At, End - At, copy);
        ReadDeclarations(text, At, Query, Query.Property, static_cast<size_t>(Until - At));
    };
    // A style sheet is CSS throughout: what looks like a tag in it (in a comment, say) holds no
    // attribute.
    if (Query.StyleSheet) {
        if (css) content(From, To);
        return;
    }
    // A style element's content, as the reader reads it: after a style start tag the reader is
    // asked once whether content begins at its ">", unless a run of text follows the tag; the
    // content ends at the end tag the reader finds, else at To.
    int pending = -1;
    const auto styleContent = [&](int Next) {
        int first = 0, last = 0;
        if (pending < Next &&
            htmltext::StyleContentAt(Range, pending, Next - pending + kEndTagLook, first, last, Key) && first == pending)
            content(pending, last < 0 || last > To ? To : last);
        pending = -1;
    };
    htmltext::ForEachMarkup(
        Range, From, To,
        [&](htmltext::TMarkup Kind, int Open, int Close) {
            if (pending >= 0) {
                if (Kind == htmltext::TMarkup::None) pending = -1;
                else styleContent(Open);
            }
            if (Kind != htmltext::TMarkup::Tag) return true;
            const std::string_view tag = piece(Open, Close - Open + 1, copy);
            ValuesOfTag(tag, Open, Query);
            if (css && IsStyleStartTag(tag)) pending = Close + 1;
            return true;
        },
        Key);
    if (pending >= 0) styleContent(To);
}

// The text of Editor, taken once: every piece the reader asks for is a part of it.
AnsiString WholeText(const TEditor* Editor)
{
    const TEditorScreenStrings* store = Editor->ListStore();
    return store->TextRange(0, store->TextLength());
}

}  // namespace

void ReadDeclarations(std::string_view Css, int Base, const TValueQuery& Query,
                      const std::function<void(TPropertyValue&)>& Found, size_t Until)
{
    if (Query.Properties.empty() || !Found) return;
    const auto declaration = [&](size_t From, size_t To) {
        const csstext::TDeclaration d = csstext::ReadDeclaration(Css.substr(From, To - From));
        if (d.Colon == npos) return;
        const std::string_view name = Css.substr(From + d.NameAt, d.Colon - d.NameAt);
        size_t n = 0;
        while (n < Query.Properties.size() && !SameName(name, Query.Properties[n], Query.AnyCase)) ++n;
        if (n == Query.Properties.size()) return;
        size_t at = 0, end = 0;
        TrimValue(Css, From + d.Colon + 1, To, at, end);
        TPropertyValue value;
        value.Name = n;
        value.NameAt = Base + static_cast<int>(From + d.NameAt);
        value.ValueAt = Base + static_cast<int>(at);
        value.ValueEnd = Base + static_cast<int>(end);
        value.Value = AnsiString(Css.substr(at, end - at));
        Found(value);
    };
    size_t start = 0;
    for (csstext::TWalker w(Css); start < Until && w.Next();) {
        if (w.Tag() != csstext::NoTag) continue;
        const char c = w.Char();
        if (c != ';' && c != '{' && c != '}') continue;
        if (c != '{') declaration(start, w.At());
        start = w.At() + 1;
    }
    if (start < Until && start < Css.size()) declaration(start, Css.size());
}

void ReadValues(const htmltext::TTextRange& Range, int From, int To, const TValueQuery& Query, const htmltext::TTextKey& Key)
{
    Read(Range, nullptr, From, To, Query, Key);
}

void ReadTagValues(const htmltext::TTextRange& Range, int From, int To, const std::vector<std::string_view>& Names,
                   const std::function<void(TTagValue&)>& Found, const htmltext::TTextKey& Key)
{
    TValueQuery query;
    query.Attributes = Names;
    query.Attribute = Found;
    Read(Range, nullptr, From, To, query, Key);
}

void DocumentValues(const TEditor* Editor, const TValueQuery& Query)
{
    if (Query.Attributes.empty() && Query.Properties.empty()) return;
    const AnsiString text = WholeText(Editor);
    // The text is the editor's own, so that what the reader learns of it serves each question.
    Read(htmltext::StringRange(text), &text, 0, static_cast<int>(text.size()), Query, editsel::KeyOf(Editor));
}

void RowValues(TEditor* Editor, int Row, const TValueQuery& Query)
{
    if ((Query.Attributes.empty() && Query.Properties.empty()) || Row < 0 || Row >= Editor->GetListCount()) return;
    const TEditorScreenStrings* store = Editor->ListStore();
    const htmltext::TTextRange range = editsel::RangeOf(Editor);
    const htmltext::TTextKey key = editsel::KeyOf(Editor);
    const int rowStart = store->RowOffset(Row);
    const int rowEnd = rowStart + static_cast<int>(Editor->GetListString(Row).size());
    const int length = store->TextLength();
    const int to = static_cast<int>(std::min<long long>(length, static_cast<long long>(rowEnd) + kTagReach));
    // Only what begins on the row.
    TValueQuery query = Query;
    if (Query.Attribute)
        query.Attribute = [&](TTagValue& Value) {
            if (Value.NameAt >= rowStart && Value.NameAt < rowEnd) Query.Attribute(Value);
        };
    if (Query.Property)
        query.Property = [&](TPropertyValue& Value) {
            if (Value.NameAt >= rowStart && Value.NameAt < rowEnd) Query.Property(Value);
        };
    if (Query.StyleSheet) {
        // A comment or a string may open anywhere above: the sheet is read from its top.
        const AnsiString text = range(0, to);
        ReadDeclarations(text, 0, query, query.Property, static_cast<size_t>(rowEnd));
        return;
    }
    int from = rowStart, open = 0, close = 0;
    if (htmltext::MarkupAt(range, rowStart, kTagReach, open, close, key) == htmltext::TMarkup::Tag) from = open;
    int contentFrom = 0, contentTo = 0;
    if (!query.Properties.empty() &&
        htmltext::StyleContentAt(range, rowStart, kTagReach, contentFrom, contentTo, key)) {
        const int end = contentTo < 0 ? to : contentTo;
        const AnsiString text = range(contentFrom, end - contentFrom);
        ReadDeclarations(text, contentFrom, query, query.Property, static_cast<size_t>(rowEnd - contentFrom));
    }
    Read(range, nullptr, from, to, query, key, rowEnd);
}

void DocumentTagValues(const TEditor* Editor, const std::vector<std::string_view>& Names,
                       const std::function<void(TTagValue&)>& Found)
{
    TValueQuery query;
    query.Attributes = Names;
    query.Attribute = Found;
    DocumentValues(Editor, query);
}

void RowTagValues(TEditor* Editor, int Row, const std::vector<std::string_view>& Names,
                  const std::function<void(TTagValue&)>& Found)
{
    TValueQuery query;
    query.Attributes = Names;
    query.Attribute = Found;
    RowValues(Editor, Row, query);
}

int RowOfOffset(const TEditor* Editor, int At)
{
    int row = 0, byte = 0;
    Editor->ListStore()->OffsetToRow(At, row, byte);
    return row;
}

bool ActiveIsStyleSheet()
{
    return Main && Main->AppInfo && THtmlMethod::IsStyleSheetPath(Main->AppInfo->GetActivePath());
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
