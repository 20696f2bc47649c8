// Tag insertion at the selection, the inserted-tag log and its storage, the first-tag search, and the letter case against its step-by-step reference.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <random>

#include "HtmlTesting.h"
#include "html/TagReference.h"

namespace {

struct TagInsertTest : HtmlFixture {
    // Selects Length bytes from Start and returns the selected text, as the commands read it.
    AnsiString Select(int Start, int Length)
    {
        editor.SetSelection(Start, Length);
        return editor.SelText();
    }
    Strings Log() { return Items(*html.InsertTagLog()); }
    AnsiString Ini() const { return ReadFileText(dir.File("Kelvadore.ini")); }
    static AnsiString ReadFileText(const AnsiString& Path)
    {
        TStringList l;
        l.LoadFromFile(Path);
        return l.Text();
    }
};

TEST_F(TagInsertTest, PairWrapsTheSelectionAndSelectsTheInnerTextAgain)
{
    Set("HTML", "TagFormat", 1);
    SetText("say Text now");
    html.InsertTagPair(&editor, "<B>", "</B>", Select(4, 4), false);
    EXPECT_EQ(Text(), "say <b>Text</b> now");
    EXPECT_EQ(editor.SelStart(), 7);
    EXPECT_EQ(editor.SelText(), "Text");
    EXPECT_EQ(Log(), Strings({"<B>|</B>"}));
    // One change: undo brings the text back.
    editor.Undo();
    EXPECT_EQ(Text(), "say Text now");

    // Nothing selected: the caret stands between the tags. Keep-case inserts as written.
    SetText("ab");
    html.InsertTagPair(&editor, "<Span Id=\"X\">", "</Span>", Select(1, 0), true);
    EXPECT_EQ(Text(), "a<Span Id=\"X\"></Span>b");
    EXPECT_FALSE(editor.Selected());
    EXPECT_EQ(editor.SelStart(), 14);

    // Inner text over several lines and double-byte characters.
    Set("HTML", "TagFormat", 0);
    SetText("表x\r\ny表\r\n");
    html.InsertTagPair(&editor, "<p>", "</p>", Select(0, 8), false);
    EXPECT_EQ(Text(), "<P>表x\r\ny表</P>\r\n");
    EXPECT_EQ(editor.SelText(), "表x\r\ny表");
}

TEST_F(TagInsertTest, SingleTagReplacesTheSelectionAndIsLogged)
{
    SetText("abc");
    Set("HTML", "TagFormat", 1);
    Select(1, 1);
    html.InsertTag(&editor, "<BR>", false);
    EXPECT_EQ(Text(), "a<br>c");
    EXPECT_EQ(editor.SelStart(), 5);
    html.InsertTag(&editor, "<IMG SRC=\"A.gif\">", true);
    EXPECT_EQ(Text(), "a<br><IMG SRC=\"A.gif\">c");
    // An empty tag deletes the selection and is logged as "|".
    Select(0, 1);
    html.InsertTag(&editor, "", false);
    EXPECT_EQ(Text(), "<br><IMG SRC=\"A.gif\">c");
    EXPECT_EQ(Log(), Strings({"|", "<IMG SRC=\"A.gif\">|", "<BR>|"}));

    // A read-only editor keeps its text and selection; the tag is still logged.
    editor.SetReadOnly(true);
    Select(0, 4);
    html.InsertTagPair(&editor, "<B>", "</B>", "<br>", false);
    EXPECT_EQ(Text(), "<br><IMG SRC=\"A.gif\">c");
    EXPECT_EQ(editor.SelText(), "<br>");
    editor.SetReadOnly(false);

    // Every logged pair splits back into its two tags, a "|" that is a second byte of the end
    // tag's "ポ" (83 7C) included; a start tag ending in a lone lead byte would take the "|" for
    // its second byte, so that pair is inserted but not logged.
    const AnsiString endTag = "</p><!--\x83\x7C-->";
    html.InsertTagPair(&editor, "<p title=\"\x83\x7C\">", endTag, "", true);
    AnsiString open, close;
    THtmlMethod::SplitTagLogEntry(html.InsertTagLog()->Get(0), open, close);
    EXPECT_EQ(open, "<p title=\"\x83\x7C\">");
    EXPECT_EQ(close, endTag);
    const int logged = html.InsertTagLog()->Count();
    SetText("");
    html.InsertTagPair(&editor, "<p>\x83", endTag, "", true);
    EXPECT_EQ(Text(), "<p>\x83" + endTag);
    EXPECT_EQ(html.InsertTagLog()->Count(), logged);
}

TEST_F(TagInsertTest, TheLogKeepsTheMostRecentUpToTheMaximumReadAtEachInsertion)
{
    SetText("");
    for (int i = 0; i < 12; ++i) html.InsertTag(&editor, "<T" + IntToStr(i) + ">", false);
    ASSERT_EQ(html.InsertTagLog()->Count(), 10);
    EXPECT_EQ(html.InsertTagLog()->Get(0), "<T11>|");
    EXPECT_EQ(html.InsertTagLog()->Get(9), "<T2>|");
    // An equal entry (letter case ignored) moves up in the new spelling; nothing is cut.
    Set("HTML", "InsertTagLogMax", 3);
    html.InsertTag(&editor, "<t5>", false);
    EXPECT_EQ(html.InsertTagLog()->Count(), 10);
    EXPECT_EQ(html.InsertTagLog()->Get(0), "<t5>|");
    html.InsertTagPair(&editor, "<B>", "</B>", "", false);
    EXPECT_EQ(Log(), Strings({"<B>|</B>", "<t5>|", "<T11>|"}));
    Set("HTML", "InsertTagLogMax", 0);
    html.InsertTag(&editor, "<HR>", false);
    EXPECT_TRUE(Log().empty());
    Set("HTML", "InsertTagLogMax", -4);
    html.InsertTag(&editor, "<HR>", false);
    EXPECT_TRUE(Log().empty());
}

TEST_F(TagInsertTest, TheLogIsSavedOneEntryALineAndReadsBackAsItWas)
{
    const Strings entries = {
        "\r\n<!--\r\n|\r\n-->\r\n",          // the STYLE element's comment pair
        "<BR>\r\n|",
        " <LI>|</LI> ",                      // blanks at the ends
        "\"quoted\"",                         // enclosing quotes
        "'single'",
        "<A HREF=\"c:\\dir\\n.htm\">|</A>",  // backslashes that look like escapes
        "表|\\表\\",                          // 8E 5C: a backslash as second byte
        "\t<PRE>\t|",
        "",
    };
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) html.InsertTagLog()->Insert(0, *it);
    html.SaveInsertTagLog();
    // Every entry on a line of its own: total and nine keys.
    TStringList lines;
    lines.SetText(Ini());
    int keys = 0;
    for (int i = 0; i < lines.Count(); ++i) keys += lines[i].find('=') != AnsiString::npos;
    EXPECT_EQ(keys, 10);
    THtmlMethod again(html.Host);
    EXPECT_EQ(Items(*again.InsertTagLog()), entries);

