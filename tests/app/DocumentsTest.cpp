// The document manager driven through the main window: opening, new documents, switching through temporary copies, reloading and removing tabs.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "AppTesting.h"
#include "editor/VEditor.h"
#include "script/Tkvsscript.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace {

class DocumentsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The main script and the inspector folder keep the start-up warning away.
        ForceDirectory(Folder + "/kvs");
        ForceDirectory(Folder + "/Inspector");
        Dir.Write("kvs/basic.kvs", "event Main.FileBar.onOpened()\n{\n$opened = $evt.path\n};\n");
        A = Dir.Write("a.htm", "aaa\r\nline2\r\n");
        B = Dir.Write("b.htm", "bbb\r\n");
        ForceDirectory(Folder + "/sub");
        C = Dir.Write("sub/c.htm", "ccc");
        M = Start();
        Info = M->AppInfo;
    }
    // The path of the last onOpened since the last call; "-" for none.
    AnsiString Opened()
    {
        const AnsiString v = M->Script->VariableValue("$opened");
        M->Script->SetVariable("$opened", "-");
        return v.empty() ? AnsiString("-") : v;
    }
    AnsiString Text() const { return M->Memo->Lines()->Text(); }
    TAppInfo::TTabItem* Item(const AnsiString& Path) const { return Info->FindByPath(Path); }
    std::vector<AnsiString> Captions() const
    {
        std::vector<AnsiString> c;
        for (int i = 0; i < M->FileBar->ButtonCount(); ++i) c.push_back(M->FileBar->Buttons(i)->Caption());
        return c;
    }
    void Type(const AnsiString& S)
    {
        M->Memo->SetSelText(S);  // an edit, as typing makes one
    }

    AnsiString A, B, C;
    TMain* M = nullptr;
    TAppInfo* Info = nullptr;
};

TEST_F(DocumentsTest, BlankStartDocumentGivesWayAndNewTabsEnterAtTheLeft)
{
    ASSERT_EQ(TabPaths(M), (std::vector<AnsiString>{"NewFile <0>"}));
    const TAppInfo::TTabItem* blank = Info->GetActiveItem();
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->Id.size(), 13u);  // yymmddhhnnss and 0
    EXPECT_EQ(blank->Id.back(), '0');
    EXPECT_EQ(blank->Hint, "このファイルはまだ保存されていません");

    Info->Activate(A);
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{A}));
    EXPECT_EQ(Text(), "aaa\r\nline2\r\n");
    EXPECT_EQ(M->Caption(), "KELVA DORE - a.htm");
    EXPECT_EQ(Item(A)->Id.substr(12), "1");
    EXPECT_EQ(Item(A)->Hint, Folder);
    EXPECT_EQ(Item(A)->Folder, Folder);
    EXPECT_EQ(Item(A)->FileName, "a.htm");
    EXPECT_EQ(Opened(), A);
    EXPECT_EQ(Info->CurrentFolder, Folder);  // the file selector follows the document
    EXPECT_EQ(M->StatusBar->Panels(0)->Text(), Folder);

    // New documents take the shared counter: the file took 1.
    Info->Activate("");
    Info->Activate("");
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{"NewFile <3>", "NewFile <2>", A}));
    EXPECT_EQ(Captions(), (std::vector<AnsiString>{"NewFile <3>", "NewFile <2>", "a.htm"}));
    EXPECT_EQ(M->Caption(), "KELVA DORE - NewFile <3>");
    EXPECT_EQ(Info->GetActivePath(), "NewFile <3>");
    EXPECT_EQ(Info->NextNumber, 4);
    // The file selector's folder stays where it was for a new document.
    EXPECT_EQ(Info->CurrentFolder, Folder);
    EXPECT_EQ(Opened(), "-");
}

TEST_F(DocumentsTest, EditedBlankDocumentKeepsItsTabAndPathsCompareByteForByte)
{
    Type("x");
    EXPECT_EQ(M->Caption(), "KELVA DORE - NewFile <0> （更新）");
    Info->Activate(A);
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{A, "NewFile <0>"}));
    // Another letter case is another document.
    const AnsiString upper = Dir.Write("A.htm", "upper\r\n");
    Info->Activate(upper);
    EXPECT_EQ(TabPaths(M).size(), 3u);
    // Activating the active document again changes nothing in the editor.
    Type("y");
    Info->Activate(upper);
    EXPECT_EQ(Text(), "yupper\r\n");
}

