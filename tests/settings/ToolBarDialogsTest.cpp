// The tool-bar dialog and the script tool-bar dialog.
#include <algorithm>
#include <string>

#include "settings/MenusTesting.h"
#include "settings/Uscripttoolbaroption.h"
#include "settings/Utoolbaroption.h"
#include "script/Uscripteditor.h"
#include "vcl/Dialogs.h"
#include "win/SendInput.h"

namespace {

using ToolBarDialogsTest = SettingsTest;

// Texts of a list box's rows, in order.
std::vector<AnsiString> Rows(TListBox* List)
{
    std::vector<AnsiString> out;
    for (int i = 0; i < List->Items()->Count(); ++i) out.push_back(List->Items()->Strings(i));
    return out;
}

// Index of the first row equal to Text, or -1 when there is none.
int RowOf(TListBox* List, const AnsiString& Text)
{
    for (int i = 0; i < List->Items()->Count(); ++i)
        if (List->Items()->Strings(i) == Text) return i;
    return -1;
}

// A row as both lists show it: caption, item name and a number, separated by commas.
const char* const kNew = "新規作成(N),CreateNewFile,7";

TEST_F(ToolBarDialogsTest, CommandsMoveBetweenTheListsAndOnlyApplyWritesTheBar)
{
    // The main bar starts with two rows, a save command and a separator written as "-,-,-".
    Dir.Write("Kelvadore.ini", "[MAINTOOLBAR]\r\ntotal=2\r\n0=上書き保存(A),AddSave,8\r\n1=-,-,-\r\n");
    TMain* m = M();
    Expect<TToolBarOptionForm>([&](TToolBarOptionForm* f) -> int {
        TListBox* av = f->AvailableList;
        TListBox* cur = f->CurrentList;
        EXPECT_EQ(f->TabControl->TabIndex(), 0);
        EXPECT_EQ(Rows(cur), (std::vector<AnsiString>{"上書き保存(A),AddSave,8", "-,-,-"}));
        std::vector<AnsiString> headers;
        for (const AnsiString& r : Rows(av))
            if (r[0] == '@') headers.push_back(r);
        EXPECT_EQ(headers, (std::vector<AnsiString>{"@ファイル", "@編集", "@検索", "@お気に入り", "@閲覧", "@ツール",
                                                    "@表示", "@設定"}));
        // A command already on the bar is not offered again.
        EXPECT_EQ(RowOf(av, "上書き保存(A),AddSave,8"), -1);
        // The panel toggles come once each; the lists behind run-time items come as one entry.
        const std::vector<AnsiString> offered = Rows(av);
        for (const char* panel : {"レフトパネル,LeftPanelButton,44", "センサーパネル,SensorPanelButton,45",
                                  "エクスパンションパネル,ExpansionPanelButton,46"})
            EXPECT_EQ(std::count(offered.begin(), offered.end(), AnsiString(panel)), 1) << panel;
        EXPECT_EQ(RowOf(av, "リンクセンサ(L),ShowLinkSensor,39"), -1);
        EXPECT_NE(RowOf(av, "最近閉じたファイル(L),ClosedFileLog,61"), -1);
        EXPECT_NE(RowOf(av, "デフォルトブラウザで閲覧(D),BrowseCurrentFile,31"), -1);

        // A header is neither added nor double-clicked in.
        av->SetItemIndex(0);
        // Choosing a header disables the add button.
        f->AvailableListClick(av);
        EXPECT_FALSE(f->LeftToRight->Enabled());
        f->AvailableListDblClick(av);
        // A double-click on the header adds nothing: the bar keeps its two rows.
        EXPECT_EQ(cur->Items()->Count(), 2);

        const int at = RowOf(av, kNew);
        av->SetItemIndex(at);
        f->AvailableListClick(av);
        EXPECT_TRUE(f->LeftToRight->Enabled());
        cur->SetItemIndex(1);
        // The command is inserted before the selected bar row 1, pushing the separator to 2; it
        // leaves the available list, whose selection stays at the same index, now the next row.
        f->LeftToRight->Click();
        EXPECT_EQ(Rows(cur)[1], kNew);
        EXPECT_EQ(RowOf(av, kNew), -1);
        EXPECT_EQ(av->ItemIndex(), at);

        cur->SetItemIndex(1);
        f->CurrentListClick(cur);
        // The removed command goes back under its own group, between @ファイル and @編集, and the bar's
        // selection stays at index 1, now the separator again.
        f->RightToLeft->Click();
        EXPECT_EQ(Rows(cur), (std::vector<AnsiString>{"上書き保存(A),AddSave,8", "-,-,-"}));
        EXPECT_EQ(cur->ItemIndex(), 1);
        EXPECT_GT(RowOf(av, kNew), RowOf(av, "@ファイル"));
        EXPECT_LT(RowOf(av, kNew), RowOf(av, "@編集"));

        cur->SetItemIndex(-1);
        f->SetSep->Click();
        // With no bar row selected a separator is still added: two rows become three.
        EXPECT_EQ(cur->Items()->Count(), 3);

        // デフォルト asks first; only Yes puts the built-in list in place.
        Boxes.Answers = {IDNO, IDYES};
        f->SetDefault->Click();
        EXPECT_EQ(cur->Items()->Count(), 3);
        f->SetDefault->Click();
        // Yes replaces the three rows with 34 built-in ones; the bar and the settings file keep
        // their two until Apply.
        EXPECT_EQ(cur->Items()->Count(), 34);
        EXPECT_EQ(Boxes.Boxes[0].Text, "標準ツールバーを初期設定に戻すと現在の設定は失われます。よろしいですか？");
        EXPECT_EQ(m->MainToolBar->ButtonCount(), 2);
        EXPECT_EQ(IniValue("Kelvadore.ini", "MAINTOOLBAR", "total"), "2");
        // Apply writes the rows and rebuilds the bar at once, while the dialog is still open.
        f->Apply->Click();
        EXPECT_EQ(IniValue("Kelvadore.ini", "MAINTOOLBAR", "total"), "34");
        EXPECT_EQ(m->MainToolBar->ButtonCount(), 34);

        // Another page drops what was not applied.
        cur->Items()->Clear();
        f->TabControl->SetTabIndex(1);
        f->TabControlChange(f->TabControl);
        // The cleared rows are dropped: page 1 loads its own 37 rows and its own groups, starting
        // at @作成, and page 0 comes back with the 34 that Apply wrote.
        EXPECT_EQ(cur->Items()->Count(), 37);
        EXPECT_EQ(Rows(av)[0], "@作成");
        f->TabControl->SetTabIndex(0);
        f->TabControlChange(f->TabControl);
        EXPECT_EQ(cur->Items()->Count(), 34);
        return int(mrCancel);
    });
    // Expect's handler answers the dialog this call shows.
    m->OptionToolBarClick(m);
}

// The dialog's two bars are its pages: Ctrl+Tab and Ctrl+PageDown show the next one, with Shift
// or PageUp the previous one, round, wherever the focus is (a list does not take them for its
// rows); the page's lists come with it, and the keys stay where they were.
TEST_F(ToolBarDialogsTest, PageKeysSwitchTheBarsWhereverTheFocusIs)
{
    TMain* m = M();
    Expect<TToolBarOptionForm>([&](TToolBarOptionForm* f) -> int {
        // Waits until the dialog is the active window, so focus changes and key strokes reach it.
        EXPECT_TRUE(ProcessUntil([&] { return f->Active(); }));
        // Each step: the control to focus, the key with its shift state, and the page expected
        // afterwards.
        const struct {
            TWinControl* Focus;
            int Key;
            TShiftState Shift;
            int Shows;
        } steps[] = {
            {f->CurrentList, VK_NEXT, ssCtrl, 1},
            {f->CurrentList, VK_PRIOR, ssCtrl, 0},
            {f->AvailableList, VK_TAB, ssCtrl, 1},
            {f->AvailableList, VK_TAB, ssCtrl | ssShift, 0},
            {f->AvailableList, VK_PRIOR, ssCtrl, 1},  // round
            {f->Apply, VK_TAB, ssCtrl, 0},
            {f->TabControl, VK_NEXT, ssCtrl, 1},
        };
        int n = 0;
        for (const auto& s : steps) {
            SCOPED_TRACE("step " + std::to_string(n++));
            s.Focus->SetFocus();
            // Both lists get a selection before each stroke, so a list has rows it could move
            // through with the key.
            for (TListBox* l : {f->AvailableList, f->CurrentList}) l->SetItemIndex(2);
            // The stroke goes to the control focused just above.
            EXPECT_TRUE(SimulateFocusKeyStroke(s.Key, s.Shift));
            EXPECT_EQ(f->TabControl->TabIndex(), s.Shows);
            // Page 1's available list starts with @作成 and page 0's with @ファイル, so the lists came
            // with the page.
            EXPECT_EQ(Rows(f->AvailableList).at(0), s.Shows == 1 ? "@作成" : "@ファイル");
            // The page change leaves the focus on the same control.
            EXPECT_TRUE(s.Focus->Focused());
        }
        return int(mrCancel);
    });
    m->OptionToolBarClick(m);
}

// The folder commands carry their pictures: those on the bar are not offered again, the others
// come with a picture.
TEST_F(ToolBarDialogsTest, FolderCommandsAreKnownOnTheBarByTheirPictures)
{
    TMain* m = M();
    Expect<TToolBarOptionForm>([&](TToolBarOptionForm* f) -> int {
        for (const char* onBar : {"戻る(B),BackDir,2", "進む(N),NextDir,3", "フォルダの変更(F),ChangeCurrentDir,1"}) {
            EXPECT_NE(RowOf(f->CurrentList, onBar), -1) << onBar;
            for (const AnsiString& row : Rows(f->AvailableList))
                EXPECT_EQ(AnsiFind(row, AnsiString(onBar).substr(0, AnsiString(onBar).rfind(',') + 1)), AnsiString::npos)
                    << row;
        }
        // A folder command that is not on the bar is offered, with its number.
        EXPECT_NE(RowOf(f->AvailableList, "最新の情報に更新(U),RefreshFileSelector,88"), -1);
        return int(mrCancel);
    });
    // Opens the dialog through the menu item's Click rather than the handler method.
    m->Item("OptionToolBar")->Click();
}

TEST_F(ToolBarDialogsTest, RowsAreDraggedIntoAndWithinTheBarsListWithADropMarker)
{
    // The HTML bar starts with four rows, a to d.
    Dir.Write("Kelvadore.ini", "[HTMLTOOLBAR]\r\ntotal=4\r\n0=a,TagB,25\r\n1=b,TagI,26\r\n2=c,TagU,27\r\n3=d,TagP,60\r\n");
    TMain* m = M();
    // With Tag 1 on this item the dialog opens on page 1, the HTML bar's page, as the first check
    // shows.
    m->Item("ShowToolBarOptionDirect")->Tag = 1;
    Expect<TToolBarOptionForm>([&](TToolBarOptionForm* f) -> int {
        TListBox* av = f->AvailableList;
        TListBox* cur = f->CurrentList;
        EXPECT_EQ(f->TabControl->TabIndex(), 1);
        // Rows are h pixels high, so y = k*h + h/2 is the middle of row k.
        const int h = cur->ItemHeight();
        SimulateMouse(cur, WM_LBUTTONDOWN, ssLeft, 10, h / 2);
        SimulateMouse(cur, WM_MOUSEMOVE, ssLeft, 10, h / 2 + 2);
        EXPECT_EQ(f->DropIndex, -1);  // not yet 5 pixels
        SimulateMouse(cur, WM_MOUSEMOVE, ssLeft, 10, 3 * h + h / 2);
        // The pointer over the middle of row 3 puts the drop marker at 3.
        EXPECT_EQ(f->DropIndex, 3);
        SimulateMouse(cur, WM_LBUTTONUP, 0, 10, 3 * h + h / 2);
        // Releasing clears the marker and moves row a before the row that was at 3, d: taking a
        // out leaves b, c, d at 0 to 2, and a goes in at 2.
        EXPECT_EQ(f->DropIndex, -1);
        EXPECT_EQ(Rows(cur), (std::vector<AnsiString>{"b,TagI,26", "c,TagU,27", "a,TagB,25", "d,TagP,60"}));
        EXPECT_EQ(cur->ItemIndex(), 2);

        // From the available list: inserted before the row under the pointer.
        const AnsiString entry = "コメント文(J),TagComment,76";
        const int row = RowOf(av, entry);
        EXPECT_GE(row, 0);
        // Scrolls the entry's row into view; y is then the middle of that row counted from the top
        // row shown.
        av->SetTopIndex(row);
        const int y = (row - av->TopIndex()) * h + h / 2;
        SimulateMouse(av, WM_LBUTTONDOWN, ssLeft, 10, y);
        // The middle of the bar list's row 1, in the available list's coordinates, since the mouse
        // messages keep going to the list where the drag began.
        const TPoint over = av->ScreenToClient(cur->ClientToScreen({10, h + h / 2}));
        SimulateMouse(av, WM_MOUSEMOVE, ssLeft, over.x, over.y);
        EXPECT_EQ(f->DropIndex, 1);
        SimulateMouse(av, WM_LBUTTONUP, 0, over.x, over.y);
        // Dropped before row 1, the entry takes index 1 and leaves the available list.
        EXPECT_EQ(Rows(cur)[1], entry);
        EXPECT_EQ(RowOf(av, entry), -1);
        // A header is not dragged.
        av->SetTopIndex(0);
        SimulateMouse(av, WM_LBUTTONDOWN, ssLeft, 10, h / 2);
        SimulateMouse(av, WM_MOUSEMOVE, ssLeft, over.x, over.y);
        SimulateMouse(av, WM_LBUTTONUP, 0, over.x, over.y);
        // Row 0 of the available list is a header, so the drag adds nothing and the bar keeps its
        // four rows plus the entry.
        EXPECT_EQ(cur->Items()->Count(), 5);
        f->Button1->Click();
        return int(mrOk);
    });
    m->ShowToolBarOptionDirectClick(m->Item("ShowToolBarOptionDirect"));
    // OK put the five rows on the HTML bar; a button's hint is the caption field of its row.
    EXPECT_EQ(m->HtmlToolBar->ButtonCount(), 5);
    EXPECT_EQ(m->HtmlToolBar->Buttons(1)->Hint(), "コメント文(J)");
}

// Fixture with two scripts in kvs/user, an order file naming both, and user.dat giving a.kvs a
// title, comment and icon while b.kvs has no entry.
class ScriptDialogTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        MakeDirs("kvs/user");
        Dir.Write("kvs/user/a.kvs", "//first\r\n");
        Dir.Write("kvs/user/b.kvs", "//second\r\n");
        Dir.Write("kvs/user/user.lst", "a.kvs\r\nb.kvs\r\n");
        Dir.Write("kvs/user/user.dat", "[a.kvs]\r\nTitle=エー\r\nComment=first\r\nIcon=4\r\n");
    }
    void TearDown() override
    {
        // The open-dialog handler captures the fixture, so it is cleared before the fixture goes.
        OpenDialogHandler = nullptr;
        SettingsTest::TearDown();
    }
    // File names of the list's rows in order, read from their second sub-item.
    static std::vector<AnsiString> Files(TScriptToolBarOptionForm* F)
    {
        std::vector<AnsiString> out;
        for (int i = 0; i < F->ScriptList->ItemCount(); ++i)
            out.push_back(F->ScriptList->Items(i)->SubItems()->Strings(1));
        return out;
    }
};