    // The object saves its log when it goes.
    {
        THtmlMethod other(html.Host);
        other.InsertTagLog()->Clear();
        other.InsertTagLog()->Add("<U>|</U>");
    }
    EXPECT_EQ(Items(*THtmlMethod(html.Host).InsertTagLog()), Strings({"<U>|</U>"}));
}

TEST_F(TagInsertTest, BrokenOrHugeStoredLogsLoadWhatTheyCan)
{
    auto load = [this](const std::vector<AnsiString>& Lines) {
        TStringList l;
        for (const AnsiString& s : Lines) l.Add(s);
        l.SaveToFile(dir.File("Kelvadore.ini"));
        return Items(*THtmlMethod(html.Host).InsertTagLog());
    };
    EXPECT_TRUE(load({"[InsertTagLog]", "total=abc", "0=<B>|</B>"}).empty());
    EXPECT_TRUE(load({"[InsertTagLog]", "total=-3", "0=<B>|</B>"}).empty());
    // A total far beyond the keys: the list ends at the first key that is missing.
    EXPECT_EQ(load({"[InsertTagLog]", "total=2147483647", "0=<B>|</B>", "5=<I>|</I>"}), Strings({"<B>|</B>"}));
    // A trailing lone backslash and unknown escapes stay as written.
    EXPECT_EQ(load({"[InsertTagLog]", "total=2", "0=a\\", "1=\\t\\x"}), Strings({"a\\", "\\t\\x"}));

    // 20,000 entries load and save in one pass each (key by key would take minutes).
    std::vector<AnsiString> big = {"[InsertTagLog]", "total=20000"};
    for (int i = 0; i < 20000; ++i) big.push_back(IntToStr(i) + "=<T" + IntToStr(i) + ">|");
    {
        TStringList l;
        for (const AnsiString& s : big) l.Add(s);
        l.SaveToFile(dir.File("Kelvadore.ini"));
    }
    {
        THtmlMethod many(html.Host);
        ASSERT_EQ(many.InsertTagLog()->Count(), 20000);
        EXPECT_EQ(many.InsertTagLog()->Get(19999), "<T19999>|");
        many.InsertTagLog()->Delete(0);
    }
    THtmlMethod reread(html.Host);
    ASSERT_EQ(reread.InsertTagLog()->Count(), 19999);
    EXPECT_EQ(reread.InsertTagLog()->Get(0), "<T1>|");

    // An entry longer than a settings value holds is left out rather than read back cut.
    reread.InsertTagLog()->Clear();
    reread.InsertTagLog()->Add("<B>|</B>");
    reread.InsertTagLog()->Add("<A TITLE=\"" + AnsiString(3000, 'x') + "\">|</A>");
    reread.InsertTagLog()->Add("<I>|</I>");
    reread.SaveInsertTagLog();
    EXPECT_EQ(Items(*THtmlMethod(html.Host).InsertTagLog()), Strings({"<B>|</B>", "<I>|</I>"}));
}

