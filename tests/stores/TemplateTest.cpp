// The template window: the order list's reconciliation, saving, the save question, renaming, deleting, moving rows, its keys and its script events.
#include <algorithm>

#include "StoresTesting.h"
#include "editor/VEditor.h"
#include "script/Ucommonstrdlg.h"
#include "stores/StoreFiles.h"
#include "stores/Utemplate.h"
#include "vcl/IniFiles.h"
#include "win/FileWrite.h"
#include "win/SendInput.h"

namespace {

// Fixture for the template window. Tests compare what the window shows in its rows with the order
// list on disk and with the titles kept in Template.ini.
class TemplateTest : public StoresTest {
protected:
    // Starts the main window only on the first call, so a test can call Open again without a
    // second start. It then clicks the ShowTemplate item and returns the TemplateForm that the
    // click set.
    TTemplateForm* Open()
    {
        if (!Window) Start();
        Window->Item("ShowTemplate")->Click();
        return TemplateForm;
    }
    // Each row's Data is cast to TplData and its FileName is taken. Rows therefore gives file
    // names, not the titles shown as captions, in display order.
    std::vector<AnsiString> Rows() const
    {
        std::vector<AnsiString> out;
        for (int i = 0; i < TemplateForm->TemplateList->ItemCount(); ++i)
            out.push_back(static_cast<TTemplateForm::TplData*>(TemplateForm->TemplateList->Items(i)->Data)->FileName);
        return out;
    }
    // Template.lst as it is on disk, one entry per line. Tests compare it with Rows to check that
    // the window wrote back the order it shows.
    std::vector<AnsiString> Stored() const
    {
        TStringList l;
        l.LoadFromFile(Folder + "/Template/Template.lst");
        std::vector<AnsiString> out;
        for (int i = 0; i < l.Count(); ++i) out.push_back(l[i]);
        return out;
    }
    // The title dialog answers Title (OK) or is cancelled when Title is empty.
    void AnswerTitle(const AnsiString& Title)
    {
        // The answer waits in the queue until the next modal window opens. If that window is not a
        // TCommonStrDlgForm, the test fails and gets mrCancel.
        Expect<TCommonStrDlgForm>([Title](TCommonStrDlgForm* D) {
            D->ValueBox->SetText(Title);
            // An empty Title stands for the user cancelling, so Button2 is clicked instead of OK.
            if (Title.empty()) {
                D->Button2->Click();
                return int(mrCancel);
            }
            D->Button1->Click();
            return int(mrOk);
        });
    }
    AnsiString Ini(const AnsiString& Section, const AnsiString& Key)
    {
        // The default "?" tells a missing key apart from an empty title.
        return TIniFile(Folder + "/Template/Template.ini").ReadString(Section, Key, "?");
    }
};

// Start of the information message for a template file that the order list did not name.
const char* const kAdded = "新たな定型文データ ";
// Start of the information message for an order-list entry that names no usable file.
const char* const kRemoved = "データリストが存在しないデータファイル ";

TEST_F(TemplateTest, WithoutAnOrderListTheFilesAreListedQuietlyAndTheListIsWritten)
{
    Dir.Write("Template/a.tpl", "A");
    Dir.Write("Template/B.TPL", "B");
    // note.txt is not a template. Only the two .tpl files, whatever their letter case, become
    // rows.
    Dir.Write("Template/note.txt", "x");
    // Only B.TPL has a section. a.tpl falls back to the title "Untitled" and a count of 0.
    Dir.Write("Template/Template.ini", "[B.TPL]\r\nTitle=Bee\r\nCount=3\r\nStarting=1\r\n");
    Open();
    // With no order list there is nothing to reconcile against, so no message box appears even
    // though both files are new.
    EXPECT_TRUE(Boxes.Boxes.empty());
    std::vector<AnsiString> rows = Rows();
    // The rows are sorted because the test does not fix the folder's listing order. In byte order
    // "B.TPL" comes before "a.tpl".
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<AnsiString>{"B.TPL", "a.tpl"}));
    // The freshly written list holds the rows in the order they are shown.
    EXPECT_EQ(Stored(), Rows());
    for (int i = 0; i < 2; ++i) {
        TListItem* item = TemplateForm->TemplateList->Items(i);
        const bool bee = Rows()[i] == "B.TPL";
        EXPECT_EQ(item->Caption(), bee ? "Bee" : "Untitled");
        // The start-up template has filled the main window's first document once.
        EXPECT_EQ(item->SubItems()->Strings(0), bee ? "4" : "0");
        EXPECT_EQ(item->ImageIndex(), bee ? 34 : 65);
    }
    // No template has been loaded yet, so the caption ends with the fallback title.
    EXPECT_EQ(TemplateForm->Caption(), "定型文の編集 - Untitled");
}

