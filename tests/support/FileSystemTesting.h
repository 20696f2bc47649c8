// Test helpers for failing file systems: file permissions that hold for a privileged test too, a small file system of a child process's own, and a child killed in the middle of its work.
#pragma once

#include <functional>
#include <string>

#include "vcl/System.h"

// While it lives, the calling thread has no capability that passes over file permissions, so a
// test run as root meets a read-only folder as a user does; they come back when it goes.
class TFilePermissionsEnforced {
public:
    TFilePermissionsEnforced();
    ~TFilePermissionsEnforced();
    TFilePermissionsEnforced(const TFilePermissionsEnforced&) = delete;
    TFilePermissionsEnforced& operator=(const TFilePermissionsEnforced&) = delete;

private:
    unsigned FSaved[6] = {};
    bool FDropped = false;
};

// Runs Body in a child process with a tmpfs of its own, Bytes large with Inodes inodes, mounted
// at a fresh folder that Body gets (without a trailing '/'). The mount lives in the child's own
// mount namespace, made through a user namespace where the process has no right to mount, so
// nothing of it outlives the child. Body runs no test assertions (it is another process): it
// answers "" when all held, else what failed. The answer is Body's, what ended the child, or a
// text beginning with "skip:" when no such file system can be made here.
std::string RunInSmallFileSystem(unsigned long Bytes, int Inodes,
                                 const std::function<std::string(const AnsiString& Mount)>& Body);

// Runs Body in a child process and kills it (SIGKILL) as soon as Body calls its argument, the
// signal that it has got as far as the test wants. Answers "" when the child was killed there,
// else what happened instead. Body must not return before it signals.
std::string KillChildWhen(const std::function<void(const std::function<void()>& Signal)>& Body);
