// The clip log: recording clipboard changes, the clip buttons and their drawing, and the clip menu.
#include "stores/UClipLog.h"

#include <ctime>
#include <memory>

#include "app/UMain.h"
#include "stores/UClipDetail.h"
#include "vcl/Clipbrd.h"
#include "vcl/ImgList.h"
#include "vcl/SysUtils.h"
#include "win/ClipboardViewer.h"
#include "win/cp932.h"

// The single clip-log window, set in the constructor and cleared in the destructor only when it
// still points at this window.
TClipLogForm* ClipLogForm = nullptr;

namespace {

const char* const kIni = "Kelvadore.ini";
const char* const kTitle = "KELVA DORE";
const char* const kReadFailed = "※クリップ取得に失敗";
const char* const kTimeLabel = "クリップ時刻：";
constexpr TColor kMarkedStrip = 0xE1CAC1;

// The facts of a new clip: its time, its stored length and whether it was cut.
AnsiString ClipFacts(size_t Bytes, bool Cut)
{
    // localtime_r fills a local tm, so no shared static buffer is used.
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // The facts end in a period, and RefreshClips cuts a hint at the first '.', so this period
    // marks where the facts stop and the added lines begin.
    return Format("%s%02d:%02d:%02d %02d/%02d/%02d\r\n文字数：%zu%s.", kTimeLabel, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  tm.tm_year % 100, tm.tm_mon + 1, tm.tm_mday, Bytes, Cut ? "（切捨）" : "");
}

// Where a text longer than Max bytes is cut: never after the first half of a double-byte character.
size_t CutPoint(const AnsiString& Text, size_t Max)
{
    size_t i = 0;
    while (i < Max) {
        // A lead byte steps two, except as the last byte of the text, and a pair that would cross
        // Max ends the loop. For example, with Max 5 and text "ab" followed by double-byte
        // characters, i goes 0, 1, 2, 4, and then stops at 4. It is called only for text longer
        // than Max, so Text[i] stays in range.
        const size_t step = cp932::IsLeadByte(static_cast<unsigned char>(Text[i])) && i + 1 < Text.size() ? 2 : 1;
        if (i + step > Max) break;
        i += step;
    }
    return i;
}

}  // namespace

