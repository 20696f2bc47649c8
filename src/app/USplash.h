// The splash window shown while the program starts.
#pragma once

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// Borderless, on top of other windows, centred on the screen, as large as its picture. It
// deletes itself when it closes, and hides as soon as a modal window asks the user something.
class TSplashForm : public TForm {
public:
    explicit TSplashForm(TComponent* AOwner);
    ~TSplashForm() override;

    TImage* Image = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* LabelOS = nullptr;
    TLabel* LabelVersion = nullptr;
    TLabel* LabelBuild = nullptr;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    AnsiString ClassName() const override { return "TSplashForm"; }
    // The name of a system version (Platform as in TOsVersion): "<不明>" for a version of a
    // named family that has no name, empty for any other platform.
    static AnsiString OsName(int Platform, int Major, int Minor);
};

// The splash window while it shows; null when none is shown.
extern TSplashForm* SplashForm;

// A label of a form at (X, Y), sized to its caption.
TLabel* AddLabel(TForm* Form, const char* Name, const char* Caption, int X, int Y);

// The picture shown when the settings name none, drawn at the given size.
void DrawDefaultPicture(TBitmap* Picture, int Width, int Height, const AnsiString& Subtitle);
