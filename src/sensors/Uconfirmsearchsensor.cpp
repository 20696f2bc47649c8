// The search tool bar question: its texts, its two answers and the key that keeps it from being asked again.
#include "sensors/Uconfirmsearchsensor.h"

#include "app/UMain.h"
#include "vcl/Icons.h"

TConfirmSearchSensorForm::TConfirmSearchSensorForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("ConfirmSearchSensorForm");
    SetCaption("サーチツールバーを表示しますか？");
    SetBorderStyle(bsDialog);
    // Key preview lets the form see keys before the focused button does, which is what lets
    // FormKeyDown react to them.
    SetKeyPreview(true);
    SetPosition(poOwnerFormCenter);
    SetBounds(0, 0, 420, 150);
    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(this);
    Image1->SetBounds(12, 14, 32, 32);
    Image1->SetCenter(true);
    // The image takes the form's colour. An icon is drawn only when one of the two theme names is
    // found; otherwise the image stays blank.
    Image1->SetColor(Color());
    TIcon icon;
    if (GetThemeIcon({"dialog-question", "help-about"}, 32, &icon)) icon.ToBitmap(Image1->Picture(), Color());
    const char* const lines[] = {"サーチセンサで検索を行うにはサーチツールバーを使用しますが、",
                                 "現在サーチツールバーは表示されていません。", "ここで表示しますか？",
                                 "このダイアログは次回からは表示されません。"};
    // The four lines of text are 20 pixels apart from top 12, to the right of the icon at left 56.
    for (int i = 0; i < 4; ++i) {
        auto* l = new TLabel(this);
        l->SetName("Label" + IntToStr(i + 1));
        l->SetCaption(lines[i]);
        l->SetParent(this);
        l->SetBounds(56, 12 + i * 20, 356, 16);
    }
    Button1 = new TButton(this);
    Button1->SetName("Button1");
    Button1->SetCaption("はい(&Y)");
    Button1->SetParent(this);
    Button1->SetBounds(240, 114, 80, 25);
    // Yes is the default button, so pressing Enter answers yes.
    Button1->SetDefault(true);
    Button2 = new TButton(this);
    Button2->SetName("Button2");
    Button2->SetCaption("いいえ(&N)");
    Button2->SetParent(this);
    Button2->SetBounds(328, 114, 80, 25);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

void TConfirmSearchSensorForm::Button1Click(TObject*)
{
    // The bar is hidden: the question is asked only then.
    if (Main) Main->ShowSearchToolBarClick(this);
    // Closing runs FormClose, so a yes answer also stores the key that stops the question.
    Close();
}

void TConfirmSearchSensorForm::Button2Click(TObject*) { Close(); }

void TConfirmSearchSensorForm::FormClose(TObject*, TCloseAction&)
{
    // Writing 1 marks the question as answered. The catch keeps a failed write from stopping the
    // dialog from closing.
    try {
        TMain::WriteIniInteger("Kelvadore.ini", "SEARCHSENSOR", "ConfirmToolBar", 1);
    } catch (const Exception&) {
        // Asked again next time, then.
    }
}

// Escape handling is left to TMain::CloseOnEscape; any close it makes still runs FormClose.
void TConfirmSearchSensorForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }
