// The timer component: calls OnTimer every Interval milliseconds on the user-interface thread.
#pragma once

#include <memory>

#include "vcl/Classes.h"

// Runs while Enabled and Interval > 0, from the event loop; an exception that leaves OnTimer is
// shown by the application object and the timer goes on.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    unsigned Interval() const { return FInterval; }  // milliseconds, default 1000
    void SetInterval(unsigned Value);
    TNotifyEvent OnTimer;
    AnsiString ClassName() const override { return "TTimer"; }

protected:
    virtual void Timer();

private:
    struct Impl;
    void UpdateTimer();
    std::unique_ptr<Impl> FImpl;
    bool FEnabled = true;
    unsigned FInterval = 1000;
};
