// The timer component: calls OnTimer every Interval milliseconds on the user-interface thread.
#pragma once

#include <memory>

#include "vcl/Classes.h"

// Runs while Enabled, Interval > 0 and OnTimer is set, from the event loop; an exception that
// leaves OnTimer is shown by the application object and the timer goes on.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    unsigned Interval() const { return FInterval; }  // milliseconds, default 1000
    void SetInterval(unsigned Value);
    // Set through SetOnTimer, so that a timer without a handler does not run.
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent Value);
    AnsiString ClassName() const override { return "TTimer"; }

protected:
    virtual void Timer();

private:
    struct Impl;
    void UpdateTimer();
    std::unique_ptr<Impl> FImpl;
    bool FEnabled = true;
    unsigned FInterval = 1000;
    TNotifyEvent FOnTimer;
};
