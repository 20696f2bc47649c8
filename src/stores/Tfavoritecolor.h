// The favourite colours: colour files Colors/<name>.clr, the one list object that shows and edits the current file, colour swatches and the colour combo boxes of other dialogs.
#pragma once

#include <memory>

#include "vcl/Graphics.h"
#include "vcl/Lists.h"

class TEditor;
class TImageList;
class TMenuItem;
class TWinControl;

// A colour file holds the numbered list [COLORS] (total, 0 .. total - 1); each entry is a colour
// code as it is written into documents, a comma and a comment. File names are plain names in
// the Colors folder of the program folder ("default.clr").

// Replaces List by the entries of the file. Unless WithComment, each entry is cut to the text
// before its first comma (an entry without a comma becomes empty); with Max above 0, entries
// are dropped from the end down to Max. A missing or unreadable file, or a total that is no
// positive number, gives an empty list; the list ends at the first entry missing below the total.
void LoadColorList(TStrings* List, const AnsiString& FileName, int Max, bool WithComment);
// Writes the list as the file's entries; raises EIniFileException when the file cannot be written.
void SaveColorList(TStrings* List, const AnsiString& FileName);
// Whether Name may name a colour file: a plain file name ending in ".clr", no folder in it.
bool IsColorFileName(const AnsiString& Name);

// The colour a code shows: "#RRGGBB", "#RGB" (each digit doubled), a colour name (black when
// unknown), rgb(n, n, n) or rgb(n%, n%, n%); -1 for anything else.
TColor ColorOfCode(const AnsiString& Code);
// Whether a code is shown hatched: "transparent", "none" and "inherit" in any letter case.
bool IsHatchedCode(const AnsiString& Code);
// Draws the swatch of Code inside Rect: hatched in silver on white, or filled with its colour
// and framed in Border; a code without a colour leaves Rect framed only.
void DrawColorSwatch(TCanvas* Canvas, const TRect& Rect, const AnsiString& Code, TColor Border);
// Text cut to fit Width pixels on Canvas with its font, ending in "..." when it was cut (never
// inside a double-byte character).
AnsiString FitWithEllipsis(TCanvas* Canvas, const AnsiString& Text, int Width);
// A code stored for a colour value: its name under [HTML] UseColorName when it has one, else
// "#RRGGBB" in the letter case of [HTML] ColorCodeStyle.
AnsiString MakeColorCode(TColor Color);

class TFavoriteColor {
public:
    // Builds the list inside Parent (the favourite-colour window's panel) and fills it from the
    // current file; Target is the editor a double click inserts into (not owned).
    TFavoriteColor(TWinControl* Parent, TEditor* Target);
    ~TFavoriteColor();
    TFavoriteColor(const TFavoriteColor&) = delete;
    TFavoriteColor& operator=(const TFavoriteColor&) = delete;

    TListBox* ColorList = nullptr;  // owned by Parent's form; its items are the entries
    TEditor* TargetEditor = nullptr;
    AnsiString ClrName;             // the current colour file, as "default.clr"
    int DrawStyle = 0;              // 0 one line per colour (18 pixels), 1 two lines (36)
    int DropPosition = -1;          // the entry a dragged one would land before; -1 none
    std::unique_ptr<TImageList> Swatches;  // 16 x 16, one per entry, in list order

    // Colour combo boxes of other dialogs: "未指定" and at most [HTML] ColorCodeLogMax codes of
    // the current file, drawn with swatches.
    void FillColorCombo(TComboBox* Box);
    // Picks a colour and puts its code into the box as item 1, selected.
    void PickColorToCombo(TComboBox* Box);
    // The 140 colour names, drawn with swatches; item 0 selected. Needs no favourite list.
    static void FillColorNameCombo(TComboBox* Box);
    // Inserts Code as an entry before the selected one (appended without a selection) and saves.
    void AddColorCode(const AnsiString& Code);

    void SelectColorFile(const AnsiString& Name);
    // Appends one item per colour file, the current one checked; "（なし）" when there is none.
    void BuildFileMenu(TMenuItem* Item);
    void CreateColorFile();
    void SetDrawStyle(int Style);
    void AddNewColor();
    // Asks for one of the colour names and inserts it as an entry.
    void AddNewColorName();
    void EditColor();
    void EditComment();
    void DeleteColor();
    void CopyColor();
    // Whether an entry is selected (the commands that act on one need it).
    bool HasSelection() const;
    // The code of entry Index: the text before its first comma (all of it without one).
    AnsiString CodeAt(int Index) const;
    // Writes the list into the current file and rebuilds the swatches.
    void Changed();
    void BuildSwatches();

    // Draws an item of a colour combo box; the boxes filled above draw with it.
    static void DrawComboItem(TComboBox* Box, int Index, const TRect& Rect, TOwnerDrawState State);

private:
    void InsertEntry(const AnsiString& Entry);
    void ShowFileName();
    void DrawItem(TListBox* Control, int Index, const TRect& Rect, TOwnerDrawState State);
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void MouseMove(TShiftState Shift, int X, int Y);
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    void MoveEntry(int From, int Before);
    TWinControl* FParent;
    int FDragIndex = -1;    // the entry pressed on; the drag starts after 5 pixels
    TPoint FDragStart;
    bool FDragging = false;
};
