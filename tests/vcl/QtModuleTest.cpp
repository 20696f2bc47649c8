// The sound, printing and HTTP modules beside the executable: they load, and without them each caller fails through its own error path.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>

#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"
#include "vcl/Printers.h"
#include "vcl/SysUtils.h"
#include "win/HttpGet.h"
#include "win/QtModule.h"
#include "win/Sound.h"
#include "win/modules/HttpModule.h"
#include "win/modules/PrintModule.h"
#include "win/modules/SoundModule.h"

namespace {

std::string ExecutableFolder()
{
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so the string takes the returned length; on failure n
    // is -1 and the path is empty, and the substr below then returns it unchanged. For
    // "/opt/app/tests" the result is "/opt/app".
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    const std::string exe(buf, n > 0 ? static_cast<size_t>(n) : 0);
    return exe.substr(0, exe.rfind('/'));
}

// A module's file name, the entry symbol looked up in it and the version QtModuleInterface must
// match.
struct TModule {
    const char* File;
    const char* Entry;
    unsigned Version;
};
const TModule Modules[] = {
    {KV_SOUND_MODULE, KV_SOUND_ENTRY, KV_SOUND_VERSION},
    {KV_PRINT_MODULE, KV_PRINT_ENTRY, KV_PRINT_VERSION},
    {KV_HTTP_MODULE, KV_HTTP_ENTRY, KV_HTTP_VERSION},
};

TEST(QtModuleTest, EachModuleLoadsFromBesideTheExecutableWithItsVersion)
{
    for (const TModule& m : Modules) {
        const void* table = QtModuleInterface(m.File, m.Entry, m.Version);
        ASSERT_NE(table, nullptr) << m.File;
        // The table returned starts with an unsigned version, which must equal the one asked for.
        EXPECT_EQ(*static_cast<const unsigned*>(table), m.Version) << m.File;
        EXPECT_EQ(QtModuleInterface(m.File, m.Entry, m.Version), table) << "loaded once: " << m.File;
        // A module of another version is refused even once it is loaded.
        EXPECT_EQ(QtModuleInterface(m.File, m.Entry, m.Version + 1), nullptr) << m.File;
    }
}

// Each caller, with the modules looked for in a folder where they cannot be loaded.
class MissingModuleTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        EnsureApplication();
        // For "missing" nothing is written, so the folder stays empty.
        const std::string kind = GetParam();
        for (const TModule& m : Modules) {
            if (kind == "not a library") {
                Dir.Write(m.File, "not a shared object\n");
            } else if (kind == "without its entry") {
                // An installed module of another kind under this one's name lacks this entry.
                const char* other = m.File == Modules[0].File ? Modules[1].File : Modules[0].File;
                ASSERT_EQ(::symlink((ExecutableFolder() + "/" + other).c_str(), Dir.File(m.File).c_str()), 0);
            }
        }
        // From here every module lookup goes to Dir, so every case in the test body sees only the
        // files written above.
        SetQtModuleFolder(Dir.Path());
    }
    void TearDown() override { SetQtModuleFolder(""); }
    TempDir Dir;
};

TEST_P(MissingModuleTest, EachCallerFailsThroughItsOwnErrorPath)
{
    // None of the three kinds of folder yields a table.
    for (const TModule& m : Modules) EXPECT_EQ(QtModuleInterface(m.File, m.Entry, m.Version), nullptr) << m.File;

    const AnsiString wave = Dir.Write("chime.wav", "RIFF");
    EXPECT_FALSE(PlaySound(wave, SND_FILENAME | SND_ASYNC));
    EXPECT_TRUE(PlaySound("", SND_NODEFAULT));

    TPrinter printer;
    const AnsiString pdf = Dir.File("out.pdf");
    printer.SetOutputFileName(pdf);
    printer.SetTitle("page");
    EXPECT_EQ(printer.Title(), "page");
    // BeginDoc must throw EPrinter carrying the module's message; if it returns, the test records
    // a failure.
    try {
        printer.BeginDoc();
        ADD_FAILURE() << "printing began without the printing module";
    } catch (const EPrinter& e) {
        EXPECT_EQ(e.Message(), qtmodule::SNoPrintModule);
    }
    // After the failed start the printer is not printing, and the page and end calls still throw.
    EXPECT_FALSE(printer.Printing());
    EXPECT_THROW(printer.PageHeight(), EPrinter);
    EXPECT_THROW(printer.EndDoc(), EPrinter);
    printer.Abort();
    // Nothing failed to start, so Abort leaves no output file.
    EXPECT_FALSE(FileExists(pdf));

    // A server that would answer: the download fails before anything is sent to it.
    TLoopbackHttpServer server(Dir.Path());
    Dir.Write("page.html", "<p>");
    AnsiString body = "old";
    bool sent = false;
    // The request is refused before any connection: the callback never runs, the body is emptied
    // from "old", and the server logs no request.
    const THttpResult r = HttpGet("http://" + server.Host() + "/page.html", THttpLimits{}, body, [&] { sent = true; }, nullptr);
    EXPECT_EQ(r.Kind, THttpResult::hrConnectFailed);
    EXPECT_EQ(body, "");
    EXPECT_FALSE(sent);
    EXPECT_TRUE(server.Requests().empty());
    // A non-HTTP scheme is reported as a bad address even without the module.
    EXPECT_EQ(HttpGet("ftp://" + server.Host() + "/page.html", THttpLimits{}, body, nullptr, nullptr).Kind,
              THttpResult::hrBadAddress);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MissingModuleTest, ::testing::Values("missing", "not a library", "without its entry"),
                         [](const auto& Info) {
                             // Parameter names become test names, which gtest allows only with
                             // letters, digits and underscores: "not a library" becomes
                             // "not_a_library".
                             std::string name = Info.param;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

}  // namespace
