// The thread class of the class library: Execute on a thread of its own, Synchronize and the termination handler on the user-interface thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "vcl/Classes.h"

enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// Execute runs once on a std::thread of its own from Resume on. When it has returned (an
// exception that leaves it ends it and is kept in FatalMessage), the termination handler
// OnTerminate runs on the user-interface thread from its event loop (or from a wait there);
// then a FreeOnTerminate thread deletes itself. The user-interface thread never blocks on a
// thread without running the calls that thread is waiting on (Synchronize, SendMessage), so the
// two cannot wait for each other.
class TThread : public TObject {
public:
    explicit TThread(bool CreateSuspended);
    // A thread that still runs is terminated and waited for first.
    ~TThread() override;
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Starts a suspended thread; once only.
    void Resume();
    void Start() { Resume(); }
    // Asks Execute to end: Terminated() turns true.
    void Terminate();
    bool Terminated() const;
    // Execute has returned.
    bool Finished() const;
    // User-interface thread: waits until Execute has returned, running the thread's calls into
    // the user-interface thread meanwhile (not its termination handler); answers ReturnValue.
    // Not for a FreeOnTerminate thread, which may be gone by then.
    int WaitFor();
    bool FreeOnTerminate() const { return FFreeOnTerminate; }
    void SetFreeOnTerminate(bool Value) { FFreeOnTerminate = Value; }
    TThreadPriority Priority() const { return FPriority; }
    void SetPriority(TThreadPriority Value) { FPriority = Value; }
    // The text of the exception that ended Execute; empty when none did.
    const AnsiString& FatalMessage() const { return FFatalMessage; }
    TNotifyEvent OnTerminate;

    // User-interface thread, at the program's end: terminates every thread that has not yet
    // ended and waits until each has run its termination handler (and, with FreeOnTerminate,
    // deleted itself). Runs from the class library's unit finish.
    static void TerminateAll();
    // Threads started and not yet through their termination handler.
    static int RunningCount();

protected:
    virtual void Execute() = 0;
    // Runs Method on the user-interface thread and waits until it has run.
    void Synchronize(const std::function<void()>& Method);
    // Runs OnTerminate (user-interface thread).
    virtual void DoTerminate();
    // Terminated() as a flag that code running on the thread may watch.
    const std::atomic<bool>& TerminatedFlag() const;
    int ReturnValue = 0;

private:
    struct Impl;
    void Run();
    void Terminated_();
    std::unique_ptr<Impl> FImpl;
    bool FFreeOnTerminate = false;
    TThreadPriority FPriority = tpNormal;
    AnsiString FFatalMessage;
};
