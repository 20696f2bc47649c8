// TEditorEx: the main window's editor, with marks for full-width spaces, spaces and tabs and the names of the last dropped files.
#pragma once

#include <memory>

#include "editor/vOleddEditor.h"

// The three whitespace marks; a change of any of them is reported as a change of this object.
// Their colours are used as they are (clNone has no meaning of its own here).
class TEditorExMarks : public TNotifyPersistent {
public:
    TEditorExMarks();

    TEditorMark* DBSpaceMark() const { return FDBSpaceMark.get(); }  // the full-width space 0x81 0x40
    void SetDBSpaceMark(TEditorMark* Value) { FDBSpaceMark->Assign(Value); }
    TEditorMark* SpaceMark() const { return FSpaceMark.get(); }  // the space 0x20
    void SetSpaceMark(TEditorMark* Value) { FSpaceMark->Assign(Value); }
    TEditorMark* TabMark() const { return FTabMark.get(); }  // the tab 0x09
    void SetTabMark(TEditorMark* Value) { FTabMark->Assign(Value); }

    void Assign(TPersistent* Source) override;
    static const TPropList& Props();
    const TPropList& PublishedProperties() const override { return Props(); }
    AnsiString ClassName() const override { return "TEditorExMarks"; }

private:
    std::unique_ptr<TEditorMark> FDBSpaceMark, FSpaceMark, FTabMark;
};

// The editor of the main window. Whitespace marks are drawn over each painted row or row
// piece, column by column as the row's characters fall: a full-width space is a frame two
// columns wide, a space a box one column wide, a tab an arrow in its first column. A drop of
// files fills DroppedFiles before OnDropFiles fires. Its selection is dragged out through the
// platform (Caret.SelDragMode dmManual).
class TEditorEx : public TOleddEditor {
public:
    ~TEditorEx() override;
    void AfterConstruction() override;

    TEditorExMarks* ExMarks() const { return FExMarks.get(); }
    void SetExMarks(TEditorExMarks* Value) { FExMarks->Assign(Value); }
    // Full paths of the last drop of files, in drop order.
    TStringList* DroppedFiles() const { return FDroppedFiles.get(); }
    // The logical line that holds screen row Index: its rows joined; empty off the text.
    AnsiString LineString(int Index) const;

    void DoDrawLine(const TRect& ARect, int X, int Y, const AnsiString& LineStr, int Index, bool Selected) override;
    AnsiString ClassName() const override { return "TEditorEx"; }

protected:
    explicit TEditorEx(TComponent* AOwner);
    friend struct TCreation;

    // X is the mark's left edge, Y the row's top. Full: the whole full-width space is in the
    // piece being drawn; otherwise only its right half is.
    virtual void DrawDBSpaceMark(int X, int Y, bool Full);
    virtual void DrawSpaceMark(int X, int Y);
    virtual void DrawTabMark(int X, int Y);
    virtual std::unique_ptr<TEditorExMarks> CreateEditorExMarks();
    void DoDropFiles(HDROP Drop, int KeyState, TPoint Point) override;

private:
    std::unique_ptr<TEditorExMarks> FExMarks;
    std::unique_ptr<TStringList> FDroppedFiles;
};
