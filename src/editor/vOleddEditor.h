// TOleddEditor: an editor that takes text and files dragged onto it from anywhere and lets its selection be dragged out.
#pragma once

#include <functional>

#include "editor/VEditor.h"

// Files were dropped on the editor: Drop holds their full paths (valid only during the call),
// KeyState the MK_* flags at the drop, Point the drop point in client coordinates.
using TDropFilesEvent = std::function<void(TObject* Sender, HDROP Drop, int KeyState, TPoint Point)>;

// Empties Strings and adds the full path of every file of the drop, in the drop's order.
void HandleToFileNames(HDROP Drop, TStrings* Strings);

// An editor that takes part in the platform's drag and drop. A drag over it moves the caret
// under the pointer; dropped text goes in at the caret (a drag of its own selection moves it
// there, or copies it with Ctrl); dropped files go to OnDropFiles and change no text. A press
// on the selection (Caret.SelDragMode dmManual) drags the selected text out; whatever the
// target does with it, the text stays in this editor.
//
// Points of the drop-target operations arrive in screen coordinates.
class TOleddEditor : public TEditor {
public:
    // Drags the selected text out of the editor until it is dropped or the drag is cancelled;
    // the mouse-down handling calls it for a press on the selection. A drop anywhere else, a
    // refusal or a cancel leaves the text and the selection as they were and puts the caret
    // back where it stood before the press.
    virtual void DragSelectionOut(int X, int Y);
    bool DraggingOut() const { return FDragDataObject != nullptr; }

    TDropFilesEvent OnDropFiles;
    AnsiString ClassName() const override { return "TOleddEditor"; }

protected:
    explicit TOleddEditor(TComponent* AOwner);
    friend struct TCreation;

    virtual void CleanupOledd();
    virtual void DoDropFiles(HDROP Drop, int KeyState, TPoint Point);
    // Text dropped at screen point Point; Own: the editor's own selection came back; Copy: Ctrl
    // was held.
    virtual void DropText(const AnsiString& Text, bool Own, bool Copy, TPoint Point);
    virtual void InitOledd();
    virtual void PointToCaret(TPoint Point);  // client coordinates
    virtual void RestoreRowCol();
    virtual void StoreRowCol();
    virtual void TargetDrop(const TDropData& Data, int KeyState, TPoint Point, int& Effect);
    virtual void TargetEnter(const TDropData& Data, int KeyState, TPoint Point, int& Effect);
    virtual void TargetLeave();
    virtual void TargetOver(const TDropData& Data, int KeyState, TPoint Point, int& Effect);

    void Dispatch(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void OleDragEnter(const TDropData& Data, int KeyState, TPoint Point, int& Effect) override;
    void OleDragOver(const TDropData& Data, int KeyState, TPoint Point, int& Effect) override;
    void OleDragLeave() override;
    void OleDrop(const TDropData& Data, int KeyState, TPoint Point, int& Effect) override;

private:
    bool IsOwn(const TDropData& Data) const { return FDragDataObject && Data.Source == FDragDataObject; }
    // The drag carries something the editor takes: files, or text while it may be edited.
    bool Acceptable(const TDropData& Data) const;

    const void* FDragDataObject = nullptr;  // the token of the editor's own outgoing drag
    bool FDragOut = false;        // set when a drag out starts; cleared when it lands here
    bool FAccepted = false;       // the drag over the window was accepted when it entered
    HWND FFocusBefore = 0;        // the window that had the focus when the drag entered
    int FStoredRow = 0;
    int FStoredCol = 0;
};
