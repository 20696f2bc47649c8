// The tool-bar script editor: new and edited scripts with their user.dat records, its size, keys and pop-up menu.
#include "AppTesting.h"

#include <ctime>
#include <filesystem>

#include "editor/VEditor.h"
#include "script/Uscripteditor.h"
#include "vcl/Clipbrd.h"
#include "vcl/Graphics.h"
#include "vcl/IniFiles.h"
#include "win/SendInput.h"

namespace {

// Fixture shared by every test here: it starts the main window quietly and makes sure the kvs/user
// folder exists, because the dialog saves scripts and their user.dat records there.
class ScriptEditorTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        Start();
        // The last test removes this folder again so that saving fails.
        ForceDirectory(Folder + "/kvs/user");
    }
    // Shows the dialog modally; Drive acts in it as the user does.
    int ShowModal(TScriptEditorForm* Form, const std::function<void(TScriptEditorForm*)>& Drive)
    {
        // The handler captures Form and Drive by reference, so it is valid only while this
        // ShowModal call runs. Its return value is whatever ModalResult the driving clicks or keys
        // left on the form.
        ShowModalHandler = [&](TForm*) {
            Drive(Form);
            return Form->ModalResult();
        };
        const int result = Form->ShowModal();
        // Cleared so that a later modal dialog does not call a Drive that no longer exists.
        ShowModalHandler = nullptr;
        return result;
    }
    AnsiString Dat(const AnsiString& Section, const AnsiString& Key)
    {
        // The "(none)" default lets a test tell a missing key from an empty value.
        return TIniFile(Folder + "/kvs/user/user.dat").ReadString(Section, Key, "(none)");
    }
};

TEST_F(ScriptEditorTest, ANewScriptIsSavedUnderItsMomentWithItsRecord)
{
    // Taken before the form exists, so a save within the same second is named
    // NewScriptName(before). Otherwise the name only has to be 16 characters long: 12 digits in
    // yymmddHHMMSS form plus ".kvs".
    const std::time_t before = std::time(nullptr);
    TScriptEditorForm form(Window.get());
    form.IsNewScript = true;
    EXPECT_EQ(ShowModal(&form, [](TScriptEditorForm* f) { f->Button1->Click(); }), mrOk);
    EXPECT_TRUE(form.Saved);
    // The main window's script tool bar wrote its order file (user.lst) as it showed.
    std::vector<TDirEntry> files;
    // user.dat and user.lst are left out so that exactly one file, the new script, should remain.
    for (const TDirEntry& e : ListDirectory(Folder + "/kvs/user"))
        if (e.Name != "user.dat" && e.Name != "user.lst") files.push_back(e);
    ASSERT_EQ(files.size(), 1u);
    const AnsiString name = files[0].Name;
    EXPECT_TRUE(name == TScriptEditorForm::NewScriptName(before) || name.size() == 16) << name;
    EXPECT_EQ(Dir.Read("kvs/user/" + name),
              "//１行目はコメントとして抽出されます。\r\nevent Main.ScriptToolBar.onClick()\r\n{\r\n"
              "\t//ここにスクリプトを記述してください。\r\n};\r\n");
    // A new script gets the default title, its first line as Comment, and icon 57.
    EXPECT_EQ(Dat(name, "Title"), "新規作成");
    EXPECT_EQ(Dat(name, "Comment"), "//１行目はコメントとして抽出されます。");
    EXPECT_EQ(Dat(name, "Icon"), "57");
    // The same second again gives the next free one, never the saved script's name.
    const AnsiString next = TScriptEditorForm::NewScriptName(before);
    EXPECT_NE(next, name);
    std::tm tm{};
    // The expected name is built in local time with the same pattern, so the check holds in any
    // time zone.
    const std::time_t moment = 1107421687;  // 2005-02-03 09:08:07 UTC
    localtime_r(&moment, &tm);
    char expected[32];
    std::strftime(expected, sizeof expected, "%y%m%d%H%M%S.kvs", &tm);
    EXPECT_EQ(TScriptEditorForm::NewScriptName(moment), expected);
}

