// Fuzz target: reading any settings text into the tokenizers and the wrap options: a text that is
// refused leaves the object as it was, and what is read writes out and reads back unchanged.
#include "editor/EditorLexer.h"
#include "editor/HTMLLexer.h"
#include "editor/VEditor.h"
#include "editor/vPropUtils.h"
#include "fuzz/Fuzz.h"

namespace {

AnsiString State(TPersistent* Object)
{
    TStringList lines;
    WritePropertiesText(Object, &lines);
    return lines.Text();
}

template <class T>
void ReadInto(TStringList& Lines)
{
    const auto object = MakeObject<T>(nullptr);
    const AnsiString before = State(object.get());
    try {
        ReadPropertiesText(&Lines, object.get());
    } catch (const Exception&) {
        FUZZ_CHECK(State(object.get()) == before);
        return;
    }
    const AnsiString after = State(object.get());
    const auto copy = MakeObject<T>(nullptr);
    TStringList lines;
    lines.SetText(after);
    ReadPropertiesText(&lines, copy.get());
    FUZZ_CHECK(State(copy.get()) == after);
}

}  // namespace

void FuzzOne(const uint8_t* Data, size_t Size)
{
    TStringList lines;
    lines.SetText(AnsiString(reinterpret_cast<const char*>(Data), Size));
    ReadInto<THTMLLexer>(lines);
    ReadInto<TEditorLexer>(lines);
    // The same text through the INI file that the components store themselves in.
    auto lexer = MakeObject<THTMLLexer>(nullptr);
    const AnsiString before = State(lexer.get());
    const std::string path = FuzzScratchFile("[S]\nK_c=1\nK_d0=" + std::string(reinterpret_cast<const char*>(Data), std::min<size_t>(Size, 64)) + "\n");
    try {
        lexer->ReadIni(path, "S", "K");
    } catch (const Exception&) {
        FUZZ_CHECK(State(lexer.get()) == before);
    }
}
