// The rename and create-folder dialogs: what they show, every check and message, and what they leave for their caller.
#include <sys/stat.h>

#include "FilesTesting.h"
#include "app/UMain.h"
#include "files/Ucreatedir.h"
#include "files/Urenamefile.h"
#include "vcl/SysUtils.h"

using namespace files_testing;

namespace {

// The message both dialogs give for a forbidden character; the rename and the create-folder tests
// compare their first message box with it.
const char* const kInvalid = "ファイル名に次の文字は使用できません。\r\n\r\n　　　 \\ / : , ; * ? \" < > |";

// Each test gets a fresh temporary folder and an owner form, so the dialogs' placement and files
// can be checked against known values.
class NameDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApplication();
        // The owner's top left is 100, 100; the rename test expects the dialog at 150, 150, so its
        // checks rest on these bounds.
        Owner.SetBounds(100, 100, 400, 300);
    }
    // Clearing the handler keeps a later ShowModal from calling a lambda that captured the locals
    // of a test already over.
    void TearDown() override { ShowModalHandler = nullptr; }
    // Runs the rename dialog on Path; Drive types into it and presses its buttons.
    AnsiString Rename(const AnsiString& Path, bool Folder, const std::function<void(TRenameFileForm*)>& Drive)
    {
        // Capturing by reference holds only because ShowModal returns before Rename does. A Drive
        // that leaves ModalResult at mrNone ends the dialog as mrCancel.
        ShowModalHandler = [&](TForm* F) {
            Drive(dynamic_cast<TRenameFileForm*>(F));
            return F->ModalResult() ? F->ModalResult() : mrCancel;
        };
        TRenameFileForm form(&Owner);
        form.Path = Path;
        form.IsFolder = Folder;
        form.ShowModal();
        // Read after the dialog has gone; the tests expect it empty after Cancel, Escape or a
        // failed OK.
        return form.NewPath;
    }
    TempDir Dir;
    TForm Owner{nullptr};
};

TEST_F(NameDialogTest, RenameShowsNameAndExtensionApart)
{
    Dir.Write("archive.tar.gz", "");
    Dir.Write(".htaccess", "");
    ::mkdir(SysPath(Dir.File("my.folder")).c_str(), 0755);
    const struct {
        const char* Item;
        bool Folder;
        const char* Name;
        const char* Ext;
    } cases[] = {{"archive.tar.gz", false, "archive.tar", ".gz"},
                 {".htaccess", false, "", ".htaccess"},
                 {"my.folder", true, "my.folder", ""}};
    // The last dot splits name from extension: "archive.tar.gz" gives "archive.tar" and ".gz", a
    // leading-dot name is all extension, and a folder keeps its whole name with the extension list
    // disabled.
    for (const auto& c : cases) {
        Rename(Dir.File(c.Item), c.Folder, [&](TRenameFileForm* F) {
            EXPECT_EQ(F->Name->Text(), c.Name) << c.Item;
            EXPECT_EQ(F->ExtList->Text(), c.Ext) << c.Item;
            EXPECT_EQ(F->ExtList->Enabled(), !c.Folder) << c.Item;
            EXPECT_EQ(F->CurrentName->Caption(), c.Item);
            EXPECT_EQ(F->Left(), 150);  // 50 pixels right of and below the owner
            EXPECT_EQ(F->Top(), 150);
        });
    }
    // .htaccess: OK at once finds the name empty.
    TMessageBoxRecorder boxes;
    // With an empty name part, OK gives the warning and no new path.
    EXPECT_EQ(Rename(Dir.File(".htaccess"), false, [](TRenameFileForm* F) { F->Button1->Click(); }), "");
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "ファイル名が入力されていません。");
    EXPECT_EQ(boxes.Boxes[0].Caption, "KELVA DORE");
    // Masking with 0xF0 keeps only the icon bits of the message box flags.
    EXPECT_EQ(boxes.Boxes[0].Flags & 0xF0, MB_ICONWARNING);
}

