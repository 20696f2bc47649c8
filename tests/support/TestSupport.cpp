// Shared test fixtures.
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "vcl/Forms.h"

void EnsureApplication()
{
    static TApplication* app = nullptr;
    if (app) return;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app = new TApplication();  // lives for the whole test run
    static int argc = 1;
    static char arg0[] = "kelvadore-test";
    static char* argv[] = {arg0, nullptr};
    app->Initialize(argc, argv);
}

namespace {

// Every test executable gets the offscreen application before its first test, since editors and
// other controls are windows.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { EnsureApplication(); }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

}  // namespace

TempDir::TempDir()
{
    char tmpl[] = "/tmp/kelvadore-test-XXXXXX";
    const char* p = mkdtemp(tmpl);
    FPath = AnsiString(p ? p : "/tmp") + "/";
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
}

AnsiString TempDir::Write(const AnsiString& name, const std::string& bytes) const
{
    std::ofstream out(FPath + name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return FPath + name;
}

std::string TempDir::Read(const AnsiString& name) const
{
    std::ifstream in(FPath + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
