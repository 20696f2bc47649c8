// The pages the markup reader is compared on: seeded, generated, each ending outside all markup.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace markupcheck {

// Where the reader differs from a browser on purpose, and the pages here hold none of it:
// - A quote that opens a value and has no partner anywhere after it begins an unquoted value
//   in the reader; a browser runs the tag on to the end of the file. Every quote written here
//   that opens a value has its partner.
// - Tokenizer states that the tree switches, which a reader without the tree cannot know:
//   foreign content (svg, math: CDATA sections, self-closing elements of any name), select,
//   frameset, noscript (its content is tags with scripting off, as Gumbo reads it, and text
//   with scripting on). None of these elements is written here.
// - Markup left open at the end of the text (a tag, a comment, "<?x" or "<!" with no ">" after
//   it) is neither a piece nor text to the reader, as in a text being typed; a browser drops
//   such a tag and ends such a comment there. Every page here ends outside markup.
// - A tag that a browser reads with a quote or a "<" in an attribute's name, or a "<" in its
//   element's name, is a tag being written to the reader (TMarkup::Written): its span is the
//   browser's, the commands leave it, and at the caret it ends before the next "<" that begins
//   markup. The pages hold such tags; MarkupComparison checks the mark against Gumbo's errors.
// What the pages leave out besides, as it depends on the tree rather than the tokenizer, or lies
// outside what the reader was made to read:
// - the tree's own repairs: duplicate attribute names (the tree keeps the first), nested forms or
//   links, a block inside a paragraph, tables (foster parenting), a second html, head or body.
class TPageWriter {
public:
    // With Long, the page holds a comment, a script or a style longer than 4 KiB.
    explicit TPageWriter(uint32_t Seed, bool Long = false) : random(Seed), longLeft(Long ? 1 : 0) {}

    std::string Page()
    {
        if (Chance(30)) out += std::string("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>") + Line();
        if (Chance(70)) out += OneOf({"<!DOCTYPE html>", "<!doctype HTML>",
                                      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"\r\n"
                                      "  \"http://www.w3.org/TR/html4/loose.dtd\">",
                                      "<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 Strict//EN'\n"
                                      "\t'http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd'>"}) +
                                Line();
        if (Chance(20)) out += Comment() + Line();
        const bool html = Chance(80);
        if (html) StartTag("html", {"lang", "xmlns", "xml:lang"});
        out += Line();
        StartTag("head", {"profile"});
        for (size_t n = Pick(4); n-- > 0;) {
            out += Chance(50) ? Line() : OneOf({"", " ", "\t"});
            switch (Pick(8)) {
            case 0: Raw("title", false); break;
            case 1: StartTag("meta", {"name", "content", "http-equiv", "charset"}, true); break;
            case 2: StartTag("link", {"rel", "href", "type", "media"}, true); break;
            case 3: Raw("style", false); break;
            case 4: Raw("script", false); break;
            case 5: out += Comment(); break;
            case 6: out += ConditionalComment(false); break;
            default: out += Bogus(); break;
            }
        }
        out += Line();
        EndTag("head");
        out += Line();
        StartTag("body", {"class", "onload", "bgcolor", "style"});
        Blocks(0);
        out += Line();
        if (Chance(10)) {
            // The rest of the page is text, its own end tag and the marks of comments and scripts among it.
            StartTag("plaintext", {});
            for (size_t n = 1 + Pick(4); n-- > 0;)
                out += OneOf({"<p>x</p>", "a < b", "</plaintext>", "ソ<b>表</b>", "<!--", "-->", "<script>", "</script>",
                              "<style>", "<!-- c -->", "<title>", "\"", "'", "<plaintext>", "</PLAINTEXT >"}) +
                       OneOf({"", " ", "\n"});
            out += Line();
            EndTag("body");
            EndTag("html");
            return out;
        }
        EndTag("body");
        out += Line();
        if (html || Chance(50)) EndTag("html");
        if (Chance(20)) out += Line() + Comment();
        if (Chance(50)) out += Line();
        return out;
    }

private:
    std::mt19937 random;
    std::string out;
    bool inLink = false;
    int longLeft;  // long blocks still to write, the last of the page's blocks at the latest

