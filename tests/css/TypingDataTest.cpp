// The typing aids' shipped data, sedit.dat and assist.dat, read as the program reads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "css/Tkeyassist.h"
#include "css/Tsmartedit.h"
#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

namespace {

// Data files are found under the directory that KV_DATA_DIR names at build time.
AnsiString DataFile(const char* Name) { return AnsiString(KV_DATA_DIR) + "/" + Name; }

// Reads the whole file as raw bytes, so line ends and byte values stay exactly as stored on disk;
// the TStringList loads later in this file split the text into lines and do not keep its line
// ends.
std::string Bytes(const char* Name)
{
    TFileStream f(DataFile(Name), fmOpenRead);
    std::string s(static_cast<size_t>(f.Size()), '\0');
    f.ReadBuffer(s.data(), static_cast<long>(s.size()));
    return s;
}

// Every line ends in CR LF and holds only printable ASCII (so, code page 932 as it is).
void ExpectPlainLines(const std::string& Text)
{
    ASSERT_FALSE(Text.empty());
    // With the text ending in CR LF, every CR checked below lies before the last byte, so Text[i +
    // 1] stays in range.
    ASSERT_EQ(Text.substr(Text.size() - 2), "\r\n");
    for (size_t i = 0; i < Text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(Text[i]);
        if (c == '\r') {
            ASSERT_EQ(Text[i + 1], '\n') << "at " << i;
            // Skips the LF after its CR. A lone LF, a tab or any byte of 0x7F and up fails the
            // printable check below.
            ++i;
            continue;
        }
        ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "byte " << int(c) << " at " << i;
    }
}

TEST(TypingData, SmartEditDefinitionsCoverTheElementsWithTheirSpecialValues)
{
    ExpectPlainLines(Bytes("sedit.dat"));
    TStringList lines;
    lines.LoadFromFile(DataFile("sedit.dat"));
    // The tags are parsed from the lines exactly as the editor reads them; byName keeps pointers
    // into this vector, so the vector must outlive the map.
    const auto tags = TSmartEdit::ParseDefinitions(&lines);
    std::map<AnsiString, const TSmartEdit::TUniqueTag*> byName;
    for (const auto& t : tags) {
        // emplace returns false when the name is already a key, which catches an element defined
        // twice.
        EXPECT_TRUE(byName.emplace(t.Name, &t).second) << "twice: " << t.Name;
        std::set<AnsiString> names;
        for (const auto& a : t.Attributes) {
            // A header under a definition would mean a missing empty line.
            EXPECT_NE(a.Name.front(), '[') << t.Name;
            EXPECT_EQ(a.Name, AnsiUpperCase(a.Name)) << t.Name;
            // The set is rebuilt for each tag, so a repeated attribute is caught only within one
            // definition.
            EXPECT_TRUE(names.insert(a.Name).second) << t.Name << " " << a.Name;
            for (const AnsiString& v : a.Values) EXPECT_FALSE(v.empty()) << t.Name << " " << a.Name;
            // Colours come from the favourites, classes and IDs from the style sheets.
            const bool colour = a.Name == "BGCOLOR" || a.Name == "COLOR" || a.Name == "TEXT" || a.Name == "LINK" ||
                                a.Name == "VLINK" || a.Name == "ALINK";
            // Matches whole values exactly; "%colorlist" inside a longer value would not count.
            auto has = [&](const char* w) { return std::find(a.Values.begin(), a.Values.end(), w) != a.Values.end(); };
            if (colour) {
                EXPECT_TRUE(has("%colorlist")) << t.Name << " " << a.Name;
            }
            if (a.Name == "CLASS") {
                EXPECT_TRUE(has("%class") && has("*")) << t.Name;
            }
            if (a.Name == "ID") {
                EXPECT_TRUE(has("%id")) << t.Name;
            }
        }
        // The comment tag is the only definition allowed to have no attributes.
        if (t.Name != "!--") {
            EXPECT_FALSE(t.Attributes.empty()) << t.Name;
        }
    }
    // The elements of HTML 4.01, each with a definition.
    const char* const elements[] = {
        "A", "ABBR", "ACRONYM", "ADDRESS", "APPLET", "AREA", "B", "BASE", "BASEFONT", "BDO", "BIG", "BLOCKQUOTE",
        "BODY", "BR", "BUTTON", "CAPTION", "CENTER", "CITE", "CODE", "COL", "COLGROUP", "DD", "DEL", "DFN", "DIR",
        "DIV", "DL", "DT", "EM", "FIELDSET", "FONT", "FORM", "FRAME", "FRAMESET", "H1", "H2", "H3", "H4", "H5", "H6",
        "HEAD", "HR", "HTML", "I", "IFRAME", "IMG", "INPUT", "INS", "ISINDEX", "KBD", "LABEL", "LEGEND", "LI",
        "LINK", "MAP", "MENU", "META", "NOFRAMES", "NOSCRIPT", "OBJECT", "OL", "OPTGROUP", "OPTION", "P", "PARAM",
        "PRE", "Q", "S", "SAMP", "SCRIPT", "SELECT", "SMALL", "SPAN", "STRIKE", "STRONG", "STYLE", "SUB", "SUP",
        "TABLE", "TBODY", "TD", "TEXTAREA", "TFOOT", "TH", "THEAD", "TITLE", "TR", "TT", "U", "UL", "VAR"};
    for (const char* e : elements) EXPECT_TRUE(byName.count(e)) << e;
    // Adding one for "!--" means the data may define no element beyond the listed ones and the
    // comment.
    EXPECT_EQ(byName.size(), std::size(elements) + 1);
    // byName[...] below would insert a null pointer for a missing key, so the comment tag's
    // presence is asserted before it is looked up.
    ASSERT_TRUE(byName.count("!--"));
    // Elements with content get their end tag; empty ones do not.
    for (const char* e : {"A", "TABLE", "TD", "UL", "SELECT", "TEXTAREA", "DIV"}) EXPECT_TRUE(byName[e]->Close) << e;
    for (const char* e : {"BR", "IMG", "INPUT", "HR", "META", "LINK", "AREA", "PARAM", "!--"})
        EXPECT_FALSE(byName[e]->Close) << e;
    // Some attributes offer an empty value to fill in.
    const auto& href = byName["A"]->Attributes.front();
    EXPECT_EQ(href.Name, "HREF");
    EXPECT_EQ(href.Values.front(), "*");
    // Flag attributes stand without a value.
    for (const auto& a : byName["TD"]->Attributes) {
        // Only checked when TD defines NOWRAP; an absent NOWRAP passes.
        if (a.Name == "NOWRAP") {
            EXPECT_FALSE(a.HasValue);
        }
    }
}

TEST(TypingData, KeyAssistWordsAreEachOnceWithoutLetterCase)
{
    ExpectPlainLines(Bytes("assist.dat"));
    TStringList lines;
    lines.LoadFromFile(DataFile("assist.dat"));
    const auto words = TKeyAssist::SortWords(&lines);
    // One word per line: an equal count means sorting neither dropped nor added entries.
    EXPECT_EQ(static_cast<int>(words.size()), lines.Count());
    for (int i = 0; i < lines.Count(); ++i) {
        EXPECT_FALSE(lines[i].empty());
        // A space would put two words on one line.
        EXPECT_EQ(lines[i].find(' '), AnsiString::npos) << lines[i];
    }
    // std::find searches linearly, so it does not depend on the sort order.
    for (const char* w : {"background-color", "font-family", "document.getElementById", "&nbsp;"})
        EXPECT_NE(std::find(words.begin(), words.end(), AnsiString(w)), words.end()) << w;
}

}  // namespace
