// Script functions put into the document head for the JavaScript wizards.
#include "builders/BuilderScriptHead.h"

#include "app/UMain.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

namespace BuilderScriptHead {

bool LoadSnippet(const AnsiString& Library, const AnsiString& Name, TStrings* Lines)
{
    // Lines is emptied first, so every false answer leaves it empty, including when "#!END" never
    // comes.
    Lines->Clear();
    if (!FileExists(Library)) return false;
    TStringList file;
    try {
        file.LoadFromFile(Library);
    } catch (const Exception&) {
        return false;
    }
    int i = 0;
    const int n = file.Count();
    while (i < n && !AnsiSameText(Trim(file.Get(i)), "[" + Name + "]")) ++i;
    if (i == n) return false;
    // The search for "#!START" begins on the line after the section header.
    ++i;
    while (i < n && !AnsiSameText(Trim(file.Get(i)), "#!START")) ++i;
    if (i == n) return false;
    ++i;
    for (; i < n; ++i) {
        if (AnsiSameText(Trim(file.Get(i)), "#!END")) return true;
        Lines->Add(file.Get(i));
    }
    Lines->Clear();
    return false;
}

// Each occurrence of "function" is checked, even inside a longer word. Spaces and tabs after it
// are skipped, and the identifier that follows (letters, digits, '_', '$') must equal Name in
// full. For "function  foo2(" and Name "foo" the identifier is "foo2", four characters long, so
// there is no match.
bool HasFunction(const AnsiString& Text, const AnsiString& Name)
{
    size_t at = 0;
    while ((at = Text.find("function", at)) != AnsiString::npos) {
        size_t p = at + 8;
        // The next search starts just past this "function", so a non-matching name does not stop
        // later occurrences from being checked.
        at = p;
        while (p < Text.size() && (Text[p] == ' ' || Text[p] == '\t')) ++p;
        size_t e = p;
        while (e < Text.size() && (isalnum(static_cast<unsigned char>(Text[e])) || Text[e] == '_' || Text[e] == '$'))
            ++e;
        if (Text.compare(p, e - p, Name) == 0 && e - p == Name.size()) return true;
    }
    return false;
}

namespace {

// Upper must already be upper case: each line is upper-cased before the search, so "<head>" is
// found by "<HEAD". Answers the first matching line, or -1 when no line matches.
int LineOf(TStrings* Lines, const char* Upper)
{
    for (int i = 0; i < Lines->Count(); ++i)
        if (AnsiUpperCase(Lines->Get(i)).find(Upper) != AnsiString::npos) return i;
    return -1;
}

// Block is changed in place. It is wrapped as script start tag, "<!--", the function lines,
// "//-->" and "</SCRIPT>", with "<HEAD>" and "</HEAD>" around all of that when the document has no
// head.
int Insert(TEditor* Editor, THtmlMethod& Html, TStrings* Block, const AnsiString& Name, const AnsiString& ScriptStart)
{
    TStrings* lines = Editor->Lines();
    if (HasFunction(lines->GetTextStr(), Name)) return 0;
    const THtmlMethod::TTagFormat format = Html.ReadTagFormat();
    auto tag = [&](const char* t) { return THtmlMethod::ApplyTagFormat(t, false, format); };
    // Both are inserted at the top in reverse order, so the SCRIPT line ends up first and "<!--"
    // second.
    Block->Insert(0, "<!--");
    Block->Insert(0, THtmlMethod::ApplyTagFormat(ScriptStart, false, format));
    Block->Add("//-->");
    Block->Add(tag("</SCRIPT>"));
    int at = LineOf(lines, "</HEAD>");
    if (at < 0 || LineOf(lines, "<HEAD") < 0) {
        Block->Insert(0, tag("<HEAD>"));
        Block->Add(tag("</HEAD>"));
        at = std::max(LineOf(lines, "<BODY"), 0);
    }
    AnsiString text;
    // The whole block becomes one string with CR LF after each line, and that string is inserted
    // as a single entry at the line found.
    for (int i = 0; i < Block->Count(); ++i) text += Block->Get(i) + "\r\n";
    // An empty document gets one empty line first, so that inserting at index 0 has a line to go
    // before.
    if (lines->Count() == 0) lines->Add("");
    lines->Insert(at, text);
    // Lines of 10, 5 and 11 characters join to 32 characters with their CR LFs, and the answer is
    // 34.
    return static_cast<int>(text.size()) + 2;
}

// Library snippets also get the TYPE attribute only when the HTML section's textJavaScript setting
// is non-zero. The default 0 gives the plain LANGUAGE form.
AnsiString LibraryScriptStart()
{
    return TMain::ReadIniInteger("Kelvadore.ini", "HTML", "textJavaScript", 0) != 0
               ? "<SCRIPT LANGUAGE=\"javascript\" TYPE=\"text/javascript\">"
               : "<SCRIPT LANGUAGE=\"javascript\">";
}

}  // namespace

int InsertFromLibrary(TEditor* Editor, THtmlMethod& Html, const AnsiString& Library, const AnsiString& Name)
{
    TStringList block;
    if (!LoadSnippet(Library, Name, &block)) return 0;
    return Insert(Editor, Html, &block, Name, LibraryScriptStart());
}

// Lines built by the caller always get the fixed "JavaScript" start tag, whatever the setting.
// Lines itself is wrapped in place.
int InsertFunction(TEditor* Editor, THtmlMethod& Html, TStrings* Lines, const AnsiString& Name)
{
    return Insert(Editor, Html, Lines, Name, "<SCRIPT LANGUAGE=\"JavaScript\">");
}

}  // namespace BuilderScriptHead
