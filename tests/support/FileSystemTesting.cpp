// Failing file systems for tests: capabilities dropped on one thread, a tmpfs in a child's own namespaces, a child killed on its signal.
#include "support/FileSystemTesting.h"
#include "support/MountNamespace.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

// Data must hold two structs, because version 3 splits capabilities 0–31 and 32–63 between them;
// pid 0 in the header names the calling thread.
bool GetCaps(__user_cap_data_struct* Data)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, Data) == 0;
}

bool SetCaps(__user_cap_data_struct* Data)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, Data) == 0;
}

// Reads what the child wrote to Fd until it closes, and how it ended.
std::string Collect(int Fd, pid_t Child, int& Status)
{
    std::string out;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(Fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(Fd);
    // The child is reaped only after the pipe is drained, so it never blocks on a full pipe while
    // the parent waits; EINTR retries.
    while (::waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
    }
    return out;
}

std::string Ending(int Status)
{
    if (WIFSIGNALED(Status)) return "the child died of signal " + std::to_string(WTERMSIG(Status));
    return "the child ended with code " + std::to_string(WEXITSTATUS(Status));
}

}  // namespace

TFilePermissionsEnforced::TFilePermissionsEnforced()
{
    __user_cap_data_struct data[2];
    if (!GetCaps(data)) return;
    // FSaved's six words hold both structs of three 32-bit words each.
    std::memcpy(FSaved, data, sizeof data);
    // All three capabilities are below 32, so they sit in data[0]. Only the effective bits go; the
    // permitted ones stay so the destructor can raise them again.
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) data[0].effective &= ~(1u << cap);
    FDropped = SetCaps(data);
}

TFilePermissionsEnforced::~TFilePermissionsEnforced()
{
    if (!FDropped) return;
    __user_cap_data_struct data[2];
    std::memcpy(data, FSaved, sizeof data);
    SetCaps(data);
}

std::string RunInSmallFileSystem(unsigned long Bytes, int Inodes,
                                 const std::function<std::string(const AnsiString& Mount)>& Body)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return "skip: no pipe";
    // Flushing first keeps stdio text buffered before the fork from being duplicated in the child.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return "skip: no child process";
    if (child == 0) {
        ::close(fds[0]);
        // Each path of the child ends here with _exit(0), running no exit handlers copied from the
        // parent; code 0 lets the parent return the text as it is.
        auto answer = [&](const std::string& Text) {
            [[maybe_unused]] const ssize_t n = ::write(fds[1], Text.data(), Text.size());
            ::_exit(0);
        };
        // A forked child has one thread, as a user namespace needs, and its own namespace keeps
        // the mount away from the parent.
        if (!testfs::EnterOwnMountNamespace()) answer("skip: no namespace to mount in");
        char dir[] = "/tmp/kelvadore-fs-XXXXXX";
        if (!::mkdtemp(dir)) answer("skip: no folder to mount on");
        // Bytes 65536 and Inodes 16 give "size=65536,nr_inodes=16".
        const std::string options = "size=" + std::to_string(Bytes) + ",nr_inodes=" + std::to_string(Inodes);
        if (::mount("tmpfs", dir, "tmpfs", 0, options.c_str()) != 0) {
            ::rmdir(dir);
            answer("skip: cannot mount a tmpfs here");
        }
        std::string result;
        try {
            result = Body(dir);
        } catch (const std::exception& e) {
            result = std::string("exception: ") + e.what();
        }
        ::umount2(dir, MNT_DETACH);
        ::rmdir(dir);
        answer(result);
    }
    ::close(fds[1]);
    int status = 0;
    const std::string out = Collect(fds[0], child, status);
    // Otherwise the ending follows the text, as "... (the child died of signal N)" for a crash.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return out;
    return out + " (" + Ending(status) + ")";
}

std::string KillChildWhen(const std::function<void(const std::function<void()>& Signal)>& Body)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return "no pipe";
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return "no child process";
    if (child == 0) {
        ::close(fds[0]);
        ::alarm(30);  // never outlives a test that went wrong
        // Signal writes one byte and then sleeps until killed, so Body goes no further than the
        // point it marked.
        Body([&] {
            [[maybe_unused]] const ssize_t n = ::write(fds[1], "!", 1);
            for (;;) ::pause();
        });
        ::_exit(3);  // returned without the signal
    }
    ::close(fds[1]);
    char c = 0;
    ssize_t n;
    // n is 1 once Body signalled, and 0 when the child ended first and its exit closed the only
    // write end.
    while ((n = ::read(fds[0], &c, 1)) < 0 && errno == EINTR) {
    }
    if (n == 1) ::kill(child, SIGKILL);
    int status = 0;
    Collect(fds[0], child, status);
    if (n == 1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return "";
    // A Body that returns without signalling gives "no signal: the child ended with code 3".
    return n == 1 ? "killed, yet " + Ending(status) : "no signal: " + Ending(status);
}
