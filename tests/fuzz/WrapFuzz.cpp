// Fuzz target: wrapping with any options and character sets; rows never split a character or
// exceed the row width, give back the text, and stay those of a fresh wrap through edits and a
// change of the tab size, which keeps the caret on its byte.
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
    // Another tab size: the rows are measured again as a fresh editor measures them, and the
    // caret stays on its byte. The size and the place come from the input's length and bytes
    // already read, so that every input tries one and the inputs kept before read as they did.
    const int tab = 2 + 2 * static_cast<int>(Size % 4);
    e.SetSelStart(static_cast<int>((Size > 0 ? Data[Size / 2] : 0) * 131u % static_cast<unsigned>(e.GetTextLen() + 1)));
    const int place = e.SelStart();
    const std::string before = e.ListToStr();
    editors->Fresh->Caret()->SetTabSpaceCount(tab);
    e.Caret()->SetTabSpaceCount(tab);
    FUZZ_CHECK(e.ListToStr() == before);
    FUZZ_CHECK(e.SelStart() == place);
    editors->CheckFresh();
}
