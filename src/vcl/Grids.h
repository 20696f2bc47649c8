// The string grid of the class library: rows and columns of texts, cells drawn by their owner, an in-place editor.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Controls.h"

class TEdit;

// Cell states handed to OnDrawCell.
using TGridDrawState = unsigned;
constexpr TGridDrawState gdSelected = 0x01;
constexpr TGridDrawState gdFocused = 0x02;
constexpr TGridDrawState gdFixed = 0x04;

// Options of a grid.
using TGridOptions = unsigned;
constexpr TGridOptions goVertLine = 0x01;
constexpr TGridOptions goHorzLine = 0x02;
constexpr TGridOptions goColSizing = 0x04;  // the owner resizes columns (ColWidths) itself
constexpr TGridOptions goEditing = 0x08;    // F2, Enter or a typed character opens the in-place editor
constexpr TGridOptions goThumbTracking = 0x10;
constexpr TGridOptions goRowSelect = 0x20;

class TStringGrid;
using TDrawCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State)>;
using TSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const AnsiString& Value)>;

// A grid of texts. Columns and rows count from 0; the first FixedCols columns and FixedRows
// rows are fixed (never current, never scrolled away: only rows scroll here). Row and Col name
// the current cell; TopRow the first row shown below the fixed ones. Each cell is DefaultRowHeight
// high and its column's width wide, followed by GridLineWidth pixels of line. With
// DefaultDrawing off, OnDrawCell draws every cell on Canvas; otherwise the grid draws the texts.
//
// The in-place editor shows over the current cell while EditorMode is on; its text is handed to
// OnSetEditText (and stored in the cell) when editing ends with Enter, by moving to another cell
// or by the editor losing the focus; Escape ends it without a change. Enter is then passed on as
// a key press (13) to the grid's OnKeyPress. A handler of OnSetEditText refuses the text by
// raising (Abort() once it has told the user why): the cell keeps its text and the editor stays
// open with the refused one, so it can be mended or left with Escape; the key or click that was
// to end the edit does nothing more.
class TStringGrid : public TCustomControl {
public:
    explicit TStringGrid(TComponent* AOwner);
    ~TStringGrid() override;

    int ColCount() const { return static_cast<int>(FColWidths.size()); }
    void SetColCount(int Value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);  // at least 1, as the class library keeps one row
    int FixedCols() const { return FFixedCols; }
    void SetFixedCols(int Value);
    int FixedRows() const { return FFixedRows; }
    void SetFixedRows(int Value);
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int Value);  // every column takes it
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int Value);
    int ColWidths(int Index) const;
    void SetColWidths(int Index, int Value);
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int Value);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value) { FOptions = Value; }
    bool DefaultDrawing() const { return FDefaultDrawing; }
    void SetDefaultDrawing(bool Value) { FDefaultDrawing = Value; }
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    void SetBorderStyle(TBorderStyle Value);

    AnsiString Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const AnsiString& Value);

    int Row() const { return FRow; }
    void SetRow(int Value);
    int Col() const { return FCol; }
    void SetCol(int Value);
    int TopRow() const { return FTopRow; }
    void SetTopRow(int Value);
    // Rows below the fixed ones that fit wholly in the client area (at least 1).
    int VisibleRowCount() const;
    // The cell's rectangle in client coordinates, without its grid lines; empty when not shown.
    TRect CellRect(int ACol, int ARow) const;
    // The cell under a client point; -1, -1 outside the cells.
    void MouseToCell(int X, int Y, int& ACol, int& ARow) const;

    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool Value);
    // The in-place editor, made on first use; null before.
    TEdit* InplaceEditor() const { return FEditor; }

    TDrawCellEvent OnDrawCell;
    TSetEditEvent OnSetEditText;
    TNotifyEvent OnTopLeftChanged;
    TNotifyEvent OnSelectCell;  // the current cell changed
    AnsiString ClassName() const override { return "TStringGrid"; }

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void Resize() override;
    void Dispatch(TMessage& Message) override;

private:
    void UpdateScrollBar();
    void MoveCurrent(int ACol, int ARow);
    void PlaceEditor();
    bool CommitEdit();  // false when the text was refused and the editor stays open
    void CancelEdit();
    int ColLeft(int ACol) const;
    int RowTop(int ARow) const;  // -1 when the row is scrolled away
    std::vector<int> FColWidths;
    std::vector<std::vector<AnsiString>> FCells;  // [row][col]
    int FRowCount = 5;
    int FFixedCols = 1;
    int FFixedRows = 1;
    int FDefaultColWidth = 64;
    int FDefaultRowHeight = 24;
    int FGridLineWidth = 1;
    TGridOptions FOptions = goVertLine | goHorzLine;
    bool FDefaultDrawing = true;
    TScrollStyle FScrollBars = ssBoth;
    bool FBorder = true;
    int FRow = 1;
    int FCol = 1;
    int FTopRow = 1;
    bool FEditorMode = false;
    bool FCommitting = false;
    TEdit* FEditor = nullptr;
};