    // The standard's engine gives the same numbers everywhere; its distributions need not.
    size_t Pick(size_t N) { return random() % N; }
    bool Chance(unsigned Percent) { return random() % 100 < Percent; }
    std::string OneOf(std::initializer_list<const char*> List) { return *(List.begin() + Pick(List.size())); }

    std::string Line() { return Chance(50) ? "\r\n" : "\n"; }
    std::string Blank() { return OneOf({" ", " ", " ", "\t", "\r\n", "\n", "  ", " \r\n\t"}); }
    // Double-byte text: "ソ" 0x83 0x5C, "表" 0x95 0x5C, "能" 0x94 0x5C, "十" 0x8F 0x5C hold a
    // backslash as their second byte, "ア" an "A", "本" a "{"; "日" 0x93 0xFA and "亜" 0x88 0x9F
    // a byte that may begin a character; "ｱｲｳ" are single bytes above 0x7F.
    std::string Japanese() { return OneOf({"ソース", "表示", "能力十分", "日本", "亜", "アー本", "ｱｲｳ", "予定表", "ソ", "日"}); }
    std::string Word() { return OneOf({"Kelva", "shop", "a", "Tokyo", "x1", "go", "Osaka", "value"}); }
    std::string Cased(std::string Name)
    {
        const size_t how = Pick(10);
        for (size_t i = 0; i < Name.size(); ++i)
            if ((how == 0 || (how == 1 && i == 0)) && Name[i] >= 'a' && Name[i] <= 'z') Name[i] = static_cast<char>(Name[i] - 32);
        return Name;
    }

    // Text between tags: never a "<" that a letter, "/", "!" or "?" follows.
    std::string Text()
    {
        std::string t;
        for (size_t n = 1 + Pick(4); n-- > 0;)
            t += OneOf({"", " "}) + [&]() -> std::string {
                switch (Pick(14)) {
                case 0: case 1: return Word();
                case 2: case 3: return Japanese();
                case 4: return Line();
                case 5: return "&amp;";
                case 6: return "a < b";
                case 7: return "1<2";
                case 8: return "x > y";
                case 9: return "<" + Japanese();
                case 10: return OneOf({"-->", "--", "'", "\"", "=", "/>", "]]>", "<3"});
                case 11: return "&lt;p&gt;";
                default: return Word() + " " + Japanese();
                }
            }();
        return t;
    }

    std::string QuotedValue(char Quote)
    {
        const char other = Quote == '"' ? '\'' : '"';
        std::string v(1, Quote);
        for (size_t n = Pick(5); n-- > 0;) {
            switch (Pick(16)) {
            case 0: case 1: v += Word(); break;
            case 2: v += Japanese(); break;
            case 3: v += " "; break;
            case 4: v += OneOf({"\r\n", "\n", "\r\n  ", "\t"}); break;
            case 5: v += "<"; break;
            case 6: v += ">"; break;
            case 7: v += "="; break;
            case 8: v += "-->"; break;
            case 9: v += std::string(1, other); break;
            case 10: v += "<b>x</b>"; break;
            case 11: v += OneOf({"</p>", "<!--", "/>", "<?", "</script>", "</title>"}); break;
            case 12: v += "f();" + Line() + "if(a<b)go()"; break;
            case 13: v += "a.cgi?q=1&amp;r=2"; break;
            case 14: v += "\\"; break;
            default: v += "color: red;" + Line() + " margin: 0"; break;
            }
        }
        return v + Quote;
    }
    // Never empty, no blank or ">" in it, and no quote first.
    std::string UnquotedValue()
    {
        std::string v = OneOf({"x", "10", "#FF0000", "a.cgi?q=1", "50%", "=b", "<i", "bg.gif", "-1"});
        if (Chance(30)) v = Japanese();
        for (size_t n = Pick(4); n-- > 0;)
            v += OneOf({"a", "=", "<", "'", "\"", "/", "--", "&amp;", "`", "?q=1", "\\", "ソ"});
        if (Chance(10)) v += "/";  // "<img src=a/>": the "/" is the value's
        return v;
    }

