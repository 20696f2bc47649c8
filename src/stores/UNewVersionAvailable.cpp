// The new-version notice: building it, opening the download site and remembering a skipped version.
#include "stores/UNewVersionAvailable.h"

#include "app/UMain.h"
#include "app/USplash.h"
#include "stores/Tgethttpthread.h"

TNewVersionAvailableForm* NewVersionAvailableForm = nullptr;

TNewVersionAvailableForm::TNewVersionAvailableForm(TComponent* AOwner) : TForm(AOwner), Url(makerweb::HomePage)
{
    NewVersionAvailableForm = this;
    SetName("NewVersionAvailableForm");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    SetPosition(poOwnerFormCenter);
    SetColor(clWhite);
    SetBounds(0, 0, 480, 280);
    SetKeyPreview(true);
    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(this);
    Image1->SetAlign(alClient);
    DrawDefaultPicture(Image1->Picture(), 480, 280, "");
    auto label = [this](const char* Name, const char* Caption, int X, int Y) {
        return AddLabel(this, Name, Caption, X, Y);
    };
    label("Label1", "現在使用中のケルヴァドールよりも新しいバージョンが配布されています。", 24, 96);
    label("Label2", "ダウンロードサイトを開いてご確認ください。", 24, 114);
    label("Label3", "名称:", 40, 140);
    label("Label4", "公開日:", 40, 158);
    label("Label5", "レベル:", 40, 176);
    NameLabel = label("Name", "", 100, 140);
    Date = label("Date", "", 100, 158);
    Level = label("Level", "", 100, 176);
    Version = label("Version", "", 300, 140);
    Version->Hide();
    Msg = new TMemo(this);
    Msg->SetName("Msg");
    Msg->SetParent(this);
    Msg->SetBounds(40, 196, 400, 40);
    Msg->SetBorderStyle(bsNone);
    Msg->SetColor(clWhite);
    Msg->SetReadOnly(true);
    Msg->SetText("付加情報はありません。");
    IgnoreThis = new TCheckBox(this);
    IgnoreThis->SetName("IgnoreThis");
    IgnoreThis->SetParent(this);
    IgnoreThis->SetCaption("このバージョンはスキップする");
    IgnoreThis->SetBounds(24, 248, 220, 20);
    SpeedButton2 = new TSpeedButton(this);
    SpeedButton2->SetName("SpeedButton2");
    SpeedButton2->SetParent(this);
    SpeedButton2->SetCaption("ダウンロードサイトを開く");
    SpeedButton2->SetBounds(250, 246, 150, 24);
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    SpeedButton1 = new TSpeedButton(this);
    SpeedButton1->SetName("SpeedButton1");
    SpeedButton1->SetParent(this);
    SpeedButton1->SetCaption("閉じる");
    SpeedButton1->SetBounds(406, 246, 60, 24);
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

TNewVersionAvailableForm::~TNewVersionAvailableForm()
{
    if (NewVersionAvailableForm == this) NewVersionAvailableForm = nullptr;
}

void TNewVersionAvailableForm::SpeedButton1Click(TObject*) { Close(); }

void TNewVersionAvailableForm::SpeedButton2Click(TObject*)
{
    // Only a web address leaves the program: the version file comes from the network.
    if (Main && IsWebAddress(Url)) Main->BrowseFile(Url, "");
    Close();
}

void TNewVersionAvailableForm::FormClose(TObject*, TCloseAction& Action)
{
    if (IgnoreThis->Checked()) TMain::WriteIniString("Kelvadore.ini", "NetWork", "IgnoreThis", Version->Caption());
    Action = caFree;
}

void TNewVersionAvailableForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }
