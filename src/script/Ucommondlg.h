// What every value dialog shares: the texts exchanged with the caller, closing without a value, the OK and Cancel buttons, the histories of the settings file.
#pragma once

#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"
#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"

// A value dialog asks for one value. The caller writes InitText, ExpText and CaptionText, places
// the dialog, shows it modally and reads ResultText: empty when nothing was chosen. Closing it
// in any way but its OK (Cancel, Escape, the close box) leaves ResultText empty and Cancelled
// true, so nothing is inserted.
class TCommonDlgForm : public TForm {
public:
    AnsiString ExpText;
    AnsiString CaptionText;
    AnsiString InitText;
    AnsiString ResultText;
    bool Cancelled = true;
    // OK (the default button) and Cancel; the font dialog has Add and Overwrite for OK.
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    // The most entries a history keeps.
    static constexpr int HistoryMax = 30;
    // The settings file of the histories and dialog settings.
    static constexpr const char* IniName = "Kelvadore.ini";
    // Appends the numbered list Section of the settings file, at most Max entries of it; a list
    // whose total is no number reads as empty.
    static void ReadList(const AnsiString& Section, TStrings* List, int Max);

protected:
    TCommonDlgForm(TComponent* AOwner, const char* Name, int Width, int Height);
    TLabel* AddLabel(const char* Name, const AnsiString& Caption, int X, int Y, int Width = 0);
    TButton* AddButton(const char* Name, const AnsiString& Caption, int X, int Y, bool IsDefault);
    TComboBox* AddCombo(const char* Name, TComboBoxStyle Style, int X, int Y, int Width);
    // Button1 "OK" (the default button) and Button2 "キャンセル" at the bottom right.
    void AddOkCancel(int Y);
    // OK: the dialog closes with Result as its value.
    void Confirm(const AnsiString& Result);
    // The caption and the focus on show.
    void ShowCaption(TWinControl* Focus);
    // The history: appended to the list on show; on OK the text goes on top unchanged (also an
    // empty one or one already listed), the list is cut to HistoryMax and written back.
    static void LoadHistory(TComboBox* Box, const char* Section);
    static void SaveHistory(TComboBox* Box, const char* Section, const AnsiString& Entry);

};

class TImage;

// What the two path dialogs share: paths relative to the active document, the folder's files,
// the facts of a file.
class TCommonPathDlgForm : public TCommonDlgForm {
public:
    TComboBox* ValueBox = nullptr;
    TSpeedButton* GetFile = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    TImage* iIcon = nullptr;
    TLabel* iName = nullptr;
    TLabel* iType = nullptr;
    TLabel* iSize = nullptr;
    TLabel* iDate = nullptr;

protected:
    TCommonPathDlgForm(TComponent* AOwner, const char* Name, int Width, int Height, const char* SizeHint);
    // The active document's folder, without a trailing '/'; empty for a document never saved.
    static AnsiString DocumentFolder();
    // The value box's text as a full path.
    AnsiString ValuePath() const;
    // Replaces the drop-down list by the files of Path's folder, each relative to the document.
    void ListFolderFiles(const AnsiString& Path);
    // The icon and the four facts of Path when the value box is not empty and the file exists
    // (true), else no icon and "-" facts (false).
    bool ShowFacts(const AnsiString& Path);
    // Runs OpenDialog from the value's folder (else the file selector's); the chosen file goes
    // into the value box relative to the document, and its full path is answered.
    bool ChooseFile(AnsiString& Path);
};
