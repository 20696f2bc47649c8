// The HTML text-services object itself: its life, host services, settings, the most-recent-first lists, and the shared text helpers.
#include "html/Thtmlmethod.h"

#include <algorithm>

#include "html/HtmlText.h"
#include "vcl/Forms.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/cp932.h"

namespace htmltext {

size_t CharLen(std::string_view S, size_t I) { return AnsiCharLen(S, I); }

AnsiString ReplaceAll(std::string_view S, std::string_view FindText, std::string_view Replacement)
{
    return AnsiReplace(S, FindText, Replacement);
}

AnsiString ExtractFileDir(std::string_view Path)
{
    // Example: "/a/b.htm" gives "/a", "/x" gives the root "/" through the p == 0 case, and "b.htm"
    // gives an empty folder.
    const size_t p = Path.rfind('/');
    if (p == npos) return AnsiString();
    return AnsiString(Path.substr(0, p == 0 ? 1 : p));
}

// A CR LF pair ends one line because a CR is stepped over before an LF: "a\r\n\r\nb" yields "a",
// "" and "b". The loop stops once p reaches the end, so a final line end adds no empty line, and
// an empty Text calls Line never.
void ForEachLine(std::string_view Text, const std::function<void(std::string_view)>& Line)
{
    size_t p = 0;
    while (p < Text.size()) {
        const size_t start = p;
        while (p < Text.size() && Text[p] != '\r' && Text[p] != '\n') ++p;
        Line(Text.substr(start, p - start));
        if (p < Text.size() && Text[p] == '\r') ++p;
        if (p < Text.size() && Text[p] == '\n') ++p;
    }
}

AnsiString JoinLinesCrlf(std::string_view Text, const std::function<AnsiString(std::string_view)>& Line)
{
    AnsiString out;
    // Each line gains a CR LF, so the output is usually a little longer than Text.
    out.reserve(Text.size() + 2);
    ForEachLine(Text, [&](std::string_view l) {
        out += Line(l);
        out += "\r\n";
    });
    return out;
}

}  // namespace htmltext

using namespace htmltext;

THtmlMethod::THtmlMethod(THost AHost)
    : Host(std::move(AHost)), FAttributeLog(std::make_unique<TStringList>()),
      FInsertTagLog(std::make_unique<TStringList>())
{
    // The log lists are made in the initializer list, so they exist before this load fills one of
    // them.
    LoadInsertTagLog();
}

THtmlMethod::~THtmlMethod()
{
    // A write failure must not leave the destructor, which would end the program; it goes to
    // ReportError or is dropped.
    try {
        SaveInsertTagLog();
    } catch (const Exception& e) {
        if (Host.ReportError) Host.ReportError(e);
    }
}

AnsiString THtmlMethod::SettingsFile() const
{
    if (!Host.SettingsFile.empty()) return Host.SettingsFile;
    return ExtractFilePath(Application ? Application->ExeName() : AnsiString()) + "Kelvadore.ini";
}

int THtmlMethod::ReadSetting(const AnsiString& Section, const AnsiString& Key, int Default) const
{
    // The file is opened at each call, so a setting changed on disk takes effect at the next read.
    TIniFile ini(SettingsFile());
    return ini.ReadInteger(Section, Key, Default);
}

void THtmlMethod::ReadSettingList(const AnsiString& Section, TStrings* List) const
{
    // One pass over the section, however long the list or however large its total.
    TIniFile ini(SettingsFile());
    ini.ReadNumberedList(Section, List);
}

AnsiString THtmlMethod::ActivePath() const { return Host.ActivePath ? Host.ActivePath() : AnsiString(); }

void THtmlMethod::PushRecent(TStrings* List, const AnsiString& Entry, int Max)
{
    const int i = List->IndexOf(Entry);
    if (i >= 0) {
        List->Delete(i);
        List->Insert(0, Entry);
        return;
    }
    List->Insert(0, Entry);
    // Example: Max 2 and list [b, c]; pushing a gives [a, b, c], then index 2 goes, leaving [a,
    // b]. A negative Max empties the list.
    Max = std::max(Max, 0);
    while (List->Count() > Max) List->Delete(Max);
}

AnsiString THtmlMethod::FormatAttributeName(const AnsiString& Name) const
{
    switch (ReadSetting("HTML", "TagFormat", 0)) {
    case 0: return AnsiUpperCase(Name);
    case 1:
    case 3: return AnsiLowerCase(Name);
    case 2: {
        if (Name.empty()) return Name;
        // CharLen keeps a double-byte first character whole; "href=" becomes "Href=".
        const size_t first = CharLen(Name, 0);
        return AnsiUpperCase(Name.substr(0, first)) + AnsiLowerCase(Name.substr(first));
    }
    default: return Name;
    }
}

void ReplaceInLines(TStrings* Lines, const AnsiString& Find, const AnsiString& Replacement)
{
    if (Find.empty()) return;
    TUpdateLock lock(Lines);
    for (int i = 0; i < Lines->Count(); ++i) {
        const AnsiString line = Lines->Get(i);
        // Only lines holding Find are written back.
        if (!Contains(line, Find)) continue;
        Lines->Put(i, ReplaceAll(line, Find, Replacement));
    }
}