TEST_F(TemplateTest, OrderListEntriesCountOnlyAsPlainNamesOfTemplatesInTheFolder)
{
    for (const char* f : {"one.tpl", "two.tpl", "Three.tpl", "new.tpl"}) Dir.Write(AnsiString("Template/") + f, f);
    MakeDirs("Template/sub");
    Dir.Write("Template/sub/in.tpl", "x");
    Dir.Write("outside.tpl", "x");
    // Each line tests one case: a path that climbs out of the folder, an absolute path, two
    // missing files, a subfolder path, an empty line, a case variant of Three.tpl, and second
    // mentions of one.tpl and two.tpl.
    Dir.Write("Template/Template.lst",
              "two.tpl\r\n../outside.tpl\r\n" + Folder + "/Template/one.tpl\r\ngone.tpl\r\nalso-gone.tpl\r\n"
              "sub/in.tpl\r\n\r\nthree.TPL\r\none.tpl\r\ntwo.tpl\r\n");
    Open();
    // The last line's name that differs only in letter case stands for the file; the others go.
    EXPECT_EQ(Rows(), (std::vector<AnsiString>{"two.tpl", "Three.tpl", "one.tpl", "new.tpl"}));
    // The cleaned order list is written back in the order of the rows.
    EXPECT_EQ(Stored(), Rows());
    // The report of the added file comes first. Then each rejected line gets one removal message,
    // in list order. The empty line gives a blank name, and the second two.tpl is dropped. one.tpl
    // is kept, because its only plain-name line is a later one.
    const std::vector<AnsiString> expected = {
        AnsiString(kAdded) + "new.tpl が見つかりました。データリストに追加し再構成します。",
        AnsiString(kRemoved) + "../outside.tpl を記録していました。データリストから削除し再構成します。",
        AnsiString(kRemoved) + Folder + "/Template/one.tpl を記録していました。データリストから削除し再構成します。",
        AnsiString(kRemoved) + "gone.tpl を記録していました。データリストから削除し再構成します。",
        AnsiString(kRemoved) + "also-gone.tpl を記録していました。データリストから削除し再構成します。",
        AnsiString(kRemoved) + "sub/in.tpl を記録していました。データリストから削除し再構成します。",
        AnsiString(kRemoved) + " を記録していました。データリストから削除し再構成します。",
        AnsiString(kRemoved) + "two.tpl を記録していました。データリストから削除し再構成します。",
    };
    EXPECT_EQ(Texts(), expected);
    for (const auto& b : Boxes.Boxes) {
        // Every report uses the program caption and the information flags.
        EXPECT_EQ(b.Caption, "Kelvadore");
        EXPECT_EQ(b.Flags, MB_OK | MB_ICONINFORMATION);
    }
    // Nothing outside the folder was touched or listed.
    EXPECT_EQ(Dir.Read("outside.tpl"), "x");
}