TClipLogForm::TClipLogForm(TComponent* AOwner) : TForm(AOwner)
{
    // Code that runs while the window is being created reaches it through ClipLogForm already.
    ClipLogForm = this;
    SetName("ClipLogForm");
    SetCaption("クリップ履歴");
    SetBorderStyle(bsSizeToolWin);
    SetFormStyle(fsStayOnTop);
    SetBounds(0, 0, 200, 300);

    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetName("StatusBar1");
    StatusBar1->SetParent(this);
    StatusBar1->SetHeight(19);
    StatusBar1->AddPanel();

    ClipLogCaptionPanel = new TPanel(this);
    ClipLogCaptionPanel->SetName("ClipLogCaptionPanel");
    ClipLogCaptionPanel->SetParent(this);
    ClipLogCaptionPanel->SetAlign(alBottom);
    ClipLogCaptionPanel->SetHeight(24);
    ClipLogCaptionPanel->SetBevelOuter(bvNone);
    ClipLogCaptionPanel->SetAlignment(taRightJustify);
    StopClipLog = new TSpeedButton(this);
    StopClipLog->SetName("StopClipLog");
    StopClipLog->SetParent(ClipLogCaptionPanel);
    StopClipLog->SetBounds(2, 1, 23, 22);
    StopClipLog->SetHint("クリップ履歴の停止");
    StopClipLog->SetShowHint(true);
    StopClipLog->SetFlat(true);
    // A group index of its own with AllowAllUp lets the stop button toggle down and up by itself.
    StopClipLog->SetGroupIndex(99);
    StopClipLog->SetAllowAllUp(true);
    StopClipLog->OnClick = [this](TObject* s) { StopLoggingClick(s); };

    ClipLogBar = new TToolBar(this);
    ClipLogBar->SetName("ClipLogBar");
    ClipLogBar->SetParent(this);
    ClipLogBar->SetAlign(alClient);
    ClipLogBar->SetVertical(true);
    ClipLogBar->SetBorderWidth(2);
    ClipLogBar->SetButtonHeight(60);
    ClipLogBar->Font()->SetName("MS UI Gothic");
    ClipLogBar->SetColor(clWindow);
    ClipLogBar->OnResize = [this](TObject* s) { ClipLogBarResize(s); };
    ClipLogBar->OnCustomDrawButton = [this](TToolBar* b, TToolButton* t, TCustomDrawState st, bool& d) {
        ClipLogBarCustomDrawButton(b, t, st, d);
    };

    ClipLogMenu = new TPopupMenu(this);
    ClipLogMenu->SetName("ClipLogMenu");
    // The menu never opens by itself; PopupFor shows it for a chosen clip.
    ClipLogMenu->SetAutoPopup(false);
    auto item = [this](TMenuItem* Parent, const char* Name, const char* Caption, int Image,
                       void (TClipLogForm::*Handler)(TObject*)) {
        auto* m = new TMenuItem(this);
        // Separators pass an empty name and stay unnamed.
        if (*Name) m->SetName(Name);
        m->SetCaption(Caption);
        m->SetImageIndex(Image);
        if (Handler) m->OnClick = [this, Handler](TObject* s) { (this->*Handler)(s); };
        Parent->Add(m);
        return m;
    };
    TMenuItem* root = ClipLogMenu->Items();
    ClipPaste = item(root, "ClipPaste", "貼り付け(&P)", -1, &TClipLogForm::ClipPasteClick);
    ClipCopy = item(root, "ClipCopy", "コピー(&C)", -1, &TClipLogForm::ClipCopyClick);
    ClipDelete = item(root, "ClipDelete", "削除(&D)", 18, &TClipLogForm::ClipDeleteClick);
    item(root, "", "-", -1, nullptr);
    ClipDetail = item(root, "ClipDetail", "詳細(&D)", -1, &TClipLogForm::ClipDetailClick);
    item(root, "", "-", -1, nullptr);
    ProtectMenu = item(root, "ProtectMenu", "保護(&P)", 13, nullptr);
    ClipProtect = item(ProtectMenu, "ClipProtect", "保護(&P)", -1, &TClipLogForm::ClipProtectClick);
    item(ProtectMenu, "", "-", -1, nullptr);
    AllClipProtect = item(ProtectMenu, "AllClipProtect", "全てのクリップを保護(&A)", -1, &TClipLogForm::AllClipProtectClick);
    AllClipUnprotect =
        item(ProtectMenu, "AllClipUnprotect", "全てのクリップを解除(&R)", -1, &TClipLogForm::AllClipUnprotectClick);
    item(root, "", "-", -1, nullptr);
    StopLogging = item(root, "StopLogging", "クリップ履歴の停止(&S)", 8, &TClipLogForm::StopLoggingClick);
    ClipLogMenu->OnPopup = [this](TObject* s) { ClipLogMenuPopup(s); };
    // Closing the menu clears the mark that PopupFor set on the clip.
    ClipLogMenu->OnClose = [this](TObject*) {
        if (FMenuClip) FMenuClip->SetMarked(false);
    };
    if (Main) {
        ClipLogMenu->SetImages(Main->SmallIcons());
        TBitmap glyph;
        Main->SmallIcons()->GetBitmap(8, &glyph);
        glyph.SetTransparent(true);
        StopClipLog->SetGlyph(&glyph);
    }
    // FormCreate runs last, once every control it sizes or fills exists.
    FormCreate(this);
}

TClipLogForm::~TClipLogForm()
{
    // Leaving the clipboard viewer chain happens before this window goes away.
    FormDestroy(this);
    if (ClipLogForm == this) ClipLogForm = nullptr;
}

void TClipLogForm::FormCreate(TObject*)
{
    StopClipLog->SetDown(TMain::ReadIniInteger(kIni, "CLIPLOG", "Stop", 0) != 0);
    // Without saved values, the window starts at the main window's top-left.
    const int top = TMain::ReadIniInteger(kIni, "CLIPLOG", "Top", Main ? Main->Top() : 0);
    const int left = TMain::ReadIniInteger(kIni, "CLIPLOG", "Left", Main ? Main->Left() : 0);
    // A size that does not fit the screen was never this window's here (a broken file): the
    // small window it is, rather than one across the screen over the main window's menus. The
    // place is held in the screen as the window shows.
    const TRect work = Screen->WorkAreaRect();
    int width = TMain::ReadIniInteger(kIni, "CLIPLOG", "Width", 200);
    int height = TMain::ReadIniInteger(kIni, "CLIPLOG", "Height", 300);
    // For example, a saved width of 5000 on a work area 1920 wide falls back to 200.
    if (width <= 0 || width > work.Width()) width = 200;
    if (height <= 0 || height > work.Height()) height = 300;
    SetBounds(left, top, width, height);
    if (TMain::ReadIniInteger(kIni, "CLIPLOG", "Visible", 0) != 0) Show();
    // Button widths are fitted to the bar before the clips are refreshed.
    ClipLogBarResize(this);
    RefreshClips();
    // Joining the viewer chain comes last, and the next viewer's window is kept for forwarding.
    NextWindow = SetClipboardViewer(Handle());
}

