// Custom controls: painting, keys and characters, the input method, the mouse, focus, scrolling and the message path.
#include <gtest/gtest.h>

#include <climits>

#include <memory>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "vcl/Clipbrd.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "win/SendInput.h"

namespace {

constexpr UINT WM_PROBE = WM_USER + 7;

// Records what reaches the control's virtual methods and message handlers.
class TProbe : public TCustomControl {
public:
    using TCustomControl::TCustomControl;

    std::vector<std::string> Log;
    std::vector<TRect> PaintClips;
    TColor PaintColor = clLime;
    bool Borders = false;
    bool KeepOnResize = false;  // a resize repaints only the part it uncovers

    void Note(const std::string& S) { Log.push_back(S); }

protected:
    void CreateParams(TCreateParams& Params) override
    {
        TCustomControl::CreateParams(Params);
        if (Borders) {
            Params.Style |= WS_VSCROLL | WS_HSCROLL;
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        }
        if (KeepOnResize) Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
    }
    void Paint() override
    {
        PaintClips.push_back(Canvas()->ClipRect());
        Canvas()->Brush()->SetColor(PaintColor);
        Canvas()->FillRect(Canvas()->ClipRect());
    }
    void KeyDown(WORD& Key, TShiftState Shift) override
    {
        Note("down " + std::to_string(Key) + " " + std::to_string(Shift));
        TCustomControl::KeyDown(Key, Shift);
    }
    void KeyUp(WORD& Key, TShiftState) override { Note("up " + std::to_string(Key)); }
    void KeyPress(char& Key) override
    {
        Note("press " + std::to_string(static_cast<unsigned char>(Key)));
        TCustomControl::KeyPress(Key);
    }
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override
    {
        Note("mdown " + std::to_string(Button) + " " + std::to_string(Shift) + " " + std::to_string(X) + "," +
             std::to_string(Y) + (ControlState() & csLButtonDown ? " held" : ""));
    }
    void MouseUp(TMouseButton Button, TShiftState, int X, int Y) override
    {
        Note("mup " + std::to_string(Button) + " " + std::to_string(X) + "," + std::to_string(Y));
    }
    void Click() override { Note("click"); }
    void DblClick() override { Note("dblclick"); }
    void DoEnter() override { Note("enter"); }
    void DoExit() override { Note("exit"); }

public:
    void Dispatch(TMessage& M) override
    {
        switch (M.Msg) {
        case WM_PROBE:
            M.Result = static_cast<LRESULT>(M.WParam + M.LParam);
            Note("probe " + std::to_string(M.WParam));
            return;
        case WM_GETDLGCODE:
            M.Result = DLGC_WANTTAB | DLGC_WANTALLKEYS;
            return;
        case WM_KEYDOWN:
            TCustomControl::Dispatch(M);
            Note("after down " + std::to_string(M.WParam));  // 0 when a handler took the key
            return;
        case WM_CHAR: {
            TMessage next;
            if (PeekMessage(next, Handle(), WM_CHAR, WM_CHAR, PM_NOREMOVE))
                Note("waiting " + std::to_string(next.WParam));
            TCustomControl::Dispatch(M);
            return;
        }
        case WM_IME_COMPOSITION:
            TCustomControl::Dispatch(M);  // queues the result's characters
            if (M.LParam & GCS_RESULTSTR) Note("ime " + ImmGetResultString(Handle()));
            return;
        case WM_VSCROLL:
            Note("vscroll " + std::to_string(LOWORD(M.WParam)));
            return;
        default:
            TCustomControl::Dispatch(M);
        }
    }
};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 300, 200);
        Probe = new TProbe(Form.get());
        Probe->SetBounds(10, 10, 200, 100);
        Probe->SetParent(Form.get());
        Form->Show();
        Probe->Update();
        Probe->PaintClips.clear();
        Probe->Log.clear();
    }

    std::unique_ptr<TForm> Form;
    TProbe* Probe = nullptr;  // owned by the form
};

TEST_F(ControlsTest, BoundsBeyondWhatAWindowCanBeAreHeldWithoutOverflow)
{
    TWinControl plain(nullptr);
    plain.SetBounds(INT_MAX - 5, INT_MIN + 5, INT_MAX, INT_MAX);
    EXPECT_GT(plain.Width(), 0);
    EXPECT_LE(static_cast<long long>(plain.Left()) + plain.Width(), INT_MAX);
    EXPECT_LE(plain.Height(), 1 << 24);
    plain.SetBounds(0, 0, -7, INT_MIN);
    EXPECT_EQ(plain.Width(), 0);
    EXPECT_EQ(plain.Height(), 0);
    // A painted control keeps a picture of what a screen can show, not of its whole size.
    Probe->SetBounds(0, 0, 100000, 100000);
    Probe->Invalidate();
    Probe->Update();
    EXPECT_EQ(Probe->Width(), 100000);
    EXPECT_EQ(Bounds(INT_MAX - 1, INT_MIN + 1, 10, -10), Rect(INT_MAX - 1, INT_MIN + 1, INT_MAX, INT_MIN));
}

