// Splitting text into lines at CR LF, a lone CR or a lone LF, whole or in pieces.
#pragma once

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>
#include <string_view>

// Finds the next CR or LF sixteen bytes at a time: one pass over the text, no call per line.
class TLineEndFinder {
public:
    explicit TLineEndFinder(const char* End) : FEnd(End) {}
    // The first CR or LF at or after P, or the end.
    const char* Next(const char* P) const
    {
#if defined(__SSE2__)
        const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
        while (FEnd - P >= 16) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
            const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(w, lf), _mm_cmpeq_epi8(w, cr)));
            if (m) return P + __builtin_ctz(static_cast<unsigned>(m));
            P += 16;
        }
#endif
        while (P < FEnd && *P != '\n' && *P != '\r') ++P;
        return P;
    }

private:
    const char* FEnd;
};

// Feeds lines to a callback. LF CR is two line ends; a line end at the very end adds no empty
// line. NUL and every other byte are ordinary text.
template <typename F>
void SplitLines(std::string_view S, F&& Emit)
{
    const char* p = S.data();
    const char* const end = p + S.size();
    TLineEndFinder finder(end);
    while (p < end) {
        const char* q = finder.Next(p);
        Emit(std::string_view(p, static_cast<size_t>(q - p)));
        if (q < end && *q == '\r') ++q;
        if (q < end && *q == '\n') ++q;
        p = q;
    }
}

// S with each of its line ends (CR LF, a lone CR, a lone LF) as CR LF, the form the rows give
// back: its length is then the length the text takes as offsets count it.
inline std::string WithCrlfLineEnds(std::string_view S)
{
    bool lone = false;
    for (size_t i = 0; i < S.size() && !lone; ++i)
        lone = (S[i] == '\r' && (i + 1 == S.size() || S[i + 1] != '\n')) || (S[i] == '\n' && (i == 0 || S[i - 1] != '\r'));
    if (!lone) return std::string(S);
    std::string out;
    out.reserve(S.size() + S.size() / 8);
    for (size_t i = 0; i < S.size(); ++i) {
        if (S[i] != '\r' && S[i] != '\n') {
            out += S[i];
            continue;
        }
        out += "\r\n";
        if (S[i] == '\r' && i + 1 < S.size() && S[i + 1] == '\n') ++i;
    }
    return out;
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
        if (p < end && FSkipLf && *p == '\n') ++p;
        if (!Piece.empty()) FSkipLf = false;
        TLineEndFinder finder(end);
        while (p < end) {
            const char* q = finder.Next(p);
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
