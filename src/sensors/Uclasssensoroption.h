// The class sensor's options dialog: which values are checked, how checks run and what they do with their findings.
#pragma once

#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TClassSensorOptionForm : public TForm {
public:
    explicit TClassSensorOptionForm(TComponent* AOwner);

    TPageControl* PageControl = nullptr;
    TTabSheet *CheckPage = nullptr, *ActionPage = nullptr;
    TGroupBox* MissGroup = nullptr;
    TCheckBox *CheckClass = nullptr, *CheckId = nullptr, *MissPath = nullptr, *MissPathAsError = nullptr,
              *AutoRecheckAfter = nullptr, *AutoRecheck = nullptr, *AutoRecheckLimited = nullptr,
              *AutoSwitch = nullptr, *ClearEscape = nullptr, *ClearSingleQuote = nullptr, *SkipDollar = nullptr,
              *SoundNotify = nullptr, *UseLeftBar = nullptr, *DblClickToModify = nullptr;
    TEdit* SoundPath = nullptr;
    TSpeedButton *GetSoundPath = nullptr, *TestPlay = nullptr, *TestStop = nullptr;
    TRadioGroup* VisibleType = nullptr;
    TButton *Button1 = nullptr, *Button2 = nullptr, *ApplyOption = nullptr;
    TOpenDialog* OpenDialog = nullptr;

    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void ApplyOptionClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void AutoRecheckClick(TObject* Sender);
    void SoundNotifyClick(TObject* Sender);
    void UseLeftBarClick(TObject* Sender);
    void MissPathClick(TObject* Sender);
    void GetSoundPathClick(TObject* Sender);
    void TestPlayClick(TObject* Sender);
    void TestStopClick(TObject* Sender);
    AnsiString ClassName() const override { return "TClassSensorOptionForm"; }
};
