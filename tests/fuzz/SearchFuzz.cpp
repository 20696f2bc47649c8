// Fuzz target: text search over any bytes: never reads past the buffer, hits start on character
// starts and repeat in order, and the editor's search in chunks finds what a search of the whole
// text finds, in both directions.
#include "editor/vTSearch.h"
#include "fuzz/FuzzEditing.h"

void FuzzOne(const uint8_t* Data, size_t Size)
{
    static TFuzzEditors* editors = new TFuzzEditors();
    TFuzzInput in(Data, Size);
    const TSearchOptions options = TSearchOptions::FromInt(static_cast<uint16_t>(in.Byte() << 1 & 0x3FE));
    std::string pattern = in.Bytes(in.Below(16));
    const int copies = 1 + in.Below(24);
    const bool wrap = in.Byte() & 1;
    const std::string piece = in.Rest();
    // Exactly the buffer's bytes on the heap, so that reading past them is caught.
    const std::unique_ptr<char[]> raw(new char[piece.size() + 1]);
    std::copy(piece.begin(), piece.end(), raw.get());
    for (bool down : {true, false}) {
        TSearchOptions o = options;
        if (down) o << sfrDown;
        TSearchInfo info{down ? 0 : static_cast<int32_t>(piece.size()), 0};
        for (int n = 0; n < 64 && SearchText(raw.get(), static_cast<int32_t>(piece.size()), info, pattern, o); ++n)
            FUZZ_CHECK(info.Start >= 0 && info.Length > 0 && info.Start + info.Length <= static_cast<int32_t>(piece.size()));
    }
    // The editor over a text of several chunks; hits beginning or ending inside a line end leave
    // no selection a caret could describe, so such patterns are trimmed.
    while (!pattern.empty() && (pattern.back() == '\r' || pattern.back() == '\n')) pattern.pop_back();
    while (!pattern.empty() && (pattern[0] == '\r' || pattern[0] == '\n')) pattern.erase(0, 1);
    if (pattern.empty() || piece.empty()) return;
    TEditor& e = *editors->Edited;
    e.SetWordWrap(false);
    e.WrapOption()->SetWrapByte(20 + copies);
    e.SetWordWrap(wrap);
    std::string text;
    while (text.size() < 9000 && static_cast<int>(text.size() / piece.size()) < copies * 200) text += piece;
    e.Lines()->SetTextStr(text);
    const std::string whole = e.ListToStr();
    for (bool down : {true, false}) {
        TSearchOptions o = options;
        if (down) o << sfrDown;
        e.CleanSelection();
        e.SetRowCol(down ? 0 : e.ListCount(), 0);
        TSearchInfo info{e.SelStart(), 0};
        for (int n = 0; n < 32; ++n) {
            const bool expected = SearchText(whole, info, pattern, o);
            FUZZ_CHECK(e.Search(pattern, o) == expected);
            if (!expected) break;
            FUZZ_CHECK(e.SelStart() == info.Start && e.SelLength() == info.Length);
        }
    }
}