TEST_F(ScriptDialogTest, RowsMoveUntilApplyAndCancelKeepsTheOrder)
{
    TMain* m = M();
    Expect<TScriptToolBarOptionForm>([&](TScriptToolBarOptionForm* f) -> int {
        TListView* list = f->ScriptList;
        if (list->ItemCount() != 2) {
            ADD_FAILURE() << list->ItemCount() << " rows";
            return int(mrCancel);
        }
        EXPECT_EQ(list->Items(0)->Caption(), "エー");
        EXPECT_EQ(list->Items(0)->SubItems()->Strings(0), "first");
        EXPECT_EQ(list->Items(0)->ImageIndex(), 4);
        EXPECT_EQ(list->Items(1)->Caption(), "");
        // b.kvs, with no entry in user.dat, shows an empty title and image 57.
        EXPECT_EQ(list->Items(1)->ImageIndex(), 57);
        // With no row selected, editing is not offered.
        EXPECT_FALSE(f->EditScript->Enabled());
        list->SetSelected(list->Items(0));
        EXPECT_TRUE(f->DeleteScript->Enabled());
        // The first row is selected, so it can move down but not up.
        EXPECT_FALSE(f->Up->Enabled());
        EXPECT_TRUE(f->Down->Enabled());
        f->Down->Click();
        EXPECT_EQ(Files(f), (std::vector<AnsiString>{"b.kvs", "a.kvs"}));
        EXPECT_EQ(list->Selected(), list->Items(1));
        EXPECT_TRUE(f->Up->Enabled());
        return int(mrCancel);
    });
    m->OptionScriptToolBarClick(m);
    // Cancel leaves user.lst as it was, although the rows were moved.
    EXPECT_EQ(Dir.Read("kvs/user/user.lst"), "a.kvs\r\nb.kvs\r\n");

    Expect<TScriptToolBarOptionForm>([&](TScriptToolBarOptionForm* f) -> int {
        f->ScriptList->SetSelected(f->ScriptList->Items(1));
        f->Up->Click();
        // Button3 is pressed before the dialog answers mrOk; afterwards user.lst holds the new
        // order.
        f->Button3->Click();
        return int(mrOk);
    });
    m->OptionScriptToolBarClick(m);
    EXPECT_EQ(Dir.Read("kvs/user/user.lst"), "b.kvs\r\na.kvs\r\n");
    // The bar follows the new order: the button titled エー is now second.
    EXPECT_EQ(m->ScriptToolBar->Buttons(1)->Caption(), "エー");
}