TEST_F(DocumentsTest, SwitchingParksTheDocumentInItsTemporaryCopyAndRestoresItsState)
{
    Info->Activate(A);
    M->Memo->SetSelStart(5);
    Type("new ");
    M->Memo->SetSelection(5, 4);
    const AnsiString idA = Item(A)->Id;
    Info->Activate(B);
    EXPECT_EQ(Text(), "bbb\r\n");
    EXPECT_EQ(M->Caption(), "KELVA DORE - b.htm");
    EXPECT_FALSE(M->Memo->Modified());
    EXPECT_EQ(Dir.Read("Temp/" + idA + ".tmp"), "aaa\r\nnew line2\r\n");
    const AnsiString section = Folder + "/Temp/" + idA + ".tmp";
    TIniFile restore(Folder + "/Temp/Restore.dat");
    EXPECT_EQ(restore.ReadString(section, "FullPath", ""), A);
    EXPECT_EQ(restore.ReadInteger(section, "Modified", -1), 1);
    const AnsiString time = restore.ReadString(section, "LastTime", "");
    ASSERT_EQ(time.size(), 17u);  // yy/mm/dd hh:nn:ss
    EXPECT_EQ(time[2], '/');
    EXPECT_EQ(time[8], ' ');
    EXPECT_EQ(time[14], ':');

    // An unmodified saved document leaves no copy when it is left.
    EXPECT_EQ(Opened(), B);
    const AnsiString idB = Item(B)->Id;
    Info->Activate(A);
    EXPECT_FALSE(FileExists(Folder + "/Temp/" + idB + ".tmp"));
    EXPECT_EQ(Text(), "aaa\r\nnew line2\r\n");
    EXPECT_TRUE(M->Memo->Modified());
    EXPECT_EQ(M->Caption(), "KELVA DORE - a.htm （更新）");
    EXPECT_EQ(M->Memo->SelStart(), 5);
    EXPECT_EQ(M->Memo->SelLength(), 4);
    // Switching back to an open tab fires no onOpened.
    EXPECT_EQ(Opened(), "-");

    // A new document's copy is written whatever its state; entering it again gives its text.
    Info->Activate("");
    Type("draft");
    Info->Activate(A);
    Info->Activate("NewFile <3>");
    EXPECT_EQ(Text(), "draft");
}

TEST_F(DocumentsTest, WithoutAutoBackupCopiesAreWrittenButNoRecord)
{
    TMain::WriteIniInteger("Kelvadore.ini", "EDIT", "AutoBackup", 0);
    Info->Activate(A);
    Type("z");
    Info->Activate(B);
    EXPECT_TRUE(FileExists(Info->TempPath(Item(A))));
    EXPECT_FALSE(FileExists(Folder + "/Temp/Restore.dat"));
    // The backup timer's action writes the active document even when nothing changed.
    TMain::WriteIniInteger("Kelvadore.ini", "EDIT", "AutoBackup", 1);
    Info->BackupActiveToTemp();
    EXPECT_EQ(Dir.Read("Temp/" + Item(B)->Id + ".tmp"), "bbb\r\n");
    TIniFile restore(Folder + "/Temp/Restore.dat");
    EXPECT_EQ(restore.ReadInteger(Info->TempPath(Item(B)), "Modified", -1), 0);
}

TEST_F(DocumentsTest, BackgroundTabsAreReadOnFirstEntry)
{
    Info->Activate(A);
    Opened();
    Info->OpenFileInBackground(C);
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{C, A}));
    EXPECT_EQ(Info->GetActivePath(), A);
    EXPECT_EQ(Text(), "aaa\r\nline2\r\n");
    Dir.Write("sub/c.htm", "changed before entry");
    Info->Activate(C);
    EXPECT_EQ(Text(), "changed before entry");
    EXPECT_FALSE(M->Memo->Modified());
    EXPECT_EQ(M->Caption(), "KELVA DORE - c.htm");
    EXPECT_EQ(Opened(), "-");  // none for a background tab
    EXPECT_EQ(Info->CurrentFolder, Folder + "/sub");
}

