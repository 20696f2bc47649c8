// The queue of calls that other threads hand to the user-interface thread.
#include "win/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Static initialisation runs on the thread that starts the program.
const std::thread::id g_mainThread = std::this_thread::get_id();

struct TCall {
    std::function<void()> Run;
    bool Waited = false;  // a thread waits for it
    bool Done = false;
    std::exception_ptr Error;
};

std::mutex g_mutex;
std::condition_variable g_changed;  // a call was queued or ran, or a waiter was notified
std::deque<std::shared_ptr<TCall>> g_calls;
unsigned long g_generation = 0;  // counts notifications, so that no wake-up is lost

void WakeEventLoop()
{
    // Posting to the application object is safe from any thread; the event loop then runs
    // what is queued.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { RunMainThreadCalls(); }, Qt::QueuedConnection);
}

}  // namespace

bool IsMainThread() { return std::this_thread::get_id() == g_mainThread; }

void RunOnMainThread(const std::function<void()>& Call)
{
    if (IsMainThread()) {
        Call();
        return;
    }
    auto call = std::make_shared<TCall>();
    call->Run = Call;
    call->Waited = true;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_calls.push_back(call);
        ++g_generation;
    }
    g_changed.notify_all();
    WakeEventLoop();
    std::unique_lock<std::mutex> lock(g_mutex);
    g_changed.wait(lock, [&] { return call->Done; });
    if (call->Error) std::rethrow_exception(call->Error);
}

void PostToMainThread(std::function<void()> Call)
{
    auto call = std::make_shared<TCall>();
    call->Run = std::move(Call);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_calls.push_back(call);
        ++g_generation;
    }
    g_changed.notify_all();
    WakeEventLoop();
}

bool RunMainThreadCalls()
{
    if (!IsMainThread()) return false;
    bool ran = false;
    for (;;) {
        std::shared_ptr<TCall> call;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            if (g_calls.empty()) break;
            call = g_calls.front();
            g_calls.pop_front();
        }
        ran = true;
        try {
            call->Run();
        } catch (...) {
            if (!call->Waited) throw;  // a queued call's exception goes to the event boundary
            call->Error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            call->Done = true;
            ++g_generation;
        }
        g_changed.notify_all();
    }
    return ran;
}

void WaitForMainThreadCalls(const std::function<bool()>& Done)
{
    for (;;) {
        unsigned long seen;
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            seen = g_generation;
        }
        RunMainThreadCalls();
        if (Done()) return;
        std::unique_lock<std::mutex> lock(g_mutex);
        g_changed.wait(lock, [&] { return g_generation != seen || !g_calls.empty(); });
    }
}

void NotifyMainThreadWaiters()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        ++g_generation;
    }
    g_changed.notify_all();
}
