// The document manager's file bar: its design, the drawing of the tabs, the mouse on them, marks, moves, and the tab-list and linked-files menus.
#include <set>

#include "app/DocumentFile.h"
#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "vcl/ComCtrls.h"
#include "vcl/IniFiles.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"

namespace {

// Each extension ends in ";" so that BuildLinkedFilesMenu can look up a lowercased ".ext;" as a
// substring. For example, ".html;" is found, but ".htm;" does not match inside "*.shtm;" because
// the character before "htm" there is "s".
const char* const kRelatedFileExtensions = "*.htm;*.html;*.shtm;*.shtml;*.css;*.js;*.txt;*.xml;*.pl;*.cgi;*.php;*.asp;";

// The neutral document mark of a tab without an icon of its own.
void DrawDocumentMark(TCanvas* Canvas, int X, int Y)
{
    Canvas->Pen()->SetColor(clGray);
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(clWhite);
    Canvas->Rectangle(X + 1, Y, X + 11, Y + 14);
    // Three gray strokes, at Y+4, Y+7 and Y+10 and each from X+3 to X+9, sit inside the 10×14
    // white box.
    for (int y = Y + 4; y < Y + 12; y += 3) Canvas->Polyline({{X + 3, y}, {X + 9, y}});
}

}  // namespace

// Reads the design from the resolved ini file. It then invalidates the bar and every button, so
// that each tab repaints with the new design on the next paint.
void TAppInfo::LoadFileBarDesign()
{
    TIniFile ini(TMain::ResolveIniFile("Kelvadore.ini"));
    Design.Load(ini);
    FOwner->FileBar->Invalidate();
    for (int i = 0; i < FOwner->FileBar->ButtonCount(); ++i) FOwner->FileBar->Buttons(i)->Invalidate();
}

void TAppInfo::DrawTab(TToolBar* Sender, TToolButton* Button, unsigned State, bool& DefaultDraw)
{
    // Cleared first, so that the toolbar's own painting stays off even when no item matches the
    // button.
    DefaultDraw = false;
    TTabItem* item = GetItem(Button->Index());
    if (!item) return;
    TTabFace face;
    // Inset by one pixel on each side, so that neighbouring tabs keep a gap.
    face.Rect = Rect(Button->Left() + 1, Button->Top(), Button->Left() + Button->Width() - 1,
                     Button->Top() + Button->Height());
    // The checks run in order of precedence: marked, then active, then under the mouse, then in
    // the same folder as the active document. For example, an active tab under the mouse draws as
    // tsActive, and a marked active tab draws as tsMarked.
    face.State = (State & cdsMarked) || Button->Marked() ? tsMarked
                 : item->Id == ActiveId                  ? tsActive
                 : (State & cdsHot)                      ? tsHot
                 : item->Folder == FolderOf(GetActivePath()) ? tsGroup
                                                             : tsOther;
    face.Caption = item->Caption;
    face.Modified = item->Modified != 0;
    face.Corner = Sender->Tag;
    const bool hot = (State & cdsHot) != 0;
    TBitmap* icon = item->Icon.get();
    // DrawFileTab calls this at IconAt. The icon pointer and the hot flag are copied into the
    // lambda, so it does not read the button again.
    face.DrawIcon = [this, icon, hot](TCanvas* Canvas, int X, int Y) {
        if (Design.ShowIcon && icon && !icon->Empty()) Canvas->Draw(X, Y, icon);
        else DrawDocumentMark(Canvas, X, Y);
        // When hovered, a small triangle is drawn from three rows. The first row runs from X-4 to
        // X+1 at Y+8, and the last from X-2 to X-1 at Y+10.
        if (Design.ShowIcon && hot) {
            // The menu hint of the icon area: a small arrow.
            Canvas->Pen()->SetColor(clBlack);
            for (int i = 0; i < 3; ++i) Canvas->Polyline({{X - 4 + i, Y + 8 + i}, {X + 1 - i, Y + 8 + i}});
        }
    };
    // A tab with icons hidden puts the document mark two pixels lower than the icon position.
    face.IconAt = Design.ShowIcon ? TPoint{5, 3} : TPoint{5, 5};
    TCanvas* canvas = Sender->Canvas();
    // The toolbar's font is copied onto the canvas before DrawFileTab draws the caption.
    canvas->Font()->Assign(Sender->Font());
    DrawFileTab(canvas, Design, face);
}

