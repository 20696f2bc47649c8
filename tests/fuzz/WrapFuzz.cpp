// Fuzz target: wrapping with any options and character sets; rows never split a character or
// exceed the row width, give back the text, and stay those of a fresh wrap through edits.
#include "fuzz/FuzzEditing.h"
#include "vcl/SysUtils.h"

void FuzzOne(const uint8_t* Data, size_t Size)
{
    static TFuzzEditors* editors = new TFuzzEditors();
    TFuzzInput in(Data, Size);
    editors->Configure(in, true);
    TEditor& e = *editors->Edited;
    const std::string text = in.Bytes(in.Below(3000));
    e.Lines()->SetTextStr(text);
    FUZZ_CHECK(e.ListToStr() == Normalized(text));
    const TEditorScreenStrings& s = *e.ListStore();
    const int wrap = e.WrapOption()->WrapByte();
    for (int r = 0; r < s.GetCount(); ++r) {
        const std::string_view row = s.GetView(r);
        if (e.WordWrap()) FUZZ_CHECK(e.ExpandListLength(r) <= wrap + 3);
        if (s.GetRows(r) != raWrapped || row.empty()) continue;
        // A wrapped row never ends with the first byte of a character.
        size_t i = 0;
        while (i + 1 < row.size()) i += IsLeadByte(static_cast<unsigned char>(row[i])) ? 2 : 1;
        FUZZ_CHECK(i >= row.size() || !IsLeadByte(static_cast<unsigned char>(row[i])));
    }
    for (int step = 0; step < 16 && !in.Empty(); ++step) {
        editors->Edit(in);
        editors->CheckFresh();
    }
}
