// The tool-bar dialog: the main menu's commands offered for the main or HTML tool bar, the bar's own list, ordered by buttons and by dragging.
#pragma once

#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class TImageList;

// Modal, centred on its owner (the main window). It works on copies of the lists: the settings
// file and the bar change only on Apply or OK. Rows are tool-bar entries; a row of the available
// list that begins with "@" is a group header, which can be neither added nor dragged.
class TToolBarOptionForm : public TForm {
public:
    explicit TToolBarOptionForm(TComponent* AOwner);

    // 0 the main tool bar, 1 the HTML tool bar: the page shown first.
    int InitialPage = 0;
    // The row of CurrentList a drag would drop before (its count: after the last), -1 for none.
    int DropIndex = -1;
    // The pictures of the rows: the page's bar's image list (not owned).
    TImageList* ButtonImages = nullptr;

    TTabControl* TabControl = nullptr;
    TListBox* AvailableList = nullptr;
    TListBox* CurrentList = nullptr;
    TButton* LeftToRight = nullptr;
    TButton* RightToLeft = nullptr;
    TButton* SetSep = nullptr;
    TButton* SetDefault = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Apply = nullptr;

    void LoadCurrentList();
    void LoadAvailableList();
    void AddMenuCommands(TMenuItem* Menu);

    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void TabControlChange(TObject* Sender);
    void AvailableListClick(TObject* Sender);
    void AvailableListDblClick(TObject* Sender);
    void AvailableListMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // Over either list: whether a drag from Source is taken there (it moves the drop marker).
    void AvailableListDragOver(TObject* Sender, TObject* Source, int X, int Y, bool& Accept);
    // A drop on CurrentList.
    void AvailableListDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void AvailableListDrawItem(TListBox* Control, int Index, const TRect& Rect, TOwnerDrawState State);
    void CurrentListClick(TObject* Sender);
    void CurrentListDblClick(TObject* Sender);
    void CurrentListMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void CurrentListMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void LeftToRightClick(TObject* Sender);
    void RightToLeftClick(TObject* Sender);
    void SetSepClick(TObject* Sender);
    void SetDefaultClick(TObject* Sender);
    void ApplyClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    AnsiString ClassName() const override { return "TToolBarOptionForm"; }

private:
    static bool IsHeader(const AnsiString& Row) { return !Row.empty() && Row[0] == '@'; }
    // A press on a row of Source that may become a drag.
    void DragPress(TListBox* Source, int X, int Y);
    void DragMove(TListBox* Source, int X, int Y);
    void DragRelease(TListBox* Source, int X, int Y);
    void SetDropIndex(int Value);
    bool FLeftPanelOffered = false;
    bool FSensorPanelOffered = false;
    bool FExpansionPanelOffered = false;
    TListBox* FDragSource = nullptr;  // the list a left press began in
    TPoint FDragStart;
    bool FDragging = false;
};
