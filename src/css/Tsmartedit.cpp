// Smart edit: reading sedit.dat, finding the tag at the caret, the attribute and value lists, writing the choice into the tag, and the list's keys and drawing.
#include "css/Tsmartedit.h"

#include <algorithm>
#include <utility>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "css/TypingPopup.h"
#include "editor/HTMLLexer.h"
#include "editor/VEditor.h"
#include "html/EditorSelection.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "stores/Ufavoritecolor.h"
#include "vcl/ExtCtrls.h"
#include "vcl/ImgList.h"
#include "vcl/SysUtils.h"

namespace {

const char* const kIni = "Kelvadore.ini";
const char* const kTitle = "KELVA DORE";
const char* const kMissing =
    "SmartEdit の定義ファイルが見つかりませんでした。\r\nSmartEdit はデータの更新を中止しました。";
const char* const kHint = "下選択：↓、Ctrl+Space\r\n上選択：↑、Ctrl+Shift+Space\r\n決定：Space、Enter\r\n戻る／閉じる：Esc";
const char* const kEmptyInsert = "（空挿入）";
constexpr int kLook = 1000;  // bytes looked at before the caret for a tag being typed
constexpr int kReach = 1000;  // bytes the tag reader looks at each way of the caret, as the tag commands do
// The name a comment goes by among the definitions.
const char* const kCommentName = "!--";

// The attributes whose values are colour codes, drawn with a swatch.
bool IsColorAttribute(const AnsiString& Name)
{
    for (const char* n : {"COLOR", "BGCOLOR", "LINK", "VLINK", "ALINK", "TEXT", "BORDERCOLOR", "BORDERCOLORDARK",
                          "BORDERCOLORLIGHT"})
        if (Name == n) return true;
    return false;
}

// The name of a tag text as the markup reader reads it: after its "<", up to where its element's
// name ends ("/A" for an end tag, which no definition has).
AnsiString NameOfTag(const AnsiString& Tag)
{
    if (Tag.size() < 2) return AnsiString();
    return Tag.substr(1, htmltext::ReadTagParts(Tag).ElementEnd - 1);
}

// Whether the 0-based place At of a tag's text Tag lies inside one of its values, as the markup
// reader reads the tag: after a quoted value's opening quote and up to its closing one, or after
// an unquoted value's first character and before its end.
bool InValue(const AnsiString& Tag, size_t At)
{
    for (const htmltext::TTagAttribute& a : htmltext::ReadTagParts(Tag).Attributes)
        if (a.ValueAt != htmltext::npos && a.ValueAt < At && At < a.ValueEnd) return true;
    return false;
}

TColor OrDefault(TColor Color, TColor Default) { return Color == clNone ? Default : Color; }

}  // namespace

TSmartEdit::TSmartEdit(TWinControl* AOwner, TEditor* AEditor) : FOwner(AOwner), FEditor(AEditor)
{
    // The file is read as the window starts (a missing one is told then); its lines are parsed
    // when the first tag is looked up.
    if (ReadDefinitionFile(FPendingText)) {
        FDefinitionsPending = true;
        ReadSettings();
    }
}

TSmartEdit::~TSmartEdit()
{
    delete FList;
    delete FPopup;
}

TPanel* TSmartEdit::Popup()
{
    // Made at its first use: most starts never show it.
    if (!FPopup) {
        typingpopup::Make(FOwner, "SmartEdit", kHint, FPopup, FList);
        FList->OnDrawItem = [this](TListBox* l, int i, const TRect& r, TOwnerDrawState s) { DrawItem(l, i, r, s); };
        FList->OnClick = [this](TObject*) { InsertItem(); };
    }
    return FPopup;
}

TListBox* TSmartEdit::List()
{
    Popup();
    return FList;
}

// Definitions -------------------------------------------------------------------------------------