// Ten thousand files, all named in the order list in the same order, check that listing scales.
TEST_F(TemplateTest, TenThousandTemplatesAreListed)
{
    AnsiString lst;
    for (int i = 0; i < 10000; ++i) {
        // Zero-padding makes name order follow number order, so 09999.tpl is last.
        const AnsiString name = Format("%05d.tpl", i);
        Dir.Write("Template/" + name, "");
        lst += name + "\r\n";
    }
    Dir.Write("Template/Template.lst", lst);
    Open();
    ASSERT_EQ(TemplateForm->TemplateList->ItemCount(), 10000);
    EXPECT_EQ(Rows().back(), "09999.tpl");
    // Every file is listed and every entry has a file, so nothing is reported.
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(TemplateTest, ANewTextIsSavedUnderAFreeTimeStampWithItsTitleAndThenOverwritten)
{
    // The order list is empty, so after the save the next reconciliation reports the new file as
    // added.
    Dir.Write("Template/Template.lst", "");
    Open();
    TEditor* memo = TemplateForm->Memo;
    // Typing sets the memo's modified flag, which adds the update mark to the caption.
    memo->SetSelText("<p>");
    EXPECT_EQ(TemplateForm->Caption(), "定型文の編集 - Untitled（更新）");
    // A cancelled title writes nothing.
    AnswerTitle("");
    // An empty name means saving a new text. The cancelled title makes the call return false and
    // leaves the memo modified.
    EXPECT_FALSE(TemplateForm->SaveAsNew(""));
    EXPECT_TRUE(memo->Modified());
    // The second of the time stamp is taken: the next free one is used.
    const AnsiString taken = stores::FreeTimeStampedPath(Folder + "/Template", ".tpl");
    Dir.Write("Template/" + stores::NameOf(taken), "older");
    AnswerTitle("Page");
    TemplateForm->SaveClick(nullptr);
    const AnsiString file = TemplateForm->CurrentFile;
    EXPECT_NE(file, stores::NameOf(taken));
    // 16 characters include the four of ".tpl".
    EXPECT_EQ(file.size(), 16u);
    EXPECT_EQ(Dir.Read("Template/" + file), "<p>");
    EXPECT_EQ(Dir.Read("Template/" + stores::NameOf(taken)), "older");
    EXPECT_EQ(Ini(file, "Title"), "Page");
    EXPECT_EQ(TemplateForm->Caption(), "定型文の編集 - Page");
    EXPECT_FALSE(memo->Modified());
    // The saved file was missing from the empty order list, so the reconciliation after the save
    // reports it as added.
    const std::vector<AnsiString> texts = Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        AnsiString(kAdded) + file + " が見つかりました。データリストに追加し再構成します。"),
              texts.end());
    // Saving again overwrites the same file.
    memo->SetSelText("\r\n</p>");
    // CurrentFile is now set, so no title is asked. No answer is queued, and a modal window would
    // fail the test.
    TemplateForm->SaveClick(nullptr);
    EXPECT_EQ(Dir.Read("Template/" + file), "<p>\r\n</p>");
    EXPECT_EQ(TemplateForm->Caption(), "定型文の編集 - Page");
}

// Ctrl+S on a new text proposes the title "Untitled" selected: the title typed replaces it.
TEST_F(TemplateTest, ATypedTitleReplacesTheProposedOne)
{
    Dir.Write("Template/Template.lst", "");
    TTemplateForm* t = Open();
    ASSERT_TRUE(ProcessUntil([t] { return t->Active(); }));
    t->Memo->SetSelText("<p>");
    // The program title is changed to a value holding "Kelvadore". The check below can then see
    // whether that title leaks into the dialog's system title bar.
    const AnsiString program = Application->Title();
    Application->SetTitle("Kelvadore4");
    Expect<TCommonStrDlgForm>([](TCommonStrDlgForm* D) {
        EXPECT_EQ(D->ValueBox->Text(), "Untitled");
        // The box has no caption: its title bar stays empty rather than showing the program's name.
        EXPECT_EQ(D->Caption(), "");
        EXPECT_EQ(WindowSystemTitleUtf8(D).find("Kelvadore"), std::string::npos);
        TypeAndEnter(D, "mytpl");
        return int(mrNone);
    });
    // Ctrl+S sent to the memo saves the new text, which opens the title dialog.
    SimulateKeyStroke(t->Memo, 'S', ssCtrl);
    // The title is restored before the assertions, so an ASSERT that ends the test early does not
    // leave it changed.
    Application->SetTitle(program);
    ASSERT_FALSE(t->CurrentFile.empty());
    EXPECT_EQ(Ini(t->CurrentFile, "Title"), "mytpl");
    EXPECT_EQ(t->Caption(), "定型文の編集 - mytpl");
}

TEST_F(TemplateTest, AFailedWriteKeepsTheOldFileAndTheEditorModified)
{
    Dir.Write("Template/t.tpl", "old");
    Open();
    TemplateForm->LoadTemplate("t.tpl");
    TemplateForm->Memo->SetSelText("new ");
    // Every file write fails with ENOSPC, so the save throws EStreamError.
    FileWriteHook = [](int, const void*, unsigned long) -> long {
        errno = ENOSPC;
        return -1;
    };
    EXPECT_THROW(TemplateForm->SaveAsNew("t.tpl"), EStreamError);
    // The hook is cleared at once, so the test's own later writes go through.
    FileWriteHook = nullptr;
    EXPECT_EQ(Dir.Read("Template/t.tpl"), "old");
    EXPECT_TRUE(TemplateForm->Memo->Modified());
}

