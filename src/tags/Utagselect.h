// The SELECT dialog (a whole SELECT element with its option list) and the OPTION dialog (one option, also the SELECT dialog's row editor).
#pragma once

#include <memory>

#include "tags/Utagdlg.h"

class TToolBar;
class TToolButton;

// One row of OptionList is one OPTION: caption VALUE, sub-item 0 the display text, sub-item 1
// "1" when SELECTED, else "0". OK fills TagLines, already in the tag letter case; the command
// puts them in as they stand, each followed by CR LF.
class TTagSelectForm : public TTagDlgForm {
public:
    explicit TTagSelectForm(TComponent* AOwner);
    ~TTagSelectForm() override;

    int Mode = 0;  // 0 combo box, 1 list box
    std::unique_ptr<TStringList> TagLines;

    TTabSheet* Page01 = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TEdit* Name = nullptr;
    TEdit* Size = nullptr;
    TCheckBox* Multiple = nullptr;
    TToolBar* ToolBar1 = nullptr;
    TToolButton* NewOption = nullptr;
    TToolButton* EditOption = nullptr;
    TToolButton* DeleteOption = nullptr;
    TToolButton* Up = nullptr;
    TToolButton* Down = nullptr;
    TListView* OptionList = nullptr;

    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void OptionListChange(TObject* Sender);
    void NewOptionClick(TObject* Sender);
    void EditOptionClick(TObject* Sender);
    void DeleteOptionClick(TObject* Sender);
    void UpClick(TObject* Sender);
    void DownClick(TObject* Sender);
    void OptionListMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void OptionListDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void OptionListDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void Button1Click(TObject* Sender);
    // Appends a row with these values (also for presets and tests).
    TListItem* AddRow(const AnsiString& Value, const AnsiString& Caption, bool Selected);
    // Moves the row at From so that it ends just before the row at Before (a drop on that row).
    void MoveRowBefore(int From, int Before);
    // The lines joined, each followed by CR LF.
    AnsiString TagLinesText() const;
    AnsiString ClassName() const override { return "TTagSelectForm"; }

protected:
    AnsiString StyleElement() const override { return "SELECT"; }

private:
    // A new row at Index with the values of Row (caption, sub-items), icon 6.
    TListItem* InsertCopy(int Index, const AnsiString& Value, const AnsiString& Caption, const AnsiString& Selected);
    // After a row was moved or deleted no row is selected, and the buttons follow.
    void Unselect();
    // Runs the row editor on Item (a new row when null); false after its Cancel.
    bool RunRowEditor(TListItem* Item);
};

class TTagOptionForm : public TTagDlgForm {
public:
    explicit TTagOptionForm(TComponent* AOwner);
    ~TTagOptionForm() override;
    AnsiString OptionText;
    TEdit* Caption = nullptr;  // the display text
    TEdit* Value = nullptr;
    TCheckBox* Selected = nullptr;
    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TTagOptionForm"; }

protected:
    AnsiString StyleElement() const override { return "OPTION"; }
};

extern TTagSelectForm* TagSelectForm;
extern TTagOptionForm* TagOptionForm;
