// The pop-up list shared by smart edit and key assist: making, placing and the ground of a row.
#include "css/TypingPopup.h"

#include <algorithm>

#include "editor/VEditor.h"
#include "vcl/ExtCtrls.h"

namespace typingpopup {

namespace {
const char* const kFontName = "ＭＳ ゴシック";
}

void Make(TWinControl* Owner, const AnsiString& Name, const AnsiString& Hint, TPanel*& Popup, TListBox*& List)
{
    Popup = new TPanel(Owner);
    Popup->SetName(Name + "Popup");
    Popup->Hide();
    Popup->SetBevelInner(bvRaised);
    Popup->SetBevelOuter(bvLowered);
    Popup->SetBounds(0, 0, kWidth, 130);
    Popup->SetParent(Owner);
    List = new TListBox(Owner);
    List->SetName(Name + "List");
    List->SetBorderStyle(bsNone);
    List->SetParent(Popup);
    List->SetAlign(alClient);
    List->Font()->SetName(kFontName);
    List->Font()->SetSize(10);
    List->SetItemHeight(kItemHeight);
    List->SetHint(Hint);
    List->SetShowHint(true);
    // The keys stay with the editor: a click chooses, it does not take the focus away.
    List->SetTabStop(false);
}

void Place(TPanel* Popup, TWinControl* Owner, TEditor* Editor, int Count, int Width)
{
    TPoint caret{0, 0};
    GetCaretPos(caret);
    const TPoint screen = Editor->ClientToScreen(caret);
    const TPoint p = Owner->ScreenToClient(TPoint{screen.x - 20, screen.y + Editor->Font()->Size() + 4});
    int left = p.x, top = p.y;
    const int ownerWidth = Owner->ClientWidth(), ownerHeight = Owner->ClientHeight();
    int height = std::min(Count * kItemHeight + 5, ownerHeight - top - 70);
    // Near the bottom the rule above leaves no room: one row at least, kept inside the window,
    // so that a list the keys act on is never out of sight.
    height = std::max(height, kItemHeight + 5);
    if (top + height > ownerHeight) top = std::max(0, ownerHeight - height);
    if (ownerWidth - left - 20 < Width) left = ownerWidth - Width - 20;
    left = std::max(0, left);
    Popup->SetBounds(left, top, Width, height);
}

void PaintRowGround(TListBox* List, const TRect& Rect, TOwnerDrawState State)
{
    TCanvas* c = List->Canvas();
    const bool selected = State & odSelected;
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(selected ? clHighlight : clWindow);
    c->FillRect(Rect);
    c->Font()->SetName(kFontName);
    c->Font()->SetSize(List->Font()->Size());
    c->Font()->SetStyle(0);
    c->Font()->SetColor(selected ? clHighlightText : clWindowText);
    c->Brush()->SetStyle(bsClear);
}

}  // namespace typingpopup