TEST_F(ControlsTest, PaintsTheInvalidAreaOnUpdate)
{
    ASSERT_TRUE(Probe->HandleAllocated());
    Probe->PaintColor = clRed;
    Probe->InvalidateRect(Rect(10, 20, 30, 40), false);
    Probe->Update();
    ASSERT_EQ(Probe->PaintClips.size(), 1u);
    EXPECT_EQ(Probe->PaintClips[0], Rect(10, 20, 30, 40));
    EXPECT_EQ(Probe->Canvas()->Pixels(15, 25), clRed);
    EXPECT_EQ(Probe->Canvas()->Pixels(5, 5), clLime);  // outside stays as painted before

    // Drawing outside Paint stays until something paints over it.
    Probe->Canvas()->Brush()->SetColor(clBlue);
    Probe->Canvas()->FillRect(Rect(0, 0, 4, 4));
    Probe->Update();
    EXPECT_EQ(Probe->PaintClips.size(), 1u);
    EXPECT_EQ(Probe->Canvas()->Pixels(1, 1), clBlue);
}

TEST_F(ControlsTest, ScrollRectMovesPixelsAndInvalidatesTheUncoveredStrip)
{
    TCanvas* c = Probe->Canvas();
    c->Brush()->SetColor(clYellow);
    c->FillRect(Rect(0, 20, 200, 30));
    const TRect area = Rect(0, 10, 200, 100);
    Probe->ScrollRect(0, -10, &area);
    EXPECT_EQ(c->Pixels(5, 15), clYellow);  // moved up by 10
    EXPECT_EQ(c->Pixels(5, 25), clLime);
    EXPECT_EQ(c->Pixels(5, 5), clLime);     // above the area: untouched
    Probe->Update();
    ASSERT_EQ(Probe->PaintClips.size(), 1u);
    EXPECT_EQ(Probe->PaintClips[0], Rect(0, 90, 200, 100));
}

TEST_F(ControlsTest, AResizeKeepsThePicturePaintsOnlyWhatItUncoversAndNeverShowsCutOffPixels)
{
    Probe->KeepOnResize = true;
    Probe->RecreateWnd();
    Probe->Update();
    TCanvas* c = Probe->Canvas();
    ASSERT_EQ(c->Pixels(150, 70), clLime);
    Probe->PaintClips.clear();

    Probe->PaintColor = clRed;
    Probe->SetBounds(10, 10, 250, 120);
    Probe->Update();
    EXPECT_EQ(Probe->PaintClips.size(), 1u);
    EXPECT_EQ(c->Pixels(5, 5), clLime);
    EXPECT_EQ(c->Pixels(150, 70), clLime);
    EXPECT_EQ(c->Pixels(220, 5), clRed);
    EXPECT_EQ(c->Pixels(5, 110), clRed);

    // Shrunk and grown back before anything is drawn: what the shrink cut off reads as freshly
    // erased, not as the pixels it held before, and is painted again.
    Probe->SetBounds(10, 10, 100, 50);
    Probe->SetBounds(10, 10, 200, 100);
    EXPECT_EQ(c->Pixels(5, 5), clLime);
    EXPECT_EQ(ColorToRGB(c->Pixels(150, 70)), ColorToRGB(Probe->Color()));
    Probe->PaintColor = clBlue;
    Probe->Update();
    EXPECT_EQ(c->Pixels(150, 70), clBlue);
    EXPECT_EQ(c->Pixels(5, 5), clLime);
}

TEST_F(ControlsTest, KeysAndCharactersArriveAsMessages)
{
    SimulateKeyStroke(Probe, 'A', ssShift, "A");
    EXPECT_EQ(Probe->Log, (std::vector<std::string>{"down 65 1", "after down 65", "press 65", "up 65"}));

    // A double-byte character: its lead byte, with the trail still waiting, then the trail.
    Probe->Log.clear();
    SimulateKey(Probe, true, 0, 0, "あ");
    EXPECT_EQ(Probe->Log, (std::vector<std::string>{"waiting 160", "press 130", "press 160"}));

    // Lock keys toggle with each press.
    const bool caps = GetKeyState(VK_CAPITAL) & 1;
    SimulateKeyStroke(Probe, VK_CAPITAL, 0);
    EXPECT_NE(GetKeyState(VK_CAPITAL) & 1, caps);
    EXPECT_GE(GetKeyState(VK_CAPITAL), 0);  // and are up again

    // A key handler that takes the key leaves 0 for the control's own handling.
    Probe->OnKeyDown = [](TObject*, WORD& Key, TShiftState) { Key = 0; };
    Probe->Log.clear();
    SimulateKey(Probe, true, VK_DOWN, 0);
    EXPECT_EQ(Probe->Log, (std::vector<std::string>{"down 40 0", "after down 0"}));
}

