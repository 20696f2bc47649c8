// The file selector: its listing (filters, sorts, views), its opening road with the script's events, navigation, the pop-up menu's enabling and the file commands.
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "AppTesting.h"
#include "files/FileThumbnails.h"
#include "script/Tkvsscript.h"
#include "vcl/Clipbrd.h"
#include "vcl/Jpeg.h"
#include "vcl/IniFiles.h"
#include "vcl/Lists.h"
#include "win/ShellRun.h"

namespace {

using TItems = TMain::TFileItems;

// The order the sorts must give: a selection sort that keeps the first best record.
template <class TBetter>
void ReferenceSort(TItems& Items, TBetter Better)
{
    // For each slot i, the earliest of the best remaining records wins, because best moves only on
    // a strictly better record. The winner is erased and reinserted at i rather than swapped, so
    // the records it passes keep their order. For example, with keys 2a, 2b, 1 ascending, a swap
    // of slots 0 and 2 would give 1, 2b, 2a; erase and insert give 1, 2a, 2b.
    for (size_t i = 0; i < Items.size(); ++i) {
        size_t best = i;
        for (size_t j = i + 1; j < Items.size(); ++j)
            if (Better(*Items[j], *Items[best])) best = j;
        auto taken = std::move(Items[best]);
        Items.erase(Items.begin() + static_cast<long>(best));
        Items.insert(Items.begin() + static_cast<long>(i), std::move(taken));
    }
}

// Compares the records by their Index, not by their names, since names repeat and only Index shows
// which of two equal records came first.
std::vector<int> Order(const TItems& Items)
{
    std::vector<int> order;
    for (const auto& i : Items) order.push_back(i->Index);
    return order;
}

TEST(FileSelectorSortTest, SortsMatchTheStableSelectionSortOnRandomLists)
{
    // A fixed seed, so every run draws the same 200 lists and a failure reproduces.
    std::mt19937 rng(20261212);
    // Names differ only in case or repeat outright, so the case-insensitive comparison often ties
    // and the order of ties gets tested.
    const char* const names[] = {"a", "A", "b", "B.htm", "a.htm", "index.html", "Index.HTML", "z", "\x83\x41", "_x", "1"};
    // Includes the empty extension and extensions that differ only in case, so extension ties are
    // common.
    const char* const exts[] = {"", ".htm", ".HTM", ".!!a", ".!!b", ".png", ".txt"};
    for (int round = 0; round < 200; ++round) {
        TItems base;
        // Lists hold 0 to 29 records, so the empty list and the one-record list occur too.
        const int n = static_cast<int>(rng() % 30);
        for (int k = 0; k < n; ++k) {
            auto item = std::make_unique<TMain::TFileItem>();
            item->Name = names[rng() % std::size(names)];
            item->Ext = exts[rng() % std::size(exts)];
            // About one record in three is a folder.
            item->Folder = rng() % 3 == 0;
            // Index is the record's place in the unsorted list, which Order reads back to show how
            // ties were broken.
            item->Index = k;
            base.push_back(std::move(item));
        }
        // Items are unique_ptr and cannot be copied, so each sort gets fresh deep copies built
        // field by field from the same base.
        auto copy = [&base] {
            TItems c;
            for (const auto& i : base) {
                auto d = std::make_unique<TMain::TFileItem>();
                d->Name = i->Name, d->Ext = i->Ext, d->Folder = i->Folder, d->Index = i->Index;
                c.push_back(std::move(d));
            }
            return c;
        };
        // Case-insensitive first, then bytewise for names that differ only in case, so "A" (0x41)
        // sorts before "a" (0x61) ascending. Identical names give 0, so neither is better and the
        // original order must survive.
        auto cmp = [](const AnsiString& A, const AnsiString& B) {
            const int c = AnsiCompareText(A, B);
            return c != 0 ? c : A.compare(B);
        };
        // Descending uses the reversed comparison, not a reversed result, so equal keys keep their
        // original order in both directions.
        for (const bool up : {true, false}) {
            TItems got = copy(), want = copy();
            TMain::SortFileItemsByName(got, up);
            ReferenceSort(want, [&](const auto& X, const auto& Y) {
                return up ? cmp(X.Name, Y.Name) < 0 : cmp(X.Name, Y.Name) > 0;
            });
            // ASSERT ends the test at the first mismatching list, which keeps its seed-determined
            // round easy to find.
            ASSERT_EQ(Order(got), Order(want));
            got = copy(), want = copy();
            TMain::SortFileItemsByExt(got, up);
            ReferenceSort(want, [&](const auto& X, const auto& Y) {
                return up ? cmp(X.Ext, Y.Ext) < 0 : cmp(X.Ext, Y.Ext) > 0;
            });
            ASSERT_EQ(Order(got), Order(want));
            got = copy(), want = copy();
            TMain::GroupFolderItems(got, up);
            // A record beats another only when it is on the wanted side and the other is not.
            // Ascending puts folders first, descending puts files first, and each group keeps its
            // original order.
            ReferenceSort(want, [&](const auto& X, const auto& Y) { return (X.Folder != 0) == up && (Y.Folder != 0) != up; });
            ASSERT_EQ(Order(got), Order(want));
        }
    }
}

class FileSelectorTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        // Shell requests are recorded, not run. The program is recorded when one is given,
        // otherwise the document, and each request reports success.
        ShellRequestHandler = [this](const TShellRequest& R) {
            Shell.push_back(R.Program.empty() ? R.Document : R.Program);
            return true;
        };
        // The path is recorded and really removed from disk, so later DirectoryExists checks see
        // the result. Success is reported only when something was removed.
        TrashHandler = [this](const AnsiString& Path) {
            Trashed.push_back(Path);
            std::error_code ec;
            return std::filesystem::remove_all(SysPath(Path), ec) > 0;
        };
        ForceDirectory(Folder + "/site");
        ForceDirectory(Folder + "/site/sub");
        // The dot entries stay out of the list unless ShowHiddenFile is set.
        ForceDirectory(Folder + "/site/.git");
        Dir.Write("site/b.htm", "B");
        Dir.Write("site/A.txt", "A");
        Dir.Write("site/noext", "");
        Dir.Write("site/p.png", "");
        Dir.Write("site/.hidden", "");
        Dir.Write("site/sub/c.htm", "C");
        Window.reset(new TMain(Application));
        Window->Show();
        M = Window.get();
        // Message boxes raised while the window came up are dropped, so each test counts only its
        // own.
        Boxes.Boxes.clear();
        M->AppInfo->SetCurrentDir(Site(), true);
    }
    AnsiString Site() const { return Folder + "/site"; }
    std::vector<AnsiString> Names() const
    {
        std::vector<AnsiString> names;
        // Reads the list box's strings, the entries as shown and in shown order.
        for (int i = 0; i < M->FileSelector->Items()->Count(); ++i) names.push_back(M->FileSelector->Items()->Get(i));
        return names;
    }
    void Select(const AnsiString& Name)
    {
        // The ASSERT returns only from this helper, and the failure is still recorded for the
        // test.
        const int i = M->FileSelector->Items()->IndexOf(Name);
        ASSERT_GE(i, 0) << Name;
        M->FileSelector->SetItemIndex(i);
    }
    void Set(const AnsiString& Section, const char* Key, const AnsiString& Value)
    {
        // Writes straight to the settings file; the value counts from the next listing, which the
        // tests cause through a sort click or a refresh.
        TIniFile(Folder + "/Kelvadore.ini").WriteString(Section, Key, Value);
    }
    // Drives the key handler directly with the list box as sender.
    void Press(WORD Key, TShiftState Shift = 0) { M->FileSelectorKeyDown(M->FileSelector, Key, Shift); }
    TMain* M = nullptr;
    std::vector<AnsiString> Shell, Trashed;
};

