// Fuzz target: edit, undo and redo sequences under any wrap settings; after each step the rows and
// tokenizer states are those of a fresh load, and undoing all gives back the loaded text.
#include "fuzz/FuzzEditing.h"

void FuzzOne(const uint8_t* Data, size_t Size)
{
    static TFuzzEditors* editors = new TFuzzEditors();
    TFuzzInput in(Data, Size);
    editors->Configure(in, false);
    TEditor& e = *editors->Edited;
    e.Lines()->SetTextStr(in.Bytes(in.Below(2000)));
    const std::string original = e.ListToStr();
    editors->CheckFresh();
    for (int step = 0; step < 48 && !in.Empty(); ++step) {
        editors->Edit(in);
        editors->CheckFresh();
    }
    while (e.CanRedo()) e.Redo();
    const std::string edited = e.ListToStr();
    while (e.CanUndo()) e.Undo();
    FUZZ_CHECK(e.ListToStr() == original);
    editors->CheckFresh();
    while (e.CanRedo()) e.Redo();
    FUZZ_CHECK(e.ListToStr() == edited);
    editors->CheckFresh();
}