    // A start tag with some of the attributes Names (and a few more), each once in any letter case.
    void StartTag(const std::string& Element, std::vector<std::string> Names, bool Void = false)
    {
        for (const char* n : {"class", "id", "title", "style", "onclick", "data-x", "v-on:click", "@click", ":href", "data-表",
                              "aria-label", "disabled", "'q'", "a\"b"})
            if (std::find(Names.begin(), Names.end(), n) == Names.end()) Names.push_back(n);
        out += "<" + Cased(Element);
        bool quotedLast = false, unquotedLast = false;
        for (size_t n = Pick(4); n-- > 0 && !Names.empty();) {
            const size_t k = Pick(Names.size());
            const std::string name = Names[k];
            Names.erase(Names.begin() + static_cast<long>(k));
            // Blanks, tabs and line breaks before a name; a stray "/" among them is none (after an
            // unquoted value it would be the value's).
            if (!quotedLast || Chance(90)) out += Chance(8) && !unquotedLast ? OneOf({" / ", "/", "\t/\r\n"}) : Blank();
            out += Cased(name);
            quotedLast = unquotedLast = false;
            const size_t kind = Pick(8);
            if (kind == 0) continue;  // no value
            const std::string around = OneOf({"", "", "", " ", "\t", "\r\n", " \n "});
            out += around + "=" + (Chance(70) ? around : OneOf({"", " ", "\r\n"}));
            if (kind <= 3) out += QuotedValue('"'), quotedLast = true;
            else if (kind <= 5) out += QuotedValue('\''), quotedLast = true;
            else out += UnquotedValue(), unquotedLast = true;
        }
        if (Chance(10)) out += Blank();
        if (Void && Chance(40)) out += OneOf({"/>", " />", " />", " / >"});
        else out += ">";
    }
    void EndTag(const std::string& Element) { out += "</" + Cased(Element) + OneOf({">", ">", ">", " >", "\r\n>", "\t>"}); }

    std::string Comment()
    {
        switch (Pick(12)) {
        case 0: return "<!-->";
        case 1: return "<!--->";
        case 2: return "<!---->";
        default: break;
        }
        // A "-" or ">" just after "<!--" would end it there.
        std::string c = "<!--" + OneOf({" ", "x"});
        for (size_t n = Pick(5); n-- > 0;) {
            c += OneOf({" ", " text ", "--", " -- ", "-", "<p class=\"x\">", "</div>", "\"", "'", "<!--", "->", "\r\n", "\n", "ソ",
                        "日本", "<script>", "=", ">"});
            // Pieces that make a "-->" would end the comment early.
            for (size_t end = c.find("-->", 4); end != std::string::npos; end = c.find("-->", 4)) c.insert(end + 2, " ");
        }
        // A comment may not end with "-" before its "-->": "--->" ends it all the same.
        return c + OneOf({"-->", " -->", "--->", "--!>", " --!>"});
    }
    // Those whose tags a browser reads as tags (the last two) hold no tag in the head, which such
    // a tag would end.
    std::string ConditionalComment(bool InBody = true)
    {
        return OneOf(InBody ? std::initializer_list<const char*>{"<!--[if IE]><p class=\"ie\">IE</p><![endif]-->",
                                                                 "<!--[if lt IE 9]><script src=\"html5.js\"></script><![endif]-->",
                                                                 "<!--[if !IE]>--><p>not IE</p><!--<![endif]-->",
                                                                 "<![if !IE]><b>x</b><![endif]>"}
                            : std::initializer_list<const char*>{"<!--[if IE]><p class=\"ie\">IE</p><![endif]-->",
                                                                 "<!--[if lt IE 9]><script src=\"html5.js\"></script><![endif]-->",
                                                                 "<!--[if !IE]>--><!--<![endif]-->", "<![if !IE]><![endif]>"});
    }
    // What a browser reads as a comment though it is none.
    std::string Bogus()
    {
        return OneOf({"<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>", "<?php echo $a; ?>", "<?xml-stylesheet href=\"a.xsl\"?>",
                      "<!ELEMENT br EMPTY>", "<![CDATA[ x ]]>", "<!x>", "<!>", "<?>"});
    }

