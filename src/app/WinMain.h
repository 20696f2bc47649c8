// The program entry: single instance, splash window, the main window and the message loop.
#pragma once

// Runs the program for its command line; answers the process exit code (1 for a second
// instance, 0 for the first).
int WinMain(int argc, char** argv);

// The mutex name that makes a process the first instance.
constexpr const char* kInstanceMutexName = "kelvadore4_by_corvid";