std::vector<TSmartEdit::TUniqueTag> TSmartEdit::ParseDefinitions(TStrings* Lines)
{
    std::vector<TUniqueTag> tags;
    bool inside = false;
    for (int i = 0; i < Lines->Count(); ++i) {
        const AnsiString line = Lines->Get(i);
        if (line.empty()) {
            inside = false;
            continue;
        }
        if (!inside) {
            if (line[0] != '[') continue;
            TUniqueTag tag;
            const size_t close = AnsiFindChar(line, ']');
            if (close != AnsiString::npos) tag.Name = line.substr(1, close - 1);
            tag.Close = AnsiFind(line, "{close}") != AnsiString::npos;
            tags.push_back(std::move(tag));
            inside = true;
            continue;
        }
        TAttribute a;
        const size_t eq = line.find('=');
        a.HasValue = eq != AnsiString::npos;
        a.Name = a.HasValue ? line.substr(0, eq) : line;
        if (a.HasValue && eq + 1 < line.size()) {
            // Every comma ends a word; a trailing one adds no empty word.
            size_t from = eq + 1;
            for (;;) {
                const size_t comma = line.find(',', from);
                if (comma == AnsiString::npos) {
                    if (from < line.size()) a.Values.push_back(line.substr(from));
                    break;
                }
                a.Values.push_back(line.substr(from, comma - from));
                from = comma + 1;
            }
        }
        tags.back().Attributes.push_back(std::move(a));
    }
    return tags;
}

bool TSmartEdit::ReadDefinitionFile(AnsiString& Text)
{
    const AnsiString file = ProgramFolder() + PathDelim + "sedit.dat";
    bool read = FileExists(file);
    if (read) {
        try {
            TFileStream stream(file, fmOpenRead | fmShareDenyWrite);
            Text.assign(static_cast<size_t>(std::max<long long>(stream.Size(), 0)), '\0');
            if (!Text.empty()) stream.ReadBuffer(Text.data(), static_cast<long>(Text.size()));
        } catch (const EStreamError&) {
            read = false;
        }
    }
    if (!read) Application->MessageBox(kMissing, kTitle, MB_ICONWARNING | MB_OK);
    return read;
}

void TSmartEdit::SetDefinitions(const AnsiString& Text)
{
    TStringList lines;
    lines.SetTextStr(Text);
    FTags = ParseDefinitions(&lines);
    FIndex.clear();
    for (size_t i = 0; i < FTags.size(); ++i) FIndex.emplace(AnsiUpperCase(FTags[i].Name), i);
}

void TSmartEdit::ReadSettings()
{
    auto flag = [](const char* Key, int Default) { return TMain::ReadIniInteger(kIni, "SMARTEDIT", Key, Default) != 0; };
    UseSmartEdit = flag("UseSmartEdit", 1);
    AutoShow = flag("AutoShow", 1);
    CloseTag = flag("CloseTag", 1);
    SelectAttr = flag("SelectAttr", 1);
    SelectOne = flag("SelectOne", 0);
}

void TSmartEdit::LoadDefinitions()
{
    AnsiString text;
    // Without a file, what is held (parsed or still to be) stays.
    if (!ReadDefinitionFile(text)) return;
    FDefinitionsPending = false;
    FPendingText.clear();
    Hide();
    SetDefinitions(text);
    ReadSettings();
}

void TSmartEdit::ReadPendingDefinitions()
{
    if (!std::exchange(FDefinitionsPending, false)) return;
    SetDefinitions(std::exchange(FPendingText, AnsiString()));
}

const std::vector<TSmartEdit::TUniqueTag>& TSmartEdit::Definitions()
{
    ReadPendingDefinitions();
    return FTags;
}

bool TSmartEdit::FindTagDefinition(const AnsiString& Name)
{
    // No tag has an empty name: a "[" line without "]" must not answer every caret outside a tag.
    if (Name.empty()) return false;
    ReadPendingDefinitions();
    const auto it = FIndex.find(AnsiUpperCase(Name));
    if (it == FIndex.end()) return false;
    FTag = FTags[it->second];
    return true;
}

bool TSmartEdit::SelectAttribute(const AnsiString& Name)
{
    for (const TAttribute& a : FTag.Attributes)
        if (AnsiSameText(a.Name, Name)) {
            FAttribute = a;
            return true;
        }
    return false;
}

