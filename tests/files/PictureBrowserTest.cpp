// The picture browser: the listing and its icons, opening entries, folder buttons, the wallpaper view, copy commands, the rename refusal, favourites, settings and the main window's toggle.
#include <sys/stat.h>

#include "FilesTesting.h"
#include "app/AppTesting.h"
#include "files/Upicturebrowser.h"
#include "files/Urenamefile.h"
#include "stores/Ufavoriteeditor.h"
#include "stores/Uregfavorite.h"
#include "vcl/Clipbrd.h"
#include "vcl/IniFiles.h"
#include "win/ImagePlugins.h"
#include "win/MainThread.h"

using namespace files_testing;

namespace {

class PictureBrowserTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        EnsureApplication();
        PrepareQuietStart();
        Pics = Dir.Path() + "pics";
        ForceDirectory(Pics);
    }
    void TearDown() override
    {
        ShowModalHandler = nullptr;
        Screen->SetSizeForTesting(0, 0);
        MainWindowTest::TearDown();
    }
    // A browser listing Folder, owned by the main window as its toggle makes it.
    TPictureBrowserForm* Open(const AnsiString& Folder)
    {
        if (!Window) Start();
        TMain::WriteIniString("Kelvadore.ini", "PICTUREBROWSER", "LastDir", Folder);
        Window->ShowPictureBrowserClick(nullptr);
        EXPECT_TRUE(PictureBrowserForm);
        return PictureBrowserForm;
    }
    std::vector<AnsiString> Entries(TPictureBrowserForm* B)
    {
        std::vector<AnsiString> e;
        for (int i = 0; i < B->ListBox->Items()->Count(); ++i) e.push_back(B->ListBox->Items()->Get(i));
        return e;
    }
    // Lets the picture asked for be read and handed over.
    static void Read(TPictureBrowserForm* B) { ASSERT_TRUE(ProcessUntil([B] { return !B->Loading(); })); }
    int IndexOf(TPictureBrowserForm* B, const AnsiString& Entry)
    {
        return B->ListBox->Items()->IndexOf(Entry);
    }
    AnsiString Pics;
};

TEST_F(PictureBrowserTest, ListsFoldersThenPicturesWithOneIconPerExtension)
{
    ForceDirectory(Pics + "/b");
    ForceDirectory(Pics + "/A");
    for (const char* name : {"x.PNG", "a.jpg", "b.JPG", "c.tif", "d.jpe", "E.TIFF", "notes.txt"}) Dir.Write(AnsiString("pics/") + name, "");
    TPictureBrowserForm* b = Open(Pics);
    EXPECT_EQ(Entries(b), (std::vector<AnsiString>{"DIR/A", "DIR/b", "a.jpg", "b.JPG", "E.TIFF", "x.PNG"}));
    EXPECT_EQ(b->ListBox->Hint(), "File: 6　Folder: 2");
    EXPECT_EQ(b->StatusBar->Panels(0)->Text(), Pics);
    // One key per folder and one per extension, without regard to letter case.
    EXPECT_EQ(b->IconKeys->Count(), 5);
    EXPECT_EQ(b->IconKeys->Get(2), ".jpg");
    EXPECT_EQ(b->IconList->Count(), 5);
    EXPECT_EQ(b->EntryPath(0), Pics + "/A");
    EXPECT_TRUE(b->Visible());
    EXPECT_TRUE(Window->Item("ShowPictureBrowser")->Checked());

    // A folder that cannot be read lists nothing.
    b->ChangeFolder(Pics + "/missing");
    EXPECT_EQ(b->ListBox->Items()->Count(), 0);
    EXPECT_EQ(b->ListBox->Hint(), "File: 0　Folder: 0");
}

TEST_F(PictureBrowserTest, OpeningEntriesAndTheFolderButtons)
{
    ForceDirectory(Pics + "/sub");
    PictureFile(Dir, "pics/a.jpg", 40, 30, clRed);
    TPictureBrowserForm* b = Open(Pics);
    const int pic = IndexOf(b, "a.jpg");
    b->ListBox->SetItemIndex(pic);
    b->ListBoxMouseDown(b->ListBox, mbLeft, ssLeft, 0, 0);
    EXPECT_EQ(b->PicturePath, "");  // a single click only selects
    TMain::WriteIniInteger("Kelvadore.ini", "PICTUREBROWSER", "SingleClick", 1);
    b->ListBoxMouseDown(b->ListBox, mbLeft, ssLeft, 0, 0);
    EXPECT_EQ(b->PicturePath, Pics + "/a.jpg");
    Read(b);
    EXPECT_EQ(b->Image->Width(), 40);
    EXPECT_EQ(b->StatusBar->Panels(2)->Text(), "40 x 30");
    EXPECT_FALSE(b->StatusBar->Panels(1)->Text().empty());

    EXPECT_TRUE(b->UpDir->Enabled());
    EXPECT_TRUE(b->DownDir->Enabled());
    b->ListBox->SetItemIndex(IndexOf(b, "DIR/sub"));
    PressKey(b->ListBox, VK_RETURN);  // Enter opens the entry: the browser has no default button
    EXPECT_EQ(b->Folder, Pics + "/sub");
    EXPECT_FALSE(b->DownDir->Enabled());
    b->UpDirClick(nullptr);
    EXPECT_EQ(b->Folder, Pics);
    EXPECT_EQ(b->ListBox->ItemIndex(), IndexOf(b, "a.jpg"));  // the picture shown is selected again
    b->ChangeFolder("/");
    EXPECT_FALSE(b->UpDir->Enabled());
    b->UpDirClick(nullptr);
    EXPECT_EQ(b->Folder, "/");

    // Opening a picture elsewhere switches to its folder; a missing one shows dashes.
    b->OpenPicture(Pics + "/sub/../a.jpg", true);
    EXPECT_EQ(b->Folder, Pics + "/sub/..");
    b->ShowPictureInfo(Pics + "/gone.jpg");
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(b->StatusBar->Panels(i)->Text(), "-");
    // Escape in the list still closes the browser.
    PressKey(b->ListBox, VK_ESCAPE);
    EXPECT_TRUE(ProcessUntil([] { return PictureBrowserForm == nullptr; }));
}

TEST_F(PictureBrowserTest, ClosingTheBrowserWhileAPictureLoadsLeavesTheClosedWindowAlone)
{
    // A plug-in that never answers keeps the read going until the host's time limit; the browser
    // is closed, and frees itself, while it runs. The only plug-in here is that one.
    Dir.Write("hang.spi", ReadWholeFile(TestPluginDir() + "/hang.spi"));
    Dir.Write("pics/big.png", "read by the plug-ins only");
    THangLimit limit;
    for (const bool wallpaper : {false, true}) {
        TPictureBrowserForm* b = Open(Pics);
        b->WallPaperView->SetDown(wallpaper);
        PostToMainThread([b] { b->Close(); });
        Window->ShowPictureInBrowser(Pics + "/big.png");
        EXPECT_TRUE(ProcessUntil([] { return PictureBrowserForm == nullptr; })) << wallpaper;
        EXPECT_FALSE(Window->Item("ShowPictureBrowser")->Checked()) << wallpaper;
    }
    // A browser left open shows what the plug-ins could not read as the placeholder, and says so.
    TPictureBrowserForm* b = Open(Pics);
    b->OpenPicture(Pics + "/big.png", false);
    Read(b);
    EXPECT_EQ(b->Image->Width(), 32);
    EXPECT_EQ(b->StatusBar->Panels(2)->Text(), "表示できません");
    EXPECT_TRUE(b->RefusalLabel->Visible());
    EXPECT_NE(b->RefusalLabel->Caption().find("hang.spi"), AnsiString::npos) << b->RefusalLabel->Caption();
}

TEST_F(PictureBrowserTest, APictureThatCannotBeShownSaysSoAndWhyNotAPlaceholderSize)
{
    Dir.Write("pics/scans.jpg", RepeatedScanJpeg(16, 8, MaxJpegScans + 1));
    const AnsiString whole = ReadWholeFile(PictureFile(Dir, "pics/good.jpg", 40, 30, clRed));
    Dir.Write("pics/cut.jpg", whole.substr(0, whole.size() / 2));
    Dir.Write("pics/text.jpg", "not a picture at all");
    Dir.Write("pics/bad.bmp", "BM and nothing more");
    Dir.Write("pics/x.png", "read by the plug-ins only");
    TPictureBrowserForm* b = Open(Pics);
    // Each is opened with a double click on its entry, as the user does.
    auto open = [&](const AnsiString& Name) {
        const TRect r = b->ListBox->ItemRect(b->ListBox->Items()->IndexOf(Name));
        SimulateMouse(b->ListBox, WM_LBUTTONDOWN, ssLeft, r.Left + 30, r.Top + 5);
        SimulateMouse(b->ListBox, WM_LBUTTONUP, 0, r.Left + 30, r.Top + 5);
        SimulateMouse(b->ListBox, WM_LBUTTONDBLCLK, ssLeft | ssDouble, r.Left + 30, r.Top + 5);
        SimulateMouse(b->ListBox, WM_LBUTTONUP, 0, r.Left + 30, r.Top + 5);
        Read(b);
    };
    const struct {
        const char* Name;
        AnsiString Reason;
    } refused[] = {
        {"scans.jpg", "スキャンの数が多すぎます（100 を超えています）。"},
        {"cut.jpg", "ファイルが途中で終わっています。"},
        {"text.jpg", "JPEG 形式のファイルではありません。"},
        {"bad.bmp", vclmsg::SInvalidBitmap},
        {"x.png", "この形式の画像を読めるプラグインがありません。"},
    };
    for (const auto& r : refused) {
        open("good.jpg");
        EXPECT_EQ(b->StatusBar->Panels(2)->Text(), "40 x 30") << r.Name;
        EXPECT_FALSE(b->RefusalLabel->Visible()) << r.Name;
        open(r.Name);
        EXPECT_EQ(b->PicturePath, Pics + "/" + r.Name);
        EXPECT_EQ(b->Image->Width(), 32) << r.Name;  // the placeholder stands in the picture's place
        EXPECT_EQ(b->StatusBar->Panels(2)->Text(), "表示できません") << r.Name;
        EXPECT_FALSE(b->StatusBar->Panels(1)->Text().empty()) << r.Name;  // the file's own facts remain
        EXPECT_TRUE(b->RefusalLabel->Visible()) << r.Name;
        EXPECT_EQ(b->RefusalLabel->Caption(), "この画像は表示できません。\n" + r.Reason) << r.Name;
    }
    // A plug-in that claims the picture and then crashes is named.
    Dir.Write("crash.spi", ReadWholeFile(TestPluginDir() + "/crash.spi"));
    open("x.png");
    EXPECT_EQ(b->StatusBar->Panels(2)->Text(), "表示できません");
    EXPECT_EQ(b->RefusalLabel->Caption(), "この画像は表示できません。\nプラグイン crash.spi が異常終了したか、応答しませんでした。");
    // The facts alone, without the picture shown, say it too.
    b->ShowPictureInfo(Pics + "/text.jpg");
    EXPECT_EQ(b->StatusBar->Panels(2)->Text(), "表示できません");
}

TEST_F(PictureBrowserTest, TheWallpaperViewTilesWholePictures)
{
    Screen->SetSizeForTesting(1024, 768);
    PictureFile(Dir, "pics/tile.jpg", 100, 50, clBlue);
    PictureFile(Dir, "pics/a.jpg", 10, 10, clRed);
    TPictureBrowserForm* b = Open(Pics);
    b->WallPaperView->SetDown(true);
    b->OpenPicture(Pics + "/tile.jpg", false);
    Read(b);
    EXPECT_TRUE(b->Image->Tiled);
    EXPECT_EQ(b->Image->Width(), 1124);
    EXPECT_EQ(b->Image->Height(), 818);
    EXPECT_EQ(b->Image->TileColumns, 11);
    EXPECT_EQ(b->Image->TileRows, 16);
    // Back to the normal view: the picture once, at its own size.
    b->WallPaperView->SetDown(false);
    b->WallPaperViewClick(nullptr);
    Read(b);
    EXPECT_FALSE(b->Image->Tiled);
    EXPECT_EQ(b->Image->Width(), 100);
    // The ruler: as wide as the screen, a black tick every hundred pixels.
    EXPECT_EQ(b->HorzRuler->Picture()->Width(), 1024);
    EXPECT_EQ(b->HorzRuler->Picture()->Canvas()->Pixels(100, 0), clBlack);
    EXPECT_EQ(b->HorzRuler->Picture()->Canvas()->Pixels(0, 0), clWhite);
    EXPECT_EQ(b->HorzRuler->Picture()->Canvas()->Pixels(10, 5), RGBToColor(120, 120, 120));
    EXPECT_EQ(b->HorzRuler->Picture()->Canvas()->Pixels(10, 7), clBlack);
}

TEST_F(PictureBrowserTest, CopyCommandsAndTheRenameRefusal)
{
    ForceDirectory(Pics + "/old");
    TPictureBrowserForm* b = Open(Pics);
    b->ListBox->SetItemIndex(IndexOf(b, "DIR/old"));
    b->CopyNameClick(nullptr);
    EXPECT_EQ(Clipboard()->AsText(), "old");
    b->CopyPathClick(nullptr);
    EXPECT_EQ(Clipboard()->AsText(), Pics + "/old");
    b->PopupMenuPopup(nullptr);
    EXPECT_TRUE(b->Rename1->Enabled());
    EXPECT_FALSE(b->CopyFile1->Enabled());

    int dialogs = 0;
    ShowModalHandler = [&](TForm* F) {
        dialogs += dynamic_cast<TRenameFileForm*>(F) != nullptr;
        return mrCancel;
    };
    const struct {
        AnsiString Shown;
        bool Refused;
    } cases[] = {{Pics + "/a.jpg", true}, {Pics + "2/c.jpg", true}, {"/elsewhere/b.jpg", false}, {"", false}};
    for (const auto& c : cases) {
        b->PicturePath = c.Shown;
        Boxes.Boxes.clear();
        const int before = dialogs;
        b->RenameClick(nullptr);
        EXPECT_EQ(Boxes.Boxes.size(), c.Refused ? 1u : 0u) << c.Shown;
        EXPECT_EQ(dialogs - before, c.Refused ? 0 : 1) << c.Shown;
    }
    EXPECT_EQ(Boxes.Boxes.empty() ? 0 : 1, 0);
}

TEST_F(PictureBrowserTest, FavouritesListGroupsAndUsableFolders)
{
    Start();
    const AnsiString favs = Window->AppInfo->FavoriteFolder;
    ForceDirectory(favs + "/Group");
    ForceDirectory(favs + "/Empty");
    TMain::WriteIniString(favs + "/pics.dat", "FAVORITE", "Path", Pics);
    TMain::WriteIniString(favs + "/Group/gone.dat", "FAVORITE", "Path", Pics + "/gone");
    TPictureBrowserForm* b = Open(Dir.Path() + "x");
    b->FavoriteMenuClick(nullptr);
    TMenuItem* menu = b->FavoriteMenu;
    ASSERT_EQ(menu->Count(), 6);  // add, organise, separator, two groups, one favourite
    // Registering and organising open the personal stores' dialogs, the browser their owner.
    std::vector<AnsiString> shown;
    ShowModalHandler = [&](TForm* Form) {
        if (auto* reg = dynamic_cast<TRegFavoriteForm*>(Form)) shown.push_back("reg " + reg->FolderPath);
        if (dynamic_cast<TFavoriteEditorForm*>(Form)) shown.push_back("organiser");
        EXPECT_EQ(Form->Owner(), b);
        return int(mrCancel);
    };
    menu->Items(0)->Click();
    menu->Items(1)->Click();
    ShowModalHandler = nullptr;
    EXPECT_EQ(shown, (std::vector<AnsiString>{"reg " + b->Folder, "organiser"}));
    EXPECT_EQ(menu->Items(3)->Caption(), "Empty");
    EXPECT_EQ(menu->Items(3)->Items(0)->Caption(), "（なし）");
    EXPECT_FALSE(menu->Items(4)->Items(0)->Enabled());
    TMenuItem* fav = menu->Items(5);
    EXPECT_EQ(fav->Caption(), "pics");
    EXPECT_TRUE(fav->Enabled());
    fav->Click();
    EXPECT_EQ(b->Folder, Pics);
    EXPECT_EQ(TMain::ReadIniInteger(favs + "/pics.dat", "FAVORITE", "Count", 0), 1);
    b->FavoriteMenuClick(nullptr);
    EXPECT_EQ(menu->Count(), 6);  // rebuilt, not added twice
    b->QuickFavoriteMenuPopup(nullptr);
    EXPECT_EQ(b->QuickFavoriteMenu->Items()->Count(), 3);
}

TEST_F(PictureBrowserTest, SettingsAreWrittenOnCloseAndAtProgramEnd)
{
    TPictureBrowserForm* b = Open(Pics);
    b->SetBounds(120, 130, 600, 400);
    b->BringToFront->SetDown(true);
    b->BringToFrontClick(nullptr);
    EXPECT_EQ(b->FormStyle(), fsStayOnTop);
    Window->ShowPictureBrowserClick(nullptr);  // the toggle closes it
    EXPECT_FALSE(Window->Item("ShowPictureBrowser")->Checked());
    ASSERT_TRUE(ProcessUntil([] { return PictureBrowserForm == nullptr; }));
    TIniFile ini(Folder + "/Kelvadore.ini");
    EXPECT_EQ(ini.ReadString("PICTUREBROWSER", "LastDir", ""), Pics);
    EXPECT_EQ(ini.ReadInteger("PICTUREBROWSER", "Left", 0), 120);
    EXPECT_EQ(ini.ReadInteger("PICTUREBROWSER", "BringToFront", 0), 1);

    // Opened again it comes back where it was; ended with the program, it still writes.
    b = Open(Pics + "/x");
    EXPECT_NEAR(b->Left(), 120, 8);  // the platform may add its frame
    EXPECT_TRUE(b->BringToFront->Down());
    b->SetBounds(140, 130, 600, 400);
    Window.reset();
    EXPECT_EQ(TIniFile(Folder + "/Kelvadore.ini").ReadInteger("PICTUREBROWSER", "Left", 0), 140);
}

}  // namespace