TEST_F(TemplateTest, TheSaveQuestionDecidesWhetherLoadingAndClosingGoOn)
{
    Dir.Write("Template/a.tpl", "A");
    Dir.Write("Template/b.tpl", "B");
    Dir.Write("Template/Template.ini", "[a.tpl]\r\nTitle=Alpha\r\n[b.tpl]\r\nTitle=Beta\r\n");
    Open();
    TemplateForm->LoadTemplate("a.tpl");
    EXPECT_EQ(TemplateForm->Caption(), "定型文の編集 - Alpha");
    TemplateForm->Memo->SetSelText("x");
    // The Cancel answer to the save question stops the load, so a.tpl stays current.
    Boxes.Answers = {IDCANCEL};
    TemplateForm->LoadTemplate("b.tpl");
    EXPECT_EQ(TemplateForm->CurrentFile, "a.tpl");
    EXPECT_EQ(Boxes.Boxes.back().Text, "Alpha は更新されています。保存しますか？");
    EXPECT_EQ(Boxes.Boxes.back().Caption, "KELVA DORE");
    EXPECT_EQ(Boxes.Boxes.back().Flags, MB_YESNOCANCEL | MB_ICONINFORMATION);
    // No throws the edit away. b.tpl loads and a.tpl keeps "A".
    Boxes.Answers = {IDNO};
    TemplateForm->LoadTemplate("b.tpl");
    EXPECT_EQ(TemplateForm->CurrentFile, "b.tpl");
    EXPECT_EQ(Dir.Read("Template/a.tpl"), "A");
    EXPECT_EQ(TemplateForm->Memo->Lines()->Text(), "B");
    // Closing after an edit, answering Yes: the template's own file is rewritten.
    TemplateForm->Memo->SetSelText("y");
    Boxes.Answers = {IDYES};
    // Yes saves before closing. "y" was inserted at the start of the loaded "B", which gives "yB".
    TemplateForm->Close();
    // Closing the window clears the global TemplateForm.
    EXPECT_EQ(TemplateForm, nullptr);
    EXPECT_EQ(Dir.Read("Template/b.tpl"), "yB");
    EXPECT_FALSE(Window->Item("ShowTemplate")->Checked());
    // The window's geometry stays in [TEMPLATE].
    TIniFile ini(Folder + "/Kelvadore.ini");
    for (const char* key : {"Top", "Left", "Width", "Height", "ListWidth", "ListColumn0", "ListColumn1"})
        EXPECT_TRUE(ini.ValueExists("TEMPLATE", key)) << key;
}

TEST_F(TemplateTest, RenameDeleteAndMovesWorkOnTheSelectedRow)
{
    for (const char* f : {"a.tpl", "b.tpl", "c.tpl"}) Dir.Write(AnsiString("Template/") + f, f);
    Dir.Write("Template/Template.lst", "a.tpl\r\nb.tpl\r\nc.tpl\r\n");
    Open();
    TListView* list = TemplateForm->TemplateList;
    // With the first row selected, Up is disabled.
    list->SetSelected(list->Items(0));
    EXPECT_FALSE(TemplateForm->UpButton->Enabled());
    // Two moves take a.tpl from first to last: b,a,c and then b,c,a. Down is then disabled.
    TemplateForm->MoveDownClick(nullptr);
    TemplateForm->MoveDownClick(nullptr);
    EXPECT_EQ(Rows(), (std::vector<AnsiString>{"b.tpl", "c.tpl", "a.tpl"}));
    EXPECT_FALSE(TemplateForm->DownButton->Enabled());
    // F5 goes back to the stored order.
    WORD f5 = VK_F1 + 4;
    // The moves were not written to Template.lst, so F5 reloads a,b,c.
    TemplateForm->FormKeyDown(nullptr, f5, 0);
    EXPECT_EQ(Rows(), (std::vector<AnsiString>{"a.tpl", "b.tpl", "c.tpl"}));

    // b.tpl is made current, so the rename must also update the caption.
    TemplateForm->LoadTemplate("b.tpl");
    list->SetSelected(list->Items(1));
    Expect<TCommonStrDlgForm>([](TCommonStrDlgForm* D) {
        // b.tpl has no title yet, so the dialog proposes the fallback one.
        EXPECT_EQ(D->ValueBox->Text(), "Untitled");
        EXPECT_EQ(D->Caption(), "定型文の名称");
        D->ValueBox->SetText("Bravo");
        D->Button1->Click();
        return int(mrOk);
    });
    TemplateForm->RenameClick(nullptr);
    EXPECT_EQ(Ini("b.tpl", "Title"), "Bravo");
    EXPECT_EQ(TemplateForm->Caption(), "定型文の編集 - Bravo");
    EXPECT_EQ(list->Items(1)->Caption(), "Bravo");

    // A refused delete changes nothing; the current template deleted leaves a new text.
    list->SetSelected(list->Items(1));
    // The trash handler records the path but reports failure, so the row must stay.
    RefuseTrash = true;
    Boxes.Answers = {IDYES};
    TemplateForm->DeleteClick(nullptr);
    EXPECT_EQ(Rows().size(), 3u);
    RefuseTrash = false;
    Boxes.Answers = {IDYES};
    TemplateForm->DeleteClick(nullptr);
    // The second delete reached the trash with the full path of the file.
    EXPECT_EQ(Trashed.back(), Folder + "/Template/b.tpl");
    EXPECT_TRUE(FileExists(Folder + "/trash/b.tpl"));
    EXPECT_EQ(Rows(), (std::vector<AnsiString>{"a.tpl", "c.tpl"}));
    // The deleted template was the current one, so the editor falls back to a new text.
    EXPECT_EQ(TemplateForm->CurrentFile, "");
    EXPECT_EQ(TemplateForm->Caption(), "定型文の編集 - Untitled");
    // Removing the row is reported with the same message that reconciliation uses for an entry
    // without a file.
    EXPECT_EQ(Texts().back(), AnsiString(kRemoved) + "b.tpl を記録していました。データリストから削除し再構成します。");
    EXPECT_EQ(Ini("b.tpl", "Title"), "Bravo");  // the section stays
}

