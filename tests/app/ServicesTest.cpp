// The main window's dialog and file services: placement, Escape-to-close, folder choice, folder trees, fonts and file listings.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "AppTesting.h"
#include "editor/VEditor.h"
#include "vcl/Dialogs.h"
#include "vcl/SysUtils.h"

namespace {

// Two kinds of anchor are checked in turn: a plain form, over which the dialog is centred, and an
// editor, under whose caret the dialog's frame is placed and then kept on the screen.
TEST(DialogPlacement, BesideAWindowAndUnderAnEditorsCaret)
{
    EnsureApplication();
    TForm owner(nullptr), dialog(nullptr);
    owner.SetBounds(100, 80, 300, 200);
    dialog.SetBounds(0, 0, 200, 100);
    TMain::PlaceUnderCaret(&dialog, &owner);
    // Centred over the owner: left 100 + (300 − 200) / 2 = 150, top 80 + (200 − 100) / 2 = 130.
    EXPECT_EQ(dialog.Left(), 150);
    EXPECT_EQ(dialog.Top(), 130);

    // A fixed 800 by 600 screen makes the edge cases below exact; the setting is undone at the end
    // of the test.
    Screen->SetSizeForTesting(800, 600);
    TForm host(nullptr);
    host.SetBounds(0, 0, 800, 600);
    auto* editor = NewObject<TEditor>(&host);
    editor->SetParent(&host);
    editor->SetAlign(alClient);
    host.Show();
    // The editor's caret, whether or not the editor has the focus (and with it the window
    // system's caret) at the time.
    editor->Lines()->SetTextStr("a\r\nbcd\r\n");
    editor->SetRow(1);
    editor->SetCol(2);
    // Caret at row 1, column 2 in screen terms: the left margin plus two column widths, and the
    // top margin plus one row height, which is the top of row 1.
    const TPoint screen = editor->ClientToScreen(
        {editor->LeftMargin() + 2 * editor->ColWidth(), editor->TopMargin() + editor->GetRowHeight()});
    TMain::PlaceUnderCaret(&dialog, editor);
    // The frame's top lies the font size plus 5 below that point, and its left lies 20 to the left
    // of the caret.
    EXPECT_EQ(dialog.FrameRect().Top, screen.y + editor->Font()->Size() + 5);
    EXPECT_EQ(dialog.FrameRect().Left, screen.x - 20);

    // Near the bottom and the right edge the dialog stays on the screen.
    dialog.SetBounds(0, 0, 200, 590);
    TMain::PlaceUnderCaret(&dialog, editor);
    // A 590-tall dialog is lifted so that its bottom sits 30 above the screen's 600: top = 600 −
    // 590 − 30 = −20.
    EXPECT_EQ(dialog.FrameRect().Top, 600 - 590 - 30);
    dialog.SetBounds(0, 0, 799, 100);
    TMain::PlaceUnderCaret(&dialog, editor);
    // A 799-wide dialog is pushed left until its right edge meets the screen's 800: 1 + 799 = 800.
    EXPECT_EQ(dialog.FrameRect().Left, 1);
    dialog.SetBounds(0, 0, 200, 100);
    // A dialog the window system has framed before: its frame, title bar included, goes under
    // the caret's row, not its client area.
    dialog.Show();
    // Showing and closing once gives the dialog a window-system frame, so its frame and client
    // rectangles now differ.
    dialog.Close();
    TMain::PlaceUnderCaret(&dialog, editor);
    EXPECT_EQ(dialog.FrameRect().Top, screen.y + editor->Font()->Size() + 5);
    EXPECT_EQ(dialog.FrameRect().Left, screen.x - 20);
    // The client area starts below the frame's top by the height of the title bar.
    EXPECT_GT(dialog.Top(), dialog.FrameRect().Top);
    Screen->SetSizeForTesting(0, 0);
}

TEST(CloseOnEscape, OnlyEscapeCloses)
{
    EnsureApplication();
    TForm f(nullptr);
    f.Show();
    // Any key other than Escape leaves the form shown.
    TMain::CloseOnEscape(&f, VK_RETURN);
    EXPECT_TRUE(f.Visible());
    TMain::CloseOnEscape(&f, VK_ESCAPE);
    EXPECT_FALSE(f.Visible());
}

TEST(BrowseForFolder, TitleInitialFolderAndTrailingSeparator)
{
    EnsureApplication();
    AnsiString seenCaption, seenInitial, answer;
    bool ok = true;
    // The handler stands in for the folder dialog: it records the caption and starting folder it
    // is given, hands back the answer set below, and returns ok as the dialog's result.
    SelectDirectoryHandler = [&](const AnsiString& Caption, const AnsiString& Initial, AnsiString& Dir) {
        seenCaption = Caption;
        seenInitial = Initial;
        Dir = answer;
        return ok;
    };
    AnsiString folder = "unchanged";
    answer = "/home/user/site/";
    EXPECT_TRUE(TMain::BrowseForFolder(0, folder, "/home"));
    EXPECT_EQ(seenCaption, "フォルダを選択して下さい。");
    EXPECT_EQ(seenInitial, "/home");
    // The trailing '/' of the chosen path is removed.
    EXPECT_EQ(folder, "/home/user/site");
    answer = "/";
    EXPECT_TRUE(TMain::BrowseForFolder(0, folder, ""));
    // The bare root keeps its only '/'.
    EXPECT_EQ(folder, "/");
    ok = false;
    EXPECT_FALSE(TMain::BrowseForFolder(0, folder, ""));
    // On cancel, the output folder is emptied rather than left as it was.
    EXPECT_EQ(folder, "");
    SelectDirectoryHandler = nullptr;
}

TEST(FileServices, NamesSizesAndTreePaths)
{
    // The empty name passes, since it holds no forbidden character.
    EXPECT_TRUE(TMain::IsValidFileName(""));
    EXPECT_TRUE(TMain::IsValidFileName("ページ.htm"));
    // These trail bytes must not be read as the forbidden '\' and '|' in the list below.
    EXPECT_TRUE(TMain::IsValidFileName("ソフト表ポ"));  // trail bytes 0x5C and 0x7C
    for (const char* bad : {"a\\b", "a/b", "a:b", "a,b", "a;b", "a*", "a?", "a\"", "a<", "a>", "a|"})
        EXPECT_FALSE(TMain::IsValidFileName(bad)) << bad;
    EXPECT_EQ(TMain::FormatFileSize(1023), "1023 バイト");
    EXPECT_EQ(TMain::FormatFileSize(1024), "1 KB");
    // Sizes of 1024 and above are shown in whole KB, rounded down: 2047 / 1024 gives 1.
    EXPECT_EQ(TMain::FormatFileSize(2047), "1 KB");
    // A negative size stays in bytes.
    EXPECT_EQ(TMain::FormatFileSize(-1), "-1 バイト");
    // Every index with a counterpart here names an absolute folder without a trailing '/'.
    for (int i : {0, 1, 2, 3, 5, 6, 7}) {
        const AnsiString f = TMain::GetSpecialFolder(i);
        ASSERT_FALSE(f.empty()) << i;
        EXPECT_EQ(f[0], '/') << i;
        EXPECT_NE(f.back(), '/') << i;
    }
    EXPECT_EQ(TMain::GetSpecialFolder(0), "/usr/share");
    // Index 4 has no folder, nor do indices outside 0 to 7.
    EXPECT_EQ(TMain::GetSpecialFolder(4), "");
    EXPECT_EQ(TMain::GetSpecialFolder(-1), "");
    EXPECT_EQ(TMain::GetSpecialFolder(8), "");

    EnsureApplication();
    TForm f(nullptr);
    auto* tree = new TTreeView(&f);
    TTreeNode* root = tree->AddChild(nullptr, "root");
    TTreeNode* one = tree->AddChild(root, "one");
    TTreeNode* two = tree->AddChild(one, "two");
    // The root's own text never appears in a path; each deeper level is joined to the one above
    // with the separator.
    EXPECT_EQ(TMain::TreeNodePath(tree, root, "/"), "");
    EXPECT_EQ(TMain::TreeNodePath(tree, one, "/"), "one");
    EXPECT_EQ(TMain::TreeNodePath(tree, two, "/"), "one/two");
}

TEST(FileServices, ListingsAndDetails)
{
    TempDir dir;
    dir.Write("page.htm", "12345");
    dir.Write("page.html", "");
    dir.Write("README", "");
    ::mkdir(dir.File("sub").c_str(), 0755);
    TStringList files;
    TMain::ListFiles(&files, dir.Path(), "*.htm;*.html");
    EXPECT_EQ(files.CommaText(), "page.htm");
    files.Clear();
    // "*.*" also matches README, which has no dot, and the empty pattern after the last ';' adds
    // nothing.
    TMain::ListFiles(&files, dir.Path(), "*.*;");
    // Sorting keeps the check independent of the order in which the folder is read.
    files.Sort();
    EXPECT_EQ(files.CommaText(), "page.htm,page.html,README");
    TStringList folders;
    TMain::ListSubFolders(&folders, dir.Path());
    EXPECT_EQ(folders.CommaText(), "sub");
    EXPECT_TRUE(TMain::HasSubFolders(dir.Path()));
    // A folder with no sub-folders, and one that does not exist, both give false without an error.
    EXPECT_FALSE(TMain::HasSubFolders(dir.File("sub")));
    EXPECT_FALSE(TMain::HasSubFolders(dir.File("missing")));

    AnsiString type, date;
    int64_t size = 0;
    TMain::GetFileDetails(dir.File("page.htm"), type, date, size);
    // The size is the file's byte count, here the 5 bytes of "12345".
    EXPECT_EQ(size, 5);
    EXPECT_EQ(std::count(date.begin(), date.end(), '/'), 2);
    TMain::GetFileDetails(dir.File("sub"), type, date, size);
    // A folder reports size −1.
    EXPECT_EQ(size, -1);
    TMain::GetFileDetails(dir.File("missing"), type, date, size);
    // A missing file also reports −1, and its type and date are emptied.
    EXPECT_EQ(size, -1);
    EXPECT_EQ(date, "");
    EXPECT_EQ(type, "");
}

TEST(FileServices, FolderTreeDoesNotFollowLinksIntoLoops)
{
    EnsureApplication();
    TempDir dir;
    ::mkdir(dir.File("a").c_str(), 0755);
    ::mkdir(dir.File("a/b").c_str(), 0755);
    // The link a/b/up points back to a, which makes a loop.
    ASSERT_EQ(::symlink(dir.File("a").c_str(), dir.File("a/b/up").c_str()), 0);
    TForm f(nullptr);
    auto* tree = new TTreeView(&f);
    // With a null parent, a's sub-folders become roots; 3 and 4 are the image and selected-image
    // indices each node receives.
    TMain::AddSubFolderNodes(tree, nullptr, dir.File("a"), 3, 4);
    ASSERT_EQ(tree->RootCount(), 1);
    TTreeNode* b = tree->Roots(0);
    EXPECT_EQ(b->Text(), "b");
    EXPECT_EQ(b->ImageIndex(), 3);
    EXPECT_EQ(b->SelectedIndex(), 4);
    ASSERT_EQ(b->Count(), 1);
    EXPECT_EQ(b->Item(0)->Text(), "up");  // listed, but not entered again
    EXPECT_EQ(b->Item(0)->Count(), 0);
}

TEST(FileServices, FontListsFollowTheFilters)
{
    EnsureApplication();
    TStringList fixed, japanese, other, all;
    TMain::EnumFonts(&fixed, 0);
    TMain::EnumFonts(&japanese, 1);
    TMain::EnumFonts(&other, 2);
    TMain::EnumFonts(&all, 3);
    EXPECT_GT(fixed.Count(), 0);  // the IPA Gothic fonts are installed
    EXPECT_LE(fixed.Count(), japanese.Count());
    // Filters 1 and 2 split filter 3's list between them.
    EXPECT_EQ(japanese.Count() + other.Count(), all.Count());
    // No listed name starts a vertical variant marked with '@'.
    for (int i = 0; i < all.Count(); ++i) EXPECT_EQ(all[i].find('@'), AnsiString::npos);
    TStringList none;
    TMain::EnumFonts(&none, 4);
    // An unknown filter value gives an empty list.
    EXPECT_EQ(none.Count(), 0);
}

}  // namespace

TEST(ColorServices, ColorsWrittenAsHtmlText)
{
    const struct {
        const char* Code;
        TColor Color;  // 0x00BBGGRR
    } cases[] = {
        {"#1A3", 0x33AA11},  // #RGB widened to #11AA33
        {" #fff ", 0xFFFFFF},
        {"#102030", 0x302010},
        {"red", 0x0000FF},
        {"NoSuchName", 0},  // an unknown name is black
        {"rgb(1,2,3)", static_cast<TColor>(-1)},
        {"#zz", static_cast<TColor>(-1)},
    };
    // Codes that cannot be parsed give −1, which differs from black (0), the result for an unknown
    // colour name.
    for (const auto& c : cases) EXPECT_EQ(TMain::ColorFromCode(c.Code), c.Color) << c.Code;
}