bool TSmartEdit::HasDoubleByte(std::string_view Text)
{
    return std::any_of(Text.begin(), Text.end(), [](char c) { return IsLeadByte(static_cast<unsigned char>(c)); });
}

// The tag at the caret --------------------------------------------------------------------------

bool TSmartEdit::MarkupAtCaret(int& Start, int& Length, bool* Comment) const
{
    int open = 0, close = 0;
    const htmltext::TMarkup m =
        htmltext::CaretMarkupAt(editsel::RangeOf(FEditor), FEditor->SelStart(), kReach, open, close, editsel::KeyOf(FEditor));
    // A tag being written that no "<" cuts is no tag to complete or to write into.
    if (m == htmltext::TMarkup::None || m == htmltext::TMarkup::Written) return false;
    Start = open + 1;
    Length = close - open + 1;
    if (Comment) *Comment = m == htmltext::TMarkup::Comment;
    return true;
}

void TSmartEdit::GetTagAtCaret(AnsiString& Name, AnsiString& Text, bool& Unfinished)
{
    Name.clear();
    Text.clear();
    int start = 0, length = 0;
    bool comment = false;
    if (MarkupAtCaret(start, length, &comment)) {
        Unfinished = false;
        Text = editsel::TextAt(FEditor, start - 1, length);
        Name = comment ? AnsiString(kCommentName) : NameOfTag(Text);
        return;
    }
    Unfinished = true;
    // "<" and ">" are below 0x40, so they are never the second byte of a character: the window
    // may start anywhere.
    const int caret = FEditor->SelStart();
    const int from = std::max(0, caret - kLook);
    const AnsiString before = editsel::TextAt(FEditor, from, caret - from);
    const size_t lt = before.rfind('<'), gt = before.rfind('>');
    if (lt == AnsiString::npos || (gt != AnsiString::npos && gt > lt)) return;
    const AnsiString name = before.substr(lt + 1);
    if (name.find(' ') != AnsiString::npos || name.find_first_of("\r\n") != AnsiString::npos || HasDoubleByte(name))
        return;
    Text = before.substr(lt);
    Name = name;
}

bool TSmartEdit::BeginsMarkup(int Open, const AnsiString& Close) const
{
    const int caret = FEditor->SelStart();
    const htmltext::TTextRange text = editsel::RangeOf(FEditor);
    const htmltext::TTextRange typed = [&](int Offset, int Count) {
        if (Offset >= caret)
            return Close.substr(std::min(Close.size(), static_cast<size_t>(Offset - caret)), static_cast<size_t>(std::max(Count, 0)));
        AnsiString s = text(Offset, std::min(Count, caret - Offset));
        if (Count > caret - Offset) s += Close.substr(0, static_cast<size_t>(Count - (caret - Offset)));
        return s;
    };
    // The text read differs from the editor's only from the caret on: what the reader keeps of the
    // editor's text serves as far as the two agree.
    htmltext::TTextKey key = editsel::KeyOf(FEditor);
    key.Agrees = caret;
    int open = 0, close = 0;
    const htmltext::TMarkup m = htmltext::CaretMarkupAt(typed, caret, kLook, open, close, key);
    return m == (Close == ">" ? htmltext::TMarkup::Tag : htmltext::TMarkup::Comment) && open == Open;
}

bool TSmartEdit::LocateTag()
{
    int start = 0, length = 0;
    bool comment = false;
    if (!MarkupAtCaret(start, length, &comment)) return false;
    FTagStart = start;
    FTagLength = length;
    FTagText = editsel::TextAt(FEditor, start - 1, length);
    FTagName = comment ? AnsiString(kCommentName) : NameOfTag(FTagText);
    return true;
}

void TSmartEdit::SkipTagEnd()
{
    int start = 0, length = 0;
    if (MarkupAtCaret(start, length)) editsel::SetSelStart(FEditor, start - 1 + length);
}

// Opening the list --------------------------------------------------------------------------------

