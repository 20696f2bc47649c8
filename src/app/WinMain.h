// The program entry: single instance, splash window, the main window and the message loop.
#pragma once

#include <memory>

// Runs the program for its command line; answers the process exit code (1 for a second
// instance, 0 for the first).
int WinMain(int argc, char** argv);

class TInstanceServer;
class TMain;
// Lets the first instance's channel reach Window (the main window) for a second start's requests
// while the window is open. From its close on (its settings being written) no request reaches it,
// and once the program's end is agreed the channel's name is given up: a new start then becomes
// a first instance itself instead of handing its files to a program without a main window. The
// channel may go before the window does.
void ServeSecondInstances(const std::shared_ptr<TInstanceServer>& Server, TMain* Window);

// The mutex name that makes a process the first instance.
constexpr const char* kInstanceMutexName = "kelvadore4_by_corvid";