TEST_F(DocumentsTest, ReloadReadsTheFileAgainInTheActiveAndInABackgroundTab)
{
    Info->Activate(A);
    Info->Activate(B);
    Type("edit");
    const AnsiString oldId = Item(B)->Id;
    Dir.Write("b.htm", "from disk\r\n");
    Boxes.Answer = IDNO;  // the changes go
    Info->ReloadFile(B);
    EXPECT_EQ(Text(), "from disk\r\n");
    EXPECT_FALSE(M->Memo->Modified());
    EXPECT_NE(Item(B)->Id, oldId);  // a new id, a new copy name
    EXPECT_EQ(Info->ActiveId, Item(B)->Id);

    // A modified background tab: its copy takes the file and its mark goes.
    Info->Activate(A);
    Type("q");
    Info->Activate(B);
    ASSERT_EQ(Item(A)->Modified, 1);
    Dir.Write("a.htm", "A again");
    Info->ReloadFile(A);
    EXPECT_EQ(Text(), "from disk\r\n");
    EXPECT_EQ(Item(A)->Modified, 0);
    Info->Activate(A);
    EXPECT_EQ(Text(), "A again\r\n");
    EXPECT_FALSE(M->Memo->Modified());
}

TEST_F(DocumentsTest, RemovingTheActiveTabHandsOverToItsNeighbour)
{
    Info->Activate(A);
    Info->Activate(B);
    Info->Activate(C);  // tabs: c, b, a
    Info->RemoveTab(Item(C), true);
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{B, A}));
    EXPECT_EQ(Info->GetActivePath(), B);  // the right neighbour
    Info->RemoveTab(Item(A), false);      // a background tab: the active one stays
    EXPECT_EQ(Info->GetActivePath(), B);
    EXPECT_EQ(Captions(), (std::vector<AnsiString>{"b.htm"}));
    Info->Activate(A);  // a, b
    Info->RemoveTab(Item(B), true);
    EXPECT_EQ(Info->GetActivePath(), A);  // the rightmost hands over to its left
    Info->RemoveTab(Item(A), true);
    ASSERT_EQ(TabPaths(M).size(), 1u);
    EXPECT_TRUE(TAppInfo::IsNewFileName(TabPaths(M)[0]));
    EXPECT_EQ(M->FileBar->ButtonCount(), 1);
}

TEST_F(DocumentsTest, FailedOpensKeepThePreviousDocument)
{
    Info->Activate(A);
    Type("kept ");
    Boxes.Boxes.clear();
    Info->Activate(Folder + "/missing.htm");
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text,
              "ファイル missing.htm が見つかりませんでした。ファイルセレクタを最新の情報に更新してください。");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_ICONWARNING | MB_OK);
    // A file that exists but cannot be read gets no tab; the document shown stays with its text.
    Info->Activate("/proc/self/mem");
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_EQ(Boxes.Boxes[1].Text,
              "mem の読込が正常に終了しませんでした。読み込もうとしたファイルに問題がないかご確認ください。");
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{A}));
    EXPECT_EQ(Info->GetActivePath(), A);
    EXPECT_EQ(Text(), "kept aaa\r\nline2\r\n");
    EXPECT_TRUE(M->Memo->Modified());
    EXPECT_EQ(Info->Ready, 1);
    // A name with a character that code page 932 lacks reaches the program with '?' in its
    // place; it is refused as such, not as a missing file.
    std::ofstream(Folder + "/caf\xC3\xA9.htm") << "x";
    Info->Activate(Folder + "/caf?.htm");
    ASSERT_EQ(Boxes.Boxes.size(), 3u);
    EXPECT_EQ(Boxes.Boxes[2].Text,
              Folder + "/caf?.htm\r\nこのファイル名には表示できない文字が含まれているため、開くことができません。");
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{A}));

    // A background tab whose file went before its first entry: the read error reaches the
    // caller, and the document shown stays with its text, its tab active, the manager ready.
    Info->OpenFileInBackground(B);
    DeleteFile(B);
    EXPECT_THROW(Info->Activate(B), EFOpenError);
    EXPECT_EQ(Info->GetActivePath(), A);
    EXPECT_EQ(Text(), "kept aaa\r\nline2\r\n");
    EXPECT_EQ(Info->Ready, 1);
    EXPECT_TRUE(M->FileBar->Visible());
}