TEST_F(ScriptEditorTest, EditingAScriptWithoutRecordAndCancelling)
{
    const AnsiString path = Dir.Write("kvs/user/old.kvs", "// old\r\nevent Main.ScriptToolBar.onClick()\r\n{\r\n};\r\n");
    // The dialog takes its width from Kelvadore.ini and writes its size back when it closes.
    TIniFile(Folder + "/Kelvadore.ini").WriteInteger("SCRIPTEDITOR", "Width", 600);
    TScriptEditorForm form(Window.get());
    form.ScriptPath = path;
    EXPECT_EQ(ShowModal(&form, [](TScriptEditorForm* f) {
                  // Without a user.dat record, the title and the page caption show " <不明> " and
                  // the icon falls back to 57.
                  EXPECT_EQ(f->Title->Text(), " <不明> ");
                  EXPECT_EQ(f->PageEditor->Caption(), " <不明> ");
                  EXPECT_EQ(f->IconList->ItemIndex(), 57);
                  EXPECT_EQ(f->Width(), 600);
                  EXPECT_EQ(f->Memo->Lines()->Strings(0), "// old");
                  // The text is edited first so that cancelling has a real change to discard.
                  f->Memo->SetSelText("changed ");
                  f->SetBounds(f->Left(), f->Top(), 640, 480);
                  WORD key = VK_ESCAPE;
                  // Escape closes with mrCancel. The script stays as it was and no user.dat is
                  // created, but the new size is still stored.
                  f->OnKeyDown(f, key, 0);
              }),
              mrCancel);
    EXPECT_FALSE(form.Saved);
    EXPECT_EQ(Dir.Read("kvs/user/old.kvs"), "// old\r\nevent Main.ScriptToolBar.onClick()\r\n{\r\n};\r\n");
    EXPECT_FALSE(FileExists(Folder + "/kvs/user/user.dat"));
    TIniFile ini(Folder + "/Kelvadore.ini");
    EXPECT_EQ(ini.ReadInteger("SCRIPTEDITOR", "Width", 0), 640);
    EXPECT_EQ(ini.ReadInteger("SCRIPTEDITOR", "Height", 0), 480);
    // Saving an edited script keeps its name and writes its record.
    TIniFile(Folder + "/kvs/user/user.dat").WriteString("old.kvs", "Icon", "12");
    TScriptEditorForm again(Window.get());
    again.ScriptPath = path;
    ShowModal(&again, [](TScriptEditorForm* f) {
        EXPECT_EQ(f->IconList->ItemIndex(), 12);
        f->Title->SetText("Old one");
        f->Button1->Click();
    });
    EXPECT_TRUE(again.Saved);
    EXPECT_EQ(Dat("old.kvs", "Title"), "Old one");
    EXPECT_EQ(Dat("old.kvs", "Comment"), "// old");
    EXPECT_EQ(Dat("old.kvs", "Icon"), "12");
}

TEST_F(ScriptEditorTest, TheIconIsChosenFromTheMainWindowsSmallIcons)
{
    TScriptEditorForm form(Window.get());
    form.IsNewScript = true;
    ShowModal(&form, [&](TScriptEditorForm* f) {
        // There is one list entry for each of the main window's small icons.
        EXPECT_EQ(f->IconList->Items()->Count(), Window->SmallIcons()->Count());
        EXPECT_EQ(f->IconList->ItemIndex(), 57);
        // An entry: the highlight behind the picture at the left and its number beside it.
        TBitmap entry;
        // Pixel (70, 1) lies in the entry's background, so it shows the highlight colour when
        // selected and the window colour otherwise.
        ASSERT_TRUE(f->IconList->DrawItem(8, 80, 18, odSelected, &entry));
        EXPECT_EQ(entry.Canvas()->Pixels(70, 1), ColorToRGB(clHighlight));
        TBitmap plain;
        f->IconList->DrawItem(8, 80, 18, 0, &plain);
        EXPECT_EQ(plain.Canvas()->Pixels(70, 1), ColorToRGB(clWindow));
        // Entry 8 is picked, so the saved record's Icon should be "8".
        f->IconList->SetItemIndex(8);
        f->Button1->Click();
    });
    ASSERT_TRUE(form.Saved);
    for (const TDirEntry& e : ListDirectory(Folder + "/kvs/user"))
        if (e.Name != "user.dat" && e.Name != "user.lst") {
            EXPECT_EQ(Dat(e.Name, "Icon"), "8");
        }
}