    // A raw-text element: its content holds tags, comments and, in strings, its own end tag, which
    // ends it (in the body, where the rest of the string is text and the real end tag a stray one).
    void Raw(const std::string& Element, bool InBody, bool Marks = false)
    {
        const bool script = Element == "script";
        if (script) StartTag(Element, {"type", "src", "language"});
        else if (Element == "textarea") StartTag(Element, {"name", "rows", "cols"});
        else if (Element == "style") StartTag(Element, {"type", "media"});
        else StartTag(Element, {});
        if (Element == "textarea" && Chance(40)) out += OneOf({"\n", "\r\n", "\n\n"});
        const std::string end = "</" + Element;
        for (size_t n = Pick(5); n-- > 0;) {
            switch (Pick(14)) {
            case 0: out += Word() + " "; break;
            case 1: out += Japanese(); break;
            case 2: out += Line(); break;
            case 3: out += OneOf({"<b>x</b>", "<p class=\"a\">", "</div>", "<a href='x'>", "<br/>"}); break;
            case 4: out += OneOf({"<!-- c -->", "-->", "<!--", "<!---->", "<?x?>"}); break;
            case 5: out += OneOf({"\"", "'", "a < b", "if (a<b) go();", "a > b"}); break;
            // Near misses of the element's end tag, which end nothing.
            case 6: out += end + OneOf({"x>", "\"", "_>", "-", "1>"}); break;
            case 7: out += "<\\/" + Element + ">"; break;
            case 8: out += "</ " + Element + ">"; break;
            case 9:
                if (!script) out += "<" + Cased(Element) + ">";
                break;
            case 10:
                if (script) out += OneOf({"var s = \"<p class='x'>\";", "s = '</div>';", "document.write(\"<\\/script>\");",
                                          "x = \"</scr\" + \"ipt>\";", "// <!-- hide", "// -->", "s = \"-->\";", "a = b-->c;"});
                else if (Element == "style")
                    out += OneOf({"p { color: red }", "a:after { content: \"<b>\" }", "/* </p> <div> */", "div > p { margin: 0 }",
                                  "@import \"x.css\";", "body { font-family: \"ＭＳ ゴシック\" }"});
                else out += "&lt;tag&gt; &amp;";
                break;
            default: out += Text(); break;
            }
        }
        // In the head a script that ended early would end the head, and the body tag after it would be a second one.
        if (script && InBody && (Marks || Chance(50))) out += ScriptMarks();
        if (InBody && Chance(15)) out += "s = \"" + Cased(end) + ">\";";
        EndTag(Element);
    }

    // The marks that move a script's content between the states a browser reads it in: after
    // "<!--" a "<script" keeps the next "</script>" from ending it, "-->" ends both. In any order,
    // near misses among them, a "</script>" may end the script (the rest is then the body's text
    // and tags) or not; the "-->" at the end leaves the content where its own end tag ends it.
    // Each tag is closed at once: one left open in the body would take the marks after it as
    // attributes, some twice.
    std::string ScriptMarks()
    {
        // Old pages hid their scripts from browsers that knew none in a comment.
        std::string s = Chance(50) ? "<!--" + Line() : "";
        for (size_t n = 4 + Pick(8); n-- > 0;) {
            s += Chance(60) ? OneOf({"<!--", "<!--", "<script>", "</script>", "-->", "<script src=x.js></script>",
                                     "document.write(\"<script src=a.js></script>\");",
                                     "document.write(\"<SCRIPT src=b.js></script>\");"})
                            : OneOf({"<SCRIPT >", "<script/>", "<script\n>", "</SCRIPT >", "</script/>", "--->", "--!>", "<!-->",
                                     "<!--->", "<scriptx>", "</scripts>", "-- ->", "-- >", "// <!-- note -->",
                                     "if (a<b && b>c) x = 1;"});
            s += OneOf({"", "", " ", "\n", "\r\n", "x", "//", "a<b>"});
        }
        return s + Line() + OneOf({"-->", "//-->", "// -->"}) + Line();
    }