void TClipLogForm::FormDestroy(TObject*)
{
    // Unhooking needs the window handle, so it is skipped when none was made.
    if (HandleAllocated()) ChangeClipboardChain(Handle(), NextWindow);
    NextWindow = 0;
}

void TClipLogForm::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    // Only the two clipboard-chain messages are handled here; all others go to the form.
    case WM_DRAWCLIPBOARD: OnDrawClipboard(Message); break;
    case WM_CHANGECBCHAIN: OnChangeCbChain(Message); break;
    default: TForm::Dispatch(Message); break;
    }
}

void TClipLogForm::OnDrawClipboard(TMessage&)
{
    // Stop is read from the ini file on each change, so the stop button takes effect at once.
    if (TMain::ReadIniInteger(kIni, "CLIPLOG", "Stop", 0) == 0) {
        // One byte past the limit tells a cut text from one of exactly the limit's length,
        // without reading the rest of a long text.
        AnsiString text;
        bool failed = false;
        try {
            text = ReadClipboardText(MaxClipBytes + 1);
        } catch (...) {
            failed = true;
        }
        // A failed read is still logged, as a clip holding the failure text; an empty text adds
        // nothing.
        if (failed) AddClip(kReadFailed);
        else if (!text.empty()) AddClip(text);
    }
    // The notice is forwarded even while logging is stopped, so the viewers after this one still
    // get it.
    if (NextWindow) SendMessage(NextWindow, WM_DRAWCLIPBOARD, 0, 0);
}

void TClipLogForm::OnChangeCbChain(TMessage& Message)
{
    // When the window leaving the chain is this one's next, its successor becomes the next. The
    // notice is always passed on down the chain.
    if (static_cast<HWND>(Message.WParam) == NextWindow) NextWindow = static_cast<HWND>(Message.LParam);
    Message.Result = NextWindow ? SendMessage(NextWindow, WM_CHANGECBCHAIN, Message.WParam, Message.LParam) : 0;
}

int TClipLogForm::ClipCount() const { return ClipLogBar->ButtonCount(); }

TToolButton* TClipLogForm::Clip(int Index) const { return ClipLogBar->Buttons(Index); }

bool TClipLogForm::IsProtected(int Index) const
{
    const TToolButton* b = Clip(Index);
    // Tag 1 marks a protected clip, and an index with no button counts as unprotected.
    return b && b->Tag == 1;
}

void TClipLogForm::AddClip(const AnsiString& Text)
{
    if (Text.empty()) return;
    // A text equal to a stored caption adds nothing.
    for (int i = 0; i < ClipCount(); ++i)
        if (Clip(i)->Caption() == Text) return;
    // A text longer than the limit is cut at a character boundary, and its hint records the cut.
    const bool cut = Text.size() > MaxClipBytes;
    const AnsiString stored = cut ? Text.substr(0, CutPoint(Text, MaxClipBytes)) : Text;

    auto* b = new TToolButton(this);
    b->SetStyle(tbsButton);
    b->SetDropdownMenu(ClipLogMenu);
    b->SetGrouped(true);
    b->SetAutoSize(false);
    b->SetCaption(stored);
    b->SetHint(ClipFacts(stored.size(), cut));
    b->SetWidth(ClipLogBar->ClientWidth());
    b->OnMouseDown = [this](TObject* s, TMouseButton mb, TShiftState sh, int x, int y) { ClipMouseDown(s, mb, sh, x, y); };
    // Index 0 holds the newest clip.
    ClipLogBar->InsertButton(b, 0);

    // Over the limit, the scan runs from index MaxClips (the oldest) toward the newest and deletes
    // the first unprotected clip. When every clip is protected, the list stays over the limit.
    if (ClipCount() > MaxClips) {
        for (int i = MaxClips; i >= 0; --i) {
            if (!IsProtected(i)) {
                delete Clip(i);
                break;
            }
        }
    }
    RefreshClips();
}

