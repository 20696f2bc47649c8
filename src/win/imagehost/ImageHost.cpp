// The image host process: loads one image plug-in per request, asks it for the picture and sends back what it delivered, checked against its sizes.
// A plug-in that crashes or hangs takes only this process down; the program notices and goes on.
#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

struct TLibrary {
    void* Handle = nullptr;
    explicit TLibrary(const std::string& Path) : Handle(::dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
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

bool Reply(TPluginOutcome Outcome, int Width = 0, int Height = 0, const void* Info = nullptr, size_t InfoBytes = 0,
           const void* Bits = nullptr, size_t BitsBytes = 0)
{
    const TImageHostReply r{ImageHostMagic, static_cast<int32_t>(Outcome), Width, Height, InfoBytes, BitsBytes};
    return WriteAll(&r, sizeof r) && (!InfoBytes || WriteAll(Info, InfoBytes)) && (!BitsBytes || WriteAll(Bits, BitsBytes));
}

bool Serve(const std::string& Plugin, const std::string& Path)
{
    TLibrary lib(Plugin);
    if (!lib.Handle) return Reply(TPluginOutcome::NotLibrary);
    const auto isSupported = lib.Find<TSpiIsSupported>(SpiIsSupported);
    if (!isSupported) return Reply(TPluginOutcome::NoIsSupported);
    // Every plug-in gets a descriptor of its own, at the file's start.
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Reply(TPluginOutcome::NotSupported);
    const int claimed = isSupported(Path.c_str(), static_cast<uintptr_t>(fd));
    ::close(fd);
    if (!claimed) return Reply(TPluginOutcome::NotSupported);
    const auto getInfo = lib.Find<TSpiGetPictureInfo>(SpiGetPictureInfo);
    if (!getInfo) return Reply(TPluginOutcome::NoGetPictureInfo);
    TSpiPictureInfo info{};
    getInfo(Path.c_str(), 0, 0, &info);
    lib.Release(info.TextInfo);
    const auto getPicture = lib.Find<TSpiGetPicture>(SpiGetPicture);
    if (!getPicture) return Reply(TPluginOutcome::NoGetPicture);
    void* header = nullptr;
    void* bits = nullptr;
    const int result = getPicture(Path.c_str(), 0, 0, &header, &bits, nullptr, 0);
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

int main()
{
    ::signal(SIGPIPE, SIG_IGN);
    for (;;) {
        TImageHostRequest req{};
        if (!ReadAll(&req, sizeof req) || req.Magic != ImageHostMagic || req.PluginBytes > ImageHostMaxPath ||
            req.PathBytes > ImageHostMaxPath)
            return 0;
        std::string plugin(req.PluginBytes, '\0'), path(req.PathBytes, '\0');
        if (!ReadAll(plugin.data(), plugin.size()) || !ReadAll(path.data(), path.size())) return 0;
        if (!Serve(plugin, path)) return 0;
    }
}
