// Fuzz target: loading any file and reading it back: the text read back holds the file's lines
// with CR LF line ends, and loading it again gives the same rows.
#include "fuzz/FuzzEditing.h"

void FuzzOne(const uint8_t* Data, size_t Size)
{
    static TFuzzEditors* editors = new TFuzzEditors();
    TFuzzInput in(Data, Size);
    editors->Configure(in, false);
    TEditor& e = *editors->Edited;
    std::string bytes = in.Rest();
    e.Lines()->LoadFromFile(FuzzScratchFile(bytes));
    // A byte 26 ends the text only as the last byte of a last line without line end.
    const size_t lastEnd = bytes.find_last_of("\r\n");
    if (!bytes.empty() && bytes.back() == '\x1A' && (lastEnd == std::string::npos || lastEnd + 1 < bytes.size()))
        bytes.pop_back();
    const std::string text = e.ListToStr();
    FUZZ_CHECK(text == Normalized(bytes));
    FUZZ_CHECK(e.Lines()->GetTextStr() == text);
    editors->CheckFresh();
    const std::vector<std::string> rows = RowStrings(*e.ListStore());
    e.Lines()->LoadFromFile(FuzzScratchFile(text));
    FUZZ_CHECK(RowStrings(*e.ListStore()) == rows);
    FUZZ_CHECK(!e.CanUndo() && !e.Modified());
}
