// Colour names and colour notations of the HTML text services.
#include <cctype>
#include <cstdio>
#include <iterator>
#include <string>

#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

using namespace htmltext;

namespace {

struct TColorName {
    const char* Name;
    const char* Code;
};

// The colour keywords of CSS 3 with one spelling of each grey, in the order of every list
// built from them: hues from red to pink, then the whites, the greys and black. A code that two
// names share gives the earlier name back.
constexpr TColorName ColorNames[] = {
    {"red", "#FF0000"},
    {"crimson", "#DC143C"},
    {"firebrick", "#B22222"},
    {"maroon", "#800000"},
    {"darkred", "#8B0000"},
    {"brown", "#A52A2A"},
    {"sienna", "#A0522D"},
    {"saddlebrown", "#8B4513"},
    {"indianred", "#CD5C5C"},
    {"rosybrown", "#BC8F8F"},
    {"lightcoral", "#F08080"},
    {"salmon", "#FA8072"},
    {"darksalmon", "#E9967A"},
    {"coral", "#FF7F50"},
    {"tomato", "#FF6347"},
    {"sandybrown", "#F4A460"},
    {"lightsalmon", "#FFA07A"},
    {"peru", "#CD853F"},
    {"chocolate", "#D2691E"},
    {"orangered", "#FF4500"},
    {"orange", "#FFA500"},
    {"darkorange", "#FF8C00"},
    {"tan", "#D2B48C"},
    {"peachpuff", "#FFDAB9"},
    {"bisque", "#FFE4C4"},
    {"moccasin", "#FFE4B5"},
    {"navajowhite", "#FFDEAD"},
    {"wheat", "#F5DEB3"},
    {"burlywood", "#DEB887"},
    {"darkgoldenrod", "#B8860B"},
    {"goldenrod", "#DAA520"},
    {"gold", "#FFD700"},
    {"yellow", "#FFFF00"},
    {"lightgoldenrodyellow", "#FAFAD2"},
    {"palegoldenrod", "#EEE8AA"},
    {"khaki", "#F0E68C"},
    {"darkkhaki", "#BDB76B"},
    {"lawngreen", "#7CFC00"},
    {"greenyellow", "#ADFF2F"},
    {"chartreuse", "#7FFF00"},
    {"lime", "#00FF00"},
    {"limegreen", "#32CD32"},
    {"yellowgreen", "#9ACD32"},
    {"olive", "#808000"},
    {"olivedrab", "#6B8E23"},
    {"darkolivegreen", "#556B2F"},
    {"forestgreen", "#228B22"},
    {"darkgreen", "#006400"},
    {"green", "#008000"},
    {"seagreen", "#2E8B57"},
    {"mediumseagreen", "#3CB371"},
    {"darkseagreen", "#8FBC8F"},
    {"lightgreen", "#90EE90"},
    {"palegreen", "#98FB98"},
    {"springgreen", "#00FF7F"},
    {"mediumspringgreen", "#00FA9A"},
    {"teal", "#008080"},
    {"darkcyan", "#008B8B"},
    {"lightseagreen", "#20B2AA"},
    {"mediumaquamarine", "#66CDAA"},
    {"cadetblue", "#5F9EA0"},
    {"steelblue", "#4682B4"},
    {"aquamarine", "#7FFFD4"},
    {"powderblue", "#B0E0E6"},
    {"paleturquoise", "#AFEEEE"},
    {"lightblue", "#ADD8E6"},
    {"lightsteelblue", "#B0C4DE"},
    {"skyblue", "#87CEEB"},
    {"lightskyblue", "#87CEFA"},
    {"mediumturquoise", "#48D1CC"},
    {"turquoise", "#40E0D0"},
    {"darkturquoise", "#00CED1"},
    {"aqua", "#00FFFF"},
    {"cyan", "#00FFFF"},
    {"deepskyblue", "#00BFFF"},
    {"dodgerblue", "#1E90FF"},
    {"cornflowerblue", "#6495ED"},
    {"royalblue", "#4169E1"},
    {"blue", "#0000FF"},
    {"mediumblue", "#0000CD"},
    {"navy", "#000080"},
    {"darkblue", "#00008B"},
    {"midnightblue", "#191970"},
    {"darkslateblue", "#483D8B"},
    {"slateblue", "#6A5ACD"},
    {"mediumslateblue", "#7B68EE"},
    {"mediumpurple", "#9370DB"},
    {"darkorchid", "#9932CC"},
    {"darkviolet", "#9400D3"},
    {"blueviolet", "#8A2BE2"},
    {"mediumorchid", "#BA55D3"},
    {"plum", "#DDA0DD"},
    {"lavender", "#E6E6FA"},
    {"thistle", "#D8BFD8"},
    {"orchid", "#DA70D6"},
    {"violet", "#EE82EE"},
    {"indigo", "#4B0082"},
    {"darkmagenta", "#8B008B"},
    {"purple", "#800080"},
    {"mediumvioletred", "#C71585"},
    {"deeppink", "#FF1493"},
    {"fuchsia", "#FF00FF"},
    {"magenta", "#FF00FF"},
    {"hotpink", "#FF69B4"},
    {"palevioletred", "#DB7093"},
    {"lightpink", "#FFB6C1"},
    {"pink", "#FFC0CB"},
    {"mistyrose", "#FFE4E1"},
    {"blanchedalmond", "#FFEBCD"},
    {"lightyellow", "#FFFFE0"},
    {"cornsilk", "#FFF8DC"},
    {"antiquewhite", "#FAEBD7"},
    {"papayawhip", "#FFEFD5"},
    {"lemonchiffon", "#FFFACD"},
    {"beige", "#F5F5DC"},
    {"linen", "#FAF0E6"},
    {"oldlace", "#FDF5E6"},
    {"lightcyan", "#E0FFFF"},
    {"aliceblue", "#F0F8FF"},
    {"whitesmoke", "#F5F5F5"},
    {"lavenderblush", "#FFF0F5"},
    {"floralwhite", "#FFFAF0"},
    {"mintcream", "#F5FFFA"},
    {"ghostwhite", "#F8F8FF"},
    {"honeydew", "#F0FFF0"},
    {"seashell", "#FFF5EE"},
    {"ivory", "#FFFFF0"},
    {"azure", "#F0FFFF"},
    {"snow", "#FFFAFA"},
    {"white", "#FFFFFF"},
    {"gainsboro", "#DCDCDC"},
    {"lightgrey", "#D3D3D3"},
    {"silver", "#C0C0C0"},
    {"darkgray", "#A9A9A9"},
    {"lightslategray", "#778899"},
    {"slategray", "#708090"},
    {"gray", "#808080"},
    {"dimgray", "#696969"},
    {"darkslategray", "#2F4F4F"},
    {"black", "#000000"},
};
// The table must keep exactly 140 entries; adding or removing a name means changing this count
// too.
static_assert(std::size(ColorNames) == 140);

bool IsHexDigits(std::string_view S)
{
    // An empty string fails, so PairsToColor gives -1 when every pair is empty, as for "" or a
    // lone "#".
    if (S.empty()) return false;
    // The cast keeps bytes above 0x7F, such as double-byte characters, from reaching isxdigit as
    // negative values, which is undefined.
    for (char c : S)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The colour value of the pairs RR, GG and BB (each up to two digits, as the text gives them):
// the hexadecimal number BBGGRR, or -1 when it is not one.
int PairsToColor(std::string_view R, std::string_view G, std::string_view B)
{
    // The pairs are joined blue first, so the number read is BBGGRR with red in the low byte: R
    // "FF", G "80", B "00" give "0080FF", which is 0x0080FF. Short pairs simply make fewer digits:
    // "F8", "0" and "" give "0F8", which is 0xF8.
    const std::string digits = std::string(B) + std::string(G) + std::string(R);
    if (!IsHexDigits(digits)) return -1;
    // At most six checked hex digits reach stol, so it cannot throw and the result fits in an int.
    return static_cast<int>(std::stol(digits, nullptr, 16));
}

// Up to Count bytes of S from the 0-based index From.
std::string_view Part(std::string_view S, size_t From, size_t Count)
{
    // A start at or past the end gives an empty view, where substr would throw out_of_range.
    return From < S.size() ? S.substr(From, Count) : std::string_view();
}

AnsiString UpperHex(int Color)
{
    char buf[8];
    // The low byte is printed first, turning 0x0080FF back into "#FF8000". Bits above the third
    // byte are masked off, and the eight bytes hold "#", six digits and the terminator.
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
    return buf;
}

}  // namespace

int THtmlMethod::HexToColor(const AnsiString& Text)
{
    // The "#" is taken to stand first wherever it stands.
    const size_t at = Contains(Text, "#") ? 1 : 0;
    // "#FF8000" is read from index 1 and "FF8000" from index 0. Text shorter than the six digits
    // yields shorter pairs, and PairsToColor then reads fewer digits.
    return PairsToColor(Part(Text, at, 2), Part(Text, at + 2, 2), Part(Text, at + 4, 2));
}

AnsiString THtmlMethod::ColorToHex(int Color)
{
    const AnsiString code = UpperHex(Color);
    // A setting of 0, also used when the setting is absent, keeps the upper-case code; any other
    // value lower-cases it.
    return ReadSetting("HTML", "ColorCodeStyle", 0) == 0 ? code : AnsiLowerCase(code);
}

AnsiString THtmlMethod::ColorNameToHex(const AnsiString& Name)
{
    // The search runs in table order and ignores letter case, so the first matching entry wins; an
    // unknown name yields an empty string.
    for (const TColorName& c : ColorNames)
        if (AnsiSameText(c.Name, Name)) return c.Code;
    return AnsiString();
}

int THtmlMethod::ColorNameToColor(const AnsiString& Name)
{
    const AnsiString code = ColorNameToHex(Name);
    // An unknown name gives 0, which is also the value "black" yields.
    return code.empty() ? 0 : HexToColor(code);
}

AnsiString THtmlMethod::ColorToColorName(int Color)
{
    // Matching is exact against the upper-case codes of the table, so only colours whose code
    // appears there get a name. Greys are named only in the spelling the table uses.
    const AnsiString code = UpperHex(Color);
    for (const TColorName& c : ColorNames)
        if (code == c.Code) return c.Name;
    return AnsiString();
}

void THtmlMethod::ListColorNames(TStrings* List)
{
    TUpdateLock lock(List);
    // Names are appended in table order after whatever List already holds.
    for (const TColorName& c : ColorNames) List->Add(c.Name);
}

bool THtmlMethod::IsHexColor(const AnsiString& Text)
{
    AnsiString rest = Text;
    // Only the first "#" is removed, wherever it stands: "12#3456" is checked as "123456". Only
    // the first six remaining bytes are looked at, so "#FF0000zz" also passes.
    const size_t hash = rest.find('#');
    if (hash != npos) rest.erase(hash, 1);
    return PairsToColor(Part(rest, 0, 2), Part(rest, 2, 2), Part(rest, 4, 2)) != -1;
}

int THtmlMethod::ClassifyColorNotation(const AnsiString& Text, AnsiString& Label)
{
    static const char* const Labels[] = {
        "16進数表記 - #RRGGBB", "16進数表記 - #RGB", "10進数表記 - rbg(n,n,n)", "%表記 - rgb(n%,n%,n%)",
        "カラーネーム", "不明",
    };
    // Trimming and upper-casing let "rgb(" and hex digits match in any letter case and with
    // surrounding blanks.
    const AnsiString t = AnsiUpperCase(Trim(Text));
    // Kind 4 is the fallback: any text that none of the tests below picks out, an arbitrary word
    // included, is labelled as a colour name.
    int kind = 4;
    // Any "%" in the text chooses the percent form; what stands between the parentheses is not
    // checked otherwise.
    if (StartsWith(t, "RGB(")) kind = Contains(t, "%") ? 3 : 2;
    else if (StartsWith(t, "#") && t.size() == 7 && IsHexColor(t)) kind = 0;
    else if (StartsWith(t, "#") && t.size() == 4) kind = 1;
    else if (StartsWith(t, "#") && !IsHexColor(t)) kind = 5;
    Label = Labels[kind];
    // The kind returned, 0 to 5, is the index of the label stored in Label.
    return kind;
}