    // A comment, script or style longer than 4 KiB, full of what would be tags outside it: a
    // reading that looks back less far than where it began reads them as tags.
    void LongBlock()
    {
        const size_t kind = Pick(3);
        const std::string element = kind == 1 ? "script" : "style";
        if (kind == 0) out += "<!--" + Line();
        else StartTag(element, {"type"});
        const size_t from = out.size(), size = 4200 + Pick(2000);
        while (out.size() - from < size) {
            out += OneOf({"<p class=\"a\">x &amp; y</p>", "<b>bold</b> text <i>it</i>", "if (a<b && c>d) { go(); }",
                          "<div id=x title='t'>", "a > b", "<img src=a.gif alt=\"a\">", "ソース<br>表示", "s = \"<td>\" + '<tr>';",
                          "<a href=\"x.html\">", "p > b { color: red }", "x = a<b;", "<!DOCTYPE html>", "<?php ?>", "</div>",
                          "\"", "'", "<textarea>", "<title>"}) +
                   Line();
        }
        if (kind == 0) out += "-->";
        else EndTag(element);
    }

    // A tag being written: a browser reads it with a "<" or a quote in a name (a tag typed above
    // the markup after it, an open quote's wrong partner); the last two have neither.
    std::string BeingWritten()
    {
        return OneOf({"<b</p>", "<b x</p>", "<img src=x\r\n<p>", "<img src=\"a.gif\"\n<br>", "<i title='t'<b>",
                      "<span title=\"a\"hi\"\">", "<font color=\"red\"size=2>", "<img src=x.gif<b>"});
    }

    void Inline(int Depth)
    {
        for (size_t n = Pick(4); n-- > 0;) {
            if (Chance(6)) {
                out += BeingWritten();
                continue;
            }
            switch (Pick(Depth < 2 ? 12 : 9)) {
            case 0: case 1: out += Text(); break;
            case 2: StartTag(OneOf({"br", "img", "input", "wbr"}), {"src", "alt", "type", "value", "name", "width"}, true); break;
            case 3: out += Comment(); break;
            case 4: out += Bogus(); break;
            case 5: out += ConditionalComment(); break;
            case 6: Raw(OneOf({"textarea", "title", "script", "style"}), true); break;
            case 7: Raw(OneOf({"iframe", "noembed", "noframes", "textarea"}), true); break;
            case 8: StartTag(OneOf({"meta", "link"}), {"name", "content", "rel", "href"}, true); break;
            default: {
                std::string e = OneOf({"span", "b", "i", "em", "font", "a", "code", "small", "my-el"});
                if (e == "a" && inLink) e = "span";
                const bool link = e == "a";
                StartTag(e, {"href", "target", "color", "face", "size"});
                inLink = inLink || link;
                Inline(Depth + 1);
                if (link) inLink = false;
                EndTag(e);
            }
            }
        }
    }
    void Blocks(int Depth)
    {
        for (size_t n = 1 + Pick(Depth == 0 ? 4 : 3); n-- > 0;) {
            if (Chance(50)) out += Line();
            if (Depth == 0 && longLeft > 0 && (n == 0 || Chance(35))) {
                --longLeft;
                LongBlock();
                continue;
            }
            if (Chance(15)) {
                Raw("script", true, true);
                continue;
            }
            switch (Pick(Depth < 2 ? 9 : 6)) {
            case 0: case 1: Inline(Depth); break;
            case 2: StartTag("hr", {"size", "noshade"}, true); break;
            case 3: Raw("xmp", true); break;
            case 4: out += Comment(); break;
            case 5: {
                const std::string e = OneOf({"p", "h2", "p"});
                StartTag(e, {"align"});
                Inline(Depth + 1);
                EndTag(e);
                break;
            }
            default:
                StartTag("div", {"align"});
                Blocks(Depth + 1);
                EndTag("div");
            }
        }
    }
};

// A long page made of generated pages one after another, markup on nearly every line, Size bytes
// or a little more; with Long, every fourth holds a comment, script or style longer than 4 KiB. A
// page with a plaintext element is left out: all after it would be its text.
inline std::string DensePage(uint32_t Seed, size_t Size, bool Long = false)
{
    std::string page;
    for (uint32_t n = 0; page.size() < Size; ++n) {
        const std::string one = TPageWriter(Seed * 100003u + n, Long && n % 4 == 0).Page();
        std::string lower = one;
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        // "<" is below 0x40, never a second byte: the name after it is read as characters.
        if (lower.find("<plaintext") == std::string::npos) page += one;
    }
    return page;
}

}  // namespace markupcheck
