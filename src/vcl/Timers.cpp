// The timer component over a Qt timer.
#include "vcl/Timers.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

#include "vcl/Forms.h"

struct TTimer::Impl {
    QTimer Timer;
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), FImpl(std::make_unique<Impl>())
{
    QObject::connect(&FImpl->Timer, &QTimer::timeout, [this]() { GuardEvent(this, [this] { Timer(); }); });
    UpdateTimer();
}

TTimer::~TTimer() { FImpl->Timer.stop(); }

void TTimer::SetEnabled(bool Value)
{
    if (FEnabled == Value) return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(unsigned Value)
{
    if (FInterval == Value) return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    // Like the system timer it stands for: a change starts the interval afresh.
    FImpl->Timer.stop();
    if (FEnabled && FInterval > 0 && QCoreApplication::instance())
        FImpl->Timer.start(static_cast<int>(std::min(FInterval, 0x7FFFFFFFu)));
}

void TTimer::Timer()
{
    if (OnTimer) OnTimer(this);
}
