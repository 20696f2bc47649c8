// The style inspector's options dialog: what it shows from the settings, what Apply, OK and Cancel write, the preview.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppTesting.h"
#include "app/UMain.h"
#include "settings/Ustyleinspectoroption.h"
#include "support/TestSupport.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace {

// Fixture over a temporary program folder with an Inspector subfolder; the dialog lists the style
// sets it finds there, so each test writes its .si files after SetUp.
class StyleInspectorOptionTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        EnsureApplication();
        ProgramFolderTest::SetUp();
        ForceDirectory(Folder + "/Inspector");
    }
    void TearDown() override
    {
        // Run's handler holds Drive by reference, which is gone once Run returns, so it is cleared
        // here before anything else could show a modal form.
        ShowModalHandler = nullptr;
        ProgramFolderTest::TearDown();
    }
    // Shows the dialog; Drive acts on it and answers its modal result.
    int Run(const std::function<int(TStyleInspectorOptionForm*)>& Drive)
    {
        // The cast assumes the only modal form shown during Run is this dialog; Drive's return
        // value becomes the result of ShowModal.
        ShowModalHandler = [&](TForm* F) { return Drive(static_cast<TStyleInspectorOptionForm*>(F)); };
        // The form has no owner and lives on the stack, so it is destroyed as Run returns, after
        // ShowModal has handed back Drive's answer.
        TStyleInspectorOptionForm form(nullptr);
        return form.ShowModal();
    }
    // Gives an empty string when no settings file exists, so a test can tell "nothing written"
    // apart from any written content.
    std::string Ini() const { return FileExists(Folder + "/Kelvadore.ini") ? Dir.Read("Kelvadore.ini") : std::string(); }

};

TEST_F(StyleInspectorOptionTest, ShowsTheSettingsWithTheInspectorsDefaults)
{
    Dir.Write("Inspector/b.si", "[CSS]\r\n");
    Dir.Write("Inspector/A.SI", "[CSS]\r\n");
    Dir.Write("Inspector/ie6.si", "[CSS]\r\n");
    Dir.Write("Inspector/notes.txt", "");
    Run([](TStyleInspectorOptionForm* f) {
        // Only .si files are listed, whatever the case of the extension: b.si, A.SI and ie6.si
        // make three, and notes.txt is left out.
        EXPECT_EQ(f->StyleFileList->Items()->Count(), 3);
        // Names show without their extension, and A comes first although b.si was written before
        // it.
        EXPECT_EQ(f->StyleFileList->Items()->Get(0), "A");
        // With no InspectorFile in the settings, the selected set is ie6.
        EXPECT_EQ(f->StyleFileList->Items()->Get(f->StyleFileList->ItemIndex()), "ie6");
        EXPECT_TRUE(f->AutoActive->Checked());
        EXPECT_FALSE(f->ActiveLimited->Checked());
        EXPECT_EQ(f->NormalFontColor->Color(), clWindowText);
        EXPECT_EQ(f->ActiveFontColor->Color(), clBlue);
        EXPECT_EQ(f->PriorityBackColor->Color(), clWindow);
        EXPECT_TRUE(f->BoldPriority->Down());
        EXPECT_FALSE(f->BoldNormal->Down());
        EXPECT_EQ(f->PageControl->ActivePageIndex(), 0);
        // Each preview row pairs a property in column 0 with its value in column 1.
        EXPECT_EQ(f->PreviewGrid->Cells(0, 6), "font-variant");
        EXPECT_EQ(f->PreviewGrid->Cells(1, 6), "small-caps");
        return mrCancel;
    });
    // Ini() is empty only when Kelvadore.ini was never created, so Cancel must not even create it.
    EXPECT_EQ(Ini(), "") << "Cancel writes nothing";
}

TEST_F(StyleInspectorOptionTest, ABoldOrItalicToggleThatIsDownLooksPressed)
{
    // The mean brightness of a control's face as it paints itself.
    auto brightness = [](TWinControl* C) {
        // The control paints into a bitmap of its own size, so every pixel read below belongs to
        // its face.
        TBitmap shot;
        shot.SetSize(C->Width(), C->Height());
        C->PaintTo(shot.Canvas(), 0, 0);
        long sum = 0;
        for (int y = 0; y < C->Height(); ++y)
            for (int x = 0; x < C->Width(); ++x) {
                const TColor p = shot.Canvas()->Pixels(x, y);
                // Adds the three 8-bit channels of the pixel; a grey of 0x808080 adds 384.
                sum += (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF);
            }
        // Dividing by three times the pixel count gives the mean channel level, 0 to 255, so that
        // grey gives 128; max(1, ...) keeps a zero-sized control from dividing by zero.
        return sum / std::max(1, 3 * C->Width() * C->Height());
    };
    Run([&](TStyleInspectorOptionForm* f) {
        // The toggles sit on the design page; showing it and processing messages lets them be laid
        // out before they are painted.
        f->PageControl->SetActivePageIndex(f->DesignPage->PageIndex());
        Application->ProcessMessages();
        EXPECT_TRUE(f->BoldPriority->Down());
        EXPECT_FALSE(f->BoldNormal->Down());
        // A toggle that is down paints at least 20 levels darker than one that is up.
        EXPECT_GE(brightness(f->BoldNormal) - brightness(f->BoldPriority), 20);
        // A click puts a toggle down, and it looks so; another puts it up again.
        SimulateClick(f->ItalicNormal, 8, 8);
        Application->ProcessMessages();
        EXPECT_TRUE(f->ItalicNormal->Down());
        EXPECT_GE(brightness(f->ItalicPriority) - brightness(f->ItalicNormal), 20);
        SimulateClick(f->ItalicNormal, 8, 8);
        // No message processing is needed here: Down changes at the click itself.
        EXPECT_FALSE(f->ItalicNormal->Down());
        return mrCancel;
    });
}