TEST_F(NameDialogTest, TheExtensionListHoldsTheFoldersExtensionsOnce)
{
    Dir.Write("a.JPG", "");
    Dir.Write("b.jpg", "");
    Dir.Write("c", "");
    // Only "c" and the two pictures are in the folder, yet the list also offers the empty
    // extension, ".htm", ".html" and ".shtml".
    Rename(Dir.File("c"), false, [](TRenameFileForm* F) {
        TStrings* items = F->ExtList->Items();
        ASSERT_EQ(items->Count(), 5);
        EXPECT_EQ(items->Get(0), "");
        EXPECT_EQ(items->Get(1), ".htm");
        EXPECT_EQ(items->Get(2), ".html");
        // ".JPG" and ".jpg" count as one entry, so either spelling may be the one listed.
        EXPECT_EQ(AnsiUpperCase(items->Get(3)), ".JPG");  // as the first file met writes it
        EXPECT_EQ(items->Get(4), ".shtml");
    });
}

TEST_F(NameDialogTest, RenamingChecksTheNameAndNeverReplaces)
{
    const AnsiString a = Dir.Write("a.htm", "A"), b = Dir.Write("b.htm", "B");
    TMessageBoxRecorder boxes;
    // A forbidden character, then an existing name, then a free one: the dialog stays open
    // until the rename succeeds.
    const AnsiString result = Rename(a, false, [&](TRenameFileForm* F) {
        F->Name->SetText("new;name");
        F->Button1->Click();
        EXPECT_EQ(F->ModalResult(), mrNone);
        F->Name->SetText("b");
        F->Button1->Click();
        EXPECT_EQ(F->ModalResult(), mrNone);
        // After the clash the one-letter name "b" is left selected for retyping.
        EXPECT_EQ(F->Name->SelLength(), 1);
        F->Name->SetText("c");
        F->ExtList->SetText(".html");
        F->Button1->Click();
    });
    ASSERT_EQ(boxes.Boxes.size(), 2u);
    EXPECT_EQ(boxes.Boxes[0].Text, kInvalid);
    // The name in the message joins the typed name with the extension still shown, ".htm" taken
    // from a.htm.
    EXPECT_EQ(boxes.Boxes[1].Text, "ファイル名の変更に失敗しました。\r\n既に b.htm は存在している可能性があります。");
    EXPECT_EQ(result, Dir.File("c.html"));
    EXPECT_EQ(Dir.Read("c.html"), "A");
    // b.htm keeps its own content: an existing name is never overwritten.
    EXPECT_EQ(Dir.Read("b.htm"), "B");
    EXPECT_FALSE(FileExists(a));

    // A folder keeps no extension part; Cancel and Escape leave the result empty.
    ::mkdir(SysPath(Dir.File("old")).c_str(), 0755);
    // For a folder "new.d" stays whole; no extension is added or split off.
    EXPECT_EQ(Rename(Dir.File("old"), true, [](TRenameFileForm* F) {
                  F->Name->SetText("new.d");
                  F->Button1->Click();
              }),
              Dir.File("new.d"));
    EXPECT_TRUE(DirectoryExists(Dir.File("new.d")));
    EXPECT_EQ(Rename(b, false, [](TRenameFileForm* F) { F->Button2->Click(); }), "");
    EXPECT_EQ(Rename(b, false, [](TRenameFileForm* F) {
                  WORD key = VK_ESCAPE;
                  // Escape is fed straight to the form's key handler with no modifier keys.
                  F->OnKeyDown(F, key, 0);
              }),
              "");
    EXPECT_TRUE(FileExists(b));
}

