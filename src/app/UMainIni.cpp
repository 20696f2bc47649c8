// The main window's settings-file service: one INI read or write per call (the parsed files stay shared, see TIniFile), numbered lists and the text splitter.
#include <algorithm>

#include "app/UMain.h"
#include "vcl/SysUtils.h"

AnsiString TMain::ResolveIniFile(const AnsiString& FileName)
{
    if (!FileName.empty() && FileName[0] == PathDelim) return FileName;
    return ProgramFolder() + PathDelim + FileName;
}

AnsiString TMain::ReadIniString(const AnsiString& FileName, const AnsiString& Section, const AnsiString& Key,
                                const AnsiString& Default)
{
    TIniFile ini(ResolveIniFile(FileName));
    return ini.ReadString(Section, Key, Default);
}

int TMain::ReadIniInteger(const AnsiString& FileName, const AnsiString& Section, const AnsiString& Key, int Default)
{
    TIniFile ini(ResolveIniFile(FileName));
    return ini.ReadInteger(Section, Key, Default);
}

void TMain::WriteIniString(const AnsiString& FileName, const AnsiString& Section, const AnsiString& Key,
                           const AnsiString& Value)
{
    TIniFile ini(ResolveIniFile(FileName));
    ini.WriteString(Section, Key, Value);
}

void TMain::WriteIniInteger(const AnsiString& FileName, const AnsiString& Section, const AnsiString& Key, int Value)
{
    TIniFile ini(ResolveIniFile(FileName));
    ini.WriteInteger(Section, Key, Value);
}

bool TMain::ReadIniList(const AnsiString& FileName, const AnsiString& Section, TStrings* List, int MaxCount)
{
    TIniFile ini(ResolveIniFile(FileName));
    return ini.ReadNumberedList(Section, List, true, MaxCount) != 0;
}

void TMain::WriteIniList(const AnsiString& FileName, const AnsiString& Section, TStrings* List, int MaxCount)
{
    MaxCount = std::max(0, MaxCount);
    while (List->Count() > MaxCount) List->Delete(MaxCount);
    // One write for the whole list: key by key, a long list would rewrite the file once per item,
    // and a failure half-way would leave a total that the items do not match.
    TIniFile ini(ResolveIniFile(FileName));
    ini.WriteNumberedList(Section, List);
}

void TMain::SplitText(const AnsiString& Text, const AnsiString& Delimiter, TStrings* List)
{
    TUpdateLock<TStrings> lock(List);
    List->Clear();
    if (Delimiter.empty()) {
        List->Add(Text);
        return;
    }
    size_t start = 0, i = 0;
    while (i < Text.size()) {
        // An occurrence that would begin on a trail byte is no match.
        if (Text.compare(i, Delimiter.size(), Delimiter) == 0) {
            List->Add(Text.substr(start, i - start));
            i += Delimiter.size();
            start = i;
        } else {
            i += IsLeadByte(static_cast<unsigned char>(Text[i])) && i + 1 < Text.size() ? 2 : 1;
        }
    }
    List->Add(Text.substr(start));
}
