// The gradation-text builder's arithmetic: characters, the size runs and patterns, the colour sequences and the HTML lines.
#include <algorithm>
#include <cstdlib>

#include "builders/Ubuildgradationstr.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

// Splits Text into characters: a lead byte is kept together with the byte after it as one two-byte
// string, and any other byte stands alone. A lead byte in the last position also stands alone, and
// an empty Text gives an empty vector.
std::vector<AnsiString> TBuildGradationStrForm::SplitCharacters(const AnsiString& Text)
{
    std::vector<AnsiString> out;
    for (size_t i = 0; i < Text.size(); ++i) {
        const bool pair = IsLeadByte(static_cast<unsigned char>(Text[i])) && i + 1 < Text.size();
        out.push_back(Text.substr(i, pair ? 2 : 1));
        if (pair) ++i;
    }
    return out;
}

// Appends exactly Count sizes that run from A towards B, with a stride of range / steps between
// sizes. For example, A=4, B=1, Count=7 gives range 4, steps 4, stride 1, per 1, rest 3, even 2
// and odd 1, which yields 4,4,3,3,2,1,1. With fewer characters than sizes, the run can stop short
// of B: A=1, B=7, Count=3 gives 1,3,5.
void TBuildGradationStrForm::AppendRun(std::vector<int>& Sizes, int A, int B, int Count)
{
    if (Count <= 0) return;
    // The range's steps share the characters; what is left over goes one each to the steps,
    // alternately from the pools of even and odd steps, so the run stays even-looking.
    const int range = std::abs(A - B) + 1;
    const int steps = std::min(Count, range);
    const int stride = range / steps;
    const int per = Count / steps;
    const int rest = Count % steps;
    // Odd steps are one more than even steps when steps is odd. Since rest < steps, splitting rest
    // this way always leaves enough steps of each kind, so every leftover character is placed.
    int even = std::min(rest, steps / 2);
    int odd = rest - even;
    const int dir = A > B ? -1 : 1;
    int size = A;
    for (int i = 1; i <= steps; ++i) {
        int n = per;
        int& pool = (i % 2 == 0) ? even : odd;
        if (pool > 0) {
            ++n;
            --pool;
        }
        Sizes.insert(Sizes.end(), static_cast<size_t>(n), size);
        size += dir * stride;
    }
}

// Returns Count sizes in 1..7 chosen by StrType. Type 1 falls from the base size to 1, type 2
// rises to 7, types 3 and 4 form a peak or a valley around the base, type 5 makes waves, and any
// other type repeats the base.
std::vector<int> TBuildGradationStrForm::MakeSizes(const TGradationStyle& Style, int Count)
{
    std::vector<int> s;
    if (Count <= 0) return s;
    s.reserve(static_cast<size_t>(Count));
    const int base = std::clamp(Style.FontSize, 1, 7);
    // One middle character when Count is odd and two when it is even, so side + centre + side
    // always equals Count. Count=1 or 2 has no sides.
    const int centre = Count % 2 == 1 ? 1 : 2;
    const int side = (Count - centre) / 2;
    switch (Style.StrType) {
    case 1: AppendRun(s, base, 1, Count); break;
    case 2: AppendRun(s, base, 7, Count); break;
    case 3: {
        // For Count=7 and base 4, this gives side 3 and edge 3, so the sizes are 1,2,3,4,3,2,1.
        const int edge = base == 1 ? base : base - 1;
        AppendRun(s, 1, edge, side);
        s.insert(s.end(), static_cast<size_t>(centre), base);
        AppendRun(s, edge, 1, side);
        break;
    }
    case 4: {
        const int edge = base == 7 ? base : base + 1;
        AppendRun(s, 7, edge, side);
        s.insert(s.end(), static_cast<size_t>(centre), base);
        AppendRun(s, edge, 7, side);
        break;
    }
    case 5: {
        // For Count=10, g=5 and runs=2, so the sizes are 2,3,4,5,6 then 6,5,4,3,2. For Count=15,
        // g=6 and runs=3, and the last run has 3 characters. UpStart picks the direction of the
        // first run.
        const int g = std::clamp(Count / 2, 1, 6);
        const int runs = Count / g + (Count % g != 0 ? 1 : 0);
        bool rising = Style.UpStart;
        for (int r = 0; r < runs; ++r) {
            const int len = r == runs - 1 ? (Count % g == 0 ? g : Count % g) : g;
            if (rising) AppendRun(s, 2, 7, len);
            else AppendRun(s, 6, 1, len);
            rising = !rising;
        }
        break;
    }
    default: s.assign(static_cast<size_t>(Count), base); break;
    }
    return s;
}

