// Records the message boxes a test causes and answers them, so that no test waits on a real one.
#pragma once

#include <deque>
#include <vector>

#include "vcl/Forms.h"

class TMessageBoxRecorder {
public:
    struct TBox {
        AnsiString Text;
        AnsiString Caption;
        int Flags = 0;
    };

    TMessageBoxRecorder()
    {
        FPrevious = Application->MessageBoxHandler;
        Application->MessageBoxHandler = [this](const AnsiString& Text, const AnsiString& Caption, int Flags) {
            Boxes.push_back({Text, Caption, Flags});
            if (Answers.empty()) return IDOK;
            const int a = Answers.front();
            Answers.pop_front();
            return a;
        };
    }
    ~TMessageBoxRecorder() { Application->MessageBoxHandler = FPrevious; }
    TMessageBoxRecorder(const TMessageBoxRecorder&) = delete;
    TMessageBoxRecorder& operator=(const TMessageBoxRecorder&) = delete;

    std::vector<TBox> Boxes;
    std::deque<int> Answers;  // given in order; IDOK once they run out

private:
    decltype(TApplication::MessageBoxHandler) FPrevious;
};
