// Where re-wrapping after an edit inside a long wrapped line may stop: the first row boundary at
// which the new rows meet the old ones again.
#include <vector>

#include "editor/VEditor.h"

// The rows of one logical line are cut one after another, each from the text left over, looking
// no further than WrapByte + 3 columns (and a trail byte) ahead. So when a new cut falls on an old
// row start and the text from there on is unchanged, every later row stays as it is. The edited
// line is wrapped with a growing piece of what follows the edit until such a meeting point lies
// far enough inside the piece; the rows from there to the line's end are kept.
int TEditorScreenStrings::WrapSyncEnd(int First, int Row, int LastRow, std::string_view S, int LineEnd)
{
    if (!FWordWrap || S.find_first_of("\r\n") != std::string_view::npos) return LineEnd;
    // A row that starts this far before the end of a text is cut as it is whatever follows.
    const size_t margin = static_cast<size_t>(FWrapOption->WrapByte()) + 8;
    AnsiString head;
    for (int r = First; r < Row; ++r) head += GetView(r);
    head += S;
    // Undo and redo wrap the text of the rows they put back alone, which must give these rows
    // back. Only the rows that start less than the margin before the text's end can be cut
    // otherwise when the text ends there, so only they are wrapped again: a check costs a few
    // rows however many the edit spans (a selection of megabytes deleted).
    TEditorStringList alone;
    auto tailRewraps = [&](std::string_view Tail, const std::vector<size_t>& Lengths) {
        StrToWrapList(Tail, &alone);
        if (alone.GetCount() > 1 && alone.GetView(alone.GetCount() - 1).empty()) alone.Delete(alone.GetCount() - 1);
        if (static_cast<size_t>(alone.GetCount()) != Lengths.size()) return false;
        for (int r = 0; r < alone.GetCount(); ++r)
            if (alone.GetView(r).size() != Lengths[static_cast<size_t>(r)]) return false;
        return true;
    };
    std::vector<size_t> lengths;
    AnsiString tail;
    // The old rows First .. J - 1, whose text an undo puts back; the rows of an earlier line in
    // it end with their line and are cut as they are.
    auto oldRewraps = [&](int J) {
        int r = J - 1;
        size_t bytes = GetView(r).size();
        while (r > First && GetRows(r - 1) == raWrapped && bytes + GetView(r - 1).size() < margin)
            bytes += GetView(--r).size();
        lengths.clear();
        tail.clear();
        for (int q = r; q < J; ++q) {
            lengths.push_back(GetView(q).size());
            tail += GetView(q);
        }
        return tailRewraps(tail, lengths);
    };
    // The new rows of Text up to End, of these lengths, which a redo puts back.
    auto newRewraps = [&](std::string_view Text, const std::vector<size_t>& Lengths, size_t End) {
        size_t r = Lengths.size() - 1;
        size_t bytes = Lengths[r];
        while (r > 0 && bytes + Lengths[r - 1] < margin) bytes += Lengths[--r];
        return tailRewraps(Text.substr(End - bytes, bytes),
                           std::vector<size_t>(Lengths.begin() + static_cast<std::ptrdiff_t>(r), Lengths.end()));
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
            if (oldRewraps(j) && newRewraps(t, newLengths, pos)) return j - 1;
        }
    }
    return LineEnd;
}