// A right click marks the tab and pops up FileBarMenu at the cursor. A left click outside columns
// 3 to 22 activates the tab. A left click inside those columns is handled by TabButtonMouseUp,
// which opens FileTabMenu instead. Other buttons do nothing.
void TAppInfo::TabButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int X, int Y)
{
    auto* b = dynamic_cast<TToolButton*>(Sender);
    if (!b) return;
    const int index = b->Index();
    if (Button == mbRight) {
        TPopupMenu* menu = FOwner->FileBarMenu;
        b->SetMarked(true);
        // The menu's handlers read the tab's index from Tag.
        menu->Tag = index;
        // The Id is kept rather than the index or the item pointer, because a menu command can
        // close or reorder tabs before OnClose runs. FindById then finds the tab wherever it is
        // now, or nothing.
        const AnsiString id = GetItem(index) ? GetItem(index)->Id : AnsiString();
        // The mark goes when the menu has closed; the tab may have gone by then.
        menu->OnClose = [this, id](TObject*) {
            if (TTabItem* t = FindById(id))
                if (TToolButton* tb = FindButton(t)) tb->SetMarked(false);
        };
        const TPoint p = b->ClientToScreen({X, Y});
        menu->Popup(p.x, p.y);
        return;
    }
    if (Button != mbLeft || (X >= 3 && X <= 22)) return;
    TTabItem* item = GetItem(index);
    // Activate runs only for a tab that is not already active.
    if (item && item->Id != ActiveId) Activate(item->FullPath);
}

void TAppInfo::TabButtonMouseUp(TObject* Sender, TMouseButton Button, TShiftState, int X, int)
{
    auto* b = dynamic_cast<TToolButton*>(Sender);
    // The columns here (3 to 22) are the same as those MouseDown skips, so a left click on the
    // icon area opens the tab menu rather than switching tabs.
    if (!b || Button != mbLeft || X < 3 || X > 22) return;
    const int index = b->Index();
    TTabItem* item = GetItem(index);
    if (!item) return;
    TPopupMenu* menu = FOwner->FileTabMenu;
    menu->Tag = index;
    b->SetMarked(true);
    const AnsiString id = item->Id;
    menu->OnClose = [this, id](TObject*) {
        if (TTabItem* t = FindById(id))
            if (TToolButton* tb = FindButton(t)) tb->SetMarked(false);
    };
    // Below the tab, at its left edge.
    const TPoint p = b->ClientToScreen({5, b->Height()});
    menu->Popup(p.x, p.y);
}

void TAppInfo::ScrollTabIntoView(TTabItem* Item)
{
    // The visible width is the scroller's width less one button size. A tab to the left of the
    // scroll position becomes the new position. A tab whose left edge lies past the visible width
    // is brought in so that its right edge plus one button size ends at the view's end. For
    // example, with width 500 and button size 20, the visible width is 480; a tab at 600 with
    // width 100 gives position 600+100+20-480 = 240.
    TToolButton* b = Item ? FindButton(Item) : nullptr;
    TPageScroller* scroller = FOwner->FileBarScroller;
    if (!b || !scroller) return;
    b->Invalidate();
    const int left = b->Left(), position = scroller->Position();
    const int visible = scroller->Width() - scroller->ButtonSize();
    if (position >= left) scroller->SetPosition(left);
    else if (left >= position + visible) scroller->SetPosition(left + b->Width() + scroller->ButtonSize() - visible);
}

void TAppInfo::ActivateNeighbourTab(int Step)
{
    TTabItem* active = GetActiveItem();
    const int n = static_cast<int>(Tabs.size());
    if (!active || n <= 1) return;
    // Adding n before the modulo keeps the index non-negative: with n=4, index 0 and Step -1 gives
    // 3.
    TTabItem* target = GetItem((IndexOf(active) + Step + n) % n);  // wrapping around
    TUpdateLock<TStrings> lock(FOwner->Memo->Lines());
    Activate(target->FullPath);
}

void TAppInfo::ActivateLeftTab() { ActivateNeighbourTab(-1); }

void TAppInfo::ActivateRightTab() { ActivateNeighbourTab(1); }