TEST_F(FileSelectorTest, ListsFoldersFirstThenFilesWithoutHiddenOnes)
{
    // Folders come before files, and the names compare without case, so "A.txt" precedes "b.htm";
    // ".git" and ".hidden" are left out.
    EXPECT_EQ(Names(), (std::vector<AnsiString>{"sub", "A.txt", "b.htm", "noext", "p.png"}));
    EXPECT_EQ(M->FileSelector->ItemHeight(), 20);
    // Descending: files first, then folders, each descending.
    M->DownSortClick(nullptr);
    EXPECT_EQ(Names(), (std::vector<AnsiString>{"p.png", "noext", "b.htm", "A.txt", "sub"}));
    // By extension: none first, then folders, then by extension.
    M->UpSortClick(nullptr);
    M->SortByExtClick(nullptr);
    // Extensions compare without case too: ".htm", then ".png", then ".txt".
    EXPECT_EQ(Names(), (std::vector<AnsiString>{"noext", "sub", "b.htm", "p.png", "A.txt"}));
    // The folder's own filter, hidden entries shown.
    Set(Site(), "UseVisibleExt", "1");
    Set(Site(), "VisibleExt", "*.HTM;");
    Set("FILESELECTOR", "ShowHiddenFile", "1");
    M->SortByFileNameClick(nullptr);
    // The filter matches b.htm despite the case and does not apply to folders; ".hidden", A.txt,
    // noext and p.png fail it.
    EXPECT_EQ(Names(), (std::vector<AnsiString>{".git", "sub", "b.htm"}));
    // The detailed view is 50 pixels a line.
    M->QuickChangeViewModeButtonClick(nullptr);
    EXPECT_EQ(M->FileSelector->ItemHeight(), 50);
    EXPECT_EQ(M->QuickChangeViewModeButton->Hint(), "現在：詳細表示");
}

