// Fuzz target: any smart-edit definition file and any key-assist word list read as the program reads them: every definition and attribute comes from a line of the file, and the words come out sorted without letter case, each once.
#include "css/Tkeyassist.h"
#include "css/Tsmartedit.h"
#include "fuzz/Fuzz.h"
#include "vcl/SysUtils.h"

void FuzzOne(const uint8_t* Data, size_t Size)
{
    TStringList lines;
    lines.SetText(AnsiString(reinterpret_cast<const char*>(Data), Size));
    const auto tags = TSmartEdit::ParseDefinitions(&lines);
    size_t parsed = 0;
    for (const auto& t : tags) {
        parsed += 1 + t.Attributes.size();
        for (const auto& a : t.Attributes) {
            FUZZ_CHECK(!a.HasValue || a.Name.find('=') == AnsiString::npos);
            FUZZ_CHECK(a.HasValue || a.Values.empty());
            for (const AnsiString& v : a.Values) FUZZ_CHECK(v.find(',') == AnsiString::npos);
        }
    }
    FUZZ_CHECK(parsed <= static_cast<size_t>(lines.Count()));
    const auto words = TKeyAssist::SortWords(&lines);
    FUZZ_CHECK(words.size() <= static_cast<size_t>(lines.Count()));
    for (size_t i = 1; i < words.size(); ++i) FUZZ_CHECK(AnsiCompareText(words[i - 1], words[i]) < 0);
}
