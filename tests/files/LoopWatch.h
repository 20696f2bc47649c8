// A control that sees each time a long run lets messages through: tests drive a stop from the run's own progress, not from a clock.
#pragma once

#include <functional>

#include "vcl/ExtCtrls.h"

// Takes a message of its own each time the run lets messages through, and posts the next while
// Going.
class TLoopWatch : public TPanel {
public:
    explicit TLoopWatch(TComponent* AOwner) : TPanel(AOwner) {}
    static constexpr UINT WM_TURN = WM_USER + 77;
    std::function<void(int Turn)> OnTurn;
    int Turns = 0;
    bool Going = true;
    void Post() { PostMessage(Handle(), WM_TURN, 0, 0); }
    void Dispatch(TMessage& Message) override
    {
        if (Message.Msg != WM_TURN) return TPanel::Dispatch(Message);
        if (OnTurn) OnTurn(++Turns);
        if (Going) Post();
    }
};
