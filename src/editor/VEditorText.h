// Splitting text into lines at CR LF, a lone CR or a lone LF, whole or in pieces.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

// Feeds lines to a callback. LF CR is two line ends; a line end at the very end adds no empty
// line. NUL and every other byte are ordinary text.
template <typename F>
void SplitLines(std::string_view S, F&& Emit)
{
    const char* p = S.data();
    const char* const end = p + S.size();
    while (p < end) {
        const char* q = p;
        while (q < end && *q != '\n' && *q != '\r') ++q;
        Emit(std::string_view(p, static_cast<size_t>(q - p)));
        if (q < end && *q == '\r') ++q;
        if (q < end && *q == '\n') ++q;
        p = q;
    }
}

// The same splitting over a text that arrives in pieces (a file read in blocks): a line or a
// CR LF pair may straddle two pieces.
class TLineSplitter {
public:
    template <typename F>
    void Feed(std::string_view Piece, F&& Emit)
    {
        const char* p = Piece.data();
        const char* const end = p + Piece.size();
        if (p < end && FSkipLf) {
            if (*p == '\n') ++p;
        }
        if (p < end) FSkipLf = false;
        while (p < end) {
            const char* q = p;
            while (q < end && *q != '\n' && *q != '\r') ++q;
            if (q == end) {
                FCarry.append(p, static_cast<size_t>(q - p));
                return;
            }
            if (FCarry.empty()) {
                Emit(std::string_view(p, static_cast<size_t>(q - p)));
            } else {
                FCarry.append(p, static_cast<size_t>(q - p));
                Emit(std::string_view(FCarry));
                FCarry.clear();
            }
            if (*q == '\r') {
                ++q;
                if (q == end) {
                    FSkipLf = true;
                    return;
                }
            }
            if (*q == '\n') ++q;
            p = q;
        }
    }

    // Emits the last line when the text did not end with a line end.
    template <typename F>
    void Finish(F&& Emit)
    {
        if (!FCarry.empty()) Emit(std::string_view(FCarry));
        FCarry.clear();
        FSkipLf = false;
    }

private:
    std::string FCarry;
    bool FSkipLf = false;
};
