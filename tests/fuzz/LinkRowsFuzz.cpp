// Fuzz target: the link sensor's row scanners over any bytes: every attribute value found is the
// stretch of its row that the markup's rule gives it, its attribute is the one asked for, a value
// keeps the quotes that rule lets it keep, and classifying it never fails.
#include <string_view>

#include "fuzz/Fuzz.h"
#include "sensors/SensorRows.h"
#include "sensors/Tlinksensor.h"
#include "vcl/SysUtils.h"

namespace {

// Whether a value ends at I of Row: at a blank, a tab, a line end, ">" or "/>".
bool EndsValue(std::string_view Row, size_t I)
{
    if (I >= Row.size()) return false;
    const char c = Row[I];
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '>' || Row.substr(I, 2) == "/>";
}

// A value of Attribute (upper case, with its "=") found in Row (tabs read as blanks) stands behind
// a blank right after the name. One in quotes of its own runs to the first quote of its kind that
// is followed by what ends a value or by the row's end, so no quote of its kind inside it is; it
// may hold any other quote (it"s.html when a quote that ends nothing stands inside). Any other
// value runs to the first place that ends a value and holds none. Characters are stepped whole:
// a lead byte takes the byte after it, whatever that is.
void CheckHit(std::string_view Row, std::string_view Attribute, const sensorrows::THit& Hit)
{
    const size_t at = Hit.At;
    FUZZ_CHECK(at > 0 && at + Attribute.size() <= Row.size() && Row[at - 1] == ' ');
    FUZZ_CHECK(AnsiUpperCase(AnsiString(Row.substr(at, Attribute.size()))) == Attribute);
    const char quote = Hit.Quoted ? Row[at + Attribute.size()] : '\0';
    FUZZ_CHECK(!Hit.Quoted || quote == '"' || quote == '\'');
    const size_t begin = at + Attribute.size() + (Hit.Quoted ? 1 : 0), end = begin + Hit.Value.size();
    FUZZ_CHECK(end < Row.size() && Row.substr(begin, Hit.Value.size()) == Hit.Value);
    for (size_t i = begin; i < end; i += AnsiCharLen(Row, i)) {
        if (Hit.Quoted) FUZZ_CHECK(!(Row[i] == quote && (i + 1 == Row.size() || EndsValue(Row, i + 1))));
        else FUZZ_CHECK(!EndsValue(Row, i));
    }
    if (Hit.Quoted) FUZZ_CHECK(Row[end] == quote && (end + 1 == Row.size() || EndsValue(Row, end + 1)));
    else FUZZ_CHECK(EndsValue(Row, end));
}

}  // namespace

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
    std::string blanks = row;
    for (char& c : blanks)
        if (c == '\t') c = ' ';
    std::vector<TLinkSensor::TItemInfo> items;
    for (const char* a : attributes) {
        const size_t before = items.size();
        sensor.ScanTagAttribute(row, a, items, 7);
        std::vector<sensorrows::THit> hits;
        sensorrows::ScanAttribute(row, a, hits);
        FUZZ_CHECK(items.size() - before == hits.size());
        for (size_t i = before; i < items.size(); ++i) {
            const sensorrows::THit& hit = hits[i - before];
            CheckHit(blanks, a, hit);
            FUZZ_CHECK(items[i].Attribute + "=" == a);
            FUZZ_CHECK(items[i].At == hit.At);
            // Only a value in quotes of its own keeps double quotes; the user's clean-up of
            // single quotes takes them from every value.
            if (!hit.Quoted) FUZZ_CHECK(items[i].Value.find('"') == std::string::npos);
            if (sensor.Options.ClearSingleQuote) FUZZ_CHECK(items[i].Value.find('\'') == std::string::npos);
        }
    }
    for (const char* p : properties) {
        const size_t before = items.size();
        sensor.ScanCssProperty(row, p, items, 7);
        for (size_t i = before; i < items.size(); ++i) {
            FUZZ_CHECK(items[i].Attribute == p);
            // A url() value is read as written inside a style or a script string: no quote of
            // its own is left.
            FUZZ_CHECK(items[i].Value.find('"') == std::string::npos);
        }
    }
    for (TLinkSensor::TItemInfo& item : items) {
        FUZZ_CHECK(item.Line == 7);
        FUZZ_CHECK(item.Value.size() <= row.size());
        const int result = sensor.Classify(item);
        FUZZ_CHECK(result == 99 || (result >= 0 && result <= 15));
        FUZZ_CHECK(!item.Path.empty());
        if (result == 0 || result == 2) sensor.PathCaseMatches(item.Path);
    }
}
