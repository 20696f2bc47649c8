// The graphics classes' own texts: font-name substitutes and messages, in code page 932.
#include "vcl/Graphics.h"
#include "vcl/SysUtils.h"

namespace vclmsg {
const char* const SInvalidBitmap = "ビットマップ イメージは有効ではありません";
}  // namespace vclmsg

namespace {

struct FontSubstitute {
    const char* Name;
    const char* Family;
};

// Fixed-pitch names go to IPAGothic, whose full-width glyphs are exactly two half-width
// advances, as the editor's column model needs.
constexpr FontSubstitute kSubstitutes[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
    {"MS Gothic", "IPAGothic"},
    {"FixedSys", "IPAGothic"},
    {"Terminal", "IPAGothic"},
    {"System", "IPAGothic"},
    {"Courier New", "IPAGothic"},
    {"Courier", "IPAGothic"},
    {"Osaka－等幅", "IPAGothic"},
    {"ＭＳ 明朝", "IPAMincho"},
    {"MS Mincho", "IPAMincho"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"MS PGothic", "IPAPGothic"},
    {"ＭＳ ＵＩ Gothic", "IPAPGothic"},
    {"MS UI Gothic", "IPAPGothic"},
    {"メイリオ", "IPAPGothic"},
    {"Meiryo", "IPAPGothic"},
    {"MS Sans Serif", "IPAPGothic"},
    {"Tahoma", "IPAPGothic"},
    {"Arial", "IPAPGothic"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"MS PMincho", "IPAPMincho"},
};

}  // namespace

AnsiString SubstituteFontName(const AnsiString& Name)
{
    for (const auto& s : kSubstitutes)
        if (AnsiSameText(Name, s.Name)) return s.Family;
    return AnsiString();
}

AnsiString DefaultFontName() { return "ＭＳ Ｐゴシック"; }
