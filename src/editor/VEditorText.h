// Splitting text into lines at CR LF, a lone CR or a lone LF, and counting its line ends in pieces.
#pragma once

#include <algorithm>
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

// Counts the line ends of a text that arrives in pieces (CR LF, a lone CR, a lone LF; a CR LF
// may straddle two pieces), sixteen bytes at a time: a loader learns how many rows it will make
// and how long the text is, counting each line end as CR LF, before it makes any.
class TLineEndCounter {
public:
    void Feed(const char* P, size_t N)
    {
        const char* const end = P + N;
        FBytes += N;
#if defined(__SSE2__)
        const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), zero = _mm_setzero_si128();
        __m128i prevCr = FPrevCr ? _mm_insert_epi16(zero, 0xFF00, 7) : zero;  // a CR as byte 15
        while (end - P >= 16) {
            // Byte counters of 0 .. 255 per lane, added into the totals before they can wrap.
            __m128i crs = zero, lfs = zero, lone = zero;
            const char* const stop = P + std::min<size_t>(static_cast<size_t>(end - P) / 16, 255) * 16;
            for (; P < stop; P += 16) {
                const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
                const __m128i isCr = _mm_cmpeq_epi8(w, cr), isLf = _mm_cmpeq_epi8(w, lf);
                const __m128i afterCr = _mm_or_si128(_mm_slli_si128(isCr, 1), _mm_srli_si128(prevCr, 15));
                crs = _mm_sub_epi8(crs, isCr);
                lfs = _mm_sub_epi8(lfs, isLf);
                lone = _mm_sub_epi8(lone, _mm_andnot_si128(afterCr, isLf));
                prevCr = isCr;
            }
            FCr += Sum(crs);
            FLf += Sum(lfs);
            FLoneLf += Sum(lone);
        }
        FPrevCr = _mm_movemask_epi8(prevCr) & 0x8000;
#endif
        for (; P < end; ++P) {
            if (*P == '\r') ++FCr;
            else if (*P == '\n') {
                ++FLf;
                if (!FPrevCr) ++FLoneLf;
            }
            FPrevCr = *P == '\r';
        }
        if (N) FLast = end[-1];
    }
    // Line ends so far, and lines (a last line without line end counts).
    uint64_t LineEnds() const { return FCr + FLoneLf; }
    uint64_t Lines() const { return LineEnds() + (FBytes && FLast != '\r' && FLast != '\n' ? 1 : 0); }
    // The text's length with each line end counted as CR LF.
    uint64_t TextLength() const { return FBytes - FCr - FLf + 2 * LineEnds(); }

private:
#if defined(__SSE2__)
    static uint64_t Sum(__m128i Counts)
    {
        const __m128i s = _mm_sad_epu8(Counts, _mm_setzero_si128());
        return static_cast<uint64_t>(_mm_cvtsi128_si32(s)) + static_cast<uint64_t>(_mm_extract_epi16(s, 4));
    }
#endif
    uint64_t FBytes = 0, FCr = 0, FLf = 0, FLoneLf = 0;
    bool FPrevCr = false;
    char FLast = 0;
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

// Whether every line end of S is CR LF: no lone CR or LF stands in it.
inline bool OnlyCrlfLineEnds(std::string_view S)
{
    // bytes: CR and LF are below 0x40
    for (const char* p = S.data(), *const end = p + S.size(); p < end; p += 2) {
        const void* q = std::memchr(p, '\r', static_cast<size_t>(end - p));
        const char* const cr = q ? static_cast<const char*>(q) : end;
        if (std::memchr(p, '\n', static_cast<size_t>(cr - p))) return false;
        if (cr == end) return true;
        if (cr + 1 == end || cr[1] != '\n') return false;
        p = cr;
    }
    return true;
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
