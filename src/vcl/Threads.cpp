// The thread class over std::thread, with its calls and termination handler run on the user-interface thread.
#include "vcl/Threads.h"

#include <unistd.h>

#include <atomic>
#include <set>
#include <thread>

#include "vcl/Forms.h"
#include "win/MainThread.h"

namespace {

// Threads started and not yet through their termination handler (user-interface thread only).
std::set<TThread*>& Running()
{
    static std::set<TThread*> running;
    return running;
}

// Whatever still runs when the application goes is ended and waited for.
const bool g_registered = TApplication::RegisterUnit(nullptr, [] { TThread::TerminateAll(); });

}  // namespace

struct TThread::Impl {
    std::thread Thread;
    std::atomic<bool> Terminated{false};
    std::atomic<bool> Finished{false};
    bool Started = false;
    // Cleared when the object goes, so that a termination call still queued does nothing.
    std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
};

TThread::TThread(bool CreateSuspended) : FImpl(std::make_unique<Impl>())
{
    (void)g_registered;
    // A thread that is not created suspended starts when its creator's construction is over:
    // Execute must not run on a half-made object, so it waits for the event loop.
    if (!CreateSuspended) {
        std::shared_ptr<bool> alive = FImpl->Alive;
        PostToMainThread([this, alive] {
            if (*alive) Resume();
        });
    }
}

TThread::~TThread()
{
    *FImpl->Alive = false;
    if (FImpl->Started && FImpl->Thread.joinable()) {
        Terminate();
        if (!FImpl->Finished) WaitFor();
        FImpl->Thread.join();
    }
    Running().erase(this);
}

void TThread::Resume()
{
    if (FImpl->Started) return;
    FImpl->Started = true;
    Running().insert(this);
    FImpl->Thread = std::thread([this] { Run(); });
}

void TThread::Terminate()
{
    FImpl->Terminated = true;
    NotifyMainThreadWaiters();
}

bool TThread::Terminated() const { return FImpl->Terminated; }

const std::atomic<bool>& TThread::TerminatedFlag() const { return FImpl->Terminated; }

bool TThread::Finished() const { return FImpl->Finished; }

int TThread::WaitFor()
{
    if (!FImpl->Started) return ReturnValue;
    if (IsMainThread()) {
        WaitForMainThreadCalls([this] { return FImpl->Finished.load(); });
    } else {
        while (!FImpl->Finished) usleep(1000);
    }
    return ReturnValue;
}

void TThread::Synchronize(const std::function<void()>& Method) { RunOnMainThread(Method); }

void TThread::DoTerminate()
{
    if (OnTerminate) OnTerminate(this);
}

void TThread::Run()
{
    try {
        Execute();
    } catch (const Exception& e) {
        FFatalMessage = e.Message();
    } catch (const std::exception& e) {
        FFatalMessage = e.what();
    } catch (...) {
        FFatalMessage = vclmsg::SUnknownException;
    }
    // Taken before Finished is set: from then on the object may go.
    std::shared_ptr<bool> alive = FImpl->Alive;
    PostToMainThread([this, alive] {
        if (*alive) Terminated_();
    });
    FImpl->Finished = true;
    NotifyMainThreadWaiters();
}

void TThread::Terminated_()
{
    if (FImpl->Thread.joinable()) FImpl->Thread.join();
    GuardEvent(this, [this] { DoTerminate(); });
    Running().erase(this);
    NotifyMainThreadWaiters();
    if (FFreeOnTerminate) delete this;
}

void TThread::TerminateAll()
{
    if (!IsMainThread()) return;
    for (TThread* t : Running()) t->Terminate();
    WaitForMainThreadCalls([] { return Running().empty(); });
}

int TThread::RunningCount() { return static_cast<int>(Running().size()); }
