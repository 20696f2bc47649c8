// TOleddEditor: text and files dropped on the editor, and its selection dragged out.
#include "editor/vOleddEditor.h"

#include "editor/VEditorLocks.h"

void HandleToFileNames(HDROP Drop, TStrings* Strings)
{
    Strings->Clear();
    if (!Drop) return;
    for (const AnsiString& name : *Drop) Strings->Add(name);
}

TOleddEditor::TOleddEditor(TComponent* AOwner) : TEditor(AOwner) {}

// Window ---------------------------------------------------------------------------------------

void TOleddEditor::Dispatch(TMessage& Message)
{
    const bool designing = ComponentState() & csDesigning;
    switch (Message.Msg) {
    case WM_CREATE:
        TEditor::Dispatch(Message);
        if (!designing) InitOledd();
        return;
    case WM_DESTROY:
        if (!designing) CleanupOledd();
        TEditor::Dispatch(Message);
        return;
    case WM_LBUTTONDOWN:
        // Where the caret stood before the press: a drag out that lands elsewhere returns it.
        StoreRowCol();
        TEditor::Dispatch(Message);
        return;
    default:
        TEditor::Dispatch(Message);
    }
}

void TOleddEditor::InitOledd() { SetAcceptDrops(true); }

void TOleddEditor::CleanupOledd() { SetAcceptDrops(false); }

// Caret ----------------------------------------------------------------------------------------

void TOleddEditor::StoreRowCol()
{
    FStoredRow = Row();
    FStoredCol = Col();
}

void TOleddEditor::RestoreRowCol() { SetRowCol(FStoredRow, FStoredCol); }

void TOleddEditor::PointToCaret(TPoint Point)
{
    int row, col;
    PosToRowCol(Point.x, Point.y, row, col, true);
    SetRowCol(row, col);
}

// Dragging in ----------------------------------------------------------------------------------

bool TOleddEditor::Acceptable(const TDropData& Data) const
{
    // Dropped text would change the document, which a read-only editor refuses.
    return Data.HasFiles || (Data.HasText && !ReadOnly());
}

void TOleddEditor::OleDragEnter(const TDropData& Data, int KeyState, TPoint Point, int& Effect)
{
    FAccepted = Acceptable(Data);
    if (!FAccepted) {
        Effect = DROPEFFECT_NONE;
        return;
    }
    Effect = DROPEFFECT_COPY;
    TargetEnter(Data, KeyState, Point, Effect);
}

void TOleddEditor::OleDragOver(const TDropData& Data, int KeyState, TPoint Point, int& Effect)
{
    if (!FAccepted) {
        Effect = DROPEFFECT_NONE;
        return;
    }
    Effect = DROPEFFECT_COPY;
    TargetOver(Data, KeyState, Point, Effect);
}

void TOleddEditor::OleDragLeave()
{
    if (!FAccepted) return;
    FAccepted = false;
    TargetLeave();
}

void TOleddEditor::OleDrop(const TDropData& Data, int KeyState, TPoint Point, int& Effect)
{
    if (!FAccepted) {
        Effect = DROPEFFECT_NONE;
        return;
    }
    FAccepted = false;
    TargetDrop(Data, KeyState, Point, Effect);
    // The source is told the text was copied, so a program that offered to move it keeps it.
    Effect = DROPEFFECT_COPY;
}

void TOleddEditor::TargetEnter(const TDropData& Data, int KeyState, TPoint Point, int& Effect)
{
    // The editor's own selection coming back keeps the place stored at the press.
    if (!IsOwn(Data)) StoreRowCol();
    FFocusBefore = GetFocus();
    TargetOver(Data, KeyState, Point, Effect);
}

void TOleddEditor::TargetOver(const TDropData& Data, int KeyState, TPoint Point, int& Effect)
{
    if (!Focused() && CanFocus()) SetFocus();
    PointToCaret(ScreenToClient(Point));
    Effect = IsOwn(Data) && !(KeyState & MK_CONTROL) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

void TOleddEditor::TargetLeave()
{
    RestoreRowCol();
    // The focus goes back to where it was before the drag came in (away from the program when
    // another program had it), so the editor does not keep a focus it only borrowed.
    if (HandleAllocated() && FFocusBefore != Handle()) ::SetFocus(FFocusBefore);
}

void TOleddEditor::TargetDrop(const TDropData& Data, int KeyState, TPoint Point, int& Effect)
{
    Effect = DROPEFFECT_COPY;
    // A drag that offers both files and text is taken as files.
    if (Data.HasFiles) DoDropFiles(&Data.Files, KeyState, Point);
    else if (Data.HasText) DropText(Data.Text, IsOwn(Data), KeyState & MK_CONTROL, Point);
}

void TOleddEditor::DoDropFiles(HDROP Drop, int KeyState, TPoint Point)
{
    if (OnDropFiles) OnDropFiles(this, Drop, KeyState, ScreenToClient(Point));
}

void TOleddEditor::DropText(const AnsiString& Text, bool Own, bool Copy, TPoint Point)
{
    FDragOut = false;  // the editor's own text, if it is that, has landed here
    // The press that began the drag told of a caret inside a standing selection (a click without
    // a move ends here too): the listeners hear once more, of what the drop leaves.
    TCaretNoticeLock notice(this);
    PointToCaret(ScreenToClient(Point));
    const int row = Row();
    const int col = Col();
    const bool inSelection = IsSelectedArea(row, col);
    if (Own && !Copy && !inSelection) {
        MoveSelection(row, col);
        return;
    }
    CleanSelection();
    // The editor's own selection dropped onto itself changes nothing.
    if (!(Own && inSelection)) SetSelText(Text);
}

// Dragging out ---------------------------------------------------------------------------------

void TOleddEditor::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TEditor::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || (Shift & ssDouble) || Caret()->SelDragMode() != dmManual) return;
    // The press has put the caret on the pressed character when it lies in the selection.
    if (!CanSelDrag() || X < LeftMargin() || !IsSelectedArea(Row(), Col())) return;
    DragSelectionOut(X, Y);
}

void TOleddEditor::DragSelectionOut(int X, int Y)
{
    if (FDragDataObject || !GetSelected()) return;
    // The platform's drag loop takes the mouse from here on: the editor's own tracking ends.
    Perform(WM_LBUTTONUP, 0, MAKELPARAM(X, Y));
    if (!GetSelected()) return;
    const AnsiString text = SelText();
    FDragDataObject = this;
    FDragOut = true;
    try {
        DoDragDrop(text, FDragDataObject, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    } catch (...) {
        FDragDataObject = nullptr;
        FDragOut = false;
        throw;
    }
    // Whatever another program did with the text, it is never taken out of this editor.
    FDragDataObject = nullptr;
    if (FDragOut) RestoreRowCol();
    FDragOut = false;
}
