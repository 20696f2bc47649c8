// The file bar settings dialog: defaults, the previews, the design reset, the right-button colour drag and Apply on the live file bar.
#include <gtest/gtest.h>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "settings/OptionDialogTesting.h"
#include "settings/Ufilebaroption.h"
#include "support/TestSupport.h"
#include "vcl/SysUtils.h"
#include "win/Windows.h"

namespace {

// The fixture for the file bar dialog: OpenBar passes "OptionFileBar" to the template's Open
// together with the driving lambda.
class FileBarOptionTest : public OptionDialogTest<TFileBarOptionForm> {
protected:
    void OpenBar(const std::function<int(TFileBarOptionForm*)>& Drive) { Open("OptionFileBar", Drive); }
    // Pixel reads the image's picture canvas, where the dialog draws its previews.
    static TColor Pixel(TImage* I, int X, int Y) { return I->Picture()->Canvas()->Pixels(X, Y); }
    // A right-button drag from the middle of Source to the middle of Over (in screen terms),
    // released there.
    static void RightDrag(TPanel* Source, std::initializer_list<TControl*> Over)
    {
        // The drag starts at the middle of Source, in Source's client coordinates.
        const TPoint start{Source->Width() / 2, Source->Height() / 2};
        Source->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(start.x, start.y));
        TPoint at = start;
        for (TControl* c : Over) {
            // Every message goes to Source, so the middle of each Over control is converted into
            // Source's client coordinates, even when that point lies outside Source.
            at = Source->ScreenToClient(c->ClientToScreen({c->Width() / 2, c->Height() / 2}));
            Source->Perform(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        }
        // The release happens at the last point reached; with an empty Over that point is the
        // start, so the pointer never moved.
        Source->Perform(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }
};

TEST_F(FileBarOptionTest, AFreshSettingsFileShowsTheDefaultsAndRoundedPreviews)
{
    // Garbage where a number belongs reads as the key's default.
    SetIni("FBDI", "ATback", "green");
    // The non-numeric corner size shows as "0".
    SetIni("FILEBAR", "ButtonRound", "round");
    OpenBar([](TFileBarOptionForm* F) -> int {
        EXPECT_EQ(F->Caption(), "ファイルバーの設定");
        EXPECT_EQ(F->LayoutType->ItemIndex(), 0);
        EXPECT_EQ(F->Round->Text(), "0");
        EXPECT_TRUE(F->SideToolBar->Checked());
        EXPECT_TRUE(F->ShowIcon->Checked());
        EXPECT_TRUE(F->FolderFollowing->Checked());
        EXPECT_FALSE(F->AutoHide->Checked());
        EXPECT_TRUE(F->SaveCursorPos->Checked());
        EXPECT_FALSE(F->UseGradation->Checked());
        EXPECT_EQ(F->GradationDestination->ItemIndex(), 0);
        EXPECT_TRUE(F->MODunderlineF->Checked());
        EXPECT_FALSE(F->MODunderlineT->Checked());
        // TColor stores its bytes as blue-green-red, so 0xFF0000 is pure blue.
        EXPECT_EQ(F->MODcolor->Color(), TColor(0xFF0000));
        EXPECT_EQ(F->ATback->Color(), clWindow);
        EXPECT_EQ(F->MOback->Color(), TColor(0xE1CAC1));
        EXPECT_EQ(F->HLTfont->Color(), clHighlightText);
        // The gradient end panel and its label stay hidden while gradation is off.
        EXPECT_FALSE(F->ATgradation->Visible());
        EXPECT_FALSE(F->la1->Visible());
        EXPECT_TRUE(F->Round->Enabled());
        EXPECT_FALSE(F->GradationDestination->Enabled());
        EXPECT_EQ(F->PageControl->ActivePageIndex(), 0);
        EXPECT_EQ(F->PageControlDesign->ActivePageIndex(), 0);
        // Corner size 0: the tab's border reaches the corner. A corner that is not a number
        // draws as 10, which leaves the corner on the button face.
        EXPECT_EQ(Pixel(F->ActiveImage, 0, 0), ColorToRGB(clAppWorkSpace));
        F->Round->SetText("x");
        // After the non-number the corner pixel shows the button face, as the preview draws a
        // 10-pixel corner.
        EXPECT_EQ(Pixel(F->ActiveImage, 0, 0), ColorToRGB(clBtnFace));
        EXPECT_EQ(Pixel(F->DeactiveImage, 37, 2), ColorToRGB(clBtnFace));  // NAT's own back
        EXPECT_EQ(Pixel(F->MouseoverImage, 37, 2), TColor(0xE1CAC1));
        // The modified state has no preview: its settings redraw nothing visible.
        F->MODcolor->SetColor(0x00FF00);
        F->MODunderlineT->SetChecked(true);
        for (TImage* i : {F->ActiveImage, F->DeactiveImage, F->MouseoverImage, F->GroupImage, F->HighlightImage})
            for (int x = 0; x < 75; ++x) EXPECT_NE(Pixel(i, x, 20), TColor(0x00FF00));
        return mrCancel;
    });
}

TEST_F(FileBarOptionTest, GradientShowsTheEndPanelsAndDrawsFromBackgroundToEnd)
{
    // In TColor order 255 is red and 0xFF0000 is blue; the border is black.
    SetIni("FBDI", "ATback", "255");
    SetIni("FBDI", "ATgradation", IntToStr(0xFF0000));
    SetIni("FBDI", "ATborder", "0");
    OpenBar([](TFileBarOptionForm* F) -> int {
        F->UseGradation->SetChecked(true);
        EXPECT_TRUE(F->ATgradation->Visible());
        EXPECT_TRUE(F->la5->Visible());
        // Turning gradation on disables the corner size box.
        EXPECT_FALSE(F->Round->Enabled());
        EXPECT_FALSE(F->LaWarn->Enabled());
        EXPECT_TRUE(F->GradationDestination->Enabled());
        // Column 0 is the border, so both samples are taken inside it.
        EXPECT_EQ(Pixel(F->ActiveImage, 0, 5), TColor(0));  // the border
        const TColor left = Pixel(F->ActiveImage, 2, 5), right = Pixel(F->ActiveImage, 72, 5);
        // The left pixel is strongly red (low byte) and the right one strongly blue (byte 16): the
        // gradient runs from the background colour to the end colour.
        EXPECT_GT(left & 0xFF, 0xC0);
        EXPECT_GT(right >> 16 & 0xFF, 0xC0);
        F->GradationDestination->SetItemIndex(1);
        // With destination 1, the left pixel holds the end colour instead.
        EXPECT_GT(Pixel(F->ActiveImage, 2, 5) >> 16 & 0xFF, 0xC0);
        return mrCancel;
    });
}

TEST_F(FileBarOptionTest, ApplyMovesTheFileBarAndRepaintsTheTabsWithTheDesign)
{
    // This precondition makes the later alBottom check prove that layout 1 moved the bar.
    ASSERT_EQ(M->FileBarPanel->Align(), alTop);
    OpenBar([this](TFileBarOptionForm* F) -> int {
        F->LayoutType->SetItemIndex(1);
        // The live bar takes "zz" as a corner of 10, while the file gets "0".
        F->Round->SetText("zz");
        F->SideToolBar->SetChecked(false);
        F->UseGradation->SetChecked(true);
        F->ShowIcon->SetChecked(false);
        F->SaveCursorPos->SetChecked(false);
        // Inner sets what the next colour picker call answers; the panel's OnClick opens the
        // picker.
        Inner = Pick(0x00FF00);
        F->ATback->OnClick(F->ATback);
        EXPECT_EQ(F->ATback->Color(), TColor(0x00FF00));
        // A cancelled picker keeps the colour.
        Inner = Pick(clNone);
        F->NATfont->OnClick(F->NATfont);
        EXPECT_EQ(F->NATfont->Color(), clAppWorkSpace);
        // Apply changes the live main form while the dialog stays open. The later Cancel leaves
        // the file holding what Apply wrote.
        F->Apply->Click();
        EXPECT_EQ(M->FileBarPanel->Align(), alBottom);
        EXPECT_EQ(M->FileBar->Tag, 10);
        EXPECT_FALSE(M->FileBarSideToolBar->Visible());
        return mrCancel;
    });
    // Values are compared as text, with colours run through IntToStr. Keys the lambda never
    // touched hold their defaults.
    const struct {
        const char* Section;
        const char* Key;
        AnsiString Value;
    } written[] = {{"FILEBAR", "LayoutType", "1"},  {"FILEBAR", "ButtonRound", "0"},
                   {"FILEBAR", "SideToolBar", "0"}, {"FILEBAR", "ShowIcon", "0"},
                   {"FILEBAR", "AutoHide", "0"},    {"FILEBAR", "FolderFollowing", "1"},
                   {"CARET", "SaveCursorPos", "0"}, {"FBDI", "ATback", IntToStr(0x00FF00)},
                   {"FBDI", "NATfont", IntToStr(clAppWorkSpace)}, {"FBDI", "UseGradation", "1"},
                   {"FBDI", "MODcolor", IntToStr(0xFF0000)},     {"FBDI", "HLTgradation", IntToStr(0xFFFFFF)},
                   {"FBDI", "GradationDestination", "0"},        {"FBDI", "MODunderlineF", "1"}};
    for (const auto& w : written) EXPECT_EQ(IniValue(w.Section, w.Key), w.Value) << w.Key;
    // Apply also updates the in-memory design held by AppInfo.
    const TFileBarDesign& d = M->AppInfo->Design;
    EXPECT_EQ(d.AT.Back, TColor(0x00FF00));
    EXPECT_TRUE(d.UseGradation);
    EXPECT_FALSE(d.ShowIcon);
}

TEST_F(FileBarOptionTest, TheDesignResetAsksAndStoresNothingUntilApply)
{
    SetIni("FBDI", "ATfont", "255");
    SetIni("FBDI", "MODunderlineF", "0");
    OpenBar([this](TFileBarOptionForm* F) -> int {
        // Answers are handed to the next message box in turn; IDNO leaves the colours unchanged.
        Boxes.Answers = {IDNO};
        F->Button3->Click();
        EXPECT_EQ(Boxes.Boxes.size(), 1u);
        // Returning early keeps the checks below from indexing an empty Boxes.
        if (Boxes.Boxes.empty()) return mrCancel;
        EXPECT_EQ(Boxes.Boxes[0].Caption, "KELVA DORE");
        EXPECT_EQ(Boxes.Boxes[0].Flags, MB_YESNO | MB_ICONINFORMATION);
        EXPECT_EQ(F->ATfont->Color(), TColor(255));
        Boxes.Answers = {IDYES};
        // Gradation is turned on before the confirmed reset, to show that the reset restores
        // colours, underline and a corner of "10" while leaving the gradation box as it is.
        F->UseGradation->SetChecked(true);
        F->Button3->Click();
        EXPECT_EQ(F->ATfont->Color(), TColor(0));
        EXPECT_TRUE(F->MODunderlineF->Checked());
        EXPECT_EQ(F->Round->Text(), "10");
        EXPECT_TRUE(F->UseGradation->Checked());
        // Button2 closes without Apply, so the file keeps the values set before the dialog opened.
        F->Button2->Click();
        return F->ModalResult();
    });
    EXPECT_EQ(IniValue("FBDI", "ATfont"), "255");
    EXPECT_EQ(IniValue("FBDI", "MODunderlineF"), "0");
}

TEST_F(FileBarOptionTest, ARightButtonDragCopiesAColourAlsoAcrossStatePages)
{
    OpenBar([](TFileBarOptionForm* F) -> int {
        F->PageControl->SetActivePageIndex(1);
        F->ATfont->SetColor(0x112233);
        RightDrag(F->ATfont, {F->ATback});
        EXPECT_EQ(F->ATback->Color(), TColor(0x112233));
        // Dropped on itself: refused.
        bool accept = true;
        // The drag-over handler is called directly, with the same panel as both source and target.
        F->ATfontDragOver(F->ATfont, F->ATfont, 1, 1, accept);
        EXPECT_FALSE(accept);
        // A press without moving is no drag.
        F->ATborder->SetColor(0x445566);
        RightDrag(F->ATborder, {});
        EXPECT_EQ(F->ATborder->Color(), TColor(0x445566));
        // Hovering the tab "強調" shows its page; the drop lands on the highlighted state.
        const int highlight = 4;
        // Update lays out the tabs so that ItemRect returns a real rectangle, which the width
        // check confirms.
        F->TabSet->Update();
        const TRect tab = F->TabSet->ItemRect(highlight);
        EXPECT_GT(tab.Width(), 0);
        TPanel* src = F->ATfont;
        const TPoint start{src->Width() / 2, src->Height() / 2};
        src->Perform(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(start.x, start.y));
        // The target point is 5 pixels below the top of the tab, at its horizontal middle,
        // converted into src's client coordinates.
        const TPoint overTab = src->ScreenToClient(F->TabSet->ClientToScreen({(tab.Left + tab.Right) / 2, tab.Top + 5}));
        src->Perform(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(overTab.x, overTab.y));
        EXPECT_EQ(F->TabSet->TabIndex(), highlight);
        EXPECT_EQ(F->PageControlDesign->ActivePageIndex(), highlight);
        // The drop lands on HLTback, which sits on the page that hovering just brought up.
        const TPoint overPanel = src->ScreenToClient(F->HLTback->ClientToScreen({10, 10}));
        src->Perform(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(overPanel.x, overPanel.y));
        src->Perform(WM_RBUTTONUP, 0, MAKELPARAM(overPanel.x, overPanel.y));
        EXPECT_EQ(F->HLTback->Color(), TColor(0x112233));
        // Clicking a preview shows its state's page.
        F->GroupImage->OnClick(F->GroupImage);
        EXPECT_EQ(F->TabSet->TabIndex(), 3);
        EXPECT_EQ(F->PageControlDesign->ActivePageIndex(), 3);
        return mrCancel;
    });
}

}  // namespace
