// The tool-bar dialog of the main and HTML tool bars.
#include "settings/Utoolbaroption.h"

#include <cstdlib>

#include "app/UMain.h"
#include "app/USplash.h"
#include "settings/ToolBarEntry.h"
#include "vcl/ImgList.h"
#include "vcl/Mouse.h"
#include "vcl/SysUtils.h"

namespace {

const char* const kIni = "Kelvadore.ini";
// A separator row uses the same three comma-separated fields as a command row, so
// ParseToolBarEntry can read it like any other entry.
const char* const kSeparator = "-,-,-";
// The tab captions, in TabIndex order: index 0 is the main tool bar and index 1 the HTML tool bar,
// which is how every page test in this file reads them.
const char* const kPages[] = {"標準", "HTML"};

// Drops every '&' accelerator marker from a menu caption, so the caption stored in a row is the
// one the lists show.
AnsiString WithoutAmpersands(const AnsiString& Caption)
{
    AnsiString s;
    for (char c : Caption)
        if (c != '&') s += c;
    return s;
}

}  // namespace

TToolBarOptionForm::TToolBarOptionForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("ToolBarOptionForm");
    SetCaption("ツールバーの設定");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetBounds(0, 0, 548, 452);
    SetKeyPreview(true);
    TabControl = new TTabControl(this);
    TabControl->SetName("TabControl");
    TabControl->SetParent(this);
    TabControl->SetBounds(8, 8, 532, 26);
    // The tabs must be added in kPages order, because the rest of the dialog treats TabIndex 1 as
    // the HTML page.
    for (const char* page : kPages) TabControl->AddTab(page);
    AddLabel(this, "Label1", "利用できるボタン(&C):", 12, 42);
    AddLabel(this, "Label2", "現在のツールバー(&C):", 310, 42);
    auto list = [this](const char* Name, int X) {
        auto* l = new TListBox(this);
        l->SetName(Name);
        l->SetParent(this);
        l->SetBounds(X, 60, 226, 330);
        l->SetItemHeight(22);
        return l;
    };
    AvailableList = list("AvailableList", 12);
    CurrentList = list("CurrentList", 310);
    auto button = [this](const char* Name, const char* Caption, const char* Hint, int X, int Y, int W) {
        auto* b = new TButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetParent(this);
        b->SetBounds(X, Y, W, 24);
        if (*Hint) {
            b->SetHint(Hint);
            b->SetShowHint(true);
        }
        return b;
    };
    LeftToRight = button("LeftToRight", ">>", "ボタンを追加", 244, 150, 60);
    RightToLeft = button("RightToLeft", "<<", "ボタンを削除", 244, 182, 60);
    SetSep = button("SetSep", "区切り", "セパレータを追加", 244, 230, 60);
    SetDefault = button("SetDefault", "デフォルト", "", 12, 412, 90);
    Button1 = button("Button1", "OK", "", 298, 412, 75);
    Button2 = button("Button2", "キャンセル", "", 381, 412, 75);
    Apply = button("Apply", "適用(&A)", "", 464, 412, 75);
    // Both move buttons stay disabled until a row that can be moved is selected in the matching
    // list.
    LeftToRight->SetEnabled(false);
    RightToLeft->SetEnabled(false);

    TabControl->OnChange = [this](TObject* s) { TabControlChange(s); };
    AvailableList->OnClick = [this](TObject* s) { AvailableListClick(s); };
    AvailableList->OnDblClick = [this](TObject* s) { AvailableListDblClick(s); };
    AvailableList->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        AvailableListMouseDown(s, b, sh, x, y);
    };
    CurrentList->OnClick = [this](TObject* s) { CurrentListClick(s); };
    CurrentList->OnDblClick = [this](TObject* s) { CurrentListDblClick(s); };
    CurrentList->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        CurrentListMouseDown(s, b, sh, x, y);
    };
    // Both lists share one draw routine and one pair of drag handlers, and l tells the handlers
    // which list the mouse event came from.
    for (TListBox* l : {AvailableList, CurrentList}) {
        // AvailableListDrawItem paints the rows of both lists; only CurrentList gets the drop
        // marker.
        l->OnDrawItem = [this](TListBox* c, int i, const TRect& r, TOwnerDrawState st) { AvailableListDrawItem(c, i, r, st); };
        l->OnMouseMove = [this, l](TObject* s, TShiftState sh, int x, int y) {
            if (l == CurrentList) CurrentListMouseMove(s, sh, x, y);
            DragMove(l, x, y);
        };
        l->OnMouseUp = [this, l](TObject*, TMouseButton b, TShiftState, int x, int y) {
            if (b == mbLeft) DragRelease(l, x, y);
        };
    }
    LeftToRight->OnClick = [this](TObject* s) { LeftToRightClick(s); };
    RightToLeft->OnClick = [this](TObject* s) { RightToLeftClick(s); };
    SetSep->OnClick = [this](TObject* s) { SetSepClick(s); };
    SetDefault->OnClick = [this](TObject* s) { SetDefaultClick(s); };
    Apply->OnClick = [this](TObject* s) { ApplyClick(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    // The lists are filled on show rather than in the constructor, because
    // ShowToolBarOptionDirectClick sets InitialPage only after the form has been constructed.
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

// Lists ----------------------------------------------------------------------------------------------

void TToolBarOptionForm::LoadCurrentList()
{
    // The update lock batches the clear and the reload into a single repaint of the list.
    TUpdateLock<TStrings> lock(CurrentList->Items());
    CurrentList->Items()->Clear();
    CurrentList->SetItemIndex(-1);
    RightToLeft->SetEnabled(false);
    const bool html = TabControl->TabIndex() == 1;
    // ButtonImages is switched before the rows are loaded, so the redraw that follows already uses
    // the current page's pictures.
    ButtonImages = html ? Main->HtmlButtonList : Main->EditButtons();
    // SetDefaultClick calls this same loader for the same section, but passes true after the user
    // confirms the reset.
    TMain::LoadToolBarItems(CurrentList->Items(), html ? "HTMLTOOLBAR" : "MAINTOOLBAR", false);
}

void TToolBarOptionForm::LoadAvailableList()
{
    TUpdateLock<TStrings> lock(AvailableList->Items());
    AvailableList->Items()->Clear();
    AvailableList->SetItemIndex(-1);
    LeftToRight->SetEnabled(false);
    // The three flags are reset so that each shared panel entry can be offered again once per
    // rebuild.
    FLeftPanelOffered = FSensorPanelOffered = FExpansionPanelOffered = false;
    struct TGroup {
        const char* Header;
        TMenuItem* Menu;
    };
    const std::vector<TGroup> groups =
        TabControl->TabIndex() == 1
            ? std::vector<TGroup>{{"@作成", Main->MakeMenu}}
            : std::vector<TGroup>{{"@ファイル", Main->FileMenu},       {"@編集", Main->EditMenu},
                                  {"@検索", Main->FindMenu},           {"@お気に入り", Main->FavoriteMenuItem},
                                  {"@閲覧", Main->BrowseMenu},         {"@ツール", Main->ToolMenu},
                                  {"@表示", Main->ShowMenu},           {"@設定", Main->OptionMenu}};
    // One header row goes in per menu, followed by its commands. CurrentList must already be
    // loaded, because offer skips any entry the bar already holds; FormShow and TabControlChange
    // call the two loaders in that order.
    for (const TGroup& g : groups) {
        AvailableList->Items()->Add(g.Header);
        AddMenuCommands(g.Menu);
    }
}

void TToolBarOptionForm::AddMenuCommands(TMenuItem* Menu)
{
    // Case-insensitive duplicate check against CurrentList, so a command already on the bar is not
    // offered twice.
    auto offer = [this](const AnsiString& Entry) {
        for (int i = 0; i < CurrentList->Items()->Count(); ++i)
            if (AnsiSameText(CurrentList->Items()->Strings(i), Entry)) return;
        AvailableList->Items()->Add(Entry);
    };
    auto offerOnce = [&](bool& Offered, const char* Entry) {
        if (Offered) return;
        Offered = true;
        offer(Entry);
    };
    for (int i = 0; i < Menu->Count(); ++i) {
        TMenuItem* item = Menu->Items(i);
        // Menu items with a negative Tag are never offered.
        if (item->Tag < 0) continue;
        const AnsiString n = item->Name();
        // What follows these is built as the menu opens.
        if (n == "BrowserSepBottom" || n == "TemplateSep" || n == "FavoriteSep") return;
        // Several menu items map to a single panel button; offerOnce lets only the first of them
        // add the button, once per rebuild.
        if (n == "ShowFileSelector" || n == "ShowUserTag") {
            offerOnce(FLeftPanelOffered, "レフトパネル,LeftPanelButton,44");
            continue;
        }
        if (n == "ShowLinkSensor" || n == "ShowColorSensor" || n == "ShowSearchSensor" || n == "ShowClassSensor") {
            offerOnce(FSensorPanelOffered, "センサーパネル,SensorPanelButton,45");
            continue;
        }
        if (n == "ShowStyleInspector" || n == "ShowClassFinder") {
            offerOnce(FExpansionPanelOffered, "エクスパンションパネル,ExpansionPanelButton,46");
            continue;
        }
        // The row format is "caption,name,tag", for example "開く,OpenFile,3" for a caption
        // "開く(&O)".
        const AnsiString entry = WithoutAmpersands(item->Caption()) + "," + n + "," + IntToStr(item->Tag);
        // Three named sub-menus are offered as one entry each; every other sub-menu is flattened
        // by recursing into its items.
        if (item->Count() > 0) {
            if (n == "UserTagMainMenu" || n == "InsertTagLogMenu" || n == "ClosedFileLog") offer(entry);
            else AddMenuCommands(item);
        } else if (!item->IsLine() && item->Visible()) {
            offer(entry);
        }
    }
}

// Showing and pages ----------------------------------------------------------------------------------

void TToolBarOptionForm::FormShow(TObject*)
{
    // Any InitialPage other than 1 opens on the main tool bar page.
    TabControl->SetTabIndex(InitialPage == 1 ? 1 : 0);
    LoadCurrentList();
    LoadAvailableList();
}

void TToolBarOptionForm::FormKeyDown(TObject*, WORD& Key, TShiftState)
{
    // Enter is the default button's (OK), Escape closes.
    TMain::DialogKeyDown(this, Key, [this] { Button1Click(this); });
}

void TToolBarOptionForm::TabControlChange(TObject*)
{
    // Changing tabs reloads CurrentList from the settings file, so edits that were not applied on
    // the previous page are dropped.
    LoadCurrentList();
    LoadAvailableList();
}

// Selection and buttons ------------------------------------------------------------------------------

void TToolBarOptionForm::AvailableListClick(TObject*)
{
    const int i = AvailableList->ItemIndex();
    // A header row can be selected, but it cannot be moved to the bar.
    LeftToRight->SetEnabled(i >= 0 && !IsHeader(AvailableList->Items()->Strings(i)));
}

void TToolBarOptionForm::AvailableListDblClick(TObject* Sender)
{
    if (LeftToRight->Enabled()) LeftToRightClick(Sender);
}

void TToolBarOptionForm::CurrentListClick(TObject*) { RightToLeft->SetEnabled(CurrentList->ItemIndex() >= 0); }

void TToolBarOptionForm::CurrentListDblClick(TObject* Sender)
{
    if (CurrentList->ItemIndex() >= 0) RightToLeftClick(Sender);
}

void TToolBarOptionForm::LeftToRightClick(TObject*)
{
    const int at = AvailableList->ItemIndex();
    if (at < 0 || IsHeader(AvailableList->Items()->Strings(at))) return;
    const AnsiString entry = AvailableList->Items()->Strings(at);
    const int before = CurrentList->ItemIndex();
    // The new entry goes in front of the selected bar row, or at the end when no bar row is
    // selected.
    if (before >= 0) CurrentList->Items()->Insert(before, entry);
    else CurrentList->Items()->Add(entry);
    AvailableList->Items()->Delete(at);
    // After the removal, the row that followed now sits at index at. One header is skipped: with
    // rows [@A, x, @B, y], moving x leaves [@A, @B, y], next steps from @B to index 2, and y is
    // selected.
    int next = at;
    if (next < AvailableList->Items()->Count() && IsHeader(AvailableList->Items()->Strings(next))) ++next;
    if (next < AvailableList->Items()->Count() && !IsHeader(AvailableList->Items()->Strings(next))) {
        AvailableList->SetItemIndex(next);
    } else {
        AvailableList->SetItemIndex(-1);
        LeftToRight->SetEnabled(false);
    }
}

void TToolBarOptionForm::RightToLeftClick(TObject*)
{
    const int at = CurrentList->ItemIndex();
    if (at < 0) return;
    CurrentList->Items()->Delete(at);
    // The row that slid into the freed slot becomes selected. When the last row was removed, the
    // selection is cleared instead.
    if (at < CurrentList->Items()->Count()) {
        CurrentList->SetItemIndex(at);
        RightToLeft->SetEnabled(true);
    } else {
        CurrentList->SetItemIndex(-1);
        RightToLeft->SetEnabled(false);
    }
    // The available list is rebuilt from the menus, so the removed command reappears under its own
    // group because CurrentList no longer holds it.
    LoadAvailableList();
}

void TToolBarOptionForm::SetSepClick(TObject*)
{
    const int before = CurrentList->ItemIndex();
    // Separators never appear in the available list; this button can insert any number of them, in
    // front of the selection or at the end.
    if (before >= 0) CurrentList->Items()->Insert(before, kSeparator);
    else CurrentList->Items()->Add(kSeparator);
    // Focus goes back to CurrentList so the selection stays visible.
    if (CurrentList->CanFocus()) CurrentList->SetFocus();
}

void TToolBarOptionForm::SetDefaultClick(TObject*)
{
    const AnsiString page = kPages[TabControl->TabIndex() == 1 ? 1 : 0];
    // Nothing is touched unless the user answers Yes.
    if (Application->MessageBox(page + "ツールバーを初期設定に戻すと現在の設定は失われます。よろしいですか？", "KELVA DORE",
                                MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    {
        TUpdateLock<TStrings> lock(CurrentList->Items());
        CurrentList->Items()->Clear();
        // Only the list is reset here; the settings file and the bar change on Apply or OK.
        TMain::LoadToolBarItems(CurrentList->Items(), TabControl->TabIndex() == 1 ? "HTMLTOOLBAR" : "MAINTOOLBAR", true);
    }
    CurrentList->SetItemIndex(-1);
    RightToLeft->SetEnabled(false);
    // The available list is rebuilt because the set of commands already on the bar has changed.
    LoadAvailableList();
}

void TToolBarOptionForm::ApplyClick(TObject*)
{
    const bool html = TabControl->TabIndex() == 1;
    // Only the page currently shown is written and rebuilt, under its own section.
    TMain::WriteIniList(kIni, html ? "HTMLTOOLBAR" : "MAINTOOLBAR", CurrentList->Items(), CurrentList->Items()->Count());
    Main->BuildToolBar(html ? Main->HtmlToolBar : Main->MainToolBar);
    Main->UpdateToolButtons();
}

void TToolBarOptionForm::Button1Click(TObject* Sender)
{
    // OK applies the current page first and then closes with mrOk.
    ApplyClick(Sender);
    SetModalResult(mrOk);
}

void TToolBarOptionForm::Button2Click(TObject*) { SetModalResult(mrCancel); }

// Dragging -------------------------------------------------------------------------------------------

void TToolBarOptionForm::AvailableListMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // A right press only refreshes the add button; a left press may start a drag.
    if (Button == mbRight) AvailableListClick(AvailableList);
    else if (Button == mbLeft) DragPress(AvailableList, X, Y);
}

void TToolBarOptionForm::CurrentListMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button == mbRight) CurrentListClick(CurrentList);
    else if (Button == mbLeft) DragPress(CurrentList, X, Y);
}

void TToolBarOptionForm::CurrentListMouseMove(TObject*, TShiftState, int, int) {}

void TToolBarOptionForm::DragPress(TListBox* Source, int X, int Y)
{
    // Only a press on a non-header row arms a drag, and FDragging stays false until the pointer
    // moves past the system drag threshold.
    const int row = Source->ItemAtPos({X, Y});
    FDragging = false;
    FDragSource = row >= 0 && !IsHeader(Source->Items()->Strings(row)) ? Source : nullptr;
    FDragStart = {X, Y};
}

void TToolBarOptionForm::SetDropIndex(int Value)
{
    // The list is repainted only when the marker actually moves.
    if (DropIndex == Value) return;
    DropIndex = Value;
    CurrentList->Invalidate();
}

void TToolBarOptionForm::DragMove(TListBox* Source, int X, int Y)
{
    // Moves that do not belong to the list where the press began are ignored.
    if (FDragSource != Source) return;
    if (!FDragging) {
        // The drag begins only once the pointer has moved at least the threshold along one axis.
        if (std::abs(X - FDragStart.x) < Mouse->DragThreshold() && std::abs(Y - FDragStart.y) < Mouse->DragThreshold())
            return;
        FDragging = true;
    }
    // X and Y are in Source's coordinates, so they are converted to screen coordinates and back to
    // test each list.
    const TPoint screen = Source->ClientToScreen({X, Y});
    bool accept = false;
    TCursor cursor = crNoDrop;
    for (TListBox* target : {AvailableList, CurrentList}) {
        const TPoint p = target->ScreenToClient(screen);
        if (!PtInRect(target->ClientRect(), p)) continue;
        AvailableListDragOver(target, Source, p.x, p.y, accept);
        // Only CurrentList accepts drops, so that is the only place the drag cursor is shown.
        if (accept && target == CurrentList) cursor = crDrag;
    }
    // Outside both lists, the drop marker is removed.
    if (!accept) SetDropIndex(-1);
    Screen->SetCursor(cursor);
}

void TToolBarOptionForm::DragRelease(TListBox* Source, int X, int Y)
{
    // The drag state is cleared before the early return, so a plain click leaves no drag pending.
    const bool dropped = FDragging && FDragSource == Source;
    FDragging = false;
    FDragSource = nullptr;
    if (!dropped) return;
    Screen->SetCursor(crDefault);
    const TPoint p = CurrentList->ScreenToClient(Source->ClientToScreen({X, Y}));
    // A drop counts only on CurrentList; releasing anywhere else just ends the drag.
    if (PtInRect(CurrentList->ClientRect(), p)) AvailableListDragDrop(CurrentList, Source, p.x, p.y);
    SetDropIndex(-1);
    CurrentList->Invalidate();
}

void TToolBarOptionForm::AvailableListDragOver(TObject* Sender, TObject* Source, int X, int Y, bool& Accept)
{
    // Only the dialog's two lists are accepted as sources.
    Accept = Source == AvailableList || Source == CurrentList;
    if (Sender != CurrentList) return;
    if (!Accept) {
        SetDropIndex(-1);
        return;
    }
    const int row = CurrentList->ItemAtPos({X, Y});
    // Past the last row, the marker goes to Count, meaning after the last entry.
    SetDropIndex(row >= 0 ? row : CurrentList->Items()->Count());
}

void TToolBarOptionForm::AvailableListDragDrop(TObject*, TObject* Source, int X, int Y)
{
    const int row = CurrentList->ItemAtPos({X, Y});
    if (Source == AvailableList) {
        // The moved row is read from the selection, which the press that started the drag set.
        const int from = AvailableList->ItemIndex();
        if (from < 0 || IsHeader(AvailableList->Items()->Strings(from))) return;
        const AnsiString entry = AvailableList->Items()->Strings(from);
        AvailableList->Items()->Delete(from);
        AvailableList->SetItemIndex(-1);
        LeftToRight->SetEnabled(false);
        // Dropped on a row, the entry goes in front of it and becomes selected. Dropped below the
        // rows, it is appended with no selection.
        if (row >= 0) {
            CurrentList->Items()->Insert(row, entry);
            CurrentList->SetItemIndex(row);
        } else {
            CurrentList->Items()->Add(entry);
            CurrentList->SetItemIndex(-1);
        }
        CurrentListClick(CurrentList);
    } else if (Source == CurrentList) {
        const int from = CurrentList->ItemIndex();
        if (from < 0 || row < 0 || row == from) return;
        const AnsiString entry = CurrentList->Items()->Strings(from);
        CurrentList->Items()->Delete(from);
        // Removing the entry first shifts the later rows up. Example: moving from 1 onto row 4
        // gives to 3, just in front of what was row 4.
        const int to = row > from ? row - 1 : row;
        CurrentList->Items()->Insert(to, entry);
        CurrentList->SetItemIndex(to);
    }
}

// Drawing ---------------------------------------------------------------------------------------------

void TToolBarOptionForm::AvailableListDrawItem(TListBox* Control, int Index, const TRect& Rect, TOwnerDrawState State)
{
    TCanvas* c = Control->Canvas();
    const AnsiString row = Control->Items()->Strings(Index);
    const bool selected = State & odSelected;
    const TColor grey = RGBToColor(128, 128, 128);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWindow);
    c->FillRect(Rect);
    auto at = [&](int X, int Y) { return TPoint{Rect.Left + X, Rect.Top + Y}; };
    auto text = [&](int X, const AnsiString& T, TColor Color) {
        c->Brush()->SetStyle(bsClear);
        c->Font()->SetColor(Color);
        c->TextOut(Rect.Left + X, Rect.Top + 5, T);
        c->Brush()->SetStyle(bsSolid);
    };
    // A header is drawn as a framed band with its text, minus the "@", at x 24.
    if (IsHeader(row)) {
        c->Brush()->SetColor(selected ? clHighlight : clBtnFace);
        c->Pen()->SetColor(grey);
        c->Rectangle(Rect.Left, Rect.Top + 10, Rect.Right, Rect.Bottom - 10);
        text(24, row.substr(1), clMenuText);
        if (selected) c->DrawFocusRect(Rect);
    } else {
        const TToolBarEntry e = ParseToolBarEntry(row);
        // A selected command row is highlighted from x 25 onward, and its picture cell is framed
        // as a pressed button.
        if (selected) {
            c->Brush()->SetColor(clHighlight);
            c->FillRect(::Rect(Rect.Left + 25, Rect.Top, Rect.Right, Rect.Bottom));
            c->Brush()->SetColor(clBtnFace);
            c->Pen()->SetColor(grey);
            c->Rectangle(Rect.Left + 2, Rect.Top + 1, Rect.Left + 22, Rect.Bottom - 1);
        }
        if (e.Separator()) {
            c->Brush()->SetColor(grey);
            // A separator is drawn as a grey bar 12 pixels wide and 2 high, next to the label 区切り.
            c->FillRect(::Rect(at(6, 10).x, at(6, 10).y, at(18, 12).x, at(18, 12).y));
            text(28, "区切り", selected ? clHighlightText : grey);
        } else {
            if (ButtonImages) ButtonImages->Draw(c, Rect.Left + 4, Rect.Top + 3, e.Image);
            text(28, e.Caption, selected ? clHighlightText : clWindowText);
        }
        if (selected) {
            c->DrawFocusRect(Rect);
            c->DrawFocusRect(::Rect(Rect.Left + 25, Rect.Top, Rect.Right, Rect.Bottom));
        }
    }
    // The drop marker: along the top of its row, the bottom of the row above.
    if (Control == CurrentList && DropIndex >= 0 && (Index == DropIndex || Index == DropIndex - 1)) {
        // Example: DropIndex 3 draws a line on top of row 3 and at the bottom of row 2. With five
        // rows, DropIndex 5 draws only at the bottom of row 4.
        const int y = Index == DropIndex ? Rect.Top : Rect.Bottom - 1;
        c->Brush()->SetColor(clBlack);
        c->FillRect(::Rect(Rect.Left + 2, y, Rect.Right - 2, y + 1));
    }
}

void TMain::OptionToolBarClick(TObject*)
{
    // The dialog lives on the stack and is destroyed when ShowModal returns.
    TToolBarOptionForm dialog(this);
    dialog.ShowModal();
}

void TMain::ShowToolBarOptionDirectClick(TObject* Sender)
{
    TToolBarOptionForm dialog(this);
    // The sending menu item's Tag chooses the first page: 1 for the HTML bar, anything else for
    // the main bar.
    if (auto* item = dynamic_cast<TMenuItem*>(Sender)) dialog.InitialPage = item->Tag;
    dialog.ShowModal();
}
