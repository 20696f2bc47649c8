// The settings dialogs' common frame: pages, buttons, Escape and colour panels.
#include "settings/SettingsOptionForm.h"

#include "app/UMain.h"
#include "builders/BuilderControls.h"

// KeyPreview lets the form see keys before the focused control does, so FormKeyDown can hand
// Escape to CloseOnEscape from any page.
TSettingsOptionForm::TSettingsOptionForm(TComponent* AOwner, const char* Name, const char* Caption, int Width,
                                         int Height)
    : TForm(AOwner)
{
    SetName(Name);
    SetCaption(Caption);
    SetBorderStyle(bsSingle);
    SetKeyPreview(true);
    SetBounds(0, 0, Width, Height);

    PageControl = new TPageControl(this);
    PageControl->SetName("PageControl");
    PageControl->SetParent(this);
    // The page control keeps an 8-pixel margin on the left, right and top, and ends 46 pixels
    // above the bottom, leaving room for the button row; a 400-wide dialog gets a 384-wide page
    // control.
    PageControl->SetBounds(8, 8, Width - 16, Height - 54);
    // FormShow and ApplyClick are pure virtual, so these handlers reach each derived dialog's own
    // versions.
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

void TSettingsOptionForm::AddButtons(int Left, int Top, const char* OkCaption, TButton*& Ok, const char* CancelName,
                                     TButton*& Cancel, const char* ApplyName, TButton*& Apply)
{
    // All three buttons share Top, so they form one row.
    auto button = [this, Top](const char* Name, const char* Caption, int X) {
        return BuilderControls::Button(this, this, Name, Caption, X, Top);
    };
    Ok = button("Button1", OkCaption, Left);
    // Cancel sits 80 pixels right of OK, and Apply 160.
    Cancel = button(CancelName, "キャンセル", Left + 80);
    Apply = button(ApplyName, "適用(&A)", Left + 160);
    Ok->SetDefault(true);
    Ok->OnClick = [this](TObject* s) { Button1Click(s); };
    Cancel->OnClick = [this](TObject* s) { CancelClick(s); };
    Apply->OnClick = [this](TObject* s) { ApplyClick(s); };
}

TPanel* TSettingsOptionForm::ColorPanel(TWinControl* Parent, const AnsiString& Name, const char* Hint, int X, int Y,
                                        int Height)
{
    auto* p = new TPanel(this);
    p->SetName(Name);
    p->SetParent(Parent);
    p->SetBevelOuter(bvLowered);
    p->SetBounds(X, Y, 36, Height);
    if (Hint) {
        p->SetHint(Hint);
        p->SetShowHint(true);
    }
    return p;
}

// Without Main, or when the user cancels the pick, the panel keeps its colour and the result is
// false.
bool TSettingsOptionForm::PickPanelColor(TPanel* Panel)
{
    TColor color = Panel->Color();
    if (!Main || !Main->PickColor(this, color)) return false;
    Panel->SetColor(color);
    return true;
}

// Apply runs first, so OK closes the dialog only after the settings are written.
void TSettingsOptionForm::Button1Click(TObject* Sender)
{
    ApplyClick(Sender);
    SetModalResult(mrOk);
}

void TSettingsOptionForm::CancelClick(TObject*) { SetModalResult(mrCancel); }

void TSettingsOptionForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }
