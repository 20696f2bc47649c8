// Settings files, pictures and sounds of scripts on real files: the picture loader and the layer's player, unreadable and unwritable files.
#include "script/KvsTesting.h"

#include "vcl/Graphics.h"
#include "vcl/IniFiles.h"
#include "files/Tanypicture.h"
#include "win/Sound.h"

namespace {

const AnsiString Missing = "読み込もうとしたファイルが見つかりませんでした。";

TEST_F(KvsTest, PictureSizesComeFromTheFilesAndUnreadablePicturesHaveNone)
{
    std::filesystem::create_directories(Dir.Path() + "site");
    TBitmap b;
    b.SetSize(7, 5);
    b.SaveToFile(Dir.Path() + "site/a.bmp");
    Dir.Write("site/b.png", std::string("\x89PNG\r\n\x1a\n garbage", 17));
    Dir.Write("site/c.jpg", "");
    Kvs->Services.ActivePath = [&] { return Dir.Path() + "site/index.html"; };
    TAnyPicture pictures;
    Kvs->Services.PictureSize = [&](const AnsiString& p, int& w, int& h) { return pictures.GetPictureSize(p, w, h); };
    Run("$w = GetPicWidth(a.bmp)\n$h = GetPicHeight(a.bmp)\n$bad = GetPicWidth(b.png)\n$empty = GetPicHeight(c.jpg)\n");
    EXPECT_EQ(Var("$w"), "7");
    EXPECT_EQ(Var("$h"), "5");
    EXPECT_EQ(Var("$bad"), "NULL");
    EXPECT_EQ(Var("$empty"), "NULL");
    const AnsiString site = Folder() + "/site/";
    EXPECT_EQ(Log(), Entry("File_NoExists［警告］", "\"NULL\"", site + "c.jpg", Missing) +
                         Entry("File_NoExists［警告］", "\"NULL\"", site + "b.png", Missing));
}

TEST_F(KvsTest, SettingsFilesAbsoluteAndUnwritable)
{
    const AnsiString outside = Folder() + "/elsewhere.ini";
    Run("WriteIniFile(" + outside + ", S, K, v)\n$v = ReadIniFile(" + outside + ", S, K, none)\n");
    EXPECT_EQ(Var("$v"), "v");
    EXPECT_EQ(TIniFile(outside).ReadString("S", "K", ""), "v");  // the absolute path itself, not kvs/...
    EXPECT_FALSE(FileExists(Folder() + "/kvs" + outside));
    // A settings file that cannot be written: a logged fatal error and a message, the script
    // list ends, the program goes on.
    std::filesystem::create_directories(Dir.Path() + "kvs/locked.ini");
    Run("$before = 1\nWriteIniFile(locked.ini, S, K, v)\n$after = 1\n");
    EXPECT_EQ(Var("$before"), "1");
    EXPECT_EQ(Var("$after"), "");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_NE(Log().find("SYS_FatalError"), AnsiString::npos);
}

TEST(KvsSoundTest, MissingAndBrokenWavesNeverStopTheProgram)
{
    EnsureApplication();
    TempDir dir;
    const AnsiString broken = dir.Write("broken.wav", std::string(1000, '\xff'));
    const AnsiString empty = dir.Write("empty.wav", "");
    EXPECT_FALSE(PlaySound(dir.Path() + "gone.wav", SND_FILENAME | SND_ASYNC));
    EXPECT_TRUE(PlaySound(broken, SND_FILENAME | SND_ASYNC));
    EXPECT_TRUE(PlaySound(empty, SND_FILENAME | SND_ASYNC));  // replaces the one before
    PlaySound("NoSuchAlias", SND_ALIAS | SND_ASYNC);           // a beep
    // The player's own reports are handled when they come; the program does not wait for them.
    ProcessPending();
    if (!SystemSoundFile("SystemAsterisk").empty()) { EXPECT_TRUE(PlaySound("SystemAsterisk", SND_ALIAS | SND_ASYNC)); }
    ProcessPending();
}

}  // namespace