TEST_F(TagInsertTest, ASaveThatFailsIsReportedWhenTheObjectGoes)
{
    std::vector<AnsiString> reports;
    THtmlMethod::THost host = html.Host;
    host.SettingsFile = dir.File("no such folder/Kelvadore.ini");
    host.ReportError = [&](const Exception& E) { reports.push_back(E.Message()); };
    {
        THtmlMethod lost(host);
        lost.InsertTagLog()->Add("<B>|</B>");
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Kelvadore.ini"), AnsiString::npos);
}

TEST_F(TagInsertTest, FirstTagIsFoundWhateverItsLetterCaseAndSelected)
{
    int position = -1, length = -1;
    SetText("<html>\r\n<body bgcolor=\"#FFFFFF\">\r\nx");
    ASSERT_TRUE(THtmlMethod::FindFirstTag(&editor, "BODY", position, length));
    EXPECT_EQ(position, 8);
    EXPECT_EQ(length, 24);
    // The whole name, never a prefix of a longer one; the ">" may lie on a later line.
    SetText("x <Bod\r\ny=1\r\n><BODYX><bodyguard> <b\r\ny=1\r\n>");
    ASSERT_TRUE(THtmlMethod::FindFirstTag(&editor, "B", position, length));
    EXPECT_EQ(position, 33);
    EXPECT_EQ(length, 10);
    EXPECT_FALSE(THtmlMethod::FindFirstTag(&editor, "BODY", position, length));
    // A ">" inside a quoted value is no end.
    SetText("<p><body onload=\"if (a > b) go()\">x");
    ASSERT_TRUE(THtmlMethod::FindFirstTag(&editor, "BODY", position, length));
    EXPECT_EQ(position, 3);
    EXPECT_EQ(length, 31);
    // The same when the value's closing quote lies far along its line.
    const AnsiString far = "<body title=\"" + AnsiString(6000, 'a') + ">b\">";
    SetText("x\r\n" + far + "\r\n>");
    ASSERT_TRUE(THtmlMethod::FindFirstTag(&editor, "BODY", position, length));
    EXPECT_EQ(position, 3);
    EXPECT_EQ(length, static_cast<int>(far.size()));
    // A "<" at the very last byte, or with no ">" after it.
    SetText("abc<");
    EXPECT_FALSE(THtmlMethod::FindFirstTag(&editor, "BODY", position, length));
    SetText("<BODY");
    EXPECT_FALSE(THtmlMethod::FindFirstTag(&editor, "BODY", position, length));
    // A comment, a script and a value hold no tag.
    for (const char* before : {"<!-- <body id=old> -->", "<script>s = \"<body>\";</script>", "<p title=\"<body>\">"}) {
        SetText(AnsiString(before) + "<body id=x>");
        ASSERT_TRUE(THtmlMethod::FindFirstTag(&editor, "BODY", position, length)) << before;
        EXPECT_EQ(position, static_cast<int>(strlen(before))) << before;
        EXPECT_EQ(length, 11) << before;
    }

    SetText("a\r\n<!doctype html>\r\n<!DOCTYPE x>");
    editor.SetSelection(0, 1);
    THtmlMethod::SelectFirstTag(&editor, "!DOCTYPE");
    EXPECT_EQ(editor.SelText(), "<!doctype html>");
    editor.SetSelection(1, 0);
    THtmlMethod::SelectFirstTag(&editor, "BODY");
    EXPECT_EQ(editor.SelStart(), 1);
    EXPECT_FALSE(editor.Selected());
}

// The first-tag search reads the text in pieces; it must find what a reading of the whole text
// from its top finds, with wrapped rows that cut a name, double-byte characters around the
// brackets, comments and scripts.
TEST_F(TagInsertTest, FirstTagAgreesWithTheWholeTextSearch)
{
    std::mt19937 random(25);
    const char* pieces[] = {"<", ">", "<body", "<BoDy", "<b", "d", " ", "\r\n", "表", "\x81", "<!DOCTYPE", "y", "=\"", "='", "\"",
                            "<!--", "-->", "<script>", "</SCRIPT>"};
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const int n = 1 + static_cast<int>(random() % 90);
        for (int i = 0; i < n; ++i) text += pieces[random() % std::size(pieces)];
        editor.SetWordWrap(round % 2 == 1);
        if (editor.WordWrap()) editor.WrapOption()->SetWrapByte(20 + static_cast<int>(random() % 8));
        SetText(text);
        const std::string stored = Text();
        for (const char* name : {"BODY", "B", "!DOCTYPE", ""}) {
            const auto expected = tagref::FirstTag(stored, name);
            int position = -1, length = 0;
            const bool found = THtmlMethod::FindFirstTag(&editor, name, position, length);
            ASSERT_EQ(found, expected.first >= 0) << round << " " << name;
            if (found) {
                ASSERT_EQ(position, expected.first) << round << " " << name;
                ASSERT_EQ(length, expected.second) << round << " " << name;
            }
        }
    }
}

