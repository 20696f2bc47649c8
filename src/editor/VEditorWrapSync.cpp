// Where re-wrapping after an edit inside a long wrapped line may stop: the first row boundary at
// which the new rows meet the old ones again.
#include <vector>

#include "editor/VEditor.h"

namespace {

// Row lengths of a row list.
std::vector<size_t> RowLengths(const TEditorStringList& L, size_t Limit)
{
    std::vector<size_t> out;
    size_t pos = 0;
    for (int r = 0; r < L.GetCount() && pos < Limit; ++r) {
        out.push_back(L.GetView(r).size());
        pos += out.back();
    }
    return out;
}

}  // namespace

// The rows of one logical line are cut one after another, each from the text left over, looking
// no further than WrapByte + 3 columns ahead. So when a new cut falls on an old row start and
// the text from there on is unchanged, every later row stays as it is. The edited line is
// wrapped with a growing piece of what follows the edit until such a meeting point lies far
// enough inside the piece; the rows from there to the line's end are kept.
int TEditorScreenStrings::WrapSyncEnd(int First, int Row, int LastRow, std::string_view S, int LineEnd)
{
    if (!FWordWrap || S.find_first_of("\r\n") != std::string_view::npos) return LineEnd;
    const size_t margin = static_cast<size_t>(FWrapOption->WrapByte()) + 8;
    AnsiString head;
    for (int r = First; r < Row; ++r) head += GetView(r);
    head += S;
    // A wrap of these bytes alone must give these rows back, as undo and redo wrap them so.
    auto rewraps = [&](std::string_view Text, const std::vector<size_t>& Lengths) {
        TEditorStringList l;
        StrToWrapList(Text, &l);
        if (l.GetCount() > 1 && l.GetView(l.GetCount() - 1).empty()) l.Delete(l.GetCount() - 1);
        return RowLengths(l, Text.size()) == Lengths;
    };
    for (int k = 16; LastRow + k < LineEnd && k <= 1024; k *= 8) {
        const int probe = LastRow + k;
        AnsiString t = head;
        std::vector<size_t> oldStarts;  // where rows LastRow + 1 .. probe start in t
        for (int r = LastRow + 1; r <= probe; ++r) {
            oldStarts.push_back(t.size());
            t += GetView(r);
        }
        TEditorStringList l;
        StrToWrapList(t, &l);
        std::vector<size_t> newLengths;
        size_t pos = 0;
        size_t o = 0;
        for (int r = 0; r < l.GetCount(); ++r) {
            newLengths.push_back(l.GetView(r).size());
            pos += newLengths.back();
            if (pos + margin > t.size()) break;
            while (o < oldStarts.size() && oldStarts[o] < pos) ++o;
            if (o == oldStarts.size()) break;
            const int j = LastRow + 1 + static_cast<int>(o);  // the old row that starts at pos
            if (oldStarts[o] != pos || j - 1 < First) continue;
            std::vector<size_t> oldLengths;
            AnsiString oldText;
            for (int q = First; q < j; ++q) {
                oldLengths.push_back(GetView(q).size());
                oldText += GetView(q);
            }
            if (rewraps(oldText, oldLengths) && rewraps(std::string_view(t).substr(0, pos), newLengths)) return j - 1;
        }
    }
    return LineEnd;
}