TEST_F(FileSelectorTest, UnreadableOrVanishedFolderListsNothing)
{
    // A folder that does not exist lists nothing rather than failing, and up still goes to its
    // parent.
    M->AppInfo->SetCurrentDir(Folder + "/gone", true);
    EXPECT_TRUE(Names().empty());
    M->UpDirClick(nullptr);
    EXPECT_EQ(M->AppInfo->CurrentFolder, Folder);
}

TEST_F(FileSelectorTest, UpGoesToTheRootThenToTheVolumes)
{
    // Above the root comes the volume list, whose first entry is "/"; up from there stays put.
    M->AppInfo->SetCurrentDir("/tmp", true);
    M->UpDirClick(nullptr);
    EXPECT_EQ(M->AppInfo->CurrentFolder, "/");
    M->UpDirClick(nullptr);
    EXPECT_EQ(M->AppInfo->CurrentFolder, "My Computer");
    ASSERT_FALSE(Names().empty());
    EXPECT_EQ(Names()[0], "/");
    M->UpDirClick(nullptr);
    EXPECT_EQ(M->AppInfo->CurrentFolder, "My Computer");
    // A drive entry enters its volume; back and forward walk the history.
    M->FileSelector->SetItemIndex(0);
    // Entry 0 is "/", so Enter goes back to the root and adds a history step that back and forward
    // then walk.
    Press(VK_RETURN);
    EXPECT_EQ(M->AppInfo->CurrentFolder, "/");
    M->BackDirClick(nullptr);
    EXPECT_EQ(M->AppInfo->CurrentFolder, "My Computer");
    M->NextDirClick(nullptr);
    EXPECT_EQ(M->AppInfo->CurrentFolder, "/");
}

TEST_F(FileSelectorTest, EnterOpensFilesAndFoldersAndPicturesGoToTheBrowser)
{
    Select("b.htm");
    Press(VK_RETURN);
    EXPECT_EQ(M->AppInfo->GetActivePath(), Site() + "/b.htm");
    // The active document's entry is selected.
    EXPECT_EQ(M->FileSelector->ItemIndex(), M->FileSelector->Items()->IndexOf("b.htm"));
    Select("A.txt");
    // Ctrl opens the file as a tab but leaves b.htm in front.
    Press(VK_RETURN, ssCtrl);  // in the background
    EXPECT_EQ(M->AppInfo->GetActivePath(), Site() + "/b.htm");
    EXPECT_NE(M->AppInfo->FindByPath(Site() + "/A.txt"), nullptr);
    Select("p.png");
    // Space on a picture turns on the picture browser instead of opening the picture as a
    // document.
    Press(VK_SPACE);
    EXPECT_EQ(M->AppInfo->GetActivePath(), Site() + "/b.htm");
    EXPECT_TRUE(M->Item("ShowPictureBrowser")->Checked());
    Select("sub");
    Press(VK_RETURN);
    EXPECT_EQ(M->AppInfo->CurrentFolder, Site() + "/sub");
}

