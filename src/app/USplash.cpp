// The splash window: its picture, the system's version and its closing.
#include "app/USplash.h"

#include "app/UMain.h"
#include "app/UPictureStore.h"
#include "app/Version.h"
#include "vcl/SysUtils.h"
#include "win/Shell.h"

TSplashForm* SplashForm = nullptr;

void DrawDefaultPicture(TBitmap* Picture, int Width, int Height, const AnsiString& Subtitle)
{
    Picture->SetSize(Width, Height);
    TCanvas* c = Picture->Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, Width, Height));
    c->Brush()->SetColor(static_cast<TColor>(0xC08040));
    c->FillRect(Rect(0, 0, Width, 8));
    c->Brush()->SetColor(clWhite);
    c->Font()->SetName("ＭＳ ゴシック");
    c->Font()->SetSize(28);
    c->Font()->SetColor(static_cast<TColor>(0x804000));
    c->TextOut(24, 40, "KELVA DORE");
    c->Font()->SetSize(11);
    c->Font()->SetColor(clGray);
    c->TextOut(28, 40 + c->TextHeight("Kg") * 3, Subtitle);
}

TLabel* AddLabel(TForm* Form, const char* Name, const char* Caption, int X, int Y)
{
    auto* l = new TLabel(Form);
    l->SetName(Name);
    l->SetCaption(Caption);
    l->SetParent(Form);
    l->SetLeft(X);
    l->SetTop(Y);
    return l;
}

TSplashForm::TSplashForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("SplashForm");
    SetBorderStyle(bsNone);
    SetFormStyle(fsStayOnTop);
    // On the screen as soon as it is shown: the window manager's placing took longer than
    // painting it.
    SetSplash(true);
    SetPosition(poScreenCenter);
    SetColor(clWhite);
    Image = new TImage(this);
    Image->SetName("Image");
    Image->SetParent(this);
    Image->SetBounds(0, 0, 500, 300);
    // Drawn at the first start and kept: the splash then shows without laying out its text.
    // "splash1" changes with DrawDefaultPicture.
    const AnsiString subtitle = AnsiString("HTML エディタ  Ver ") + kvversion::Version;
    const AnsiString kept = "splash1 500x300 " + subtitle;
    if (!KeptPictures().Find(kept, Image->Picture())) {
        DrawDefaultPicture(Image->Picture(), 500, 300, subtitle);
        KeptPictures().Add(kept, Image->Picture());
    }
    auto label = [this](const char* Name, const char* Caption, int X, int Y) {
        return AddLabel(this, Name, Caption, X, Y);
    };
    Label1 = label("Label1", "OS:", 24, 232);
    Label2 = label("Label2", "Version:", 24, 250);
    Label3 = label("Label3", "Build:", 24, 268);
    LabelOS = label("LabelOS", "", 90, 232);
    LabelVersion = label("LabelVersion", "", 90, 250);
    LabelBuild = label("LabelBuild", "", 90, 268);
    OnShow = [this](TObject* s) { FormShow(s); };
    // A window that asks the user something while the program starts (a warning, the file-restore
    // wizard) must not lie under this one, which stays on top: it goes as the other one comes.
    if (Application) Application->OnModalBegin = [this](TObject*) { Hide(); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    FormCreate(this);
}

TSplashForm::~TSplashForm()
{
    if (SplashForm == this) SplashForm = nullptr;
    if (Application) Application->OnModalBegin = nullptr;
}

void TSplashForm::FormCreate(TObject*)
{
    const AnsiString file = TMain::ReadIniString("Kelvadore.ini", "BOOT", "SplashImage", "");
    if (!file.empty() && FileExists(TMain::ResolveIniFile(file))) {
        // A picture that cannot be read leaves the default one, but the labels still go.
        try {
            Image->Picture()->LoadFromFile(TMain::ResolveIniFile(file));
        } catch (const Exception&) {
        }
        for (TLabel* l : {Label1, Label2, Label3, LabelOS, LabelVersion, LabelBuild}) l->Hide();
    }
    Image->SetBounds(0, 0, Image->Picture()->Width(), Image->Picture()->Height());
    SetBounds(Left(), Top(), Image->Width(), Image->Height());
}

void TSplashForm::FormShow(TObject*)
{
    const TOsVersion v = OsVersion();
    LabelOS->SetCaption(OsName(v.Platform, v.Major, v.Minor));
    LabelVersion->SetCaption(IntToStr(v.Major) + "." + IntToStr(v.Minor) + " " + v.Extra);
    LabelBuild->SetCaption(IntToStr(v.Build & 0xFFFF));
}

AnsiString TSplashForm::OsName(int Platform, int Major, int Minor)
{
    static const struct {
        int Platform, Major, Minor;
        const char* Name;
    } kNames[] = {
        {1, 4, 0, "Windows 95"},        {1, 4, 10, "Windows 98"},   {1, 4, 90, "Windows Me"},
        {2, 3, 51, "Windows NT 3.51"}, {2, 4, 0, "Windows NT 4.0"}, {2, 5, 0, "Windows 2000"},
        {2, 5, 1, "Windows XP"},
    };
    if (Platform != 1 && Platform != 2) return AnsiString();
    for (const auto& n : kNames)
        if (n.Platform == Platform && n.Major == Major && n.Minor == Minor) return n.Name;
    return "<不明>";
}

void TSplashForm::FormClose(TObject*, TCloseAction& Action) { Action = caFree; }
