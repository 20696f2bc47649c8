// Writing whole files safely over POSIX: temporary file, flush, rename keeping permissions, in-place fallback.
#include "win/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

std::function<long(int, const void*, unsigned long)> FileWriteHook;

namespace {

bool WriteAll(int Fd, std::string_view Bytes)
{
    size_t done = 0;
    while (done < Bytes.size()) {
        const size_t chunk = std::min<size_t>(Bytes.size() - done, 1 << 20);
        const long n = FileWriteHook ? FileWriteHook(Fd, Bytes.data() + done, chunk)
                                     : static_cast<long>(::write(Fd, Bytes.data() + done, chunk));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The path a write to Path really changes: symbolic links followed to their last target, which
// need not exist yet.
std::string FinalTarget(const std::string& Path)
{
    std::string p = Path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
        char buf[PATH_MAX];
        const ssize_t n = ::readlink(p.c_str(), buf, sizeof buf - 1);
        if (n <= 0) return p;
        std::string t(buf, static_cast<size_t>(n));
        if (t[0] != '/') {
            const size_t slash = p.rfind('/');
            t = (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + t;
        }
        p = t;
    }
    return p;
}

[[noreturn]] void CreateFailed(const AnsiString& Path)
{
    throw EFCreateError(Format(vclmsg::SFCreateError, Path.c_str()));
}

[[noreturn]] void WriteFailed(const AnsiString& Path, int Error)
{
    throw EWriteError(Path + ": " + FromSystemPath(std::strerror(Error)));
}

void WriteInPlace(const AnsiString& Path, const std::string& Target, std::string_view Bytes)
{
    const int fd = ::open(Target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) CreateFailed(Path);
    if (!WriteAll(fd, Bytes) || ::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        WriteFailed(Path, e);
    }
    if (::close(fd) != 0) WriteFailed(Path, errno);
}

}  // namespace

void WriteFileReplacing(const AnsiString& Path, std::string_view Bytes)
{
    const std::string target = FinalTarget(SysPath(Path));
    struct stat old{};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) CreateFailed(Path);
    // A rename would leave the other names of the file with the old text.
    if (exists && old.st_nlink > 1) return WriteInPlace(Path, target, Bytes);

    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = folder + "." + name + ".kvsave-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        // The folder takes no new file; the file itself may still be writable.
        if (errno == ENOENT || errno == ENOTDIR) CreateFailed(Path);
        return WriteInPlace(Path, target, Bytes);
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    auto fail = [&](int Error) {
        ::close(fd);
        ::unlink(temp.c_str());
        WriteFailed(Path, Error);
    };
    if (!WriteAll(fd, Bytes) || ::fsync(fd) != 0) fail(errno);
    if (exists) {
        // The owner may not be ours to give; the permissions are.
        [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
        if (::fchmod(fd, old.st_mode & 07777) != 0) fail(errno);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd, 0666 & ~mask) != 0) fail(errno);
    }
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        WriteFailed(Path, e);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        WriteFailed(Path, e);
    }
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void CopyFileBytes(const AnsiString& From, const AnsiString& To)
{
    WriteFileReplacing(To, ReadWholeFile(From));
}