// Returns the first marked button in bar order, or nullptr when no button is marked.
TToolButton* TAppInfo::MarkedTabButton() const
{
    TToolBar* bar = FOwner->FileBar;
    for (int i = 0; i < bar->ButtonCount(); ++i)
        if (bar->Buttons(i)->Marked()) return bar->Buttons(i);
    return nullptr;
}

void TAppInfo::MoveMark(int Step)
{
    // The mark moves from the marked button, or from the active tab's button when none is marked.
    TToolButton* start = MarkedTabButton();
    if (!start) start = FindButton(GetActiveItem());
    const int n = FOwner->FileBar->ButtonCount();
    if (!start || n <= 1) return;
    const int a = start->Index();
    start->SetMarked(false);
    // It wraps like tab activation: with n=5, a=4 and Step 1, the mark lands on button 0.
    ButtonAt((a + Step + n) % n)->SetMarked(true);  // wrapping around
    ScrollTabIntoView(GetItem(a));
}

void TAppInfo::MarkLeftTab() { MoveMark(-1); }

void TAppInfo::MarkRightTab() { MoveMark(1); }

void TAppInfo::ActivateMarkedTab()
{
    TToolButton* b = MarkedTabButton();
    if (!b) return;
    TTabItem* item = GetItem(b->Index());
    TUpdateLock<TStrings> lock(FOwner->Memo->Lines());
    // The mark is cleared before Activate, so it does not outlive the switch.
    b->SetMarked(false);
    if (item) Activate(item->FullPath);
}

void TAppInfo::MoveTabLeft(TTabItem* Item)
{
    const int i = IndexOf(Item);
    // An index of 0 or below covers both a tab that is already first and one that was not found
    // (-1).
    if (i <= 0) return;
    std::swap(Tabs[static_cast<size_t>(i)], Tabs[static_cast<size_t>(i - 1)]);
    RebuildTabButtons();
}

void TAppInfo::MoveTabRight(TTabItem* Item)
{
    const int i = IndexOf(Item);
    // The upper bound is checked against the toolbar's button count, not against Tabs.
    if (i < 0 || i + 1 >= FOwner->FileBar->ButtonCount()) return;
    std::swap(Tabs[static_cast<size_t>(i)], Tabs[static_cast<size_t>(i + 1)]);
    RebuildTabButtons();
}

void TAppInfo::RebuildTabButtons()
{
    TToolBar* bar = FOwner->FileBar;
    bar->Hide();
    // TScopeExit shows the bar again however the rebuild ends, including when an exception is
    // thrown.
    TScopeExit show([bar] { bar->Show(); });
    while (bar->ButtonCount() > 0) delete bar->Buttons(0);
    // Each new button enters at the left end: made from the last item to the first.
    std::vector<TTabItem*> items;
    // The swap leaves Tabs empty, so the tab list comes back only through AddTabButton.
    items.swap(Tabs);
    for (auto it = items.rbegin(); it != items.rend(); ++it) AddTabButton(*it);
}

// Builds one owner-drawn item per tab. Tag holds the tab's index, Hint holds its full path, and a
// click activates that path. The active tab's item is disabled. With no tabs, the menu gets a
// single disabled placeholder item.
void TAppInfo::BuildTabListMenu(TMenuItem* Menu)
{
    if (!Menu) return;
    if (Tabs.empty()) {
        auto* none = new TMenuItem(FOwner);
        none->SetCaption("（なし）");
        none->SetEnabled(false);
        Menu->Add(none);
        return;
    }
    for (int i = 0; i < static_cast<int>(Tabs.size()); ++i) {
        const TTabItem* t = Tabs[static_cast<size_t>(i)];
        auto* m = new TMenuItem(FOwner);
        m->SetCaption(t->FileName.empty() ? t->Caption : t->FileName);
        m->SetHint(t->FullPath);
        m->Tag = i;
        m->SetImageIndex(0);
        m->SetEnabled(t->Id != ActiveId);
        m->OnClick = [this](TObject* s) { TabListItemClick(s); };
        m->OnMeasureItem = [this](TObject* s, TCanvas* c, int& w, int& h) { TabListMeasureItem(s, c, w, h); };
        m->OnDrawItem = [this](TObject* s, TCanvas* c, const TRect& r, bool sel) { TabListDrawItem(s, c, r, sel); };
        Menu->Add(m);
    }
}