TEST_F(DocumentsTest, FoldersPipesDevicesAndHugeFilesEachHaveTheirMessage)
{
    Info->Activate(A);
    Boxes.Boxes.clear();
    const AnsiString pipe = Folder + "/pipe.htm";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // A sparse file: 2 GiB long without taking the disk space.
    const AnsiString big = Dir.Write("big.htm", "");
    ASSERT_EQ(::truncate(big.c_str(), 1ll << 31), 0);
    const std::pair<AnsiString, AnsiString> cases[] = {
        {Folder + "/sub", "sub はフォルダです。フォルダはファイルとして開くことができません。"},
        {pipe, "pipe.htm はパイプやデバイスなどの特殊なファイルのため、開くことができません。"},
        {"/dev/null", "null はパイプやデバイスなどの特殊なファイルのため、開くことができません。"},
        {big, "ファイル " + big + " は大きすぎるため開けません (開けるのは 2 GB 未満のテキストです)"},
    };
    for (const auto& [path, message] : cases) {
        Boxes.Boxes.clear();
        Info->Activate(path);
        ASSERT_EQ(Boxes.Boxes.size(), 1u) << path;
        EXPECT_EQ(Boxes.Boxes[0].Text, message);
        EXPECT_EQ(Info->GetActivePath(), A);
    }
    Boxes.Boxes.clear();
    Info->OpenFileInBackground(pipe);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, cases[1].second);
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{A}));
}

TEST_F(DocumentsTest, ReplacingTheActiveFileRetargetsItsTab)
{
    Info->Activate(A);
    Info->OpenInCurrentTab(C);
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{C}));
    EXPECT_EQ(Text(), "ccc");
    EXPECT_EQ(M->Caption(), "KELVA DORE - c.htm");
    EXPECT_EQ(M->FileBar->Buttons(0)->Caption(), "c.htm");
    Info->Activate(B);
    // A file open in another tab: the question, and No leaves everything.
    Boxes.Answer = IDNO;
    Info->ReplaceActiveFile(C);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "c.htm は既にタブに開かれています。対象のタブをアクティブにしますか？");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_YESNO | MB_ICONINFORMATION);
    EXPECT_EQ(Info->GetActivePath(), B);
    Boxes.Answer = IDYES;
    Info->ReplaceActiveFile(C);
    EXPECT_EQ(Info->GetActivePath(), C);

    // A file that is gone: the message, and the document stays in its tab.
    Boxes.Boxes.clear();
    Info->ReplaceActiveFile(Folder + "/gone.htm");
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "gone.htm の読込に失敗しました。\r\nこのファイルはすでに存在しない可能性があります。"
                                   "ファイルセレクタを最新の情報に更新してください。");
    EXPECT_EQ(Info->GetActivePath(), C);
    EXPECT_EQ(Text(), "ccc");
    // Reloading a file that is gone, or one not open, does nothing and says nothing.
    DeleteFile(C);
    Info->ReloadFile(C);
    Info->ReloadFile(A);
    EXPECT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Text(), "ccc");
}

TEST_F(DocumentsTest, AutoHiddenFileBarShowsFromTheSecondDocument)
{
    TMain::WriteIniInteger("Kelvadore.ini", "FILEBAR", "AutoHide", 1);
    Info->Activate(A);
    EXPECT_FALSE(M->FileBarPanel->Visible());
    Info->Activate(B);
    EXPECT_TRUE(M->FileBarPanel->Visible());
}

TEST_F(DocumentsTest, DroppedFilesOpenBehindTheLast)
{
    const std::vector<AnsiString> dropped{A, Folder + "/sub", B};
    M->Perform(WM_DROPFILES, reinterpret_cast<WPARAM>(&dropped), 0);
    // The blank document is not alone when the last file comes, so it stays.
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{B, A, "NewFile <0>"}));
    EXPECT_EQ(Info->GetActivePath(), B);
    EXPECT_TRUE(M->FileBar->Visible());
}

