// Fuzz target: the link sensor's readers over any bytes: every attribute value found lies in a tag as the markup reader finds the tag at its name, under the name asked for, and is the stretch of the text that the reader gives it; every property value lies where CSS is (a tag, a style element's content or a style sheet) and holds no ";" or "}" outside its strings and comments; every value points at the bytes it came from; classifying it never fails.
#include <algorithm>
#include <string_view>

#include "fuzz/Fuzz.h"
#include "html/CssText.h"
#include "html/HtmlText.h"
#include "sensors/SensorRows.h"
#include "sensors/Tlinksensor.h"
#include "vcl/SysUtils.h"

namespace {

constexpr size_t npos = std::string_view::npos;

bool IsWhite(char C) { return C == ' ' || C == '\t' || C == '\r' || C == '\n'; }

// A value read at NameAt of Text under Name: the reader finds a tag there that holds the whole
// value; the name is Name in any letter case; a value in quotes of its own stands between two
// quotes of one kind on one line, any other holds no white space.
void CheckValue(std::string_view Text, const htmltext::TTextRange& Range, std::string_view Name, const sensorrows::TTagValue& V)
{
    const size_t at = static_cast<size_t>(V.NameAt), from = static_cast<size_t>(V.ValueAt), to = static_cast<size_t>(V.ValueEnd);
    FUZZ_CHECK(at + Name.size() <= from && from <= to && to <= Text.size());
    FUZZ_CHECK(AnsiUpperCase(AnsiString(Text.substr(at, Name.size()))) == Name);
    FUZZ_CHECK(Text.substr(from, to - from) == V.Value);
    int open = 0, close = 0;
    FUZZ_CHECK(htmltext::MarkupAt(Range, V.NameAt, static_cast<int>(Text.size()) + 1, open, close) == htmltext::TMarkup::Tag);
    FUZZ_CHECK(open < V.NameAt && V.ValueEnd <= close);
    if (V.Quoted) {
        const char quote = Text[from - 1];
        FUZZ_CHECK((quote == '"' || quote == '\'') && Text[to] == quote);
        for (size_t i = from; i < to; i += AnsiCharLen(Text, i)) FUZZ_CHECK(Text[i] != quote && Text[i] != '\r' && Text[i] != '\n');
    } else {
        for (size_t i = from; i < to; i += AnsiCharLen(Text, i)) FUZZ_CHECK(!IsWhite(Text[i]));
    }
}

// A property value read at NameAt of Text under Name: it follows its name's ":" and lies where
// CSS is: in the tag the reader finds at the name (a style attribute), in the content of a style
// element, or anywhere in a style sheet.
void CheckProperty(std::string_view Text, const htmltext::TTextRange& Range, std::string_view Name,
                   const sensorrows::TPropertyValue& V, bool StyleSheet)
{
    const size_t at = static_cast<size_t>(V.NameAt), from = static_cast<size_t>(V.ValueAt), to = static_cast<size_t>(V.ValueEnd);
    FUZZ_CHECK(at + Name.size() < from && from <= to && to <= Text.size());
    FUZZ_CHECK(Text.substr(at, Name.size()) == Name && Text[at + Name.size()] == ':');
    FUZZ_CHECK(Text.substr(from, to - from) == V.Value);
    const std::string_view value = V.Value;
    // No white space around it: its last character is none, unless a backslash escapes it (the
    // last byte may be a double-byte character's second).
    size_t lastChar = 0, before = npos;
    for (size_t i = 0; i < value.size(); i += AnsiCharLen(value, i)) before = lastChar, lastChar = i;
    const bool escaped = before != npos && before + 1 == lastChar && value[before] == '\\';
    FUZZ_CHECK(value.empty() || (!IsWhite(value.front()) && (lastChar + 1 != value.size() || !IsWhite(value.back()) || escaped)));
    // Nothing in it ends a declaration (a style tag in it is read as a step of its own).
    if (value.find('<') == std::string_view::npos)
        for (const char c : {';', '}', '{'}) FUZZ_CHECK(csstext::FindCode(value, c) == csstext::npos);
    if (StyleSheet) return;
    const int reach = static_cast<int>(Text.size()) + 1;
    int open = 0, close = 0;
    if (htmltext::MarkupAt(Range, V.NameAt, reach, open, close) == htmltext::TMarkup::Tag) {
        FUZZ_CHECK(open < V.NameAt && V.ValueEnd <= close);
        return;
    }
    int first = 0, last = 0;
    FUZZ_CHECK(htmltext::StyleContentAt(Range, V.NameAt, reach, first, last));
    FUZZ_CHECK(first <= V.NameAt && (last < 0 || V.ValueEnd <= last));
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
    const std::vector<std::string_view> attributes = {"HREF", "SRC", "BACKGROUND", "DYNSRC", "ACTION"};
    const std::vector<std::string_view> properties = {"background-image", "list-style-image", "cursor", "content",
                                                      "behavior", "cue-after", "cue-before", "play-during"};
    const std::string text = in.Rest();
    const htmltext::TTextRange range = [&text](int Offset, int Count) {
        return AnsiString(std::string_view(text).substr(std::min(text.size(), static_cast<size_t>(Offset)), static_cast<size_t>(Count)));
    };
    std::vector<TLinkSensor::TItemInfo> items;
    int last = -1;
    sensorrows::TValueQuery query;
    query.Attributes = attributes;
    query.Attribute = [&](sensorrows::TTagValue& V) {
        FUZZ_CHECK(V.Name < attributes.size());
        FUZZ_CHECK(V.NameAt > last);  // in the order written
        last = V.NameAt;
        CheckValue(text, range, attributes[V.Name], V);
        TLinkSensor::TItemInfo item = sensor.TagItem(V, AnsiString(attributes[V.Name]));
        FUZZ_CHECK(item.Attribute == attributes[V.Name]);
        // Only a value in quotes of its own keeps double quotes; the user's clean-up of single
        // quotes takes them from every value.
        if (!V.Quoted) FUZZ_CHECK(item.Value.find('"') == std::string::npos);
        if (sensor.Options.ClearSingleQuote) FUZZ_CHECK(item.Value.find('\'') == std::string::npos);
        items.push_back(std::move(item));
    };
    query.Properties = properties;
    query.StyleSheet = flags & 16;
    query.Property = [&](sensorrows::TPropertyValue& V) {
        FUZZ_CHECK(V.Name < properties.size());
        CheckProperty(text, range, properties[V.Name], V, query.StyleSheet);
        TLinkSensor::TItemInfo item;
        if (!sensor.CssItem(V, AnsiString(properties[V.Name]), item)) return;
        FUZZ_CHECK(item.Attribute == properties[V.Name]);
        // A url() value is read as written: it comes from the bytes it points at, inside the
        // value. A url written as a string points between its quotes and keeps a quote of the
        // other kind; any other keeps no double quote (a lead byte before one takes it as its
        // second).
        FUZZ_CHECK(item.ValueAt > V.ValueAt && item.ValueLength >= 0 && item.ValueAt + item.ValueLength < V.ValueEnd);
        const size_t from = static_cast<size_t>(item.ValueAt), to = from + static_cast<size_t>(item.ValueLength);
        const bool quoted = text[from - 1] != '(';
        if (quoted) FUZZ_CHECK((text[from - 1] == '"' || text[from - 1] == '\'') && text[to] == text[from - 1]);
        else FUZZ_CHECK(text[to] == ')');
        if (!quoted && std::all_of(item.Value.begin(), item.Value.end(), [](char C) { return static_cast<unsigned char>(C) < 0x80; }))
            FUZZ_CHECK(item.Value.find('"') == std::string::npos);
        const AnsiString raw = text.substr(from, to - from);
        const bool clearEscape = sensor.Options.ClearEscape, clearSingle = sensor.Options.ClearSingleQuote;
        FUZZ_CHECK((quoted ? sensorrows::AttributeValue(raw, true, clearEscape, clearSingle)
                           : sensorrows::CleanValue(raw, clearEscape, clearSingle)) == item.Value);
        items.push_back(std::move(item));
    };
    sensorrows::ReadValues(range, 0, static_cast<int>(text.size()), query);
    for (TLinkSensor::TItemInfo& item : items) {
        FUZZ_CHECK(item.Value.size() <= text.size());
        const AnsiString listed = sensor.ListedValue(item.Value);
        const int result = sensor.Classify(item);
        FUZZ_CHECK(result == 99 || (result >= 0 && result <= 15));
        FUZZ_CHECK(item.Value == listed);
        FUZZ_CHECK(!item.Path.empty());
        if (result == 0 || result == 2) sensor.PathCaseMatches(item.Path);
    }
}
