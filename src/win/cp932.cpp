// Code page 932 conversion through one table built once from the system's converter (iconv).
#include "win/cp932.h"

#include <iconv.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <mutex>
#include <vector>

namespace cp932 {
namespace {

constexpr char16_t kNoChar = 0xFFFD;
constexpr uint16_t kNoCode = 0xFFFF;  // 0xFF is no lead byte

struct Table {
    // Index: single byte b -> b; double byte (lead, trail) -> 256 + (lead - 0x80) * 256 + trail.
    std::vector<char16_t> toUni;
    // Index: UTF-16 unit -> its first code (single byte, or lead << 8 | trail); kNoCode for none.
    // A flat table: the program's first conversion builds it, before its window can show.
    std::vector<uint16_t> fromUni;

    Table() : toUni(256 + 128 * 256, kNoChar), fromUni(0x10000, kNoCode)
    {
        iconv_t cd = iconv_open("UTF-16LE", "CP932");
        auto conv = [&](const char* in, size_t n) -> char16_t {
            if (cd == (iconv_t)-1) return kNoChar;
            char out[8];
            char* ip = const_cast<char*>(in);
            char* op = out;
            size_t il = n, ol = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &ip, &il, &op, &ol) == (size_t)-1 || il != 0 || op - out != 2) return kNoChar;
            return static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                         (static_cast<unsigned char>(out[1]) << 8));
        };
        for (int b = 0; b < 256; ++b) {
            if (IsLeadByte(static_cast<unsigned char>(b))) continue;
            char c = static_cast<char>(b);
            char16_t u = b < 0x80 ? static_cast<char16_t>(b) : conv(&c, 1);
            toUni[b] = u;
            if (u != kNoChar && fromUni[u] == kNoCode) fromUni[u] = static_cast<uint16_t>(b);
        }
        // The double-byte characters go a row (one lead byte) at a time, each one unit: asked one
        // by one, the converter took most of the first conversion's time. A character it has
        // no mapping for stops it; that one is left unmapped and the rest of the row goes on.
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
            char row[2 * 189];
            char16_t units[189];
            int count = 0;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (trail == 0x7F) continue;
                row[2 * count] = static_cast<char>(lead);
                row[2 * count + 1] = static_cast<char>(trail);
                ++count;
            }
            int done = 0;
            while (done < count) {
                if (cd == (iconv_t)-1) {
                    units[done++] = kNoChar;
                    continue;
                }
                char* ip = row + 2 * done;
                char* op = reinterpret_cast<char*>(units + done);
                size_t il = size_t(2 * (count - done)), ol = sizeof units - sizeof(char16_t) * size_t(done);
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
                const bool stopped = iconv(cd, &ip, &il, &op, &ol) == (size_t)-1;
                const char* const outStart = reinterpret_cast<const char*>(units + done);
                // Two bytes in and one unit out per character, or the row is asked one by one.
                if ((ip - (row + 2 * done)) != (op - outStart) || (ip - row) % 2 != 0) {
                    for (; done < count; ++done) units[done] = conv(row + 2 * done, 2);
                    break;
                }
                done = int((ip - row) / 2);
                if (stopped && done < count) units[done++] = kNoChar;
            }
            for (int i = 0; i < count; ++i) {
                const int trail = static_cast<unsigned char>(row[2 * i + 1]);
                const char16_t u = units[i];
                toUni[256 + (lead - 0x80) * 256 + trail] = u;
                if (u != kNoChar && fromUni[u] == kNoCode) fromUni[u] = static_cast<uint16_t>(lead << 8 | trail);
            }
        }
        if (cd != (iconv_t)-1) iconv_close(cd);
    }
};

const Table& table()
{
    static const Table t;
    return t;
}

}  // namespace

void Prepare() { table(); }

size_t ToUtf16(std::string_view s, char16_t* out)
{
    const Table& t = table();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    const unsigned char* const end = p + s.size();
    char16_t* o = out;
    while (p < end) {
#if defined(__SSE2__)
        // Runs of ASCII, which maps to itself, are widened sixteen bytes at a time.
        while (end - p >= 16) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (_mm_movemask_epi8(w)) break;
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(w, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(w, zero));
            p += 16;
            o += 16;
        }
        if (p == end) break;
#endif
        const unsigned char c = *p++;
        if (IsLeadByte(c) && p < end) *o++ = t.toUni[256 + (c - 0x80) * 256 + *p++];
        else *o++ = IsLeadByte(c) ? kNoChar : t.toUni[c];
    }
    return static_cast<size_t>(o - out);
}