TEST_F(ScriptDialogTest, InstallingCopiesUnderAFreshTimeNameAndDeletingAsksFirst)
{
    Dir.Write("elsewhere.kvs", "//描く\r\nevent Main.ScriptToolBar.onClick()\r\n{\r\n};\r\n");
    // Checks that the file dialog opens in the kvs folder and picks the script outside it, as if
    // the user had chosen it.
    OpenDialogHandler = [this](TOpenDialog* D) {
        EXPECT_EQ(D->InitialDir(), Folder + "/kvs");
        D->SetFileName(Folder + "/elsewhere.kvs");
        return true;
    };
    TMain* m = M();
    Expect<TScriptToolBarOptionForm>([&](TScriptToolBarOptionForm* f) -> int {
        f->InstallScript->Click();
        f->InstallScript->Click();
        // Each installation shows one message, so two installs give two.
        EXPECT_EQ(Boxes.Boxes.size(), 2u);
        EXPECT_EQ(Boxes.Boxes[0].Text,
                  "スクリプトのコピーが完了しました。引き続いて '再編集' ボタンをクリックしてスクリプト名などを設定してください。");
        const std::vector<AnsiString> files = Files(f);
        if (files.size() != 4u) {
            ADD_FAILURE() << files.size() << " scripts";
            return int(mrCancel);
        }
        // Two installations within one second never take the same name.
        EXPECT_NE(files[2], files[3]);
        for (size_t i = 2; i < 4; ++i) {
            // Each new file name is 16 characters long.
            EXPECT_EQ(files[i].size(), 16u);
            EXPECT_EQ(Dir.Read("kvs/user/" + files[i]), Dir.Read("elsewhere.kvs"));
            EXPECT_EQ(IniValue("kvs/user/user.dat", files[i], "Title"), "<未設定>");
            EXPECT_EQ(IniValue("kvs/user/user.dat", files[i], "Comment"), "//描く");
            // Each copy gets a user.dat entry: a placeholder title, the script's first line as
            // comment, and image 57.
            EXPECT_EQ(IniValue("kvs/user/user.dat", files[i], "Icon"), "57");
        }

        f->ScriptList->SetSelected(f->ScriptList->Items(0));
        Boxes.Answers = {IDNO, IDYES};
        f->DeleteScript->Click();
        EXPECT_TRUE(FileExists(Folder + "/kvs/user/a.kvs"));
        f->DeleteScript->Click();
        // The first click is answered No and keeps a.kvs; the second, answered Yes, deletes the
        // file and its row.
        EXPECT_FALSE(FileExists(Folder + "/kvs/user/a.kvs"));
        EXPECT_EQ(Files(f)[0], "b.kvs");
        // Deleting leaves a.kvs's entry in user.dat.
        EXPECT_EQ(IniValue("kvs/user/user.dat", "a.kvs", "Title"), "エー");
        return int(mrCancel);
    });
    m->OptionScriptToolBarClick(m);
    // Cancelled: the order file still names the deleted script; the bar leaves it out.
    EXPECT_EQ(Dir.Read("kvs/user/user.lst"), "a.kvs\r\nb.kvs\r\n");
    m->BuildScriptToolBar();
    // The bar has three buttons, with none for the deleted a.kvs.
    EXPECT_EQ(m->ScriptToolBar->ButtonCount(), 3);
}