void TClipLogForm::RefreshClips()
{
    for (int i = 0; i < ClipCount(); ++i) {
        TToolButton* b = Clip(i);
        const AnsiString hint = b->Hint();
        const size_t dot = hint.find('.');
        // Rebuilding from the facts up to the first '.' drops the lines added on the last refresh,
        // so repeated refreshes never stack them.
        AnsiString text = dot == AnsiString::npos ? hint : hint.substr(0, dot + 1);
        // Only the first 12 clips get a Shift+F shortcut line.
        if (i < 12) text += Format("\r\nShift+F%d でこのクリップを貼り付け", i + 1);
        if (b->Tag == 1) text += "\r\nこのクリップは保護されています";
        b->SetHint(text);
    }
    // The menu's clip keeps its index when clips come or go while the menu is open.
    if (FMenuClip) ClipLogMenu->Tag = FMenuClip->Index();
    // The caption shows the count against the limit, for example 5/MaxClips.
    ClipLogCaptionPanel->SetCaption(IntToStr(ClipCount()) + "/" + IntToStr(MaxClips));
    ClipLogBar->Invalidate();
    for (int i = 0; i < ClipCount(); ++i) Clip(i)->Invalidate();
}

void TClipLogForm::ClipLogBarResize(TObject*)
{
    const int width = ClipLogBar->ClientWidth();
    for (int i = 0; i < ClipCount(); ++i) Clip(i)->SetWidth(width);
}

void TClipLogForm::ClipLogBarCustomDrawButton(TToolBar* Sender, TToolButton* Button, TCustomDrawState State,
                                              bool& DefaultDraw)
{
    // Every pass draws the whole button; the default drawing is turned off.
    DefaultDraw = false;
    TCanvas* c = Sender->Canvas();
    const int index = Button->Index();
    const bool locked = Button->Tag == 1;
    // The drawn area leaves 8 pixels free at the right edge.
    const TRect r = Rect(Button->Left(), Button->Top() + 1, Button->Left() + Button->Width() - 8,
                         Button->Top() + Button->Height() - 1);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(locked ? clBtnFace : clWindow);
    c->FillRect(r);

    const bool hot = State & cdsHot;
    const bool marked = (State & cdsMarked) || Button->Marked();
    c->SetFont(Sender->Font());
    c->Font()->SetColor(clWindowText);
    c->Brush()->SetStyle(bsClear);
    TRect text = Rect(r.Left + 20, r.Top + 3, r.Right - 3, r.Bottom - 3);
    // Tabs are expanded only when the button is not hot.
    c->TextRect(text, Trim(Button->Caption()), tfWordBreak | tfEditControl | tfNoPrefix | (hot ? 0u : tfExpandTabs));
    c->Brush()->SetStyle(bsSolid);

    // A plain button gets a full frame. A hot or marked one gets a narrower frame plus a 13-pixel
    // strip at its right, showing the drop-down mark.
    if (!hot && !marked) {
        c->Brush()->SetColor(locked ? clAppWorkSpace : clSilver);
        c->FrameRect(r);
    } else {
        c->Brush()->SetColor(clAppWorkSpace);
        c->FrameRect(Rect(r.Left, r.Top, r.Right - 15, r.Bottom));
        const TRect strip = Rect(r.Right - 13, r.Top, r.Right, r.Bottom);
        c->Brush()->SetColor(marked ? kMarkedStrip : clBtnFace);
        c->FillRect(strip);
        c->Brush()->SetColor(clAppWorkSpace);
        c->FrameRect(strip);
        if (Main && Main->MiniIconList)
            Main->MiniIconList->Draw(c, r.Right - 13, r.Top + (r.Height() - Main->MiniIconList->Height()) / 2, 1);
        c->Brush()->SetColor(locked ? clBtnFace : clWindow);
        c->FillRect(Rect(r.Right - 19, r.Top, r.Right - 14, r.Bottom));
    }
    if (Main) Main->SmallIcons()->Draw(c, r.Left + 2, r.Top + 3, locked ? 13 : 6);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetSize(7);
    c->Font()->SetColor(clGray);
    // The one-based number starts further left from 10 on, where index is at least 9, so two
    // digits fit.
    c->TextOut(index >= 9 ? r.Left + 4 : r.Left + 7, r.Bottom - 15, IntToStr(index + 1));
    c->Brush()->SetStyle(bsSolid);
}

void TClipLogForm::ClipMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int X, int)
{
    auto* b = dynamic_cast<TToolButton*>(Sender);
    if (!b) return;
    if (Button == mbRight) {
        PopupFor(b);
    } else if (Button == mbLeft) {
        // The rightmost 22 pixels of the clip hold its drop-down mark.
        if (X < b->Width() - 8 - 22) {
            PasteIntoMainEditor(b->Caption());
        } else {
            PopupFor(b);
        }
    }
}

