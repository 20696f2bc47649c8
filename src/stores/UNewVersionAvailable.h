// The notice that a newer version has been published, with a link to the download site.
#pragma once

#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

// Borderless, white, on top, centred on its owner (the main window); shown modally by the update
// check. The labels are the components "Name", "Version" (hidden), "Date" and "Level".
class TNewVersionAvailableForm : public TForm {
public:
    explicit TNewVersionAvailableForm(TComponent* AOwner);
    ~TNewVersionAvailableForm() override;

    // The page the download button opens.
    AnsiString Url;
    TImage* Image1 = nullptr;
    TLabel* NameLabel = nullptr;
    TLabel* Version = nullptr;  // the version key, written to [NetWork] IgnoreThis when skipped
    TLabel* Date = nullptr;
    TLabel* Level = nullptr;
    TMemo* Msg = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TCheckBox* IgnoreThis = nullptr;

    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    AnsiString ClassName() const override { return "TNewVersionAvailableForm"; }
};

// The notice while it shows.
extern TNewVersionAvailableForm* NewVersionAvailableForm;