bool TSmartEdit::OpenList()
{
    if (FList) FList->Items()->Clear();
    FLevel = 0;
    AnsiString name, text;
    bool unfinished = false;
    GetTagAtCaret(name, text, unfinished);
    if (!FindTagDefinition(name)) return false;
    const bool comment = htmltext::StartsWith(name, kCommentName);
    if (unfinished) {
        const int caret = FEditor->SelStart();
        // In a script, a style, a comment or a value the "<" is their text, and the blank only a blank.
        if (!BeginsMarkup(caret - static_cast<int>(text.size()), comment ? "-->" : ">")) return false;
        AnsiString end = comment ? "-->" : ">";
        if (!comment && CloseTag && FTag.Close) end += "</" + name + ">";
        editsel::SetSelText(FEditor, end);
        editsel::SetSelStart(FEditor, caret);
    }
    if (!LocateTag()) return false;
    THtmlMethod* html = Main ? Main->HtmlMethod : nullptr;
    {
        TUpdateLock<TStrings> lock(List()->Items());
        for (TAttribute& a : FTag.Attributes) {
            a.CurrentValue = html ? html->GetAttributeValueInEditor(FEditor, a.Name + "=", FTagStart, FTagLength)
                                  : AnsiString();
            List()->Items()->Add(a.Name);
        }
    }
    PlacePopup();
    if (List()->Items()->Count() > 0) {
        List()->SetItemIndex(-1);
        if (SelectAttr) {
            const AnsiString token = FEditor->TokenStringFromCaret();
            for (int i = 0; i < List()->Items()->Count(); ++i)
                if (AnsiSameText(List()->Items()->Get(i), token)) {
                    List()->SetItemIndex(i);
                    break;
                }
        }
        Popup()->Show();
        return true;
    }
    // A comment keeps the caret inside it, where its text goes; any other tag without
    // attributes is done, and the caret goes on past it.
    if (!comment) SkipTagEnd();
    return false;
}

void TSmartEdit::PlacePopup()
{
    typingpopup::Place(Popup(), FOwner, FEditor, List()->Items()->Count(), typingpopup::kWidth);
}

bool TSmartEdit::Showing() const { return FPopup && FPopup->Visible(); }

void TSmartEdit::Hide(TObject*)
{
    if (FPopup) FPopup->Hide();
}

void TSmartEdit::FocusEditor()
{
    if (FEditor->CanFocus()) FEditor->SetFocus();
}

// Choosing ----------------------------------------------------------------------------------------

void TSmartEdit::WriteValue(const AnsiString& Value)
{
    if (Main && Main->HtmlMethod)
        Main->HtmlMethod->SetTagAttribute(FEditor, FAttribute.Name + "=", Value, FTagStart, FTagLength);
}

void TSmartEdit::WriteEmpty()
{
    WriteValue(AnsiString());
    editsel::SetSelStart(FEditor, FEditor->SelStart() - 1);
}

void TSmartEdit::WriteCurrent()
{
    const AnsiString& value = FAttribute.CurrentValue;
    WriteValue(value);
    const int length = static_cast<int>(value.size());
    editsel::SetSelStart(FEditor, FEditor->SelStart() - length - 1);
    editsel::SetSelLength(FEditor, length);
}

void TSmartEdit::WriteCurrentOrEmpty()
{
    if (FAttribute.CurrentValue.empty()) WriteEmpty();
    else WriteCurrent();
}

void TSmartEdit::ExpandValue(const AnsiString& Word, TStrings* Items)
{
    if (Word == "%class" || Word == "%id") {
        if (!Main || !Main->HtmlMethod || !Main->AppInfo) return;
        const bool classes = Word == "%class";
        TStringList names;
        const AnsiString path = Main->AppInfo->GetActivePath();
        if (classes) Main->HtmlMethod->CollectClassNames(path, &names, FTagName);
        else Main->HtmlMethod->CollectIdNames(path, &names, FTagName);
        // "p.note" and ".note" are both offered as the value "note".
        const char mark = classes ? '.' : '#';
        for (int i = 0; i < names.Count(); ++i) {
            const AnsiString& name = names.Get(i);
            const size_t cut = name.find(mark);  // bytes: "." or "#", never a trail byte
            Items->Add(cut == AnsiString::npos ? name : name.substr(cut + 1));
        }
        return;
    }
    if (Word == "%colorlist") {
        // The codes of the current colour file, as many as the colour combo boxes offer.
        TStringList codes;
        LoadColorList(&codes, CurrentColorFile(), TMain::ReadIniInteger(kIni, "HTML", "ColorCodeLogMax", 10), false);
        for (int i = 0; i < codes.Count(); ++i) Items->Add(codes.Get(i));
        return;
    }
    Items->Add(Word);
}