TEST_F(DocumentsTest, TabOrderOfTheLastRunComesBack)
{
    TMain::WriteIniInteger("Kelvadore.ini", "BOOT", "RestoreTabs", 1);
    Info->Activate(A);
    Info->Activate("");
    Info->Activate(B);  // b, NewFile, a
    ASSERT_TRUE(Finish());
    TIniFile tabs(Folder + "/tabs.dat");
    EXPECT_EQ(tabs.ReadInteger("ORDER", "total", -1), 2);
    EXPECT_EQ(tabs.ReadString("ORDER", "0", ""), A);
    EXPECT_EQ(tabs.ReadString("ORDER", "1", ""), B);
    // A normal end empties the Temp folder.
    EXPECT_TRUE(ListDirectory(Folder + "/Temp").empty());
    M = Start();
    EXPECT_EQ(TabPaths(M), (std::vector<AnsiString>{B, A}));
    EXPECT_EQ(M->AppInfo->GetActivePath(), A);
}

}  // namespace

namespace {

// A random walk of opening, creating, editing, switching and closing tabs, against a plain model
// of the tabs: their order, each document's text and modified flag, and the active one.
TEST_F(DocumentsTest, RandomWalkOfTabsMatchesAPlainModel)
{
    struct TDoc {
        AnsiString Path, Text;
        bool Modified = false;
    };
    const std::vector<AnsiString> files{A, B, C, Dir.Write("d.htm", "ddd\r\n")};
    std::vector<AnsiString> disk;
    for (const AnsiString& f : files) disk.push_back(Dir.Read(f.substr(Folder.size() + 1)));
    std::vector<TDoc> tabs{{"NewFile <0>", "", false}};
    size_t active = 0;
    int next = 1;
    std::mt19937 rng(20261212);
    for (int step = 0; step < 150; ++step) {
        const int op = static_cast<int>(rng() % 5);
        SCOPED_TRACE("step " + std::to_string(step) + " op " + std::to_string(op));
        if (op == 0) {  // open one of the files
            const size_t f = rng() % files.size();
            auto it = std::find_if(tabs.begin(), tabs.end(), [&](const TDoc& d) { return d.Path == files[f]; });
            Info->Activate(files[f]);
            if (it != tabs.end()) {
                active = static_cast<size_t>(it - tabs.begin());
            } else {
                if (tabs.size() == 1 && tabs[0].Path == "NewFile <0>" && !tabs[0].Modified) tabs.clear();
                tabs.insert(tabs.begin(), {files[f], disk[f], false});
                active = 0;
                ++next;
            }
        } else if (op == 1) {  // a new document
            Info->Activate("");
            tabs.insert(tabs.begin(), {"NewFile <" + std::to_string(next++) + ">", "", false});
            active = 0;
        } else if (op == 2) {  // an edit at the end of the text
            M->Memo->SetSelStart(static_cast<int>(tabs[active].Text.size()));
            Type("k");
            tabs[active].Text += "k";
            tabs[active].Modified = true;
        } else if (op == 3) {  // switch to another tab
            const size_t to = rng() % tabs.size();
            Info->Activate(tabs[to].Path);
            active = to;
        } else {  // close the active tab; a neighbour takes over
            Info->RemoveTab(Info->GetActiveItem(), true);
            if (tabs.size() == 1) {
                tabs.insert(tabs.begin(), {"NewFile <" + std::to_string(next++) + ">", "", false});
                tabs.pop_back();
                active = 0;
            } else {
                const size_t to = active + 1 == tabs.size() ? active - 1 : active;
                tabs.erase(tabs.begin() + static_cast<long>(active));
                active = to;
            }
        }
        std::vector<AnsiString> paths;
        for (const TDoc& d : tabs) paths.push_back(d.Path);
        ASSERT_EQ(TabPaths(M), paths);
        ASSERT_EQ(Info->GetActivePath(), tabs[active].Path);
        ASSERT_EQ(Text(), tabs[active].Text);
        ASSERT_EQ(M->Memo->Modified(), tabs[active].Modified);
        ASSERT_EQ(Info->Ready, 1);
    }
}

}  // namespace