TEST_F(ScriptDialogTest, NewAndEditGoThroughTheScriptEditor)
{
    TMain* m = M();
    Expect<TScriptToolBarOptionForm>([&](TScriptToolBarOptionForm* f) -> int {
        // The editor's handler is set before the click that opens it.
        Expect<TScriptEditorForm>([&](TScriptEditorForm* e) -> int {
            EXPECT_TRUE(e->IsNewScript);
            e->Title->SetText("新しい");
            e->Button1->Click();
            return int(mrOk);
        });
        f->NewScript->Click();
        // OK in the editor adds a third row titled with the text typed in.
        EXPECT_EQ(f->ScriptList->ItemCount(), 3);
        if (f->ScriptList->ItemCount() == 3) {
            EXPECT_EQ(f->ScriptList->Items(2)->Caption(), "新しい");
        }
        f->ScriptList->SetSelected(f->ScriptList->Items(1));
        Expect<TScriptEditorForm>([&](TScriptEditorForm* e) -> int {
            EXPECT_FALSE(e->IsNewScript);
            // Editing opens the editor on the selected row's file, not as a new script.
            EXPECT_EQ(e->ScriptPath, Folder + "/kvs/user/b.kvs");
            return int(mrCancel);
        });
        f->EditScript->Click();
        // A row whose file went opens nothing.
        DeleteFile(Folder + "/kvs/user/b.kvs");
        f->EditScript->Click();
        return int(mrCancel);
    });
    m->OptionScriptToolBarClick(m);
}

}  // namespace
