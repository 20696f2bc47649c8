// Image plug-ins: our PNG and GIF plug-in through the host process, the search order, and plug-ins that lack exports, crash, hang or deliver short buffers.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

#include "FilesTesting.h"
#include "app/UMain.h"
#include "files/Tanypicture.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win/ImagePlugins.h"

using namespace files_testing;

namespace {

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    // The program folder holds our own plug-in; the broken ones lie in the test folder.
    static AnsiString Ours() { return ExtractFilePath(Application->ExeName()) + "kvpng.spi"; }
    bool Search(std::initializer_list<AnsiString> Plugins, const AnsiString& Picture, TBitmap& B)
    {
        TStringList names;
        for (const AnsiString& p : Plugins) names.Add(p);
        return Pictures.SearchPlugins("", &names, Picture, &B);
    }
    static AnsiString Broken(const char* Name) { return TestPluginDir() + "/" + Name + ".spi"; }
    TempDir Dir;
    TAnyPicture Pictures;
};

TEST_F(PluginTest, OurPluginReadsPngAndGif)
{
    const AnsiString png = PictureFile(Dir, "a.png", 5, 3, clRed, "PNG");
    Dir.Write("b.gif", Gif2x2());
    TBitmap b;
    ASSERT_TRUE(Search({Ours()}, png, b));
    EXPECT_EQ(b.Width(), 5);
    EXPECT_EQ(b.Height(), 3);
    EXPECT_EQ(Pixel(b, 4, 2), clRed);
    ASSERT_TRUE(Search({Ours()}, Dir.File("b.gif"), b));
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(Pixel(b, 0, 0), clRed);
    EXPECT_EQ(Pixel(b, 1, 0), clLime);
    EXPECT_EQ(Pixel(b, 0, 1), clBlue);
    EXPECT_EQ(Pixel(b, 1, 1), clWhite);  // transparent: laid over white
    // A file the plug-in does not claim, and a picture that is gone.
    Dir.Write("c.png", "plain text");
    EXPECT_FALSE(Search({Ours()}, Dir.File("c.png"), b));
    EXPECT_FALSE(Search({Ours()}, Dir.File("gone.png"), b));
}

TEST_F(PluginTest, ThePluginFolderServesLoadPicture)
{
    // The folder of [DIRECTORY] Susie; without a document manager, the program folder, where
    // the build puts our plug-in.
    const AnsiString png = PictureFile(Dir, "a.png", 7, 4, clBlue, "PNG");
    const AnsiString saved = ProgramFolder();
    SetProgramFolder(ExtractFilePath(Application->ExeName()).substr(0, ExtractFilePath(Application->ExeName()).size() - 1));
    TBitmap b;
    EXPECT_TRUE(Pictures.LoadPicture(png, &b));
    EXPECT_EQ(b.Width(), 7);
    int w = 0, h = 0;
    EXPECT_TRUE(Pictures.GetPictureSize(png, w, h));
    EXPECT_EQ(h, 4);
    // An unreadable or missing plug-in folder: no plug-in, the placeholder.
    const AnsiString locked = Dir.File("locked");
    ::mkdir(SysPath(locked).c_str(), 0);
    SetProgramFolder(locked);
    EXPECT_FALSE(Pictures.LoadPicture(png, &b));
    SetProgramFolder(Dir.File("nowhere"));
    EXPECT_FALSE(Pictures.LoadPicture(png, &b));
    EXPECT_EQ(b.Width(), 32);
    SetProgramFolder(saved);
}

TEST_F(PluginTest, BrokenPluginsArePassedOverOrEndTheSearchInOrder)
{
    const AnsiString png = PictureFile(Dir, "a.png", 6, 6, clLime, "PNG");
    const AnsiString notLib = Dir.Write("text.spi", "not a library");
    const struct {
        const char* Name;
        std::vector<AnsiString> Order;
        bool Read;
        bool Hangs = false;
    } cases[] = {
        {"not a library, then ours", {notLib, Ours()}, true},
        {"no IsSupported ends the search", {Broken("noissupported"), Ours()}, false},
        {"ours before the one without IsSupported", {Ours(), Broken("noissupported")}, true},
        {"claims but lacks GetPicture", {Broken("nogetpicture"), Ours()}, true},
        {"a short pixel block ends the search", {Broken("short"), Ours()}, false},
        {"crashes, then ours", {Broken("crash"), Ours()}, true},
        {"hangs, then ours", {Broken("hang"), Ours()}, true, true},
    };
    for (const auto& c : cases) {
        std::optional<THangLimit> limit;
        if (c.Hangs) limit.emplace(true);
        TStringList names;
        for (const AnsiString& p : c.Order) names.Add(p);
        TBitmap b;
        EXPECT_EQ(Pictures.SearchPlugins("", &names, png, &b), c.Read) << c.Name;
        if (c.Read) { EXPECT_EQ(Pixel(b, 3, 3), clLime) << c.Name; }
    }
}

