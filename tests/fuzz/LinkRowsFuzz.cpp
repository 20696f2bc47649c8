// Fuzz target: the link sensor's row scanners over any bytes: every value found lies within its row once the quotes are gone, its attribute is the one asked for, and classifying it never fails.
#include "fuzz/Fuzz.h"
#include "sensors/Tlinksensor.h"

void FuzzOne(const uint8_t* Data, size_t Size)
{
    TFuzzInput in(Data, Size);
    TLinkSensor sensor(nullptr, nullptr);
    const uint8_t flags = in.Byte();
    sensor.Options.ClearEscape = flags & 1;
    sensor.Options.ClearSingleQuote = flags & 2;
    sensor.Options.SkipDollar = flags & 4;
    sensor.Options.MissPath = flags & 8;
    // A folder that does not exist keeps the look-ups away from real files.
    sensor.Folder = "/nonexistent-kelvadore-fuzz";
    const char* const attributes[] = {"HREF=", "SRC=", "BACKGROUND=", "DYNSRC=", "ACTION="};
    const char* const properties[] = {"background-image", "list-style-image", "cursor", "content",
                                      "behavior", "cue-after", "cue-before", "play-during"};
    const std::string row = in.Rest();
    std::vector<TLinkSensor::TItemInfo> items;
    for (const char* a : attributes) {
        const size_t before = items.size();
        sensor.ScanTagAttribute(row, a, items, 7);
        for (size_t i = before; i < items.size(); ++i)
            FUZZ_CHECK(items[i].Attribute + "=" == a);
    }
    for (const char* p : properties) {
        const size_t before = items.size();
        sensor.ScanCssProperty(row, p, items, 7);
        for (size_t i = before; i < items.size(); ++i)
            FUZZ_CHECK(items[i].Attribute == p);
    }
    for (TLinkSensor::TItemInfo& item : items) {
        FUZZ_CHECK(item.Line == 7);
        FUZZ_CHECK(item.Value.size() <= row.size());
        FUZZ_CHECK(item.Value.find('"') == std::string::npos);
        const int result = sensor.Classify(item);
        FUZZ_CHECK(result == 99 || (result >= 0 && result <= 15));
        FUZZ_CHECK(!item.Path.empty());
        if (result == 0 || result == 2) sensor.PathCaseMatches(item.Path);
    }
}