TEST_F(ControlsTest, InputMethodResultIsReadableAndEchoedAsCharacters)
{
    SimulateImeResult(Probe, "日本");
    EXPECT_EQ(Probe->Log, (std::vector<std::string>{"ime 日本", "waiting 250", "press 147", "waiting 150",
                                                    "press 250", "waiting 123", "press 150", "press 123"}));
}

TEST_F(ControlsTest, MouseButtonsGiveDownClickUpAndDoubleClick)
{
    SimulateMouse(Probe, WM_LBUTTONDOWN, ssShift, 12, 34);
    EXPECT_EQ(Probe->ControlState() & csLButtonDown, csLButtonDown);
    SimulateMouse(Probe, WM_LBUTTONUP, ssShift, 12, 34);
    SimulateMouse(Probe, WM_LBUTTONDBLCLK, 0, 12, 34);
    SimulateMouse(Probe, WM_LBUTTONUP, 0, 12, 34);
    SimulateMouse(Probe, WM_RBUTTONDOWN, 0, 3, 4);
    EXPECT_EQ(Probe->Log,
              (std::vector<std::string>{"mdown 0 9 12,34 held", "click", "mup 0 12,34", "dblclick",
                                        "mdown 0 72 12,34 held", "mup 0 12,34", "mdown 1 16 3,4"}));
    EXPECT_EQ(Probe->ControlState() & csLButtonDown, 0u);
}

TEST_F(ControlsTest, PopupMenuHintsTabOrderParentFontAndInputMethod)
{
    // The pop-up menu comes when the right button is released, for this control.
    TPopupMenu menu(nullptr);
    int popups = 0;
    menu.OnPopup = [&](TObject*) { ++popups; };
    Probe->SetPopupMenu(&menu);
    SimulateMouse(Probe, WM_RBUTTONDOWN, 0, 3, 4);
    EXPECT_EQ(popups, 0);
    SimulateMouse(Probe, WM_RBUTTONUP, 0, 3, 4);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(menu.PopupComponent(), Probe);
    menu.SetAutoPopup(false);
    SimulateMouse(Probe, WM_RBUTTONUP, 0, 3, 4);
    EXPECT_EQ(popups, 1);
    Probe->SetPopupMenu(nullptr);

    // ShowHint follows the parent's until the control sets its own.
    Probe->SetHint("tip");
    EXPECT_TRUE(Probe->ParentShowHint());
    EXPECT_FALSE(Probe->ShowHint());
    Form->SetShowHint(true);
    EXPECT_TRUE(Probe->ShowHint());
    Probe->SetShowHint(false);
    EXPECT_FALSE(Probe->ParentShowHint());
    EXPECT_FALSE(Probe->ShowHint());

    // Tab order: the order of arrival until set; setting moves the others.
    auto* second = new TProbe(Form.get());
    second->SetParent(Form.get());
    EXPECT_EQ(Probe->TabOrder(), 0);
    EXPECT_EQ(second->TabOrder(), 1);
    second->SetTabOrder(0);
    EXPECT_EQ(second->TabOrder(), 0);
    EXPECT_EQ(Probe->TabOrder(), 1);
    EXPECT_EQ(TProbe(nullptr).TabOrder(), -1);

    // A control with ParentFont takes its parent's font when put on it.
    Form->Font()->SetHeight(-20);
    auto* child = new TProbe(Form.get());
    child->SetParentFont(true);
    child->SetParent(Form.get());
    EXPECT_EQ(child->Font()->Height(), -20);
    EXPECT_FALSE(second->ParentFont());

    EXPECT_EQ(Probe->ImeMode(), imDontCare);
    Probe->SetImeMode(imDisable);
    EXPECT_EQ(Probe->ImeMode(), imDisable);
}