// Generated tags whose every byte is known to be a name or not: re-casing changes the ASCII
// letters of names by the setting and no other byte, whatever the values hold (blanks, the other
// quote, "<", ">", "=", double-byte characters whose second byte is a letter or a backslash), with
// tabs and line breaks between the attributes, blanks around "=", and text, comments and scripts
// around the tags.
TEST_F(TagInsertTest, LetterCaseChangesNamesAndNoOtherByte)
{
    const char* seed = std::getenv("KV_PROPERTY_SEED");
    std::mt19937 random(seed ? static_cast<unsigned>(std::atoi(seed)) : 3102u);
    auto pick = [&](std::initializer_list<const char*> Pieces) { return *(Pieces.begin() + random() % Pieces.size()); };
    // The text and, byte for byte, what it is: 'e' an element's name, 'a' an attribute's, '.' anything else.
    std::string text, kinds;
    auto add = [&](const std::string& Bytes, char Kind) {
        text += Bytes;
        kinds += std::string(Bytes.size(), Kind);
    };
    auto name = [&](char Kind, bool First) {
        const int n = 1 + static_cast<int>(random() % 5);
        for (int i = 0; i < n; ++i) add(First && i == 0 ? pick({"a", "B", "x", "Q"}) : pick({"a", "B", "x", "Q", "1", "-", "ア", "表", ":"}), Kind);
    };
    auto value = [&] {
        switch (random() % 3) {
        case 0:
        case 1: {
            const std::string quote = random() % 2 ? "\"" : "'";
            std::string v = quote;
            const int n = static_cast<int>(random() % 6);
            for (int i = 0; i < n; ++i) v += pick({" ", "a", "B", "<", ">", "=", "ア", "表", "ソ", "\t", quote == "\"" ? "'" : "\"", "</b>", "<!--"});
            add(v + quote, '.');
            break;
        }
        default: {
            add(pick({"a", "B", "1", "ア", "#"}), '.');
            const int n = static_cast<int>(random() % 4);
            for (int i = 0; i < n; ++i) add(pick({"a", "B", "\"", "'", "<", "x<y", "ソ", "/"}), '.');
        }
        }
    };
    auto blank = [&](bool Any) { add(Any ? pick({" ", "\t", "\r\n", "  ", " \t", "\n"}) : " ", '.'); };
    for (int round = 0; round < 2000; ++round) {
        text.clear();
        kinds.clear();
        const int tags = 1 + static_cast<int>(random() % 3);
        for (int t = 0; t < tags; ++t) {
            add(pick({"", "text ", "ア表 ", "<!-- a<b \"c -->", "<!--x-->", " > "}), '.');
            const bool end = random() % 4 == 0;
            add(end ? "</" : "<", '.');
            name('e', true);
            if (!end) {
                const int attributes = static_cast<int>(random() % 5);
                for (int i = 0; i < attributes; ++i) {
                    blank(true);
                    name('a', true);
                    if (random() % 4 == 0) continue;
                    if (random() % 3 == 0) blank(true);
                    add("=", '.');
                    if (random() % 3 == 0) blank(true);
                    value();
                }
                if (random() % 4 == 0) add(random() % 2 ? " /" : "/", '.');
            }
            add(">", '.');
            if (random() % 8 == 0) {
                // A script's content holds no tag.
                const bool script = random() % 2;
                add("<", '.');
                add(script ? pick({"script", "SCRIPT"}) : pick({"style", "Style"}), 'e');
                add(">if (a<b && c>d) { s = \"<p>\"; }</", '.');
                add(script ? pick({"Script", "script"}) : pick({"STYLE", "style"}), 'e');
                add(">", '.');
            }
        }
        for (int format = 0; format <= 4; ++format) {
            const AnsiString out = THtmlMethod::ApplyTagFormat(text, false, {format, false});
            ASSERT_EQ(out.size(), text.size()) << round << " [" << text << "]";
            bool first = true;  // the first character of a name
            for (size_t i = 0; i < text.size();) {
                const size_t n = tagref::CharLen(text, i);
                const char k = kinds[i];
                char want = text[i];
                if (n == 1 && k != '.' && std::isalpha(static_cast<unsigned char>(want)) && format < 4) {
                    const bool upper = format == 0 || (format == 2 && first) || (format == 3 && k == 'e');
                    want = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(want)) : std::tolower(static_cast<unsigned char>(want)));
                }
                ASSERT_EQ(out.substr(i, n), std::string(1, want) + text.substr(i + 1, n - 1))
                    << round << " format " << format << " at " << i << " [" << text << "] gave [" << out << "]";
                first = k == '.';
                i += n;
            }
        }
    }
}