TEST_F(FileSelectorTest, ProgramsAreStartedOnlyAfterYes)
{
    Dir.Write("site/run.sh", "#!/bin/sh\n");
    Dir.Write("site/setup.exe", "");
    // run.sh is made executable; setup.exe is a program by its name alone, and both must ask
    // first.
    ASSERT_EQ(::chmod((Site() + "/run.sh").c_str(), 0755), 0);
    M->RefreshFileSelectorClick(nullptr);
    // Answers are taken in order: No for run.sh, Yes for setup.exe, so only setup.exe reaches the
    // shell.
    Boxes.Answers = {IDNO, IDYES};
    Select("run.sh");
    Press(VK_RETURN);
    Select("setup.exe");
    Press(VK_RETURN);
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "run.sh を起動しますか？");
    EXPECT_EQ(Shell, (std::vector<AnsiString>{Site() + "/setup.exe"}));
    // Neither program was opened as a document, so at most the start-up tab is there.
    EXPECT_TRUE(M->AppInfo->Tabs.size() <= 1);
}

TEST_F(FileSelectorTest, ScriptEventsSeeTheClickAndCanStopIt)
{
    // The handler records the clicked path and clears default, which cancels the opening; Enter
    // goes through the same event.
    Dir.Write("kvs/basic.kvs", "event Main.FileSelector.onMouseDown()\n{\n$path = $evt.path\n$evt.default = 0\n};\n"
                               "event Main.OpenAllFiles.onOpened()\n{\n$opened = 1\n};\n");
    Select("b.htm");
    Press(VK_RETURN);
    EXPECT_EQ(M->Script->VariableValue("$path"), Site() + "/b.htm");
    EXPECT_EQ(M->AppInfo->FindByPath(Site() + "/b.htm"), nullptr);
    // A right click waits for the answer too: the selection stays.
    M->FileSelectorMouseDown(M->FileSelector, mbRight, ssRight, 5, 5);
    EXPECT_EQ(M->FileSelector->ItemIndex(), M->FileSelector->Items()->IndexOf("b.htm"));
    // Opening all files opens the ordinary ones and fires onOpened.
    M->OpenAllFilesClick(M->Item("OpenAllFiles"));
    EXPECT_EQ(M->Script->VariableValue("$opened"), "1");
    EXPECT_NE(M->AppInfo->FindByPath(Site() + "/noext"), nullptr);
    EXPECT_EQ(M->AppInfo->FindByPath(Site() + "/p.png"), nullptr);
}