TEST_F(ControlsTest, EditSelectionInBytes)
{
    auto* edit = new TEdit(Form.get());
    edit->SetParent(Form.get());
    edit->SetText("漢字ab");
    auto sel = [&] {
        const auto r = static_cast<uintptr_t>(edit->Perform(EM_GETSEL, 0, 0));
        return std::make_pair(int(LOWORD(r)), int(HIWORD(r)));
    };
    edit->Perform(EM_SETSEL, 0, -1);
    EXPECT_EQ(sel(), std::make_pair(0, 6));
    edit->Perform(EM_SETSEL, 5, 2);  // either order; offsets count bytes
    EXPECT_EQ(sel(), std::make_pair(2, 5));
    edit->Perform(EM_SETSEL, -1, 0);
    EXPECT_EQ(sel().first, sel().second);
}

// MaxLength holds what the user types and pastes to that many bytes; code sets any text, and the
// user may still shorten it.
TEST_F(ControlsTest, EditMaxLengthHoldsTheUsersInputInBytes)
{
    auto* edit = new TEdit(Form.get());
    edit->SetParent(Form.get());
    edit->SetMaxLength(4);
    edit->SetFocus();
    for (const char* typed : {"1", "2", "3", "4", "5", "6"}) SimulateKeyStroke(edit, typed[0], 0, typed);
    EXPECT_EQ(edit->Text(), "1234");
    // A double-byte character counts two.
    edit->SetText("ab");
    SimulateKeyStroke(edit, 0xE5, 0, "漢");
    SimulateKeyStroke(edit, 0xE5, 0, "字");
    EXPECT_EQ(edit->Text(), "ab漢");
    edit->SetText("123456");
    EXPECT_EQ(edit->Text(), "123456");
    edit->Perform(EM_SETSEL, 6, 6);
    SimulateKeyStroke(edit, VK_BACK, 0);
    EXPECT_EQ(edit->Text(), "12345");
    edit->SetMaxLength(0);
    SimulateKeyStroke(edit, '6', 0, "6");
    EXPECT_EQ(edit->Text(), "123456");
}

// A paste longer than what fits keeps what fits, cut at a whole character, and the caret goes
// after it, as typing does; nothing is lost of what stood there.
TEST_F(ControlsTest, EditMaxLengthCutsAPasteToWhatFits)
{
    auto* edit = new TEdit(Form.get());
    edit->SetParent(Form.get());
    edit->SetMaxLength(4);
    edit->SetFocus();
    const struct {
        const char* before;
        int from, to;  // the selection, in bytes
        const char* pasted;
        const char* after;
        int caret;
    } cases[] = {
        {"", 0, 0, "987654321", "9876", 4},
        {"12", 1, 1, "abcdef", "1ab2", 3},
        {"1234", 1, 3, "abcdef", "1ab4", 3},  // in place of a selection
        {"a", 1, 1, "漢字", "a漢", 3},
        {"ab", 2, 2, "c漢", "abc", 3},       // half of 漢 would fit: it does not go in
        {"ab", 0, 0, "\x81\x5c\x83\x5c", "\x81\x5c" "ab", 2},  // trail bytes equal to '\\'
        {"1234", 4, 4, "5", "1234", 4},      // full: the paste is refused
        {"123456", 6, 6, "7", "123456", 6},  // set from code beyond the limit: not lengthened
        {"123456", 0, 2, "abc", "ab3456", 2},
    };
    for (const auto& c : cases) {
        edit->SetText(c.before);
        edit->Perform(EM_SETSEL, c.from, c.to);
        Clipboard()->SetAsText(c.pasted);
        SimulateKeyStroke(edit, 'V', ssCtrl);
        EXPECT_EQ(edit->Text(), c.after) << c.before << " + " << c.pasted;
        const auto sel = static_cast<uintptr_t>(edit->Perform(EM_GETSEL, 0, 0));
        EXPECT_EQ(int(LOWORD(sel)), c.caret) << c.before << " + " << c.pasted;
        EXPECT_EQ(int(HIWORD(sel)), c.caret) << c.before << " + " << c.pasted;
    }
}

