// Entry of every fuzz target: runs it on each file named on the command line (every file of a
// named folder, in name order), or on standard input when none is named.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "fuzz/Fuzz.h"
#include "support/MountNamespace.h"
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

namespace {

std::string MakeSandbox()
{
    if (!testfs::EnterOwnMountNamespace()) return std::string();
    // Every mount read-only, its other flags kept (a user namespace may not drop them); one that
    // cannot be made so ends the sandbox.
    std::vector<std::pair<std::string, unsigned long>> mounts;
    {
        std::ifstream info("/proc/self/mountinfo");
        std::string line;
        while (std::getline(info, line)) {
            std::istringstream fields(line);
            std::string id, parent, dev, root, point, options;
            if (!(fields >> id >> parent >> dev >> root >> point >> options)) continue;
            unsigned long flags = 0;
            std::istringstream opts(options);
            for (std::string o; std::getline(opts, o, ',');) {
                if (o == "nosuid") flags |= MS_NOSUID;
                else if (o == "nodev") flags |= MS_NODEV;
                else if (o == "noexec") flags |= MS_NOEXEC;
                else if (o == "noatime") flags |= MS_NOATIME;
                else if (o == "nodiratime") flags |= MS_NODIRATIME;
                else if (o == "relatime") flags |= MS_RELATIME;
            }
            mounts.emplace_back(point, flags);
        }
    }
    for (const auto& [point, flags] : mounts) {
        // A point written with escapes (blanks in its name) is not found; it keeps its parent's
        // state only if it has none of its own, which the probe below does not see: such mounts
        // hold nothing of the program's.
        if (::mount(nullptr, point.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | flags, nullptr) != 0 &&
            errno != ENOENT)
            return std::string();
    }
    const std::string folder = "/tmp";
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256m") != 0) return std::string();
    const std::string scratch = folder + "/kelvadore-fuzz";
    if (::mkdir(scratch.c_str(), 0755) != 0) return std::string();
    // The probe: nothing outside the scratch folder takes a new file.
    const int probe = ::open("/kelvadore-fuzz-probe", O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (probe >= 0) {
        ::close(probe);
        ::unlink("/kelvadore-fuzz-probe");
        return std::string();
    }
    return scratch;
}

}  // namespace

const std::string& FuzzSandboxFolder()
{
    static const std::string folder = [] {
        std::string f = MakeSandbox();
        if (f.empty()) std::fprintf(stderr, "fuzz: no read-only file system can be made here; input that writes files is skipped\n");
        return f;
    }();
    return folder;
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