void TAppInfo::TabListMeasureItem(TObject*, TCanvas*, int& Width, int& Height)
{
    // Every entry gets the same fixed size of 100×24, whatever its caption.
    Width = 100;
    Height = 24;
}

void TAppInfo::TabListDrawItem(TObject* Sender, TCanvas* Canvas, const TRect& Rect, bool Selected)
{
    auto* m = dynamic_cast<TMenuItem*>(Sender);
    TTabItem* item = m ? GetItem(m->Tag) : nullptr;
    if (!item) return;
    TTabFace face;
    face.Rect = ::Rect(Rect.Left + 1, Rect.Top + 1, Rect.Right - 1, Rect.Bottom - 1);
    // Unlike on the bar, there is no marked state here, and the active tab outranks the
    // highlighted item.
    face.State = item->Id == ActiveId                       ? tsActive
                 : Selected                                 ? tsHot
                 : item->Folder == FolderOf(GetActivePath()) ? tsGroup
                                                             : tsOther;
    face.Caption = item->FileName.empty() ? item->Caption : item->FileName;
    face.Modified = item->Modified != 0;
    face.Corner = FOwner->FileBar->Tag;
    // The text starts 24 pixels in and is left-aligned, leaving room for the icon drawn at IconAt.
    face.TextLeft = 24;
    face.CenterText = false;
    TBitmap* icon = item->Icon.get();
    face.DrawIcon = [this, icon](TCanvas* C, int X, int Y) {
        if (Design.ShowIcon && icon && !icon->Empty()) C->Draw(X, Y, icon);
        else DrawDocumentMark(C, X, Y);
    };
    face.IconAt = Design.ShowIcon ? TPoint{4, 3} : TPoint{5, 5};
    Canvas->Font()->Assign(FOwner->FileBar->Font());
    DrawFileTab(Canvas, Design, face);
}

void TAppInfo::TabListItemClick(TObject* Sender)
{
    if (auto* m = dynamic_cast<TMenuItem*>(Sender)) Activate(m->Hint());
}

void TAppInfo::BuildLinkedFilesMenu(TMenuItem* Menu, const AnsiString& Path)
{
    // For the active document, HREF values are taken from the editor, so unsaved edits count;
    // otherwise they come from the file on disk. For any other path, the menu is left untouched.
    // The sorted, case-sensitive list drops duplicate values.
    if (!Menu || !FOwner->HtmlMethod) return;
    TStringList values;
    values.SetSorted(true);
    values.SetCaseSensitive(true);
    values.SetDuplicates(dupIgnore);
    if (Path == GetActivePath()) FOwner->HtmlMethod->CollectAttributeValues(FOwner->Memo, "HREF=", &values);
    else if (FileExists(Path)) FOwner->HtmlMethod->CollectAttributeValuesFromFile(Path, "HREF=", &values);
    else return;
    if (values.Count() == 0) {
        auto* none = new TMenuItem(FOwner);
        none->SetCaption("（なし）");
        none->SetEnabled(false);
        Menu->Add(none);
        return;
    }
    const AnsiString folder = FolderOf(Path);
    for (int i = 0; i < values.Count(); ++i) {
        const AnsiString value = values[i];
        const AnsiString name = NameOf(value);
        const size_t dot = name.rfind('.');
        // For example, "Index.HTML" gives ".HTML", lowercased to ".html" and then made ".html;",
        // which is found in kRelatedFileExtensions.
        const AnsiString ext = AnsiLowerCase(dot == AnsiString::npos ? AnsiString() : name.substr(dot)) + ";";
        if (AnsiString(kRelatedFileExtensions).find(ext) == AnsiString::npos) continue;  // bytes: an extension begins with "."
        // A relative link is resolved against the folder of Path, not against CurrentFolder, and a
        // link to a file that does not exist is skipped.
        const AnsiString file = THtmlMethod::MakeAbsolutePath(value, folder);
        if (!FileExists(file)) continue;
        auto* m = new TMenuItem(FOwner);
        m->SetCaption(NameOf(file));
        m->SetHint(file);
        m->SetImageIndex(6);
        m->OnClick = [this](TObject* s) { LinkedFileItemClick(s); };
        Menu->Add(m);
    }
}

void TAppInfo::LinkedFileItemClick(TObject* Sender)
{
    if (auto* m = dynamic_cast<TMenuItem*>(Sender)) Activate(m->Hint());
}
