// The file bar's design: the colours of each tab state from [FBDI], and the drawing of one tab or tab-list entry.
#pragma once

#include <functional>

#include "vcl/Graphics.h"
#include "vcl/IniFiles.h"

// The four colours of one tab state.
struct TTabColors {
    TColor Font;
    TColor Back;
    TColor Border;
    TColor Gradation;  // the far end of a gradient background
};

// The states in order of precedence: marked, active, under the mouse, same folder as the
// active document, other.
enum TTabState { tsMarked, tsActive, tsHot, tsGroup, tsOther };

struct TFileBarDesign {
    TTabColors AT{clBlack, clWindow, clAppWorkSpace, clWhite};
    TTabColors NAT{clAppWorkSpace, clBtnFace, clBtnFace, clWhite};
    TTabColors MO{clBlack, static_cast<TColor>(0xE1CAC1), clAppWorkSpace, clWhite};
    TTabColors GRP{clBlack, static_cast<TColor>(0xDBE3EB), clBtnFace, clWhite};
    TTabColors HLT{clHighlightText, clHighlight, clAppWorkSpace, clWhite};
    TColor MODcolor = clBlue;
    bool MODunderlineF = true;
    bool MODunderlineT = false;
    bool ShowIcon = true;
    bool UseGradation = false;
    int GradationDestination = 0;  // 0, 1 across the width; 2, 3 across the height

    // Reads [FBDI] and [FILEBAR] ShowIcon; missing keys keep the defaults above.
    void Load(TIniFile& Ini);
    const TTabColors& Colors(TTabState State) const;
};

// One tab to draw: its rectangle, where its text and icon go, and how it looks.
struct TTabFace {
    TRect Rect;
    TTabState State = tsOther;
    AnsiString Caption;
    bool Modified = false;
    int Corner = 0;          // the corner ellipse of a rounded tab
    int TextLeft = 20;       // from Rect.Left
    bool CenterText = true;  // else left-aligned at TextLeft
    // Draws the document's icon (or the neutral mark when the design shows no icons) with its
    // top-left corner at (X, Y).
    std::function<void(TCanvas* Canvas, int X, int Y)> DrawIcon;
    TPoint IconAt{5, 3};     // from the rectangle's top-left corner
};

void DrawFileTab(TCanvas* Canvas, const TFileBarDesign& Design, const TTabFace& Face);
// Fills Rect from one colour to the other in the direction of GradationDestination.
void GradientFillRect(TCanvas* Canvas, const TRect& Rect, TColor From, TColor To, int Direction);
