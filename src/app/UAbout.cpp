// The About box: building it, filling in the versions and closing it.
#include "app/UAbout.h"

#include "app/UMain.h"
#include "app/USplash.h"
#include "app/Version.h"

// Points at the About box while it is open; the destructor clears it only when it still points at
// that same form, so closing one form never clears another's pointer.
TAboutForm* AboutForm = nullptr;

// Builds every control in code on a fixed 370 by 300 form, the same size as the picture drawn onto
// the client-filling image.
TAboutForm::TAboutForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("AboutForm");
    SetBorderStyle(bsNone);
    SetPosition(poOwnerFormCenter);
    SetColor(clWhite);
    SetBounds(0, 0, 370, 300);
    SetKeyPreview(true);
    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(this);
    Image1->SetAlign(alClient);
    Image1->SetHint("クリックで閉じる");
    DrawDefaultPicture(Image1->Picture(), 370, 300, "");
    // Each event is a lambda that forwards to the member handler of the same name, so the handlers
    // can also be called directly.
    Image1->OnClick = [this](TObject* s) { Image1Click(s); };
    auto label = [this](const char* Name, const char* Caption, int X, int Y) {
        return AddLabel(this, Name, Caption, X, Y);
    };
    Label1 = label("Label1", "バージョン情報:", 28, 120);
    KvVersion = label("KvVersion", "", 40, 140);
    ExtraVersion = label("ExtraVersion", "", 110, 140);
    ExtraVersion->Font()->SetColor(clBlue);
    Label3 = label("Label3", "ホームページ::", 28, 168);
    HomePage = label("HomePage", "https://kelvadore.example/", 40, 186);
    Label5 = label("Label5", "問い合わせ:", 28, 210);
    Contact = label("Contact", "support@kelvadore.example", 40, 228);
    Image2 = new TImage(this);
    Image2->SetName("Image2");
    Image2->SetParent(this);
    Image2->SetBounds(28, 250, 12, 12);
    Image2->SetColor(static_cast<TColor>(0xC08040));
    Credit1 = label("Credit1", "エディタコンポーネント Ver", 44, 252);
    Credit2 = label("Credit2", "エディタ部品と字句解析器", 44, 268);
    // Both credit lines share the grey font.
    for (TLabel* l : {Credit1, Credit2}) l->Font()->SetColor(clGray);
    // The version follows the credit's own width, whatever the font makes of it.
    TeVersion = label("TeVersion", "", Credit1->Left() + Credit1->Width() + 4, 252);
    TeVersion->Font()->SetColor(clGray);
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    OnDeactivate = [this](TObject* s) { FormDeactivate(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TAboutForm::~TAboutForm()
{
    // Runs when the caFree close deletes the form.
    if (AboutForm == this) AboutForm = nullptr;
}

void TAboutForm::FormShow(TObject*)
{
    // The document manager holds these texts once it exists; they start as these values.
    KvVersion->SetCaption(kvversion::Version);
    TeVersion->SetCaption(kvversion::EditorVersion);
    ExtraVersion->SetCaption(kvversion::ExtraVersion);
}

// Key preview is on, so the form sees every key before its labels do; the key is handed to
// TMain::CloseOnEscape.
void TAboutForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }

void TAboutForm::Image1Click(TObject*) { Close(); }

// Activating any other window dismisses the box, just as a click on the picture does.
void TAboutForm::FormDeactivate(TObject*) { Close(); }

// caFree makes the form delete itself once closed.
void TAboutForm::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }
