// The mounted volumes through Qt's storage information and file facts through the system calls.
#include "win/Volumes.h"

#include <QStorageInfo>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "vcl/SysUtils.h"
#include "win/ShellRun.h"
#include "win/qtstr.h"

// Starts with "/" so the root always leads. It then adds each volume's root path in the order Qt
// reports them; "/" is skipped when it comes again, so it appears once.
std::vector<AnsiString> MountedVolumes()
{
    std::vector<AnsiString> volumes{"/"};
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        // Volumes that are not valid or not ready (not mounted, no medium) are left out.
        if (!s.isValid() || !s.isReady()) continue;
        const AnsiString path = FromQName(s.rootPath());
        if (path.empty() || path == "/") continue;
        volumes.push_back(path);
    }
    return volumes;
}

std::vector<TDirEntry> ListFolderKinds(const AnsiString& Folder)
{
    std::vector<TDirEntry> out;
    DIR* d = ::opendir(SysPath(Folder).c_str());
    if (!d) return out;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        TDirEntry entry;
        entry.Name = FromSystemPath(name);
        // True when the displayed name converts back to the very bytes on disk, so the entry can
        // be reached again by its name.
        entry.ExactName = SysPath(entry.Name) == name;
        // The folder's own record answers for directories, regular files and other known kinds, so
        // none of them costs a status call.
        if (e->d_type == DT_DIR) {
            entry.Directory = true;
        } else if (e->d_type == DT_REG) {
        } else if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) {
            entry.Special = true;
        } else {
            struct stat st{};
            // Links and entries of unknown kind are asked relative to the open folder. The first
            // call does not follow links, so it tells whether the entry is one.
            entry.Link = ::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
            if (entry.Link && ::fstatat(::dirfd(d), name.c_str(), &st, 0) != 0) st = {};  // dangling: a file of no size
            entry.Directory = S_ISDIR(st.st_mode);
            // The mode check keeps a dangling link, whose status was zeroed above, from counting
            // as special; it reads as a plain file of size 0.
            entry.Special = st.st_mode != 0 && !S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode);
            entry.Size = st.st_size;
            entry.WriteTime = st.st_mtim.tv_sec;
            entry.Device = st.st_dev;
            entry.Inode = st.st_ino;
        }
        out.push_back(std::move(entry));
    }
    ::closedir(d);
    return out;
}

bool UserCanWrite(const AnsiString& Path) { return ::access(SysPath(Path).c_str(), W_OK) == 0; }

// The folder is opened once; FHandle stays -1 when it cannot be opened as a directory.
TWritableCheck::TWritableCheck(const AnsiString& Folder)
    : FFolder(Folder), FHandle(::open(SysPath(Folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
}

TWritableCheck::~TWritableCheck()
{
    if (FHandle >= 0) ::close(FHandle);
}

bool TWritableCheck::CanWrite(const AnsiString& Name) const
{
    // Without a handle it falls back to a full path; "/" is joined without a second slash, giving
    // "/name" rather than "//name".
    if (FHandle < 0) return UserCanWrite(FFolder == "/" ? "/" + Name : FFolder + "/" + Name);
    // The name is resolved against the open folder, so the system does not walk the whole path
    // again. Flags 0 checks with the real user ids, as access does.
    return ::faccessat(FHandle, SysPath(Name).c_str(), W_OK, 0) == 0;
}

bool IsProgramFile(const AnsiString& Path)
{
    if (!IsExecutableFile(Path)) return false;
    const int fd = ::open(SysPath(Path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char head[4] = {};
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    // Needs all four bytes to match the ELF magic, or the first two to be "#!". A file of one byte
    // therefore never counts.
    return (n >= 4 && std::memcmp(head, "\x7F" "ELF", 4) == 0) || (n >= 2 && head[0] == '#' && head[1] == '!');
}
