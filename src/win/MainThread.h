// Calls from other threads into the user-interface thread: synchronous ones that wait for their result and queued ones.
#pragma once

#include <functional>

// The user-interface thread is the one that started the program (where the platform
// application lives).
bool IsMainThread();

// Runs Call on the user-interface thread and returns once it has run there; on that thread it
// runs at once. The user-interface thread runs such calls from its event loop, and also while
// it waits in WaitForMainThreadCalls, so a thread that it waits for can still get its calls
// through. An exception that leaves Call is handed on to the caller.
void RunOnMainThread(const std::function<void()>& Call);

// Queues Call for the user-interface thread without waiting; calls run in the order queued.
void PostToMainThread(std::function<void()> Call);

// Runs the queued and waiting calls (user-interface thread only); true when one ran.
bool RunMainThreadCalls();

// User-interface thread: runs the calls of other threads until Done() holds. Done is checked
// after every call and whenever NotifyMainThreadWaiters is called.
void WaitForMainThreadCalls(const std::function<bool()>& Done);

// Wakes WaitForMainThreadCalls to look at its condition again (any thread).
void NotifyMainThreadWaiters();
