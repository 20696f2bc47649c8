// Finding, loading and keeping the toolkit modules beside the executable.
#include "win/QtModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <map>
#include <mutex>

namespace {

std::mutex Lock;
std::string Folder;  // guarded by Lock

// The version sits first in every module's table.
struct TTableHead {
    unsigned Version;
};

// The module's table, or nullptr.
const void* Load(const std::string& Path, const char* Entry)
{
    // Never closed: the toolkit's modules leave objects, timers and threads behind them.
    void* handle = ::dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // The loader's reason (a missing file, a library the module needs) is for whoever
        // installs the program; the user sees the caller's message.
        const char* why = ::dlerror();
        std::fprintf(stderr, "%s\n", why ? why : Path.c_str());
        return nullptr;
    }
    using TEntry = const void* (*)();
    const auto entry = reinterpret_cast<TEntry>(::dlsym(handle, Entry));
    if (!entry) {
        std::fprintf(stderr, "%s: no %s\n", Path.c_str(), Entry);
        return nullptr;
    }
    return entry();
}

}  // namespace

void SetQtModuleFolder(const std::string& Path)
{
    std::lock_guard<std::mutex> guard(Lock);
    Folder = Path;
}

const void* QtModuleInterface(const char* FileName, const char* Entry, unsigned Version)
{
    std::lock_guard<std::mutex> guard(Lock);
    const std::string path = (Folder.empty() ? ExecutableFolder() : Folder) + "/" + FileName;
    // Kept per path and entry, failures too, so that a missing module costs one look only.
    static std::map<std::string, const void*> loaded;
    const std::string key = path + '\n' + Entry;
    auto it = loaded.find(key);
    if (it == loaded.end()) it = loaded.emplace(key, Load(path, Entry)).first;
    const void* table = it->second;
    if (table && static_cast<const TTableHead*>(table)->Version != Version) {
        std::fprintf(stderr, "%s: version %u, %u expected\n", path.c_str(), static_cast<const TTableHead*>(table)->Version,
                     Version);
        return nullptr;
    }
    return table;
}

namespace qtmodule {
const char* const SNoPrintModule = "印刷機能のモジュール (kvprint.so) を読み込めないため、印刷できません";
}  // namespace qtmodule

std::string ExecutableFolder()
{
    char buf[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    const std::string exe(buf, static_cast<size_t>(n));
    return exe.substr(0, exe.rfind('/'));
}