void TClipLogForm::PopupFor(TToolButton* Button)
{
    // The previous clip is unmarked and its free notification removed, so only the current clip
    // can clear FMenuClip when it is deleted.
    if (FMenuClip) {
        FMenuClip->SetMarked(false);
        FMenuClip->RemoveFreeNotification(this);
    }
    FMenuClip = Button;
    Button->FreeNotification(this);
    Button->SetMarked(true);
    // The menu's Tag holds the clip's index, which is how MenuClip finds the clip.
    ClipLogMenu->Tag = Button->Index();
    // The menu opens below the right edge of the drawn area.
    const TPoint p = Button->ClientToScreen({Button->Width() - 8, Button->Height()});
    ClipLogMenu->Popup(p.x, p.y);
}

TToolButton* TClipLogForm::MenuClip() const { return Clip(ClipLogMenu->Tag); }

void TClipLogForm::Notification(TComponent* AComponent, TOperation Operation)
{
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FMenuClip) {
        FMenuClip = nullptr;
        // Tag -1 means the menu's clip is gone.
        ClipLogMenu->Tag = -1;
    }
}

void TClipLogForm::ClipLogMenuPopup(TObject*)
{
    // The protect item reads as release when the clip is already protected.
    ClipProtect->SetCaption(IsProtected(ClipLogMenu->Tag) ? "解除(&P)" : "保護(&P)");
    StopLogging->SetChecked(TMain::ReadIniInteger(kIni, "CLIPLOG", "Stop", 0) != 0);
}

void TClipLogForm::ClipPasteClick(TObject*)
{
    if (TToolButton* b = MenuClip()) PasteIntoMainEditor(b->Caption());
}

void TClipLogForm::PasteIntoMainEditor(const AnsiString& Text)
{
    if (!Main || !Main->Memo) return;
    // The text replaces the main editor's selection.
    Main->Memo->SetSelText(Text);
    // The user goes on typing where the text went, not in the log.
    if (Main->Memo->CanFocus()) Main->Memo->SetFocus();
}

void TClipLogForm::ClipCopyClick(TObject*)
{
    // The clipboard change then comes back through OnDrawClipboard, where the equal caption stops
    // a duplicate clip.
    if (TToolButton* b = MenuClip()) Clipboard()->SetAsText(b->Caption());
}

void TClipLogForm::ClipDeleteClick(TObject*)
{
    TToolButton* b = MenuClip();
    if (!b) return;
    if (b->Tag == 1 &&
        Application->MessageBox("このクリップは保護されています。保護を解除して削除しますか？", kTitle,
                                MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    // The answer took a while: the clip may have gone meanwhile.
    if (!(b = MenuClip())) return;
    // Deleting the button triggers Notification, which clears FMenuClip and the menu's index.
    delete b;
    RefreshClips();
}

void TClipLogForm::ClipDetailClick(TObject*)
{
    TToolButton* b = MenuClip();
    if (!b) return;
    // The detail window is freed when the modal call returns.
    std::unique_ptr<TClipDetailForm> detail(new TClipDetailForm(this));
    // Only the index is passed; the detail window looks the clip up again when it shows.
    detail->ClipIndex = b->Index();
    detail->ShowModal();
}

void TClipLogForm::ClipProtectClick(TObject*)
{
    TToolButton* b = MenuClip();
    if (!b) return;
    // Tag toggles between 1 (protected) and 0.
    b->Tag = b->Tag == 1 ? 0 : 1;
    RefreshClips();
}

void TClipLogForm::AllClipProtectClick(TObject*)
{
    for (int i = 0; i < ClipCount(); ++i) Clip(i)->Tag = 1;
    RefreshClips();
}

void TClipLogForm::AllClipUnprotectClick(TObject*)
{
    for (int i = 0; i < ClipCount(); ++i) Clip(i)->Tag = 0;
    RefreshClips();
}

void TClipLogForm::StopLoggingClick(TObject*)
{
    // The setting is flipped in the ini file, which OnDrawClipboard reads on every change, and the
    // button follows it.
    const bool stop = TMain::ReadIniInteger(kIni, "CLIPLOG", "Stop", 0) == 0;
    TMain::WriteIniInteger(kIni, "CLIPLOG", "Stop", stop ? 1 : 0);
    StopClipLog->SetDown(stop);
}