TEST_F(ScriptEditorTest, TabIndentsTheSelectedRowsAndThePopupFollowsTheState)
{
    TScriptEditorForm form(Window.get());
    form.IsNewScript = true;
    ShowModal(&form, [](TScriptEditorForm* f) {
        TEditor* m = f->Memo;
        m->Lines()->SetTextStr("\ta\r\n\tb\r\n\tc\r\n");
        // The text has three rows of 4 characters each, so offsets 0 to 11 reach into all three
        // rows. Shift+Tab then removes one leading tab from every row.
        m->SetSelection(0, 11);
        SimulateKeyStroke(m, VK_TAB, ssShift, "\t");
        EXPECT_EQ(m->Lines()->GetTextStr(), "a\r\nb\r\nc\r\n");
        // "a\r\n" is 3 characters, so only the first row is selected and Tab indents just that
        // row.
        m->SetSelection(0, 3);
        SimulateKeyStroke(m, VK_TAB, 0, "\t");
        EXPECT_EQ(m->Lines()->Strings(0), "\ta");
        // With no selection and an empty clipboard, Cut, Copy, Delete and Paste are off. Undo
        // stays on because the rows were edited.
        m->CleanSelection();
        Clipboard()->SetAsText("");
        f->PopupMenuPopup(f->PopupMenu);
        EXPECT_FALSE(f->Cut->Enabled());
        EXPECT_FALSE(f->Copy->Enabled());
        EXPECT_FALSE(f->Delete->Enabled());
        EXPECT_FALSE(f->Paste->Enabled());
        EXPECT_TRUE(f->Undo->Enabled());
        EXPECT_TRUE(f->AllSelect->Enabled());
        // Button2 closes without saving.
        f->Button2->Click();
    });
    EXPECT_FALSE(form.Saved);
}

TEST_F(ScriptEditorTest, AScriptThatCannotBeWrittenIsSaidSo)
{
    DeleteFile(Folder + "/kvs/user/user.dat");
    // Putting a file where the folder should be makes writing the script fail.
    std::filesystem::remove_all(Folder + "/kvs/user");
    Dir.Write("kvs/user", "a file where the folder should be");
    TScriptEditorForm form(Window.get());
    form.IsNewScript = true;
    // Earlier message boxes are cleared, so the count below covers only this dialog.
    Boxes.Boxes.clear();
    ShowModal(&form, [](TScriptEditorForm* f) {
        f->Button1->Click();
        EXPECT_EQ(f->ModalResult(), mrNone);  // the dialog stays with its text
        f->Button2->Click();
    });
    EXPECT_FALSE(form.Saved);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    // The failure is reported with a stop icon.
    EXPECT_EQ(Boxes.Boxes[0].Flags & MB_ICONSTOP, MB_ICONSTOP);
}

}  // namespace

namespace {

// The editor's pop-up menu shows Ctrl+Z, Y, X, C, V and A: the keys work without opening it.
TEST_F(ScriptEditorTest, TheKeysItsPopupMenuShowsWork)
{
    TScriptEditorForm form(Window.get());
    form.IsNewScript = true;
    ShowModal(&form, [](TScriptEditorForm* f) {
        TEditor* m = f->Memo;
        m->Lines()->SetTextStr("abc");
        m->SetFocus();
        // Ctrl+A selects all three characters, which Ctrl+C then copies.
        PressKey(m, 'A', ssCtrl);
        EXPECT_EQ(m->SelText(), "abc");
        PressKey(m, 'C', ssCtrl);
        EXPECT_EQ(Clipboard()->AsText(), "abc");
        PressKey(m, 'X', ssCtrl);
        EXPECT_EQ(m->Lines()->GetTextStr(), "");
        // Undo restores the cut text and Redo cuts it again.
        PressKey(m, 'Z', ssCtrl);
        EXPECT_EQ(m->Lines()->GetTextStr(), "abc");
        PressKey(m, 'Y', ssCtrl);
        EXPECT_EQ(m->Lines()->GetTextStr(), "");
        // Ctrl+X left "abc" on the clipboard, so two pastes give "abcabc".
        PressKey(m, 'V', ssCtrl);
        PressKey(m, 'V', ssCtrl);
        EXPECT_EQ(m->Lines()->GetTextStr(), "abcabc");
        f->Button2->Click();
    });
}

}  // namespace
