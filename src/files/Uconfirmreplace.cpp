// The replace question: its buttons and their answers, placed below the hit in the editor.
#include "files/Uconfirmreplace.h"

#include "app/UMain.h"
#include "vcl/Icons.h"

// Each of the four buttons stores its own Answer and closes the form with mrOk, so the caller
// learns the choice from Answer, not from the modal result. Closing any other way leaves Answer at
// its initial 1.
TConfirmReplaceForm::TConfirmReplaceForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("ConfirmReplaceForm");
    SetCaption("確認");
    SetBorderStyle(bsDialog);
    SetKeyPreview(true);
    SetBounds(0, 0, 372, 112);
    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(this);
    Image1->SetBounds(12, 12, 32, 32);
    Image1->SetCenter(true);
    Image1->SetColor(Color());
    TIcon icon;
    // When GetThemeIcon returns false, nothing is drawn and Image1 stays empty.
    if (GetThemeIcon({"dialog-question", "help-about"}, 32, &icon)) icon.ToBitmap(Image1->Picture(), Color());
    Label1 = new TLabel(this);
    Label1->SetName("Label1");
    Label1->SetCaption("選択された文字列を置き換えますか？");
    Label1->SetParent(this);
    Label1->SetBounds(56, 20, 300, 16);
    // An empty Hint, as Button4 has, leaves that button without a tooltip.
    auto button = [this](const char* Name, const char* Caption, const char* Hint, int Left, int Answer) {
        auto* b = new TButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        if (*Hint) {
            b->SetHint(Hint);
            b->SetShowHint(true);
        }
        b->SetParent(this);
        b->SetBounds(Left, 52, 82, 25);
        // Answer is captured by value for each button, and this->Answer is the form's field, not
        // the lambda parameter of the same name.
        b->OnClick = [this, Answer](TObject*) {
            this->Answer = Answer;
            SetModalResult(mrOk);
        };
        return b;
    };
    Button1 = button("Button1", "はい(&Y)", "置換", 10, 0);
    // As the default button, Enter answers 0 (replace).
    Button1->SetDefault(true);
    Button2 = button("Button2", "いいえ(&N)", "次を検索", 98, 1);
    AllReplaceButton = button("AllReplaceButton", "連続置換(&A)", "置き換えて次を検索します", 186, 2);
    Button4 = button("Button4", "中止(&A)", "", 274, 3);
    HideDialog = new TCheckBox(this);
    HideDialog->SetName("HideDialog");
    HideDialog->SetCaption("今後このダイアログを表示しない(&H)");
    HideDialog->SetParent(this);
    HideDialog->SetBounds(12, 86, 300, 18);
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

// Without Main, the form keeps the bounds set in the constructor.
void TConfirmReplaceForm::FormShow(TObject*)
{
    // Below the caret, that is below the hit it asks about.
    if (Main) TMain::PlaceUnderCaret(this, Main->Memo);
}

// KeyPreview, set in the constructor, lets the form see Escape before the focused button does.
void TConfirmReplaceForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }
