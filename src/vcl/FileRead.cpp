// Reading a regular file of bounded size without ever waiting on a pipe or a device.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

bool ReadRegularFile(const AnsiString& FileName, long long MaxSize, AnsiString& Data)
{
    Data.clear();
    // Opened without waiting: a pipe with no writer would hold the program otherwise.
    const int fd = ::open(SysPath(FileName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MaxSize;
    if (ok) {
        // Read to the end rather than trusting the size: the file may change meanwhile.
        Data.reserve(static_cast<size_t>(st.st_size));
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0) break;
            if (static_cast<long long>(Data.size()) + n > MaxSize) {
                ok = false;
                break;
            }
            Data.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    if (!ok) Data.clear();
    return ok;
}
