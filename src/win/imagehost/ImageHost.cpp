// The image host process: asks an image plug-in for the picture of each request, kept loaded while its file stays the same, and sends back what it delivered, checked against its sizes.
// A plug-in that crashes or hangs takes only this process down; the program notices and goes on.
#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "win/ImageHostProtocol.h"
#include "win/ImagePlugins.h"
#include "win/SpiPlugin.h"

namespace {

constexpr int Channel = 0;  // the program's end of the socket pair is our standard input

bool ReadAll(void* Buffer, size_t Size)
{
    auto* p = static_cast<char*>(Buffer);
    while (Size > 0) {
        const ssize_t n = ::read(Channel, p, Size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        Size -= static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(const void* Buffer, size_t Size)
{
    const auto* p = static_cast<const char*>(Buffer);
    while (Size > 0) {
        const ssize_t n = ::write(Channel, p, Size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        Size -= static_cast<size_t>(n);
    }
    return true;
}

// Which file a plug-in was loaded from: a file replaced on disk, by a new one renamed over it or
// by writing into it, differs in one of these.
struct TFileStamp {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    timespec Changed{};
    bool operator==(const TFileStamp& O) const
    {
        return Device == O.Device && Inode == O.Inode && Size == O.Size && Modified.tv_sec == O.Modified.tv_sec &&
               Modified.tv_nsec == O.Modified.tv_nsec && Changed.tv_sec == O.Changed.tv_sec &&
               Changed.tv_nsec == O.Changed.tv_nsec;
    }
};

bool StampOf(const char* Path, TFileStamp& Stamp)
{
    struct stat st {};
    if (::stat(Path, &st) != 0) return false;
    Stamp = {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    return true;
}

struct TLibrary {
    void* Handle = nullptr;
    TFileStamp Stamp;
    explicit TLibrary(const char* Path) : Handle(::dlopen(Path, RTLD_NOW | RTLD_LOCAL)) {}
    ~TLibrary()
    {
        if (Handle) ::dlclose(Handle);
    }
    TLibrary(const TLibrary&) = delete;
    TLibrary& operator=(const TLibrary&) = delete;
    template <class F>
    F Find(const char* Name) const
    {
        return reinterpret_cast<F>(::dlsym(Handle, Name));
    }
    // Blocks that the plug-in allocated go back through its own release export.
    void Release(void* Block) const
    {
        if (!Block) return;
        if (auto f = Find<TSpiFreePictureBuffer>(SpiFreePictureBuffer))
            f(Block);
        else
            std::free(Block);
    }
};

// Loading a plug-in and its libraries costs more than reading a small picture, and a folder's
// plug-ins are asked in turn for every picture: each stays loaded, the most recently used
// first, while its file is the one it was loaded from.
constexpr size_t MaxLoaded = 64;
struct TLoaded {
    std::string Path;
    std::unique_ptr<TLibrary> Library;
};
std::list<TLoaded> Loaded;

char SelfName[] = "kvimagehost";
char* Self = SelfName;  // this program's path as started

// A plug-in file replaced while loaded must not run again, not even its unloading code (written
// into, its mapped pages changed under it), and the loader may hold an old object that cannot be
// unloaded under the same name: a fresh image of this program serves the request instead.
// Returns only when that cannot be started.
void Restart(const char* Plugin, const char* Path)
{
    char* argv[] = {Self, const_cast<char*>(Plugin), const_cast<char*>(Path), nullptr};
    ::execv("/proc/self/exe", argv);
    ::execv(Self, argv);
}

// The plug-in of the request, kept or loaded now; null when the file does not load as a library.
// One whose file could not be told the same before and after loading serves this request alone,
// held by Once and unloaded right after it, as every plug-in once was.
const TLibrary* Library(const char* Plugin, const char* Path, std::unique_ptr<TLibrary>& Once)
{
    TFileStamp stamp;
    const bool stamped = StampOf(Plugin, stamp);
    for (auto i = Loaded.begin(); i != Loaded.end(); ++i) {
        if (i->Path != Plugin) continue;
        if (stamped && i->Library->Stamp == stamp) {
            Loaded.splice(Loaded.begin(), Loaded, i);
            return Loaded.front().Library.get();
        }
        Restart(Plugin, Path);
        Loaded.erase(i);
        break;
    }
    auto lib = std::make_unique<TLibrary>(Plugin);
    if (!lib->Handle) return nullptr;
    TFileStamp after;
    if (!stamped || !StampOf(Plugin, after) || !(after == stamp)) {
        Once = std::move(lib);
        return Once.get();
    }
    lib->Stamp = stamp;
    if (Loaded.size() >= MaxLoaded) {
        // A file changed since is not unloaded: its code may have been written over.
        TFileStamp now;
        if (!StampOf(Loaded.back().Path.c_str(), now) || !(now == Loaded.back().Library->Stamp))
            Loaded.back().Library->Handle = nullptr;
        Loaded.pop_back();
    }
    Loaded.push_front({Plugin, std::move(lib)});
    return Loaded.front().Library.get();
}

bool Reply(TPluginOutcome Outcome, int Width = 0, int Height = 0, const void* Info = nullptr, size_t InfoBytes = 0,
           const void* Bits = nullptr, size_t BitsBytes = 0)
{
    const TImageHostReply r{ImageHostMagic, static_cast<int32_t>(Outcome), Width, Height, InfoBytes, BitsBytes};
    return WriteAll(&r, sizeof r) && (!InfoBytes || WriteAll(Info, InfoBytes)) && (!BitsBytes || WriteAll(Bits, BitsBytes));
}

bool Serve(const char* Plugin, const char* Path)
{
    std::unique_ptr<TLibrary> once;
    const TLibrary* found = Library(Plugin, Path, once);
    if (!found) return Reply(TPluginOutcome::NotLibrary);
    const TLibrary& lib = *found;
    const auto isSupported = lib.Find<TSpiIsSupported>(SpiIsSupported);
    if (!isSupported) return Reply(TPluginOutcome::NoIsSupported);
    // Every plug-in gets a descriptor of its own, at the file's start.
    const int fd = ::open(Path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Reply(TPluginOutcome::NotSupported);
    const int claimed = isSupported(Path, static_cast<uintptr_t>(fd));
    ::close(fd);
    if (!claimed) return Reply(TPluginOutcome::NotSupported);
    const auto getInfo = lib.Find<TSpiGetPictureInfo>(SpiGetPictureInfo);
    if (!getInfo) return Reply(TPluginOutcome::NoGetPictureInfo);
    TSpiPictureInfo info{};
    getInfo(Path, 0, 0, &info);
    lib.Release(info.TextInfo);
    const auto getPicture = lib.Find<TSpiGetPicture>(SpiGetPicture);
    if (!getPicture) return Reply(TPluginOutcome::NoGetPicture);
    void* header = nullptr;
    void* bits = nullptr;
    const int result = getPicture(Path, 0, 0, &header, &bits, nullptr, 0);
    size_t headerBytes = 0, bitsBytes = 0;
    const bool ok = result == 0 && header && bits && info.Width > 0 && info.Height > 0 &&
                    static_cast<int64_t>(info.Width) * info.Height <= MaxPicturePixels &&
                    CheckPluginPicture(static_cast<const uint8_t*>(header), ::malloc_usable_size(header),
                                       static_cast<const uint8_t*>(bits), ::malloc_usable_size(bits), headerBytes,
                                       bitsBytes);
    const bool sent = ok ? Reply(TPluginOutcome::Delivered, info.Width, info.Height, header, headerBytes, bits, bitsBytes)
                         : Reply(TPluginOutcome::Failed);
    lib.Release(bits);
    lib.Release(header);
    return sent;
}

}  // namespace

// Started with no arguments by the program; with a plug-in and a picture by itself (Restart), to
// serve that request first.
int main(int argc, char** argv)
{
    ::signal(SIGPIPE, SIG_IGN);
    if (argc > 0) Self = argv[0];
    if (argc == 3 && !Serve(argv[1], argv[2])) return 0;
    for (;;) {
        TImageHostRequest req{};
        if (!ReadAll(&req, sizeof req) || req.Magic != ImageHostMagic || req.PluginBytes > ImageHostMaxPath ||
            req.PathBytes > ImageHostMaxPath)
            return 0;
        std::string plugin(req.PluginBytes, '\0'), path(req.PathBytes, '\0');
        if (!ReadAll(plugin.data(), plugin.size()) || !ReadAll(path.data(), path.size())) return 0;
        if (!Serve(plugin.c_str(), path.c_str())) return 0;
    }
}
