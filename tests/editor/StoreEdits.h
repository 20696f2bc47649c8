// Random edits of an editor's row store through the paths that change its rows, for the tests
// that check what the store keeps about its rows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "editor/VEditor.h"
#include "support/TestSupport.h"

class TStoreEdits {
public:
    // Texts are lines of Pieces, each line followed by one of LineEnds (the last line sometimes
    // not); the random numbers come from Seed.
    TStoreEdits(TEditor& AEditor, unsigned Seed, std::vector<std::string> Pieces, std::vector<std::string> LineEnds)
        : Editor(AEditor), FRng(Seed), FPieces(std::move(Pieces)), FLineEnds(std::move(LineEnds))
    {
    }

    int Below(int N) { return N <= 0 ? 0 : static_cast<int>(FRng() % static_cast<unsigned>(N)); }

    void SetPieces(std::vector<std::string> Pieces) { FPieces = std::move(Pieces); }

    std::string Piece() { return FPieces[static_cast<size_t>(Below(static_cast<int>(FPieces.size())))]; }

    // Up to MaxLines lines; a quarter of them long enough to wrap.
    std::string RandomText(int MaxLines)
    {
        const int lines = Below(MaxLines + 1);
        std::string s;
        for (int l = 0; l < lines; ++l) {
            const int n = Below(4) == 0 ? 30 + Below(60) : Below(8);
            for (int i = 0; i < n; ++i) s += Piece();
            if (l + 1 < lines || Below(2)) s += FLineEnds[static_cast<size_t>(Below(static_cast<int>(FLineEnds.size())))];
        }
        return s;
    }

    // One edit: a whole text set or loaded, wrapping switched or its options changed, undo, redo,
    // lines written, put in, deleted or added through Lines, bare row writes and exchanges, a
    // clear, and (most often) typing, deleting and pasting over a range of rows.
    void RandomEdit(const TempDir& Dir)
    {
        TEditorScreenStrings& store = *Editor.ListStore();
        const int n = store.GetCount();
        TEditorStrings& lines = *Editor.Lines();
        switch (Below(16)) {
        case 0: lines.SetTextStr(RandomText(Below(3) == 0 ? 700 : 40)); break;
        case 1: lines.LoadFromFile(Dir.Write("doc.txt", RandomText(60))); break;
        case 2: Editor.SetWordWrap(!Editor.WordWrap()); break;
        case 3: Editor.WrapOption()->SetWrapByte(20 + Below(3) * 5); break;
        case 4: Editor.WrapOption()->SetFollowRetMark(!Editor.WrapOption()->FollowRetMark()); break;
        case 5: Editor.Undo(); break;
        case 6: Editor.Redo(); break;
        case 7:
            if (lines.GetCount() > 0) lines.Put(Below(lines.GetCount()), RandomText(1));
            break;
        case 8: lines.Insert(Below(lines.GetCount() + 1), AnsiString(static_cast<size_t>(Below(50)), 'x')); break;
        case 9:
            if (lines.GetCount() > 0) lines.Delete(Below(lines.GetCount()));
            break;
        case 10: lines.Add(RandomText(1)); break;
        case 11:
            if (n > 0) store.Put(Below(n), AnsiString(static_cast<size_t>(Below(9)), 'y'));  // a bare row write
            break;
        case 12:
            if (Below(8) == 0) lines.Clear();
            else if (n > 2) store.Exchange(Below(n - 1), Below(n - 1));  // rows trading places (not the last)
            break;
        default: {
            // Typing, deleting and pasting over a range of rows, the way the editing commands do.
            if (n == 0) {
                store.UpdateList(0, 0, RandomText(3));
                break;
            }
            const int row = Below(n);
            const int count = std::min(Below(4), n - row);
            std::string s = RandomText(2);
            if (row + count == n && store.GetRows(n - 1) == raCrlf && count > 0) s += "\r\n";
            store.UpdateList(row, count, s);
            break;
        }
        }
    }

    TEditor& Editor;

private:
    std::mt19937 FRng;
    std::vector<std::string> FPieces, FLineEnds;
};
