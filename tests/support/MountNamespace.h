// A mount namespace of the process's own, for tests and fuzz targets that mount file systems: made directly where the process may mount, else through a user namespace.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

namespace testfs {

inline bool WriteProcText(const char* Path, const std::string& Text)
{
    const int fd = ::open(Path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, Text.data(), Text.size()) == static_cast<ssize_t>(Text.size());
    ::close(fd);
    return ok;
}

// Moves the calling process into a mount namespace of its own, whose mounts do not reach the
// rest of the system; false when it cannot. A user namespace takes only a process of one thread.
inline bool EnterOwnMountNamespace()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        WriteProcText("/proc/self/setgroups", "deny");
        if (!WriteProcText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteProcText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace testfs
