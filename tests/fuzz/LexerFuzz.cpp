// Fuzz target: the tokenizers with any settings over any rows: tokens never split a character or
// run past the row, every row ends, and the states kept by incremental scanning through edits
// are those of a scan from the top.
#include <vector>

#include "fuzz/FuzzEditing.h"
#include "vcl/SysUtils.h"

namespace {

void CheckTokens(TLexer& Lexer, std::string_view Row, const TRowAttributeData& State)
{
    const size_t end = std::min(Row.size(), Row.find('\0'));
    std::vector<bool> start(Row.size() + 2, false);
    for (size_t i = 0; i < Row.size(); i += IsLeadByte(static_cast<unsigned char>(Row[i])) && i + 1 < Row.size() ? 2 : 1)
        start[i] = true;
    start[Row.size()] = start[end] = true;
    auto parser = Lexer.CreateParser();
    parser->NewData(Row, State);
    for (size_t n = 0; parser->NextToken() != toEof; ++n) {
        FUZZ_CHECK(n <= Row.size());
        const size_t a = static_cast<size_t>(parser->SourcePos()), b = a + static_cast<size_t>(parser->TokenLength());
        FUZZ_CHECK(b <= end && start[a] && start[b]);
    }
}

}  // namespace

void FuzzOne(const uint8_t* Data, size_t Size)
{
    static TFuzzEditors* editors = new TFuzzEditors();
    TFuzzInput in(Data, Size);
    editors->Configure(in, true);
    TEditor& e = *editors->Edited;
    e.Lines()->SetTextStr(in.Bytes(in.Below(3000)));
    editors->CheckFresh();
    const TEditorScreenStrings& s = *editors->Fresh->ListStore();
    for (int r = 0; r < s.GetCount(); ++r) {
        std::string row(s.GetView(r));
        if (s.GetRows(r) == raWrapped && r + 1 < s.GetCount()) row += s.GetView(r + 1);
        CheckTokens(*e.GetActiveLexer(), row, editors->Fresh->GetListData(r));
    }
    for (int step = 0; step < 16 && !in.Empty(); ++step) {
        editors->Edit(in);
        editors->CheckFresh();
    }
}
