// The pop-up list that smart edit and key assist show under the caret of the main editor: its making, its placing and its rows' ground.
#pragma once

#include "vcl/Lists.h"

class TEditor;
class TPanel;

namespace typingpopup {

constexpr int kItemHeight = 18;
constexpr int kWidth = 255;

// A hidden panel of kWidth x 130 on Owner (raised inner, lowered outer bevel) filled by an
// owner-drawn list box without border ("ＭＳ ゴシック" 10 point, rows kItemHeight high) that
// shows Hint. Both are owned by Owner and named Name + "Popup" and Name + "List".
void Make(TWinControl* Owner, const AnsiString& Name, const AnsiString& Hint, TPanel*& Popup, TListBox*& List);

// Places the pop-up under the editor's caret, in Owner's client coordinates: 20 pixels left of
// the caret and the editor's font size + 4 below it, as high as Count rows (+ 5) but not past
// 70 pixels above the owner's bottom, and pulled left when it would come within 20 pixels of
// the owner's right edge. It always keeps at least one row and stays inside the owner.
void Place(TPanel* Popup, TWinControl* Owner, TEditor* Editor, int Count, int Width);

// Fills a row's rectangle in the list's colours for its state and sets the canvas's font and
// text colour to match; the font is "ＭＳ ゴシック" at the list's size.
void PaintRowGround(TListBox* List, const TRect& Rect, TOwnerDrawState State);

}  // namespace typingpopup
