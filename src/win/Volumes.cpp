// The mounted volumes through Qt's storage information and file facts through the system calls.
#include "win/Volumes.h"

#include <QStorageInfo>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "vcl/SysUtils.h"
#include "win/ShellRun.h"
#include "win/qtstr.h"

std::vector<AnsiString> MountedVolumes()
{
    std::vector<AnsiString> volumes{"/"};
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !s.isReady()) continue;
        const AnsiString path = FromQName(s.rootPath());
        if (path.empty() || path == "/") continue;
        volumes.push_back(path);
    }
    return volumes;
}

bool UserCanWrite(const AnsiString& Path) { return ::access(SysPath(Path).c_str(), W_OK) == 0; }

bool IsProgramFile(const AnsiString& Path)
{
    if (!IsExecutableFile(Path)) return false;
    const int fd = ::open(SysPath(Path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char head[4] = {};
    const ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    return (n >= 4 && std::memcmp(head, "\x7F" "ELF", 4) == 0) || (n >= 2 && head[0] == '#' && head[1] == '!');
}
