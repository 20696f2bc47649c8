// Writing whole files safely over POSIX: temporary file, flush, rename keeping permissions; a verified in-place write that puts the old bytes back where no temporary file can be made.
#include "win/FileWrite.h"

#include <fcntl.h>
#include <linux/falloc.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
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

[[noreturn]] void WriteFailed(const AnsiString& Path, int Error, bool OldKept = true)
{
    throw EFileReplaceError(Path + ": " + FromSystemPath(std::strerror(Error)), OldKept);
}

bool ReadAllAt(int Fd, char* Buffer, size_t Count)
{
    size_t done = 0;
    while (done < Count) {
        const ssize_t n = ::pread(Fd, Buffer + done, Count - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Bytes are the whole content of the file behind Fd: written from its start, cut to their
// length, flushed, and read back.
bool WriteWhole(int Fd, std::string_view Bytes)
{
    if (::lseek(Fd, 0, SEEK_SET) != 0 || !WriteAll(Fd, Bytes)) return false;
    if (::ftruncate(Fd, static_cast<off_t>(Bytes.size())) != 0 || ::fsync(Fd) != 0) return false;
    std::string back(Bytes.size(), '\0');
    if (!ReadAllAt(Fd, back.data(), back.size())) return false;
    if (back != Bytes) {
        errno = EIO;
        return false;
    }
    return true;
}

// Room for Grow more bytes: reserved in the file itself where the file system can, else judged
// from its free blocks. Nothing of the file's content changes, its size neither: a file grown
// here ahead of its bytes would end in zeros, should the process die before they are written.
bool ReserveGrowth(int Fd, off_t OldSize, off_t Grow)
{
    if (Grow <= 0) return true;
    if (::fallocate(Fd, FALLOC_FL_KEEP_SIZE, OldSize, Grow) == 0) return true;
    const int e = errno;
    // A refused reservation may still have taken some blocks past the end.
    [[maybe_unused]] const int cut = ::ftruncate(Fd, OldSize);
    if (e != EOPNOTSUPP && e != ENOSYS && e != EINVAL) {
        errno = e;
        return false;
    }
    struct statvfs fs{};
    if (::fstatvfs(Fd, &fs) != 0) return true;  // nothing to judge by: the write will tell
    const unsigned long long block = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    const unsigned long long room = static_cast<unsigned long long>(::geteuid() == 0 ? fs.f_bfree : fs.f_bavail) * block;
    if (room >= static_cast<unsigned long long>(Grow) + block) return true;
    errno = ENOSPC;
    return false;
}

// The file itself is written, for want of room for a second one beside it. Its old bytes stay
// in memory until the new ones are on the disk and read back, and go back on any failure.
void WriteInPlace(const AnsiString& Path, const std::string& Target, std::string_view Bytes,
                  const std::function<void()>& BeforeInPlace)
{
    const bool existed = ::access(Target.c_str(), F_OK) == 0;
    const int fd = ::open(Target.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) CreateFailed(Path);
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        CreateFailed(Path);
    }
    std::string old(static_cast<size_t>(st.st_size), '\0');
    if (!ReadAllAt(fd, old.data(), old.size())) {
        // What cannot be read cannot be put back: the file is left alone.
        const int e = errno ? errno : EIO;
        ::close(fd);
        WriteFailed(Path, e);
    }
    if (!ReserveGrowth(fd, st.st_size, static_cast<off_t>(Bytes.size()) - st.st_size)) {
        const int e = errno;
        ::close(fd);
        if (!existed) ::unlink(Target.c_str());
        WriteFailed(Path, e);
    }
    if (BeforeInPlace) {
        try {
            BeforeInPlace();
        } catch (...) {
            ::close(fd);
            if (!existed) ::unlink(Target.c_str());
            throw;
        }
    }
    if (WriteWhole(fd, Bytes)) {
        if (::close(fd) != 0) WriteFailed(Path, errno, false);
        return;
    }
    const int e = errno;
    const bool kept = WriteWhole(fd, old);
    ::close(fd);
    if (!existed && kept) ::unlink(Target.c_str());
    WriteFailed(Path, e, kept);
}

bool FlushFolder(const std::string& Folder)
{
    const int dir = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    const bool flushed = ::fsync(dir) == 0;
    ::close(dir);
    return flushed;
}

}  // namespace

bool OldFileKept(const Exception& E)
{
    const auto* r = dynamic_cast<const EFileReplaceError*>(&E);
    return !r || r->OldKept;
}

void WriteFileReplacing(const AnsiString& Path, std::string_view Bytes, bool Flush,
                        const std::function<void()>& BeforeInPlace)
{
    const std::string target = FinalTarget(SysPath(Path));
    struct stat old{};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) CreateFailed(Path);
    // A rename would replace a file that its owner made read-only: such a file is refused like
    // one that cannot be opened. No write bit at all counts for every user, the superuser too,
    // who could otherwise write anything.
    if (exists && ((old.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
        CreateFailed(Path);
    // A rename would leave the other names of the file with the old text.
    if (exists && old.st_nlink > 1) return WriteInPlace(Path, target, Bytes, BeforeInPlace);

    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = folder + "." + name + ".kvsave-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        // The folder takes no new file (no right to, no free inode, a name too long); the file
        // itself may still be writable.
        if (errno == ENOENT || errno == ENOTDIR) CreateFailed(Path);
        return WriteInPlace(Path, target, Bytes, BeforeInPlace);
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    auto fail = [&](int Error) {
        ::close(fd);
        ::unlink(temp.c_str());
        WriteFailed(Path, Error);
    };
    if (!WriteAll(fd, Bytes) || (Flush && ::fsync(fd) != 0)) fail(errno);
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
    if (Flush) FlushFolder(folder);
}

bool FlushToDisk(const AnsiString& Path)
{
    const std::string target = FinalTarget(SysPath(Path));
    const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    const size_t slash = target.rfind('/');
    return flushed && FlushFolder(slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1));
}

void CopyFileBytes(const AnsiString& From, const AnsiString& To)
{
    WriteFileReplacing(To, ReadWholeFile(From));
}