TEST_F(FileSelectorTest, PopupEnablesItsItemsByTheSelectedEntry)
{
    struct TCase {
        const char* Entry;  // empty: nothing selected
        const char* Item;
        bool On;
    };
    const TCase cases[] = {
        {"", "OpenSelectedFile", false},         {"A.txt", "OpenSelectedFile", true},
        {"p.png", "OpenSelectedFile", false},    {"sub", "OpenSelectedFile", false},
        {"p.png", "CopyFilename", true},         {"sub", "CopyFilename", false},
        {"p.png", "InsertImgTag", true},         {"A.txt", "OpenFileByPictureBrowser", false},
        {"A.txt", "SetIndex", true},             {"p.png", "SetIndex", false},
        {"sub", "DeleteSelectedFile", true},     {"", "DeleteSelectedFile", false},
        {"sub", "ShowSelectedFileProperty", true}, {"", "ShowSelectedFileProperty", false},
        {"", "OpenIndexByBrowser", false},       {"", "CreateNewDirectory", true},
        {"", "OpenFolder", true},                {"sub", "OpenAllFiles", true},
    };
    for (const TCase& c : cases) {
        // An empty Entry clears the selection with index -1.
        if (*c.Entry) Select(c.Entry);
        else M->FileSelector->SetItemIndex(-1);
        // Enabling is worked out on each popup from the current selection, so every case fires the
        // popup anew.
        M->FileSelectorMenu->OnPopup(M->FileSelectorMenu);
        EXPECT_EQ(M->Item(c.Item)->Enabled(), c.On) << c.Entry << " " << c.Item;
    }
    // A picture gets its preview entries right after the anchor; another entry loses them.
    Select("p.png");
    M->FileSelectorMenu->OnPopup(M->FileSelectorMenu);
    TMenuItem* items = M->FileSelectorMenu->Items();
    // The preview items are inserted on a picture's popup and removed again otherwise, when Item
    // finds no such name.
    const int anchor = items->IndexOf(M->Item("PicturePreviewBorder"));
    EXPECT_EQ(items->Items(anchor + 1)->Name(), "FileSelectorAboutPreviewPicture");
    EXPECT_EQ(items->Items(anchor + 2)->Name(), "FileSelectorPicturePreviewMenu");
    Select("A.txt");
    M->FileSelectorMenu->OnPopup(M->FileSelectorMenu);
    EXPECT_EQ(M->Item("FileSelectorPicturePreviewMenu"), nullptr);
}

TEST_F(FileSelectorTest, DeleteAsksEverythingBeforeClosingAndCountsOnlyDocumentsInside)
{
    // sub2's path starts with sub's path, so a plain prefix match would count d.htm as inside sub.
    ForceDirectory(Folder + "/site/sub2");
    Dir.Write("site/sub2/d.htm", "D");
    M->AppInfo->Activate(Site() + "/sub/c.htm");
    M->AppInfo->OpenFile(Site() + "/sub2/d.htm", false);  // "sub2" contains "sub" but is not inside it
    M->AppInfo->SetCurrentDir(Site(), true);
    Select("sub");
    Boxes.Answers = {IDYES, IDNO};  // the open documents, then the trash
    // Both questions come before anything closes, so the No about the trash leaves c.htm open.
    M->DeleteSelectedFileClick(nullptr);
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    // Only c.htm is counted.
    EXPECT_NE(Boxes.Boxes[0].Text.find("ある 1 個 のファイル"), AnsiString::npos);
    EXPECT_NE(M->AppInfo->FindByPath(Site() + "/sub/c.htm"), nullptr);  // a No closes nothing
    EXPECT_TRUE(DirectoryExists(Site() + "/sub"));
    Boxes.Answers = {IDYES, IDYES};
    // With both answers Yes, c.htm closes, d.htm stays open, the folder goes and the listing drops
    // it. The first remaining tab comes to the front.
    M->DeleteSelectedFileClick(nullptr);
    EXPECT_EQ(M->AppInfo->FindByPath(Site() + "/sub/c.htm"), nullptr);
    EXPECT_NE(M->AppInfo->FindByPath(Site() + "/sub2/d.htm"), nullptr);
    EXPECT_FALSE(DirectoryExists(Site() + "/sub"));
    EXPECT_EQ(M->FileSelector->Items()->IndexOf("sub"), -1);
    EXPECT_EQ(M->AppInfo->GetActivePath(), M->AppInfo->Tabs[0]->FullPath);
}

TEST_F(FileSelectorTest, CopiesAndTheirMessages)
{
    // The two files sit on either side of the point where copying shows a message; the clipboard
    // gets the text either way, two characters longer than the file.
    Dir.Write("site/exact.txt", AnsiString(3998, 'x'));
    Dir.Write("site/over.txt", AnsiString(3999, 'x'));
    M->RefreshFileSelectorClick(nullptr);
    Select("exact.txt");
    M->CopyDocumentClick(nullptr);
    EXPECT_TRUE(Boxes.Boxes.empty());
    EXPECT_EQ(Clipboard()->AsText().size(), 4000u);
    Select("over.txt");
    M->CopyDocumentClick(nullptr);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Clipboard()->AsText().size(), 4001u);
    // An entry removed behind the list's back.
    DeleteFile(Site() + "/over.txt");
    M->CopyDocumentClick(nullptr);
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_NE(Boxes.Boxes[1].Text.find("over.txt の読込に失敗しました。"), AnsiString::npos);
    Select("A.txt");
    M->CopyFullPathClick(nullptr);
    EXPECT_EQ(Clipboard()->AsText(), Site() + "/A.txt");
}

}  // namespace