TEST_F(ControlsTest, FocusEntersAndLeaves)
{
    auto* other = new TProbe(Form.get());
    other->SetBounds(10, 120, 50, 50);
    other->SetParent(Form.get());
    Probe->SetFocus();
    EXPECT_TRUE(Probe->Focused());
    EXPECT_EQ(GetFocus(), Probe->Handle());
    other->SetFocus();
    EXPECT_FALSE(Probe->Focused());
    EXPECT_EQ(Probe->Log, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(ControlsTest, MessagesDispatchSendAndPost)
{
    EXPECT_EQ(Probe->Perform(WM_PROBE, 2, 3), 5);
    EXPECT_EQ(SendMessage(Probe->Handle(), WM_PROBE, 4, 1), 5);
    EXPECT_EQ(Probe->Perform(WM_USER + 99, 1, 1), 0);  // left to the default handling

    // Posted messages wait for the event loop and keep their order; a gone window gets none.
    const HWND h = Probe->Handle();
    ASSERT_TRUE(PostMessage(h, WM_PROBE, 1, 0));
    ASSERT_TRUE(PostMessage(h, WM_PROBE, 2, 0));
    Probe->Log.clear();
    Application->ProcessMessages();
    EXPECT_EQ(Probe->Log, (std::vector<std::string>{"probe 1", "probe 2"}));
    ASSERT_TRUE(PostMessage(h, WM_PROBE, 3, 0));
    delete Probe;
    Probe = nullptr;
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(PostMessage(h, WM_PROBE, 4, 0));
    Application->ProcessMessages();  // the waiting message is dropped
}

TEST_F(ControlsTest, TextIsCodePage932)
{
    Probe->SetCaption("見出し");
    EXPECT_EQ(Probe->Caption(), "見出し");
    char buffer[5];
    EXPECT_EQ(Probe->Perform(WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_EQ(std::string(buffer), std::string("見出"));
}

TEST_F(ControlsTest, ALabelShowsTagsAsWritten)
{
    // Read as markup, "<B>" would vanish and the two captions would be equally wide.
    auto* plain = new TLabel(Form.get());
    auto* tagged = new TLabel(Form.get());
    for (TLabel* l : {plain, tagged}) l->SetParent(Form.get());
    plain->SetCaption("強調 ");
    tagged->SetCaption("強調 <B>");
    EXPECT_GT(tagged->Width(), plain->Width() + 10);
}

TEST_F(ControlsTest, WindowStylesShapeTheClientAreaAndScrollBars)
{
    auto* framed = new TProbe(Form.get());
    framed->Borders = true;
    framed->SetBounds(0, 0, 120, 80);
    framed->SetParent(Form.get());
    ASSERT_TRUE(framed->HandleAllocated());
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(framed->ClientWidth(), 120 - 4 - bar);
    EXPECT_EQ(framed->ClientHeight(), 80 - 4 - bar);

    TScrollInfo in;
    in.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    in.nMin = 0;
    in.nMax = 10;
    in.nPage = 30;  // larger than the range: nothing to scroll, the range is kept
    in.nPos = 5;
    framed->SetScrollInfo(SB_VERT, in, true);
    TScrollInfo out;
    ASSERT_TRUE(framed->GetScrollInfo(SB_VERT, out));
    EXPECT_EQ(out.nMax, 10);
    EXPECT_EQ(out.nPage, 30u);
    EXPECT_EQ(out.nPos, 0);
    in.nMax = 100;
    in.nPage = 11;
    in.nPos = 95;  // beyond the last position, 100 - 10
    framed->SetScrollInfo(SB_VERT, in, true);
    framed->GetScrollInfo(SB_VERT, out);
    EXPECT_EQ(out.nPos, 90);

    framed->ShowScrollBar(SB_HORZ, false);
    EXPECT_EQ(framed->ClientHeight(), 80 - 4);
}

TEST_F(ControlsTest, AListBoxWiderThanItsClientScrollsItsRowsSideways)
{
    auto* list = new TListBox(Form.get());
    list->SetBounds(0, 0, 120, 100);
    list->SetParent(Form.get());
    for (int i = 0; i < 3; ++i) list->Items()->Add("row");
    const int tall = list->ClientHeight();
    list->SetScrollWidth(400);
    const int w = list->ClientWidth();
    EXPECT_EQ(list->ClientHeight(), tall - GetSystemMetrics(SM_CYHSCROLL));  // the bar shows
    list->Perform(WM_HSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(list->ItemRect(0).Left, -w);
    list->Perform(WM_HSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(list->ItemRect(1).Left, w - 400);  // stops with the right edge in view
    EXPECT_EQ(list->ItemRect(1).Right, w);
    // Narrower again: the bar goes and the rows return to the left edge.
    list->SetScrollWidth(50);
    EXPECT_EQ(list->ItemRect(0).Left, 0);
    EXPECT_EQ(list->ItemRect(0).Right, w);
    EXPECT_EQ(list->ClientHeight(), tall);
}

}  // namespace

// The platform's own dialogs (file, print, question buttons) speak Japanese like the program.
TEST(PlatformDialogs, SpeakJapanese)
{
    EnsureApplication();
    EXPECT_EQ(PlatformCancelCaptionUtf8(), "\xE3\x82\xAD\xE3\x83\xA3\xE3\x83\xB3\xE3\x82\xBB\xE3\x83\xAB");  // キャンセル
}
