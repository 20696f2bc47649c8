// A pool of worker threads for work that touches no window: each job's result is handed back on the user-interface thread.
#pragma once

#include <functional>
#include <memory>

// Work runs on one of the pool's threads, in the order posted; its Done then runs on the
// user-interface thread from the event loop. Cancel (or the pool's end) drops the jobs not yet
// started and the Done of every job posted before it, so a Done never sees a later state that
// its Work did not know. Work must not touch widgets or the application object.
class TWorkPool {
public:
    // Threads 0: one a core.
    explicit TWorkPool(int Threads = 0);
    // Cancels, then waits for the jobs still running.
    ~TWorkPool();
    TWorkPool(const TWorkPool&) = delete;
    TWorkPool& operator=(const TWorkPool&) = delete;
    void Post(std::function<void()> Work, std::function<void()> Done);
    void Cancel();
    // Jobs posted since the last Cancel whose Done has not yet run.
    int Pending() const;

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};