TEST_F(PluginTest, AFaultRestartsTheHostAndTheProgramGoesOn)
{
    const AnsiString png = PictureFile(Dir, "a.png", 2, 2, clRed, "PNG");
    TBitmap b;
    ASSERT_TRUE(Search({Ours()}, png, b));
    const int first = ImageHostProcessId();
    EXPECT_GT(first, 0);
    ASSERT_TRUE(Search({Ours()}, png, b));
    EXPECT_EQ(ImageHostProcessId(), first);  // kept between pictures
    EXPECT_EQ(TryImagePlugin(Broken("crash"), png).Outcome, TPluginOutcome::Faulted);
    EXPECT_EQ(ImageHostProcessId(), 0);
    {
        THangLimit limit;
        EXPECT_EQ(TryImagePlugin(Broken("hang"), png).Outcome, TPluginOutcome::Faulted);
    }
    ASSERT_TRUE(Search({Ours()}, png, b));
    EXPECT_NE(ImageHostProcessId(), first);
}

// The host keeps a plug-in loaded between pictures; a file replaced meanwhile is loaded anew,
// whether written into or replaced by a new file, and that is no fault of the host.
TEST_F(PluginTest, APluginFileReplacedBetweenPicturesIsTheOneAsked)
{
    const AnsiString png = PictureFile(Dir, "a.png", 3, 2, clBlue, "PNG");
    auto bytes = [](const AnsiString& Path) {
        std::ifstream in(SysPath(Path), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const AnsiString spi = Dir.Write("x.spi", bytes(Broken("noissupported")));
    EXPECT_EQ(TryImagePlugin(spi, png).Outcome, TPluginOutcome::NoIsSupported);
    EXPECT_EQ(TryImagePlugin(spi, png).Outcome, TPluginOutcome::NoIsSupported);
    const int host = ImageHostProcessId();
    Dir.Write("x.spi", bytes(Ours()));  // written into: the same file, loaded and mapped in the host
    TPluginResult r = TryImagePlugin(spi, png);
    ASSERT_EQ(r.Outcome, TPluginOutcome::Delivered);
    EXPECT_EQ(r.Picture.Width, 3);
    EXPECT_EQ(TryImagePlugin(spi, png).Outcome, TPluginOutcome::Delivered);
    Dir.Write("y.spi", bytes(Broken("short")));
    ASSERT_EQ(::rename(SysPath(Dir.File("y.spi")).c_str(), SysPath(spi).c_str()), 0);  // a new file in its place
    EXPECT_EQ(TryImagePlugin(spi, png).Outcome, TPluginOutcome::Failed);
    ::unlink(SysPath(spi).c_str());
    EXPECT_EQ(TryImagePlugin(spi, png).Outcome, TPluginOutcome::NotLibrary);
    EXPECT_EQ(ImageHostProcessId(), host);
}

TEST(PluginResult, TheDeliveredBlocksMustHoldWhatTheHeaderSays)
{
    std::string header(40, '\0');
    Put32(header, 0, 40);
    Put32(header, 4, 100);
    Put32(header, 8, 100);
    Put16(header, 12, 1);
    Put16(header, 14, 32);
    const std::string bits(100 * 100 * 4, '\0');
    auto info = reinterpret_cast<const uint8_t*>(header.data());
    auto rows = reinterpret_cast<const uint8_t*>(bits.data());
    size_t ib = 0, bb = 0;
    EXPECT_TRUE(CheckPluginPicture(info, header.size(), rows, bits.size(), ib, bb));
    EXPECT_EQ(ib, 40u);
    EXPECT_EQ(bb, bits.size());
    EXPECT_FALSE(CheckPluginPicture(info, header.size(), rows, 16, ib, bb));
    EXPECT_FALSE(CheckPluginPicture(info, 20, rows, bits.size(), ib, bb));
    std::string eight = header;
    Put16(eight, 14, 8);  // a palette of 256 colours must follow the header
    EXPECT_FALSE(CheckPluginPicture(reinterpret_cast<const uint8_t*>(eight.data()), eight.size(), rows, bits.size(), ib, bb));
}

}  // namespace
