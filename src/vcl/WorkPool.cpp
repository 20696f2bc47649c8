// The worker pool over Qt's thread pool; results come back as queued calls on an object of the user-interface thread.
#include "vcl/WorkPool.h"

#include <QCoreApplication>
#include <QObject>
#include <QThreadPool>

#include <atomic>

#include "vcl/Forms.h"

struct TWorkPool::Impl {
    QThreadPool Pool;
    std::unique_ptr<QObject> Context = std::make_unique<QObject>();  // queued Done calls die with it
    std::atomic<unsigned> Generation{0};
    int Pending = 0;  // user-interface thread only
};

TWorkPool::TWorkPool(int Threads) : FImpl(std::make_unique<Impl>())
{
    if (Threads > 0) FImpl->Pool.setMaxThreadCount(Threads);
}

TWorkPool::~TWorkPool()
{
    Cancel();
    FImpl->Pool.waitForDone();
    FImpl->Context.reset();
}

void TWorkPool::Post(std::function<void()> Work, std::function<void()> Done)
{
    Impl* impl = FImpl.get();
    const unsigned generation = impl->Generation.load();
    ++impl->Pending;
    impl->Pool.start([impl, generation, work = std::move(Work), done = std::move(Done)]() mutable {
        if (impl->Generation.load() != generation) return;
        try {
            work();
        } catch (...) {
            // The job's own Done tells what it lacks; nothing may leave a worker thread.
        }
        QMetaObject::invokeMethod(
            impl->Context.get(),
            [impl, generation, done = std::move(done)]() {
                if (impl->Generation.load() != generation) return;
                --impl->Pending;
                if (done) GuardEvent(nullptr, done);
            },
            Qt::QueuedConnection);
    });
}

void TWorkPool::Cancel()
{
    ++FImpl->Generation;
    FImpl->Pool.clear();
    FImpl->Pending = 0;
}

int TWorkPool::Pending() const { return FImpl->Pending; }
