// The colour and link sensors over generated pages: a row shows only a value that stands where CSS is (a style attribute, a style element), and a fix through the colour picker changes exactly that value's bytes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/AppTesting.h"
#include "editor/EditorEx.h"
#include "script/Ucommoncolordlg.h"
#include "sensors/SensorTesting.h"
#include "sensors/Tsensor.h"

namespace {

// A seeded generator (SplitMix64): the same pages on every machine and library.
class TRandom {
public:
    explicit TRandom(uint64_t Seed) : FState(Seed) {}
    uint64_t Next()
    {
        uint64_t z = (FState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    size_t Below(size_t N) { return static_cast<size_t>(Next() % N); }
    bool Chance(int Percent) { return Below(100) < static_cast<size_t>(Percent); }
    template <class T, size_t N>
    const T& Pick(const T (&Items)[N])
    {
        return Items[Below(N)];
    }

private:
    uint64_t FState;
};

// A value the generator put where CSS is: the property as the sensor lists it, where its name
// begins and the bytes the row must show (for a link, the inside of its url()).
struct TPlaced {
    std::string Property;
    size_t NameAt = 0, ValueAt = 0, ValueEnd = 0;
};

// Where a declaration list is written: inside a style attribute's quotes (Quote), an unquoted
// style attribute (Quote 0, Unquoted), or a style element (Quote 0).
struct TContext {
    char Quote = 0;
    bool Unquoted = false;
    bool Breaks = false;  // line breaks may stand among the declarations
};

class TPageWriter {
public:
    TPageWriter(uint64_t Seed, bool NewReading) : R(Seed), FNewReading(NewReading) {}

    std::string Text;
    std::vector<TPlaced> Colours, Links;

    void Page()
    {
        const int pieces = 3 + static_cast<int>(R.Below(6));
        for (int i = 0; i < pieces; ++i) {
            switch (R.Below(4)) {
            case 0:
            case 1: StyledTag(); break;
            case 2: StyleElement(); break;
            default: Decoy(); break;
            }
            Text += R.Chance(70) ? "\r\n" : " ";
        }
        if (Text.size() < 2 || Text.compare(Text.size() - 2, 2, "\r\n") != 0) Text += "\r\n";
    }

private:
    TRandom R;
    bool FNewReading;

    // White space, comments: nothing an unquoted value may hold, no quote of the attribute's.
    void Gap(const TContext& C)
    {
        if (C.Unquoted) return;
        static const char* const blanks[] = {"", "", " ", "  ", "\t"};
        Text += R.Pick(blanks);
        if (C.Breaks && R.Chance(20)) Text += "\r\n  ";
        if (R.Chance(20)) {
            // Comment marks' look-alikes, ends of declarations and Shift-JIS characters whose
            // second byte is "\", "{" or "}".
            static const char* const comments[] = {"/* ; */", "/* } color: blue; { */", "/*\x95\x5c\x81\x7d*/", "/**/",
                                                   "/* > < */"};
            Text += R.Pick(comments);
            Text += R.Pick(blanks);
        }
    }

    void Declaration(const TContext& C)
    {
        static const char* const colourNames[] = {"color", "COLOR", "Color", "background-color", "border-top-color"};
        static const char* const colours[] = {"red", "#FF0000", "#abc", "transparent", "Green", "rgb(1,2,3)"};
        static const char* const files[] = {"a.gif", "img/b.png", "\x95\x5c.gif", "\x83\x5c\x81\x7b.png"};
        const size_t kind = R.Below(8);
        if (kind < 4) {
            std::string name = R.Pick(colourNames);
            const size_t nameAt = Text.size();
            Text += name + ":";
            Gap(C);
            const size_t at = Text.size();
            Text += R.Pick(colours);
            const size_t end = Text.size();
            Gap(C);
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            Colours.push_back({name, nameAt, at, end});
            return;
        }
        if (kind == 4) {
            const size_t nameAt = Text.size();
            Text += "background-image:";
            Gap(C);
            Text += "url(";
            const size_t at = Text.size();
            Text += R.Pick(files);
            const size_t end = Text.size();
            Text += ")";
            Gap(C);
            Links.push_back({"background-image", nameAt, at, end});
            return;
        }
        // Declarations that list nothing: other properties, a blank before the ":", a string
        // that holds a declaration.
        static const char* const others[] = {"margin:0", "width:50%", "outline-color:red", "x-color:red",
                                             "Background-Image:url(no.gif)", "color :red"};
        // An unquoted value holds no blank.
        Text += others[R.Below(std::size(others) - (C.Unquoted ? 1 : 0))];
        if (!C.Unquoted) {
            // A string in the quotes that are not the attribute's.
            const char q = C.Quote == '"' ? '\'' : '"';
            if (R.Chance(50)) Text += std::string("; content:") + q + "color:red;} \x95\x5c" + q;
        }
    }

    void Declarations(const TContext& C)
    {
        const int n = 1 + static_cast<int>(R.Below(4));
        Gap(C);
        for (int i = 0; i < n; ++i) {
            if (i > 0) {
                Text += ";";
                Gap(C);
            }
            Declaration(C);
        }
        if (R.Chance(40)) Text += ";";
    }

    void Attribute()
    {
        static const char* const attributes[] = {" title=\"color:red;\"", " class=x", " onclick=\"this.style.color='red';\"",
                                                 " alt='background-image:url(no.gif)'", " id=\"\x95\x5c\""};
        Text += R.Pick(attributes);
        if (FNewReading && R.Chance(20)) Text += " title=\"a\r\nb > c\"";
    }

    void StyledTag()
    {
        static const char* const elements[] = {"p", "div", "td", "font", "span"};
        static const char* const names[] = {"style", "STYLE", "Style"};
        const std::string element = R.Pick(elements);
        Text += "<" + element;
        if (R.Chance(50)) Attribute();
        Text += std::string(" ") + R.Pick(names) + "=";
        TContext c;
        const size_t quote = R.Below(5);
        c.Quote = quote < 2 ? '"' : quote < 4 ? '\'' : 0;
        c.Unquoted = c.Quote == 0;
        c.Breaks = FNewReading && !c.Unquoted;
        if (c.Quote) Text += c.Quote;
        Declarations(c);
        if (c.Quote) Text += c.Quote;
        else Text += " ";  // an unquoted value ends at white space
        if (R.Chance(50)) Attribute();
        Text += ">text</" + element + ">";
    }

    void StyleElement()
    {
        static const char* const selectors[] = {"p", "a:hover", "td.x", "#id", "h1, h2"};
        Text += R.Chance(50) ? "<style type=\"text/css\">\r\n" : "<STYLE>";
        const bool hidden = R.Chance(30);
        if (hidden) Text += "<!--\r\n";
        TContext c;
        c.Breaks = true;
        const int rules = 1 + static_cast<int>(R.Below(3));
        for (int i = 0; i < rules; ++i) {
            const bool media = R.Chance(20);
            if (media) Text += "@media print { ";
            Text += std::string(R.Pick(selectors)) + " {";
            Declarations(c);
            Text += "}";
            if (media) Text += " }";
            Text += "\r\n";
        }
        if (hidden) Text += "-->\r\n";
        Text += "</style>";
    }

    // Text that looks like CSS where none is.
    void Decoy()
    {
        static const char* const decoys[] = {
            "p { color: red; background-image: url(no.gif) }",
            "\x95\x5c\x8e\xa6 color:red; \x83\x5c\x81\x7b",
            "<!-- <p style=\"color:red\"> -->",
            "<script>var s = \"<p style='color:red'>\"; x.style = \"color:red;\";</script>",
            "<p title=\"style=color:red\">text</p>",
        };
        static const char* const newDecoys[] = {
            "<textarea><p style=\"color:red\"></textarea>",
            "<title>a <p style='color:red'> b</title>",
            "<p title=\"x\r\n<p style='color:red'>\">text</p>",
        };
        Text += FNewReading && R.Chance(40) ? R.Pick(newDecoys) : R.Pick(decoys);
    }
};

// The rows of the colour sensor as "caption|attribute|row".
std::vector<std::string> Rows(TListView* View)
{
    std::vector<std::string> rows;
    for (int i = 0; i < View->ItemCount(); ++i) {
        const TListItem* r = View->Items(i);
        rows.push_back(r->Caption() + "|" + r->SubItems()->Strings(1) + "|" + r->SubItems()->Strings(2));
    }
    return rows;
}

int RowOf(const std::string& Text, size_t At)
{
    int row = 1;
    for (size_t i = Text.find('\n'); i != std::string::npos && i < At; i = Text.find('\n', i + 1)) ++row;
    return row;
}

class CssValuesTest : public SensorWindowTest, public ::testing::WithParamInterface<bool> {
protected:
    CssValuesTest() : SensorWindowTest("ShowColorSensor", 1, "COLORSENSOR") {}
};

// Pages of style attributes (in both quotes and none), style elements (hidden in a comment, with
// @media), strings, comments and double-byte characters, beside the same text in page text,
// other values, comments, scripts; with the new reading also values and raw text over line
// breaks. Each row shows a value the page put where CSS is, on the row of its name, and fixing
// it changes that value and nothing else.
TEST_P(CssValuesTest, RowsShowAndFixOnlyValuesWhereCssIs)
{
    const bool newReading = GetParam();
    TMain* m = StartWith("page.htm", "");
    Set("AutoRecheckAfter", 0);
    m->Sensor->TagHref = m->Sensor->TagSrc = m->Sensor->TagDynsrc = m->Sensor->TagAction = false;
    m->Sensor->CssBackGroundImage = true;
    ShowModalHandler = [](TForm* F) {
        auto* d = dynamic_cast<TCommonColorDlgForm*>(F);
        d->SetCurrentColor(clLime);
        d->Button1->Click();
        return mrNone;
    };
    static const char* const table[] = {"color", "background-color", "border-top-color"};
    const auto order = [](const std::string& P) { return std::find(std::begin(table), std::end(table), P) - std::begin(table); };
    int fixes = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        TPageWriter w(seed * 7919 + (newReading ? 1 : 0), newReading);
        w.Page();
        const std::string& page = w.Text;
        std::vector<TPlaced> colours = w.Colours;
        std::stable_sort(colours.begin(), colours.end(), [&](const TPlaced& A, const TPlaced& B) {
            const int a = RowOf(page, A.NameAt), b = RowOf(page, B.NameAt);
            if (a != b) return a < b;
            if (order(A.Property) != order(B.Property)) return order(A.Property) < order(B.Property);
            return A.ValueAt < B.ValueAt;
        });
        std::vector<std::string> expected;
        for (const TPlaced& p : colours)
            expected.push_back(page.substr(p.ValueAt, p.ValueEnd - p.ValueAt) + "|" + p.Property + "|" +
                               std::to_string(RowOf(page, p.NameAt)));

        m->Memo->Lines()->SetTextStr(page);
        ASSERT_EQ(m->Memo->Lines()->Text(), page);
        m->Item("RenewSensor2")->Click();
        if (expected.empty()) {
            EXPECT_EQ(SensorRowTexts(m->SensorView), std::vector<AnsiString>{"検出されませんでした。|-2"}) << page;
        } else {
            ASSERT_EQ(Rows(m->SensorView), expected) << "seed " << seed << "\n" << page;
        }

        // The link sensor reads the same places.
        std::vector<TLinkSensor::TItemInfo> links;
        m->Sensor->TLinkSensor::Scan(-1, links);
        std::vector<TPlaced> placed = w.Links;
        ASSERT_EQ(links.size(), placed.size()) << "seed " << seed << "\n" << page;
        for (size_t i = 0; i < links.size(); ++i) {
            EXPECT_EQ(static_cast<size_t>(links[i].ValueAt), placed[i].ValueAt) << "seed " << seed;
            EXPECT_EQ(static_cast<size_t>(links[i].ValueAt + links[i].ValueLength), placed[i].ValueEnd) << "seed " << seed;
            EXPECT_EQ(links[i].Line, RowOf(page, placed[i].NameAt)) << "seed " << seed;
        }

        // Rows fixed on the page as generated (the list stays as the check left it), up to two a
        // page, each through the picker: only the row's value's bytes change.
        TRandom choose(seed);
        for (size_t k = 0; k < std::min<size_t>(2, colours.size()); ++k) {
            const size_t r = choose.Below(colours.size());
            m->Memo->Lines()->SetTextStr(page);
            m->SensorView->SetSelected(m->SensorView->Items(static_cast<int>(r)));
            m->Item("ModifyItem2")->Click();
            const TPlaced& p = colours[r];
            const std::string fixed = page.substr(0, p.ValueAt) + "#00FF00" + page.substr(p.ValueEnd);
            ASSERT_EQ(m->Memo->Lines()->Text(), fixed) << "seed " << seed << ", row " << r << "\n" << page;
            ++fixes;
        }
    }
    ShowModalHandler = nullptr;
    EXPECT_GT(fixes, 50);
}

// false: what every reading of markup agrees on; true: quoted values and the content of
// textarea and title over line breaks, which need the reader that reads them as HTML5 does.
INSTANTIATE_TEST_SUITE_P(Pages, CssValuesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& P) { return P.param ? "OverLineBreaks" : "OnOneLine"; });

}  // namespace
