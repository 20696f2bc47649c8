// The controls the sensors' options dialogs have in common: their groups and check boxes, the
// OK / Cancel / Apply row, and the notify group's sound file row with what its buttons do.
#pragma once

#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"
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
