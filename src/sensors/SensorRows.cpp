// The result list's set-up, message rows and the clearing of the sensors' row marks.
#include "sensors/SensorRows.h"

#include <algorithm>
#include <cstring>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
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

bool SelectValue(TEditor* Editor, TListView* View, const char* GoneMessage)
{
    TListItem* item = View->Selected();
    if (!item || item->ImageIndex() == kMessageImage) return false;
    const AnsiString lineText = SubItem(item, 2);
    const int row = StrToIntDef(lineText, 0) - 1;
    const AnsiString v = item->Caption();
    const bool rowOk = row >= 0 && row < Editor->GetListCount();
    const AnsiString l = rowOk ? LineFromRow(Editor, row) : AnsiString();
    size_t at = rowOk ? AnsiFind(l, v) : npos;
    if (at != npos) {
        // Equal values above on the same row: this row's value is the next occurrence.
        int k = 0;
        for (int i = 0; i < item->Index(); ++i) {
            const TListItem* above = View->Items(i);
            if (above->Caption() == v && SubItem(above, 2) == lineText) ++k;
        }
        for (int i = 0; i < k && at != npos; ++i) at = at + v.size() + 1 <= l.size() ? AnsiFind(l, v, at + v.size() + 1) : npos;
    }
    if (at == npos) {
        Application->MessageBox(GoneMessage, "KELVA DORE", MB_ICONINFORMATION | MB_OK);
        return false;
    }
    Editor->SetSelStart(static_cast<int>(Editor->Perform(EM_LINEINDEX, row, 0)) + static_cast<int>(at));
    Editor->SetSelLength(static_cast<int>(v.size()));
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

void ScanAttribute(std::string_view Row, std::string_view Attribute, std::vector<THit>& Hits)
{
    if (!MayHold(Row, Attribute)) return;
    const AnsiString row = TabsToBlanks(Row);
    const AnsiString upper = AnsiUpperCase(row);
    const AnsiString key = " " + AnsiString(Attribute);
    for (size_t from = 0, hit; (hit = AnsiFind(upper, key, from)) != npos;) {
        const size_t at = hit + 1;  // where the name begins
        size_t end;
        bool quoted;
        if (!htmltext::AttributeValueEnd(std::string_view(upper).substr(at), Attribute, end, quoted)) return;
        const size_t skip = Attribute.size() + (quoted ? 1 : 0);
        Hits.push_back({at, end > skip ? row.substr(at + skip, end - skip) : AnsiString(), quoted});
        from = at;
    }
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
        Hits.push_back({at, end > skip ? Trim(std::string_view(row).substr(at + skip, end - skip)) : AnsiString()});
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

AnsiString HitValue(THit&& Hit, bool ClearEscape, bool ClearSingleQuote)
{
    return CleanQuotes(std::move(Hit.Value), ClearEscape, ClearSingleQuote, !Hit.Quoted);
}

}  // namespace sensorrows
