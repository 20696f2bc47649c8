// The table windows: the quick table swept out at the pointer, and the TABLE, TR and TD/TH tag dialogs.
#pragma once

#include <functional>

#include "tags/Utagdlg.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Grids.h"

// The quick table: a title-less grid at the mouse pointer. Moving over it sweeps out a block of
// cells from the top-left one to the current cell (grey), the grid growing and shrinking with the
// pointer; a left click puts an empty table of that size in place of the main editor's selection
// and closes the window, any other button or the loss of the focus closes it. Modeless, owned by
// the main window; it frees itself when closed.
class TBuildTableForm : public TForm {
public:
    explicit TBuildTableForm(TComponent* AOwner);
    ~TBuildTableForm() override;

    TPanel* TablePanel = nullptr;
    TStringGrid* TableGrid = nullptr;
    TPanel* SizePanel = nullptr;

    void FormShow(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void TableGridMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void TableGridSelectCell(TObject* Sender);
    void TableGridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void TableGridDrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);

    // The skeleton of a table of Cols x Rows empty cells in the layout Layout ([HTML]
    // TableSourceType: 0 to 4; any other value gives the TABLE lines only), every line followed
    // by CR LF. Recase gives each tag its letter case.
    static AnsiString TableText(int Cols, int Rows, int Layout, const std::function<AnsiString(const char*)>& Recase);
    AnsiString ClassName() const override { return "TBuildTableForm"; }
};

// What the TABLE, TR and TD/TH dialogs share: the background picture with its "参照" button and
// its open dialog, the colour boxes, and the alignment lists.
class TTagTablePartForm : public TTagDlgForm {
public:
    TComboBox* Bgcolor = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TEdit* Background = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TComboBox* Align = nullptr;
    TOpenDialog* OpenDialog = nullptr;

    // The picture chosen becomes Background, relative to the active document.
    void SpeedButton1Click(TObject* Sender);

protected:
    TTagTablePartForm(TComponent* AOwner, const char* Name, const AnsiString& Caption, int Width, int Height);
    // A colour box with its "参照" button at Y of Parent.
    TComboBox* AddColorRow(TWinControl* Parent, const char* Name, const char* Button, const AnsiString& Caption,
                           const AnsiString& Hint, int Y);
    // Background with SpeedButton1 at Y of Parent.
    void AddBackgroundRow(TWinControl* Parent, int Y);
    // A drop-down list of "未指定" and Items at Y of Parent.
    TComboBox* AddListRow(TWinControl* Parent, const char* Name, const AnsiString& Caption, const AnsiString& Hint,
                          int Y, std::initializer_list<const char*> Items);
    TGroupBox* AddGroup(TWinControl* Parent, const AnsiString& Caption, int Y, int Height);
    // The chosen item of a list, empty for "未指定".
    static AnsiString ListValue(TComboBox* Box);
    int RowWidth = 0;  // width of the groups' contents
};

class TTagTableForm : public TTagTablePartForm {
public:
    explicit TTagTableForm(TComponent* AOwner);
    ~TTagTableForm() override;

    TTabSheet* FirstPage = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TEdit* Vspace = nullptr;
    TEdit* Hspace = nullptr;
    TEdit* Width = nullptr;
    TEdit* Height = nullptr;
    TEdit* Cellspacing = nullptr;
    TEdit* Cellpadding = nullptr;
    TEdit* Border = nullptr;
    TComboBox* Bordercolor = nullptr;
    TSpeedButton* SpeedButton3 = nullptr;
    TComboBox* Bordercolorlight = nullptr;
    TSpeedButton* SpeedButton4 = nullptr;
    TComboBox* Bordercolordark = nullptr;
    TSpeedButton* SpeedButton5 = nullptr;

    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TTagTableForm"; }

protected:
    AnsiString StyleElement() const override { return "TABLE"; }
};

// The TR dialog, and with CellStyle the TD/TH dialog.
class TTagTrForm : public TTagTablePartForm {
public:
    explicit TTagTrForm(TComponent* AOwner);
    ~TTagTrForm() override;

    TTabSheet* FirstPage = nullptr;
    TComboBox* Valign = nullptr;

    void FormShow(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TTagTrForm"; }

protected:
    TTagTrForm(TComponent* AOwner, const char* Name, const AnsiString& Caption);
    AnsiString StyleElement() const override { return "TR"; }
};

class TTagTdForm : public TTagTrForm {
public:
    explicit TTagTdForm(TComponent* AOwner);
    ~TTagTdForm() override;

    // 0 TD, 1 TH: the cell kind CellStyle starts with; set by the command before showing.
    int Mode = 0;
    TRadioGroup* CellStyle = nullptr;

    void FormShow(TObject* Sender);
    // "TD" or "TH" as CellStyle now says.
    AnsiString CellName() const;
    AnsiString ClassName() const override { return "TTagTdForm"; }

protected:
    AnsiString StyleElement() const override { return CellName(); }
};

extern TTagTableForm* TagTableForm;
extern TTagTrForm* TagTrForm;
extern TTagTdForm* TagTdForm;
