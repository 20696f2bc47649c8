// The style-apply dialog: class and ID names of the document and its linked sheets, a style attribute, or none.
#include "tags/Ustyleapply.h"

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

// Set by the constructor; the destructor clears it only while it still points at that instance.
TStyleApplyForm* StyleApplyForm = nullptr;

namespace {

// Creates a control of type T that the form both owns and parents, names and places it, and
// returns it so the caller can set the rest.
template <class T>
T* Make(TStyleApplyForm* Form, const char* Name, int X, int Y, int W, int H)
{
    auto* c = new T(Form);
    c->SetName(Name);
    c->SetParent(Form);
    c->SetBounds(X, Y, W, H);
    return c;
}

}  // namespace

TStyleApplyForm::TStyleApplyForm(TComponent* AOwner) : TForm(AOwner)
{
    StyleApplyForm = this;
    SetName("StyleApplyForm");
    SetCaption("スタイルの適用方法");
    SetBorderStyle(bsDialog);
    SetKeyPreview(true);
    SetBounds(0, 0, 420, 200);
    Label1 = Make<TLabel>(this, "Label1", 10, 10, 400, 16);
    Label1->SetCaption("スタイルシートを適用する方法選択してください。");
    // Each entry stores its new button into the member its pointer names. The loop starts y at 36
    // and adds 30, so the buttons sit on the rows 36, 66 and 96 of Class, Id and Style.
    const struct {
        TRadioButton** Button;
        const char* Name;
        const char* Caption;
        const char* Hint;
    } radios[] = {
        {&TypeClass, "TypeClass", "クラス(&C)", "クラス属性を使用"},
        {&TypeId, "TypeId", "&ID", "ID属性を使用"},
        {&TypeStyle, "TypeStyle", "&スタイル属性(&S)", "スタイル属性を使用"},
    };
    int y = 36;
    for (const auto& r : radios) {
        *r.Button = Make<TRadioButton>(this, r.Name, 10, y + 3, 130, 20);
        (*r.Button)->SetCaption(r.Caption);
        (*r.Button)->SetHint(r.Hint);
        (*r.Button)->SetShowHint(true);
        (*r.Button)->OnClick = [this](TObject* s) { TypeClick(s); };
        y += 30;
    }
    Class = Make<TComboBox>(this, "Class", 150, 36, 260, 24);
    Id = Make<TComboBox>(this, "Id", 150, 66, 260, 24);
    Style = Make<TEdit>(this, "Style", 150, 96, 200, 24);
    GetStyle = Make<TSpeedButton>(this, "GetStyle", 356, 96, 54, 24);
    GetStyle->SetFlat(true);
    GetStyle->SetCaption("作成");
    GetStyle->OnClick = [this](TObject* s) { GetStyleClick(s); };
    Button1 = Make<TButton>(this, "Button1", 170, 160, 75, 25);
    Button1->SetCaption("OK");
    Button1->SetDefault(true);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2 = Make<TButton>(this, "Button2", 252, 160, 75, 25);
    Button2->SetCaption("キャンセル");
    // Closes without setting Applied, so the caller can tell a cancel from OK or discard.
    Button2->OnClick = [this](TObject*) { Close(); };
    Button3 = Make<TButton>(this, "Button3", 334, 160, 75, 25);
    Button3->SetCaption("破棄");
    Button3->SetHint("現在設定されているスタイルを削除");
    Button3->SetShowHint(true);
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& Key, TShiftState Shift) { FormKeyDown(s, Key, Shift); };
}

TStyleApplyForm::~TStyleApplyForm()
{
    if (StyleApplyForm == this) StyleApplyForm = nullptr;
}

// Keeps only the text after the first Mark in each entry and leaves entries without it unchanged.
// For example, "P.note" with Mark '.' becomes "note".
void TStyleApplyForm::CutAfter(TStrings* List, char Mark)
{
    TUpdateLock lock(List);
    for (int i = 0; i < List->Count(); ++i) {
        const AnsiString entry = List->Get(i);
        const size_t at = AnsiFindChar(entry, Mark);
        if (at != AnsiString::npos) List->Put(i, entry.substr(at + 1));
    }
}

// Each showing starts again in class mode and reloads both lists from the active path.
void TStyleApplyForm::FormShow(TObject*)
{
    TMain::PlaceUnderCaret(this, dynamic_cast<TControl*>(Owner()));
    TypeClass->SetChecked(true);
    TypeClick(TypeClass);
    TStringList classes, ids;
    // Without Main or its HtmlMethod, both lists stay empty, and the combo boxes end up with no
    // items and index -1.
    if (Main && Main->HtmlMethod) {
        const AnsiString path = Main->AppInfo ? Main->AppInfo->GetActivePath() : AnsiString();
        Main->HtmlMethod->CollectClassNames(path, &classes, ElementName);
        Main->HtmlMethod->CollectIdNames(path, &ids, ElementName);
    }
    CutAfter(&classes, '.');
    CutAfter(&ids, '#');
    Class->Items()->Assign(&classes);
    Id->Items()->Assign(&ids);
    Class->SetItemIndex(classes.Count() > 0 ? 0 : -1);
    Id->SetItemIndex(ids.Count() > 0 ? 0 : -1);
    if (Class->CanFocus()) Class->SetFocus();
}

void TStyleApplyForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }

// Only the control paired with Sender is enabled and white; the other two are greyed. Focus moves
// only when the form is visible and the control can take it. GetStyle works only in style mode.
void TStyleApplyForm::TypeClick(TObject* Sender)
{
    const std::pair<TRadioButton*, TWinControl*> pairs[] = {{TypeClass, Class}, {TypeId, Id}, {TypeStyle, Style}};
    for (const auto& [radio, control] : pairs) {
        const bool on = radio == Sender;
        control->SetEnabled(on);
        control->SetColor(on ? clWindow : clBtnFace);
        if (on && Visible() && control->CanFocus()) control->SetFocus();
    }
    GetStyle->SetEnabled(Sender == TypeStyle);
}

void TStyleApplyForm::GetStyleClick(TObject*)
{
    AnsiString text;
    if (Main && Main->ShowStyleSheetBuilder(this, text)) Style->SetText(text);
}

// When neither class nor ID is checked, the style text is taken. AttrValue may be empty, for
// example when nothing was chosen in Class.
void TStyleApplyForm::Button1Click(TObject*)
{
    Applied = true;
    if (TypeClass->Checked()) {
        AttrValue = Class->Text();
        AttrName = "CLASS";
    } else if (TypeId->Checked()) {
        AttrValue = Id->Text();
        AttrName = "ID";
    } else {
        AttrValue = Style->Text();
        AttrName = "STYLE";
    }
    SetModalResult(mrOk);
}

// Matching its hint, discarding is reported as an applied STYLE attribute with an empty AttrValue.
void TStyleApplyForm::Button3Click(TObject*)
{
    Applied = true;
    AttrValue.clear();
    AttrName = "STYLE";
    SetModalResult(mrOk);
}