TEST_F(NameDialogTest, CreateFolderChecksTheNameAndReportsFailure)
{
    TMessageBoxRecorder boxes;
    // Same pattern as Rename, but the result is the form's Created flag.
    auto create = [&](const AnsiString& Initial, const std::function<void(TCreateDirForm*)>& Drive) {
        ShowModalHandler = [&](TForm* F) {
            Drive(dynamic_cast<TCreateDirForm*>(F));
            return F->ModalResult() ? F->ModalResult() : mrCancel;
        };
        TCreateDirForm form(&Owner);
        form.Explanation = "新しいフォルダを作成します。";
        // Dir.Path() ends with a separator; it is cut here, and the check below adds "/" back to
        // compare.
        form.ParentFolder = Dir.Path().substr(0, Dir.Path().size() - 1);
        form.InitialName = Initial;
        form.ShowModal();
        return form.Created;
    };
    EXPECT_TRUE(create("NewGroup", [&](TCreateDirForm* F) {
        EXPECT_EQ(F->InfoCaptionLabel->Caption(), "新しいフォルダを作成します。");
        EXPECT_EQ(F->TargetDir->Text() + "/", Dir.Path());
        EXPECT_EQ(F->ValueBox->Text(), "NewGroup");
        F->ValueBox->SetText("a*b");
        F->Button1->Click();
        EXPECT_EQ(F->ModalResult(), mrNone);
        // The whole rejected name "a*b" is selected, its three characters.
        EXPECT_EQ(F->ValueBox->SelLength(), 3);
        F->ValueBox->SetText("");
        F->Button1->Click();
        EXPECT_EQ(F->ModalResult(), mrNone);
        F->ValueBox->SetText("made");
        F->Button1->Click();
    }));
    EXPECT_TRUE(DirectoryExists(Dir.File("made")));
    // An existing folder: the message, and the dialog closes with Created false.
    EXPECT_FALSE(create("made", [](TCreateDirForm* F) {
        F->Button1->Click();
        EXPECT_NE(F->ModalResult(), mrNone);
    }));
    // Cancel makes no folder and shows no message, which is why three boxes are counted in all.
    EXPECT_FALSE(create("x", [](TCreateDirForm* F) { F->Button2->Click(); }));
    EXPECT_FALSE(DirectoryExists(Dir.File("x")));
    ASSERT_EQ(boxes.Boxes.size(), 3u);
    EXPECT_EQ(boxes.Boxes[0].Text, kInvalid);
    EXPECT_EQ(boxes.Boxes[1].Text, "フォルダ名が入力されていません。");
    EXPECT_EQ(boxes.Boxes[2].Text, "フォルダの作成に失敗しました。\r\n既に同名のフォルダが存在している可能性があります。");
}

TEST(FileListings, WholeMaskItemsAndNamesWithoutACodePage932Form)
{
    TempDir dir;
    dir.Write("x.tml", "");
    dir.Write("y.html", "");
    dir.Write("z.HTML", "");
    // A name the code page cannot write (a character outside it) is not listed.
    dir.Write("\xF0\x9F\x98\x80.html", "");
    ::mkdir((dir.Path() + "\xF0\x9F\x98\x80").c_str(), 0755);
    TStringList files, folders;
    // The mask is matched against whole names without regard to letter case, so "x.tml" is left
    // out while "y.html" and "z.HTML" are listed; the trailing ";" adds no pattern of its own.
    TMain::ListFiles(&files, dir.Path(), "*.html;");
    files.Sort();
    EXPECT_EQ(files.CommaText(), "y.html,z.HTML");
    TMain::ListSubFolders(&folders, dir.Path());
    // The folder whose name the code page cannot write is the only subfolder, so none is listed
    // and none is reported.
    EXPECT_EQ(folders.Count(), 0);
    EXPECT_FALSE(TMain::HasSubFolders(dir.Path()));

    // Sizes beyond 32 bits and local dates.
    EXPECT_EQ(TMain::FormatFileSize(int64_t{5} << 32), "20971520 KB");
    AnsiString type, date;
    int64_t size = 0;
    // The details come back through the reference parameters; an empty file gives size 0.
    TMain::GetFileDetails(dir.File("y.html"), type, date, size);
    EXPECT_EQ(size, 0);
}

}  // namespace