// Re-casing a whole text: what lies outside the tags keeps its bytes; a comment gets the blanks of
// its setting where none stands, once.
TEST_F(TagInsertTest, LetterCaseOfTextsCommentsAndBrokenTags)
{
    const THtmlMethod::TTagFormat upper{0, true}, lower{1, true};
    AnsiString many = "<TD";
    for (int i = 0; i < 10000; ++i) many += " A" + IntToStr(i) + "=\"V" + IntToStr(i) + "\"";
    many += ">";
    const AnsiString cased = THtmlMethod::ApplyTagFormat(many, false, lower);
    EXPECT_EQ(cased.size(), many.size());
    EXPECT_EQ(cased.substr(0, 15), "<td a0=\"V0\" a1=");
    const struct {
        const char* Text;
        const char* Expected;
    } cases[] = {
        {"<img src=\" b.gif \" alt=\"\" title=\"  \">", "<IMG SRC=\" b.gif \" ALT=\"\" TITLE=\"  \">"},
        // A quote without a partner anywhere after it begins an unquoted value.
        {"<a href=\"x y", "<A HREF=\"x Y"},
        {"<A HREF=\"x\">link text</A>", "<A HREF=\"x\">link text</A>"},
        {"<!-- note -->", "<!-- note -->"},
        {"<!--note-->", "<!-- note -->"},
        {"<!---->", "<!-- -->"},
        {"<!--", "<!-- "},
        {"-->", " -->"},
        {"<!--\r\n<p class=x>\r\n-->", "<!--\r\n<p class=x>\r\n-->"},
        {"<script>if (a<b && c>d) x();</script><b>", "<SCRIPT>if (a<b && c>d) x();</SCRIPT><B>"},
        // A "<" in a name, as a browser reads the tag, makes it a tag being written: it keeps its bytes.
        {"<a <b>", "<a <b>"},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">"},
    };
    for (const auto& c : cases) EXPECT_EQ(THtmlMethod::ApplyTagFormat(c.Text, false, upper), c.Expected) << c.Text;
    // A lone attribute name.
    EXPECT_EQ(THtmlMethod::ApplyTagFormat("href=", true, upper), "HREF=");
    EXPECT_EQ(THtmlMethod::ApplyTagFormat("Nowrap", true, {3, true}), "nowrap");
    // A five-megabyte comment in one call.
    const AnsiString comment = "<!--" + AnsiString(5 << 20, 'W') + " W -->";
    const AnsiString c = THtmlMethod::ApplyTagFormat(comment, false, lower);
    EXPECT_EQ(c.size(), comment.size() + 1);
    EXPECT_EQ(c.substr(c.size() - 6), " W -->");
}

TEST_F(TagInsertTest, TokensAreSeparatedByWhiteSpaceOutsideQuotedValues)
{
    TStringList tokens;
    THtmlMethod::SplitTagTokens("<img\tsrc=\"a b.gif\"\r\nalt='x y' width=10>  t", &tokens);
    EXPECT_EQ(Items(tokens), (Strings{"<img", "src=\"a b.gif\"", "alt='x y'", "width=10>", "t"}));
}

}  // namespace
