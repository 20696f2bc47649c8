// The About box: the program's and the editor component's versions on a picture.
#pragma once

#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// Borderless, centred on its owner; it closes on a click on its picture, on Escape and when
// another window becomes active, and deletes itself when it closes.
class TAboutForm : public TForm {
public:
    explicit TAboutForm(TComponent* AOwner);
    ~TAboutForm() override;

    TImage* Image1 = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* KvVersion = nullptr;
    TLabel* ExtraVersion = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* HomePage = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Contact = nullptr;
    TImage* Image2 = nullptr;
    TLabel* Credit1 = nullptr;
    TLabel* TeVersion = nullptr;
    TLabel* Credit2 = nullptr;

    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void Image1Click(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    AnsiString ClassName() const override { return "TAboutForm"; }
};

// The About box while it shows.
extern TAboutForm* AboutForm;
