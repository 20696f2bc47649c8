// The controls the sensors' options dialogs have in common: their groups and check boxes, the
// OK / Cancel / Apply row, the notify group's sound file row with what its buttons do, and the
// base form that holds what the dialogs share.
#pragma once

#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace sensoroption {

// A group across a page of the dialog, Height high at Top.
TGroupBox* Group(TForm* Form, TWinControl* Parent, const char* Caption, int Top, int Height);
// A named check box; a hint, where given, is shown.
TCheckBox* Box(TForm* Form, TWinControl* Parent, const char* Name, const AnsiString& Caption, const AnsiString& Hint,
               int Left, int Top, int Width = 380);
// "OK" (the default button), "キャンセル" and "適用(&A)" in a row at Top, the first at Left.
void DialogButtons(TForm* Form, int Left, int Top, TButton*& Ok, TButton*& Cancel, TButton*& Apply);

// The sound file's path and its flat browse, play and stop buttons, on one row of Group.
struct TSoundRow {
    TEdit* Path = nullptr;
    TSpeedButton* Browse = nullptr;
    TSpeedButton* Play = nullptr;
    TSpeedButton* Stop = nullptr;
};
TSoundRow SoundRow(TForm* Form, TWinControl* Group);
// The dialog that browses for a wave file.
TOpenDialog* SoundDialog(TForm* Form);
// The row is usable only while sound notification is on; the path box greys with it.
void EnableSoundRow(const TSoundRow& Row, bool On);
// Browsing starts in the folder of the path given, or in the desktop folder without one.
void BrowseSound(TOpenDialog* Dialog, TEdit* Path);
// Plays the file named, if it exists, without waiting; StopSound ends what plays.
void PlaySoundFile(const AnsiString& Path);
void StopSound();

}  // namespace sensoroption

// A sensor's options dialog: OK writes and closes, Cancel and Escape close, and the controls and
// enabling rules two or more sensors share. A control a sensor lacks stays null.
class TSensorOptionForm : public TForm {
public:
    TButton *Button1 = nullptr, *Button2 = nullptr, *ApplyOption = nullptr;
    TCheckBox *AutoRecheck = nullptr, *AutoRecheckLimited = nullptr, *AutoSwitch = nullptr;
    // The notify group.
    TCheckBox* SoundNotify = nullptr;
    TEdit* SoundPath = nullptr;
    TSpeedButton *GetSoundPath = nullptr, *TestPlay = nullptr, *TestStop = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    // The editor group: the icons in the line numbers and what they show.
    TCheckBox* UseLeftBar = nullptr;
    TRadioGroup* VisibleType = nullptr;

    // Reads the settings into the controls when the dialog shows.
    virtual void FormShow(TObject* Sender) = 0;
    // Writes the settings, then the current sensor re-reads its options and checks again.
    virtual void ApplyOptionClick(TObject* Sender) = 0;
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    // The narrower automatic checks only mean something while the automatic check is on.
    void AutoRecheckClick(TObject* Sender);
    void SoundNotifyClick(TObject* Sender);
    void GetSoundPathClick(TObject* Sender);
    void TestPlayClick(TObject* Sender);
    void TestStopClick(TObject* Sender);
    void UseLeftBarClick(TObject* Sender);

protected:
    TSensorOptionForm(TComponent* AOwner, const char* Name, const char* Caption, int Width, int Height);
    // The OK / Cancel / Apply row at Top, the first at Left, wired to their handlers.
    void AddButtons(int Left, int Top);
    // The notify group at the top of Page: its box, the sound row and the browse dialog, wired.
    void AddNotifyGroup(TWinControl* Page);
    // The editor group on Page at Top: UseLeftBar and VisibleType, wired.
    void AddEditorGroup(TWinControl* Page, int Top);
};
