// What the editor, file selector and file bar settings dialogs have in common: a page control
// filling the dialog, the OK / Cancel / Apply row under it, Escape closing, and colour panels.
#pragma once

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TSettingsOptionForm : public TForm {
public:
    TPageControl* PageControl = nullptr;

    // Reads the settings into the controls when the dialog shows.
    virtual void FormShow(TObject* Sender) = 0;
    // Writes the settings and brings them into the running program.
    virtual void ApplyClick(TObject* Sender) = 0;
    // OK applies, then closes.
    void Button1Click(TObject* Sender);
    void CancelClick(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);

protected:
    TSettingsOptionForm(TComponent* AOwner, const char* Name, const char* Caption, int Width, int Height);
    // OK (named Button1, the default button), Cancel and Apply at Top, 80 apart from Left, wired.
    void AddButtons(int Left, int Top, const char* OkCaption, TButton*& Ok, const char* CancelName, TButton*& Cancel,
                    const char* ApplyName, TButton*& Apply);
    // A sunken panel whose colour is the setting; the hint, where given, is shown.
    TPanel* ColorPanel(TWinControl* Parent, const AnsiString& Name, const char* Hint, int X, int Y, int Height = 20);
    // Lets the user choose Panel's colour, starting from the one it shows; true when one was chosen.
    bool PickPanelColor(TPanel* Panel);
};
