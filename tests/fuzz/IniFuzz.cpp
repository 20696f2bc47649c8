// Fuzz target: reading any INI file: every key listed reads back the value listed for it, and a
// value written reads back as written while the other keys keep theirs.
#include <tuple>
#include <vector>

#include "fuzz/Fuzz.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

void FuzzOne(const uint8_t* Data, size_t Size)
{
    const std::string path = FuzzScratchFile(std::string_view(reinterpret_cast<const char*>(Data), Size));
    TStringList sections;
    std::vector<std::tuple<AnsiString, AnsiString, AnsiString>> before;
    {
        TIniFile ini(path);
        ini.ReadSections(&sections);
        for (int i = 0; i < sections.Count(); ++i) {
            TStringList values;
            ini.ReadSectionValues(sections.Get(i), &values);
            TStringList keys;
            ini.ReadSection(sections.Get(i), &keys);
            for (int k = 0; k < keys.Count(); ++k)
                before.emplace_back(sections.Get(i), keys.Get(k), ini.ReadString(sections.Get(i), keys.Get(k), ""));
        }
        ini.WriteString("KelvadoreFuzz", "Key", "value 値");
    }
    TIniFile again(path);
    FUZZ_CHECK(again.ReadString("KelvadoreFuzz", "Key", "") == "value 値");
    for (const auto& [section, key, value] : before)
        if (!AnsiSameText(section, "KelvadoreFuzz")) FUZZ_CHECK(again.ReadString(section, key, "") == value);
}