TEST_F(TemplateTest, EditorKeysJumpOverTagsIndentAndEdit)
{
    Open();
    TEditor* memo = TemplateForm->Memo;
    memo->Lines()->SetText("<a href=x>text");
    // The caret is at offset 3, inside "<a href=x>".
    memo->SetSelection(3, 0);
    WORD tab = VK_TAB;
    // KeyDown and then KeyPress, as the system sends them. The swallowed KeyPress (key 0) means no
    // tab is typed.
    TemplateForm->MemoKeyDown(memo, tab, 0);
    char key = '\t';
    TemplateForm->MemoKeyPress(memo, key);
    EXPECT_EQ(key, 0);
    // The caret jumps to 10, just past the '>' of the ten-character tag.
    EXPECT_EQ(memo->SelStart(), 10);
    // KeyPress carries no shift state. The backward direction comes from this KeyDown, so the two
    // calls must come in this order.
    TemplateForm->MemoKeyDown(memo, tab, ssShift);
    memo->SetSelection(5, 0);
    key = '\t';
    TemplateForm->MemoKeyPress(memo, key);
    // From offset 5, Shift+Tab goes back to 0, the tag's start.
    EXPECT_EQ(memo->SelStart(), 0);
    // Not under JumpTag: the tab is typed.
    TMain::WriteIniInteger("Kelvadore.ini", "CARET", "JumpTag", 0);
    memo->SetSelection(3, 0);
    key = '\t';
    TemplateForm->MemoKeyPress(memo, key);
    EXPECT_EQ(key, '\t');
    // A selection is indented.
    memo->SelectAll();
    TemplateForm->MemoKeyDown(memo, tab, 0);
    key = '\t';
    TemplateForm->MemoKeyPress(memo, key);
    // With everything selected, Tab indents the line instead of replacing it.
    EXPECT_EQ(memo->Lines()->Strings(0), "\t<a href=x>text");
    // Insert toggles overwriting; Shift+Delete cuts the selection.
    WORD ins = VK_INSERT;
    TemplateForm->MemoKeyDown(memo, ins, 0);
    EXPECT_TRUE(memo->OverWrite());
    // This selects "<a", the two characters after the inserted tab.
    memo->SetSelection(1, 2);
    WORD del = VK_DELETE;
    TemplateForm->MemoKeyDown(memo, del, ssShift);
    // Shift+Delete consumes the key and cuts "<a".
    EXPECT_EQ(del, 0);
    EXPECT_EQ(memo->Lines()->Strings(0), "\t href=x>text");
}