namespace {

int Channel(int32_t Color, int Shift) { return (Color >> Shift) & 0xFF; }

// From + J x ((To - From) div Steps) per byte, each division truncated towards zero.
int32_t Step(int32_t From, int32_t To, int J, int Steps)
{
    int32_t out = 0;
    // Only the three low bytes are built, so the top byte of the result is always zero. Each value
    // stays between the two channel values, because J never exceeds Steps where it is called.
    for (int shift : {0, 8, 16}) {
        const int a = Channel(From, shift), b = Channel(To, shift);
        const int v = a + J * ((b - a) / Steps);
        out |= (v & 0xFF) << shift;
    }
    return out;
}

}  // namespace

// Returns Count colours. Colour type 0, or at most two characters, gives a straight blend from
// StartColor to EndColor. Otherwise the blend runs through MiddleColor. Because Step truncates the
// stride, inner colours can fall short of a target: channel 0 to 10 over 3 steps gives 3, 6 and 9.
std::vector<int32_t> TBuildGradationStrForm::MakeColors(const TGradationStyle& Style, int Count)
{
    std::vector<int32_t> c;
    if (Count <= 0) return c;
    c.reserve(static_cast<size_t>(Count));
    const int32_t start = Style.StartColor, middle = Style.MiddleColor, end = Style.EndColor;
    if (Style.ColorType == 0 || Count <= 2) {
        c.push_back(start);
        if (Count == 1) return c;
        // k is the number of inner colours. Count=2 gives k=0, so the result is just start and
        // end.
        const int k = Count - 2;
        for (int j = 1; j <= k; ++j) c.push_back(Step(start, end, j, k + 1));
        c.push_back(end);
        return c;
    }
    const int h = Count / 2;
    // Count=5 gives h=2, so first=2 and second=2, for 2+1+2 colours. Count=4 gives first=1 and
    // second=2, for 1+1+2 colours.
    const int first = Count % 2 == 1 ? h : h - 1;
    const int second = h;
    for (int j = 0; j < first; ++j) c.push_back(Step(start, middle, j, first));
    c.push_back(middle);
    for (int j = 1; j <= second; ++j) c.push_back(Step(middle, end, j, second));
    return c;
}

// Maps a FONT size 1..7 to a point size. Any other value gives 12.
int TBuildGradationStrForm::PointsOfSize(int Size)
{
    static const int points[] = {8, 10, 12, 14, 18, 24, 36};
    return Size >= 1 && Size <= 7 ? points[Size - 1] : 12;
}

// Refills Lines with the markup for the gradation text. The lines are: an optional comment line,
// one opening line (added even when empty), the character FONT tags (one line each when
// WithReturn, otherwise all joined on one line), and a closing line that shuts the tags in reverse
// order. Empty text still adds the empty joined line when WithReturn is false.
void TBuildGradationStrForm::BuildLines(const TGradationStyle& Style, bool WithReturn, bool WithComment,
                                        bool WithFace, THtmlMethod& Html, TStrings* Lines)
{
    Lines->Clear();
    const THtmlMethod::TTagFormat format = Html.ReadTagFormat();
    auto tag = [&](const AnsiString& t) { return THtmlMethod::ApplyTagFormat(t, false, format); };
    const std::vector<AnsiString> chars = SplitCharacters(Style.Text);
    const int n = static_cast<int>(chars.size());
    const std::vector<int> sizes = MakeSizes(Style, n);
    const std::vector<int32_t> colors = MakeColors(Style, n);
    if (WithComment) Lines->Add("<!-- GRADATION -->");
    AnsiString open;
    if (WithFace) open += tag("<FONT FACE=\"" + Style.FontName + "\">");
    if (Style.Bold) open += tag("<B>");
    if (Style.Italic) open += tag("<I>");
    Lines->Add(open);
    AnsiString joined;
    const AnsiString endFont = tag("</FONT>");
    for (int i = 0; i < n; ++i) {
        // Markup characters are written as references so that the FONT tags stay whole.
        AnsiString ch = chars[size_t(i)];
        // Only one-byte characters can match these strings, so two-byte characters are always
        // written as they are.
        if (ch == " ") ch = "&nbsp;";
        else if (ch == "<") ch = "&lt;";
        else if (ch == ">") ch = "&gt;";
        else if (ch == "&") ch = "&amp;";
        else if (ch == "\"") ch = "&quot;";
        // The tags are re-cased apart from the character, which keeps its letters.
        const AnsiString piece = tag("<FONT SIZE=\"" + IntToStr(sizes[size_t(i)]) + "\" COLOR=\"" +
                                     Html.ColorToHex(colors[size_t(i)]) + "\">") +
                                 ch + endFont;
        if (WithReturn) Lines->Add(" " + piece);
        else joined += piece;
    }
    if (!WithReturn) Lines->Add(joined);
    AnsiString close;
    if (Style.Italic) close += tag("</I>");
    if (Style.Bold) close += tag("</B>");
    if (WithFace) close += endFont;
    Lines->Add(close);
}