TEST_F(StyleInspectorOptionTest, OkWritesTheSeventeenKeysAndNeverTheSplit)
{
    // SplitWidth must survive OK; InspectorFile and Face name a set and a face that do not exist.
    Dir.Write("Kelvadore.ini", "[STYLEINSPECTOR]\r\nSplitWidth=77\r\nInspectorFile=gone\r\nFace=NoSuchFace\r\n");
    Dir.Write("Inspector/CSS21.si", "[CSS]\r\n");
    Run([](TStyleInspectorOptionForm* f) {
        // A set or face that is no longer there is shown as no selection.
        EXPECT_EQ(f->StyleFileList->ItemIndex(), -1);
        EXPECT_EQ(f->Face->ItemIndex(), -1);
        f->ActiveLimited->SetChecked(true);
        f->ItalicActive->SetDown(true);
        f->NormalBackColor->SetColor(0x123456);
        f->Button1->Click();
        return f->ModalResult();
    });
    TIniFile ini(Folder + "/Kelvadore.ini");
    TStringList keys;
    ini.ReadSection("STYLEINSPECTOR", &keys);
    // ReadSection gives the key names, so 18 counts keys, not values.
    EXPECT_EQ(keys.Count(), 18);  // the seventeen and the split width that was there
    EXPECT_EQ(ini.ReadInteger("STYLEINSPECTOR", "SplitWidth", 0), 77);
    EXPECT_EQ(ini.ReadInteger("STYLEINSPECTOR", "ActiveLimited", 0), 1);
    EXPECT_EQ(ini.ReadInteger("STYLEINSPECTOR", "ItalicActive", 0), 1);
    EXPECT_EQ(ini.ReadInteger("STYLEINSPECTOR", "NormalBackColor", 0), 0x123456);
    // A colour left alone is still written, with its default.
    EXPECT_EQ(ini.ReadInteger("STYLEINSPECTOR", "NormalFontColor", 0), static_cast<int>(clWindowText));
    // Without a selection the stored names stay.
    EXPECT_EQ(ini.ReadString("STYLEINSPECTOR", "InspectorFile", ""), "gone");
    EXPECT_EQ(ini.ReadString("STYLEINSPECTOR", "Face", ""), "NoSuchFace");
}

TEST_F(StyleInspectorOptionTest, ApplyThenCancelKeepsWhatApplyWrote)
{
    Dir.Write("Inspector/IE6.si", "[CSS]\r\n");
    Dir.Write("Inspector/CSS21.si", "[CSS]\r\n");
    Run([](TStyleInspectorOptionForm* f) {
        f->StyleFileList->SetItemIndex(0);
        f->ApplyOption->Click();
        f->AutoActive->SetChecked(false);
        f->Button2->Click();
        return f->ModalResult();
    });
    TIniFile ini(Folder + "/Kelvadore.ini");
    // Apply wrote index 0, which is CSS21, before Cancel.
    EXPECT_EQ(ini.ReadString("STYLEINSPECTOR", "InspectorFile", ""), "CSS21");
    // AutoActive was cleared after Apply; Cancel drops that change, so the 1 written by Apply
    // stays.
    EXPECT_EQ(ini.ReadInteger("STYLEINSPECTOR", "AutoActive", -1), 1);
}

TEST_F(StyleInspectorOptionTest, PreviewFollowsTheStylesAndClicks)
{
    Run([](TStyleInspectorOptionForm* f) {
        // Page 1 is brought forward so the grid can paint; Repaint draws the two new colours
        // before the pixels are read.
        f->PageControl->SetActivePageIndex(1);
        TStringGrid* g = f->PreviewGrid;
        f->PriorityBackColor->SetColor(clLime);
        f->ActiveBackColor->SetColor(clAqua);
        g->Repaint();
        // Rows 0 to 4 without a value stand for pinned rows; rows with a value are active.
        const TRect pinned = g->CellRect(0, 2), active = g->CellRect(0, 5);
        // The pixel lies 3 pixels inside the cell's top-right corner, clear of the grid lines.
        EXPECT_EQ(g->Canvas()->Pixels(pinned.Right - 3, pinned.Top + 3), clLime);
        EXPECT_EQ(g->Canvas()->Pixels(active.Right - 3, active.Top + 3), clAqua);
        // A press at x 10 lies in column 0, 4 pixels into row 9; the handler moves the cursor to
        // row 9 but to column 1.
        f->PreviewGridMouseDown(g, mbLeft, 0, 10, g->CellRect(0, 9).Top + 4);
        EXPECT_EQ(g->Row(), 9);
        EXPECT_EQ(g->Col(), 1);
        return mrCancel;
    });
}

}  // namespace