// A template is inserted at other carets: blanks that padded a line up to a click past its end
// would end up inside the user's pages.
TEST_F(TemplateTest, ClicksPastTheLineEndsLeaveNoBlanksInTheSavedTemplate)
{
    Dir.Write("Template/Template.lst", "");
    TTemplateForm* t = Open();
    ASSERT_TRUE(ProcessUntil([t] { return t->Active(); }));
    TEditor* memo = t->Memo;
    memo->Lines()->SetTextStr("<ul>\r\n<li>");
    memo->Update();
    // Converts a row and column into client pixels from the margins, the column width and the row
    // height. The +1 and +2 keep the point inside the cell.
    auto clickAt = [memo](int Row, int Col) {
        SimulateClick(memo, memo->LeftMargin() + Col * memo->ColWidth() + 1, memo->TopMargin() + Row * memo->GetRowHeight() + 2);
    };
    // "<li>" has 4 characters, so column 20 is far past its end. The "a" must still follow "<li>"
    // directly.
    clickAt(1, 20);
    SimulateKeyStroke(memo, 'A', 0, "a");
    // Column 30 of "<ul>". Tab, Enter and "b" give "<ul>\t", then a new line "b", with no padding
    // blanks.
    clickAt(0, 30);
    SimulateKeyStroke(memo, VK_TAB, 0, "\t");
    SimulateKeyStroke(memo, VK_RETURN, 0, "\r");
    SimulateKeyStroke(memo, 'B', 0, "b");
    AnswerTitle("List");
    SimulateKeyStroke(memo, 'S', ssCtrl);
    ASSERT_FALSE(t->CurrentFile.empty());
    EXPECT_EQ(Dir.Read("Template/" + t->CurrentFile), "<ul>\t\r\nb\r\n<li>a");
}

TEST_F(TemplateTest, ScriptEventsOfTheWindowAndItsEditorAnswerTheDefault)
{
    // The Memo's double-click handler sets $evt.default to 0, which cancels the window's own
    // handling.
    Dir.Write("kvs/basic.kvs",
              "event Main.TemplateForm.onShow()\n{\n$shown = 1\n};\n"
              "event Main.TemplateForm.Memo.onDblClick()\n{\n$evt.default = 0\n};\n");
    Open();
    TEditor* memo = TemplateForm->Memo;
    memo->Lines()->SetText("word other");
    // The caret is inside "word". By default a double click would select that word.
    memo->SetSelection(1, 0);
    TemplateForm->MemoDblClick(memo);
    EXPECT_FALSE(memo->Selected());  // the script kept the smart selection from running
    // Emptying the script brings the default back without a restart, so the script is read again
    // for each event.
    Dir.Write("kvs/basic.kvs", "");
    TemplateForm->MemoDblClick(memo);
    EXPECT_TRUE(memo->Selected());
}

TEST_F(TemplateTest, KeywordCommandsPutTheKeywordInPlaceOfTheSelection)
{
    Open();
    TEditor* memo = TemplateForm->Memo;
    memo->Lines()->SetText("x");
    memo->SelectAll();
    // Item found by name. It replaces the selected "x" with the keyword.
    static_cast<TMenuItem*>(TemplateForm->FindComponent("KeyDayOfWeek"))->Click();
    EXPECT_EQ(memo->Lines()->Text(), "<DAYOFWEEK>");
}

}  // namespace

namespace {

// The template window stays on top: a dialog or message it opens must come above it, or the
// program looks hung with every window refusing input.
TEST_F(TemplateTest, ItsDialogsAndMessagesBelongToItAndStayAboveIt)
{
    TTemplateForm* t = Open();
    ASSERT_TRUE(ProcessUntil([t] { return t->Active(); }));
    t->Memo->Lines()->SetText("x");
    // The modified flag makes the save question appear when the window closes.
    t->Memo->SetModified(true);
    TForm* owner = nullptr;
    bool above = false;
    // This replaces the fixture's handler for this test. It records the dialog's popup parent and
    // whether it is above all windows, then cancels. No answers are queued, so TearDown finds
    // Modals empty.
    ShowModalHandler = [&](TForm* F) {
        owner = F->PopupParent();
        above = F->AboveAll();
        return int(mrCancel);
    };
    // There is no current file, so saving asks for a title through a modal dialog.
    dynamic_cast<TMenuItem*>(t->FindComponent("SaveTemplate"))->Click();
    EXPECT_EQ(owner, t);
    EXPECT_TRUE(above);
    // The save question as the window closes.
    ASSERT_TRUE(ProcessUntil([t] { return t->Active(); }));
    TForm* boxOwner = nullptr;
    // One fixed answer. Cancel keeps the window open.
    Boxes.Answer = IDCANCEL;
    // Records the modal owner at the moment the box is shown.
    Boxes.OnBox = [&](const TMessageBoxRecorder::TBox&) { boxOwner = ModalOwnerForm(); };
    t->Close();
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxOwner, t);
    Boxes.OnBox = nullptr;
    // Clearing the flag stops the teardown close from asking again.
    t->Memo->SetModified(false);
}

}  // namespace