namespace {

// The detailed view's thumbnails come from worker threads after the list shows. A refresh before
// they have all come (another folder whose pictures have the same names, then the same folder
// again) drops the earlier listing's: every entry ends with its own folder's picture.
TEST_F(FileSelectorTest, ARefreshWhileThumbnailsLoadLeavesOnlyTheNewListingsPictures)
{
    // Both folders get 60 solid pictures with the same names p0 to p59, so only the colour tells
    // which listing a thumbnail came from.
    auto pictures = [this](const AnsiString& Name, TColor Color) {
        ForceDirectory(Folder + "/" + Name);
        TBitmap b;
        b.SetSize(64, 48);
        b.Canvas()->Brush()->SetColor(Color);
        b.Canvas()->FillRect(Rect(0, 0, 64, 48));
        for (int i = 0; i < 60; ++i)
            EXPECT_TRUE(WritePictureFile(&b, Folder + "/" + Name + "/p" + IntToStr(i) + ".jpg", "JPG"));
    };
    pictures("red", clRed);
    pictures("blue", clBlue);
    // Style 1 is the detailed view, the one that shows thumbnails.
    Set("FSDI", "DrawingStyle", "1");
    M->AppInfo->SetCurrentDir(Folder + "/red", true);
    TFileThumbnails* thumbnails = TFileThumbnails::Of(M);
    // Work is still pending right after the listing, so the folder change below happens while the
    // pictures load.
    EXPECT_GT(thumbnails->Pending(), 0);
    M->AppInfo->SetCurrentDir(Folder + "/blue", true);
    M->RefreshFileSelector(false);
    // ProcessUntil runs the message loop until no thumbnail work is left, and fails if that never
    // happens.
    ASSERT_TRUE(ProcessUntil([&] { return thumbnails->Pending() == 0; }));
    ASSERT_EQ(M->FileItems.size(), 60u);
    for (const auto& item : M->FileItems) {
        ASSERT_FALSE(item->Icon->Empty()) << item->Name;
        TBitmap shot;
        item->Icon->ToBitmap(&shot, clWhite);
        // Samples a pixel well inside the thumbnail.
        const uint32_t pixel = shot.ScanLine(8)[8] & 0xFFFFFF;  // 0x00RRGGBB
        // JPEG is lossy, so the colour is checked by thresholds: little red and much blue means
        // the blue folder's picture.
        EXPECT_LT(pixel >> 16, 0x40u) << item->Name;
        EXPECT_GT(pixel & 0xFF, 0xC0u) << item->Name;
    }
    // A picture that does not decode gets the placeholder, not an empty icon.
    Dir.Write("blue/broken.jpg", "not a picture");
    // broken.jpg sorts before p0.jpg, so it becomes the first entry.
    M->RefreshFileSelector(false);
    ASSERT_TRUE(ProcessUntil([&] { return thumbnails->Pending() == 0; }));
    EXPECT_FALSE(M->FileItems.front()->Icon->Empty());
    EXPECT_EQ(M->FileItems.front()->Name, "broken.jpg");
}

// Pictures only the image plug-ins read (a PNG the size of a poster costs seconds) decode on a
// worker thread of their own: the list shows at once, and each entry gets its own thumbnail
// afterwards, or the placeholder.
TEST_F(FileSelectorTest, PluginPicturesGetTheirThumbnailsAfterTheListShows)
{
    // Copies the plug-in from beside the test executable into the test folder.
    Dir.Write("kvpng.spi", ReadWholeFile(ExtractFilePath(Application->ExeName()) + "kvpng.spi"));
    ForceDirectory(Folder + "/png");
    TBitmap b;
    b.SetSize(64, 48);
    b.Canvas()->Brush()->SetColor(clLime);
    b.Canvas()->FillRect(Rect(0, 0, 64, 48));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(WritePictureFile(&b, Folder + "/png/p" + IntToStr(i) + ".png", "PNG"));
    Dir.Write("png/broken.png", "not a picture");
    Set("FSDI", "DrawingStyle", "1");
    M->AppInfo->SetCurrentDir(Folder + "/png", true);
    TFileThumbnails* thumbnails = TFileThumbnails::Of(M);
    // Work is still pending when the listing returns, so decoding has not held the list back.
    EXPECT_GT(thumbnails->Pending(), 0);
    // All four entries are listed at once, including the one that does not decode.
    ASSERT_EQ(M->FileItems.size(), 4u);
    ASSERT_TRUE(ProcessUntil([&] { return thumbnails->Pending() == 0; }));
    for (const auto& item : M->FileItems) {
        ASSERT_FALSE(item->Icon->Empty()) << item->Name;
        TBitmap shot;
        item->Icon->ToBitmap(&shot, clWhite);
        const uint32_t pixel = shot.ScanLine(8)[8] & 0xFFFFFF;  // 0x00RRGGBB
        // PNG is lossless, so the good pictures must give exact lime, and the placeholder of
        // broken.png must not.
        EXPECT_EQ(pixel == 0x00FF00, item->Name != "broken.png") << item->Name;
    }
}

// Scrolled fully sideways, the widest name ends at the list's right edge, in both views.
TEST_F(FileSelectorTest, TheScrollWidthEndsWhereTheWidestNameEnds)
{
    Dir.Write("site/wwwwww.htm", "");
    // The window is wide enough that the name fits, which the check at the scroll width needs.
    M->SetBounds(0, 0, 1000, 700);
    for (const char* style : {"0", "1"}) {
        Set("FSDI", "DrawingStyle", style);
        M->RefreshFileSelector(true);
        // Nothing is selected, so a highlighted row's colours cannot count as text.
        M->FileSelector->SetItemIndex(-1);
        TListBox* box = M->FileSelector;
        const int row = box->Items()->IndexOf("wwwwww.htm");
        ASSERT_GE(row, 0);
        ASSERT_LT(box->ScrollWidth(), box->ClientWidth()) << "the name must fit for this check";
        box->SetTopIndex(row);
        TBitmap shot;
        shot.SetSize(box->Width(), box->Height());
        box->PaintTo(shot.Canvas(), 0, 0);
        // The shot includes the border while item rectangles are in client coordinates; half the
        // height difference is taken as the border on each side.
        const int edge = (box->Height() - box->ClientHeight()) / 2;
        const TRect r = box->ItemRect(row);
        ASSERT_TRUE(r.Top >= 0 && r.Bottom <= box->ClientHeight()) << style;
        // The name's line: the whole row in the normal view, its first line in the detailed one.
        const int bottom = style[0] == '0' ? r.Bottom : r.Top + 17;
        // The background is sampled at the row's far right, one line below its top, where no text
        // reaches.
        const uint32_t back = shot.ScanLine(r.Top + 1 + edge)[box->ClientWidth() - 1 + edge] & 0xFFFFFF;
        // Finds the rightmost client column on the name's lines whose pixel differs from the
        // background.
        int right = -1;
        for (int y = r.Top; y < bottom; ++y) {
            const uint32_t* line = shot.ScanLine(y + edge);
            for (int x = 0; x < box->ClientWidth(); ++x)
                if ((line[x + edge] & 0xFFFFFF) != back) right = std::max(right, x);
        }
        // The widest name's last drawn pixel must fall within the last four columns of the scroll
        // width, neither past it nor well short of it.
        EXPECT_LT(right, box->ScrollWidth()) << style;
        EXPECT_GE(right, box->ScrollWidth() - 4) << style;
    }
}

}  // namespace
