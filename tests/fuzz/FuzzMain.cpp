// Entry of every fuzz target: runs it on each file named on the command line (every file of a
// named folder, in name order), or on standard input when none is named.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "fuzz/Fuzz.h"
#include "vcl/Forms.h"

void EnsureFuzzApplication()
{
    static TApplication* app = nullptr;
    if (app) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app = new TApplication();  // lives until the process ends
    static int argc = 1;
    static char arg0[] = "kelvadore-fuzz";
    static char* argv[] = {arg0, nullptr};
    app->Initialize(argc, argv);
}

void FuzzFail(const char* What, const char* File, int Line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", File, Line, What);
    std::abort();
}

namespace {

std::string g_scratch;

void RemoveScratch()
{
    if (!g_scratch.empty()) std::remove(g_scratch.c_str());
}

void RunFile(const std::filesystem::path& Path)
{
    std::ifstream in(Path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FuzzOne(reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

}  // namespace

std::string FuzzScratchFile(std::string_view Bytes)
{
    if (g_scratch.empty()) {
        g_scratch = "/tmp/kelvadore-fuzz-" + std::to_string(getpid()) + ".tmp";
        std::atexit(RemoveScratch);
    }
    std::ofstream out(g_scratch, std::ios::binary | std::ios::trunc);
    out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    return g_scratch;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        const std::string data((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
        FuzzOne(reinterpret_cast<const uint8_t*>(data.data()), data.size());
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            std::vector<std::filesystem::path> files;
            for (const auto& e : std::filesystem::directory_iterator(path))
                if (e.is_regular_file()) files.push_back(e.path());
            std::sort(files.begin(), files.end());
            for (const auto& f : files) RunFile(f);
        } else {
            RunFile(path);
        }
    }
    return 0;
}