void TSmartEdit::InsertItem()
{
    const int index = List()->ItemIndex();
    if (index < 0) return;
    const AnsiString item = List()->Items()->Get(index);
    if (FLevel == 1) {
        Hide();
        if (item == "*") WriteCurrentOrEmpty();
        else WriteValue(item);
        FocusEditor();
        return;
    }
    SelectAttribute(item);
    TStrings* items = List()->Items();
    {
        TUpdateLock<TStrings> lock(items);
        items->Clear();
        if (!FAttribute.HasValue) {
            Hide();
            if (Main && Main->HtmlMethod)
                Main->HtmlMethod->SetTagAttribute(FEditor, FAttribute.Name, AnsiString(), FTagStart, FTagLength);
        } else if (FAttribute.Values.empty()) {
            Hide();
            WriteCurrentOrEmpty();
        } else {
            for (const AnsiString& word : FAttribute.Values) ExpandValue(word, items);
        }
    }
    if (FAttribute.HasValue && !FAttribute.Values.empty()) {
        if (items->Count() == 1) {
            Hide();
            const AnsiString only = items->Get(0);
            if (only == "*") WriteCurrentOrEmpty();
            else WriteValue(only);
        } else {
            FLevel = 1;
            PlacePopup();
            int chosen = items->Count() > 0 ? 0 : -1;
            for (int i = 0; i < items->Count(); ++i)
                if (AnsiSameText(items->Get(i), FAttribute.CurrentValue)) {
                    chosen = i;
                    break;
                }
            List()->SetItemIndex(chosen);
        }
    }
    FocusEditor();
}

// Keys --------------------------------------------------------------------------------------------

void TSmartEdit::KeyDown(TObject*, WORD& Key, TShiftState Shift)
{
    FShift = Shift;
    if (!Showing()) return;
    const int index = List()->ItemIndex();
    const int count = List()->Items()->Count();
    const int last = count - 1;
    const bool ctrl = Shift & ssCtrl, shift = Shift & ssShift;
    auto select = [&](int i) {
        List()->SetItemIndex(i);
        Key = 0;
    };
    if (Key == VK_TAB) {
        Key = 0;
    } else if (Key == VK_UP || (Key == VK_SPACE && ctrl && shift)) {
        select(index <= 0 ? last : index - 1);
    } else if (Key == VK_DOWN || (Key == VK_SPACE && ctrl)) {
        select(index < 0 || index == last ? 0 : index + 1);
    } else if (Key == VK_PRIOR) {
        if (index >= 0) List()->SetItemIndex(index < 4 ? 0 : index - 4);
        Key = 0;
    } else if (Key == VK_NEXT) {
        select(index > count - 5 ? last : index + 4);
    } else if (Key == VK_HOME || Key == VK_END) {
        if (index >= 0) select(Key == VK_HOME ? 0 : last);
        else Hide();
    } else if (Key == VK_RIGHT && ctrl) {
        Key = 0;
        InsertItem();
    } else if (Key == VK_ESCAPE) {
        if (FLevel == 1) {
            if (!OpenList()) Hide();
        } else {
            Hide();
        }
    } else if (Key == VK_RIGHT || (Key == VK_LEFT && ctrl)) {
        Hide();
    } else if (!(Key == VK_SPACE || Key == VK_RETURN || ctrl || shift)) {
        // Space and Enter are left to the character that follows, a key with Ctrl or Shift
        // (Shift itself, a selection) to the editor; any other key ends the choice.
        Hide();
    }
}