std::u16string ToUtf16(std::string_view s)
{
    std::u16string out(s.size(), u'\0');
    out.resize(ToUtf16(s, out.data()));
    return out;
}

namespace {

// The characters that other systems' converters give for these code page 932 characters.
constexpr std::pair<char16_t, uint16_t> kTextAliases[] = {
    {0x301C, 0x8160},  // WAVE DASH for FULLWIDTH TILDE
    {0x2212, 0x817C},  // MINUS SIGN for FULLWIDTH HYPHEN-MINUS
    {0x2016, 0x8161},  // DOUBLE VERTICAL LINE for PARALLEL TO
    {0x2014, 0x815C},  // EM DASH for HORIZONTAL BAR
    {0x00A2, 0x8191},  // CENT SIGN for FULLWIDTH CENT SIGN
    {0x00A3, 0x8192},  // POUND SIGN for FULLWIDTH POUND SIGN
    {0x00AC, 0x81CA},  // NOT SIGN for FULLWIDTH NOT SIGN
};

std::string FromUtf16With(std::u16string_view s, bool Text)
{
    const Table& t = table();
    std::string out;
    out.reserve(s.size() * 2);
    for (size_t i = 0; i < s.size(); ++i) {
        char16_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size()) {  // no surrogate pair has a mapping
            ++i;
            out.push_back('?');
            continue;
        }
        int code = -1;
        if (t.fromUni[u] != kNoCode) {
            code = t.fromUni[u];
        } else if (Text) {
            for (const auto& [alias, bytes] : kTextAliases)
                if (alias == u) code = bytes;
        }
        if (code < 0) {
            out.push_back('?');
        } else if (code > 0xFF) {
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        } else {
            out.push_back(static_cast<char>(code));
        }
    }
    return out;
}

std::u16string Utf16OfUtf8(std::string_view s)
{
    std::u16string w;
    w.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        size_t n;
        if (c < 0x80) { cp = c; n = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; n = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; n = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; n = 4; }
        else { w.push_back(0xFFFD); ++i; continue; }
        if (i + n > s.size()) { w.push_back(0xFFFD); break; }
        bool ok = true;
        for (size_t k = 1; k < n; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) { w.push_back(0xFFFD); ++i; continue; }
        i += n;
        w.push_back(cp > 0xFFFF ? char16_t(0xFFFD) : static_cast<char16_t>(cp));
    }
    return w;
}

}  // namespace

std::string FromUtf16(std::u16string_view s) { return FromUtf16With(s, true); }
std::string NameFromUtf16(std::u16string_view s) { return FromUtf16With(s, false); }

std::string ToUtf8(std::string_view s)
{
    std::u16string w = ToUtf16(s);
    std::string out;
    out.reserve(w.size() * 3);
    for (char16_t c : w) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string FromUtf8(std::string_view s) { return FromUtf16With(Utf16OfUtf8(s), true); }
std::string NameFromUtf8(std::string_view s) { return FromUtf16With(Utf16OfUtf8(s), false); }

template <typename F>
static std::string MapAscii(std::string_view s, F f)
{
    std::string out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (IsLeadByte(c)) { ++i; continue; }
        out[i] = static_cast<char>(f(c));
    }
    return out;
}

std::string UpperCase(std::string_view s)
{
    return MapAscii(s, [](unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; });
}

std::string LowerCase(std::string_view s)
{
    return MapAscii(s, [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; });
}

int CompareText(std::string_view a, std::string_view b)
{
    size_t i = 0;
    bool trail = false;
    for (; i < a.size() && i < b.size(); ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (!trail) {
            if (ca >= 'a' && ca <= 'z') ca -= 32;
            if (cb >= 'a' && cb <= 'z') cb -= 32;
        }
        if (ca != cb) return ca < cb ? -1 : 1;
        trail = !trail && IsLeadByte(ca);
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace cp932