void TSmartEdit::KeyPress(TObject*, char& Key)
{
    if (!UseSmartEdit) return;
    const bool ctrl = FShift & ssCtrl;
    if (Showing()) {
        if (Key == '\t') {
            Key = 0;
            int start = 0, length = 0;
            if (MarkupAtCaret(start, length)) {
                Hide();
                editsel::SetSelStart(FEditor, start - 1 + length);
            }
        } else if (Key == ' ' && ctrl) {
            Key = 0;
        } else if (Key == ' ' && List()->ItemIndex() < 0) {
            Hide();
        } else if (Key == '\r' || Key == ' ') {
            Key = 0;
            InsertItem();
        }
        return;
    }
    if (Key != ' ') return;
    if (ctrl) {
        if (OpenList()) Key = 0;
        return;
    }
    if (!AutoShow) return;
    int start = 0, length = 0;
    bool comment = false;
    if (MarkupAtCaret(start, length, &comment)) {
        const int caret = FEditor->SelStart();
        const AnsiString next = editsel::TextAt(FEditor, caret, 1);
        if (next != " " && next != ">") return;
        // A blank in a comment's text or in a value is theirs; a comment opens the list only just
        // after its "<!--", where it was typed.
        if (comment ? caret != start + 3
                    : InValue(editsel::TextAt(FEditor, start - 1, length), static_cast<size_t>(caret - (start - 1))))
            return;
    }
    if (OpenList()) Key = 0;
}

// Drawing -----------------------------------------------------------------------------------------

void TSmartEdit::DrawItem(TListBox* Control, int Index, const TRect& Rect, TOwnerDrawState State)
{
    typingpopup::PaintRowGround(Control, Rect, State);
    TCanvas* c = Control->Canvas();
    const bool selected = State & odSelected;
    const THTMLLexer* lexer = Main ? Main->HTMLLexer : nullptr;
    const TColor nameColor = lexer ? OrDefault(lexer->TagAttributeValue()->Color(), clWindowText) : clWindowText;
    const TColor valueColor = lexer ? OrDefault(lexer->Str()->Color(), clWindowText) : clWindowText;
    auto color = [&](TColor Color) { c->Font()->SetColor(selected ? clHighlightText : Color); };
    auto swatch = [&](const AnsiString& Code) {
        const int rgb = THtmlMethod::HexToColor(Code);
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(rgb < 0 ? clWindow : static_cast<TColor>(rgb));
        c->Pen()->SetColor(clBtnShadow);
        c->Rectangle(Rect.Left + 140, Rect.Top + 2, Rect.Left + 154, Rect.Bottom - 2);
        c->Brush()->SetStyle(bsClear);
    };
    const AnsiString item = Control->Items()->Get(Index);
    if (FLevel == 1) {
        color(valueColor);
        if (item == FAttribute.CurrentValue) c->Font()->SetStyle(fsBold);
        c->TextOut(Rect.Left + 5, Rect.Top + 3, item == "*" ? AnsiString(kEmptyInsert) : item);
        if (htmltext::StartsWith(item, "#") && IsColorAttribute(FAttribute.Name)) {
            swatch(item);
            c->TextOut(Rect.Left + 160, Rect.Top + 3, item);
        }
        return;
    }
    if (Index >= static_cast<int>(FTag.Attributes.size())) return;
    const TAttribute& a = FTag.Attributes[static_cast<size_t>(Index)];
    color(nameColor);
    c->TextOut(Rect.Left + 5, Rect.Top + 3, a.Name);
    if (!a.HasValue || a.CurrentValue.empty()) {
        color(clBtnShadow);
        c->TextOut(Rect.Left + 140, Rect.Top + 3, a.HasValue ? "(未設定)" : "(なし)");
    } else {
        color(valueColor);
        int x = Rect.Left + 140;
        if (IsColorAttribute(a.Name)) {
            swatch(a.CurrentValue);
            x = Rect.Left + 160;
        }
        c->TextOut(x, Rect.Top + 3, a.CurrentValue);
    }
    // The mark of an attribute that offers values (6) or takes a value of its own (5).
    if (a.HasValue && Main && Main->MiniIconList)
        Main->MiniIconList->Draw(c, Rect.Right - 16, Rect.Top + 4, a.Values.empty() ? 5 : 6);
}
