// Test helpers for the row store: rows as readable strings, and the rows a fresh load would give.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/VEditor.h"

// Rows as "text|attr" with attr c (raCrlf), w (raWrapped), e (raEof).
inline std::vector<std::string> RowStrings(const TEditorScreenStrings& S)
{
    std::vector<std::string> out;
    for (int r = 0; r < S.GetCount(); ++r) out.push_back(S.Get(r) + "|" + "cwe?"[S.GetRows(r)]);
    return out;
}

// The rows that loading the editor's whole text afresh gives under the same wrap settings: what
// every edit, undo and redo must leave behind.
inline std::vector<std::string> FreshRows(const TEditor& Editor)
{
    const std::unique_ptr<TEditor> fresh = MakeObject<TEditor>(nullptr);
    fresh->Caret()->Assign(Editor.Caret());
    fresh->WrapOption()->Assign(Editor.WrapOption());
    fresh->SetWordWrap(Editor.WordWrap());
    fresh->Lines()->SetTextStr(Editor.ListToStr());
    return RowStrings(*fresh->ListStore());
}

// S with every line end (CR LF, a lone CR, a lone LF) written CR LF, as the rows give it back.
inline std::string Normalized(std::string_view S)
{
    std::string out;
    for (size_t i = 0; i < S.size(); ++i) {
        if (S[i] == '\r' || S[i] == '\n') {
            if (S[i] == '\r' && i + 1 < S.size() && S[i + 1] == '\n') ++i;
            out += "\r\n";
        } else {
            out += S[i];
        }
    }
    return out;
}

// The byte offset at which row R starts in the text.
inline int RowOffset(const TEditorScreenStrings& S, int R)
{
    int off = 0;
    for (int r = 0; r < R; ++r) off += static_cast<int>(S.GetView(r).size()) + (S.GetRows(r) == raCrlf ? 2 : 0);
    return off;
}

// The first scanned row of Edited whose tokenizer start state differs from that row of Fresh,
// which holds the same text scanned from the top; -1 when they all agree.
inline int FirstStaleState(const TEditor& Edited, const TEditor& Fresh)
{
    const TEditorScreenStrings& s = *Edited.ListStore();
    for (int r = 0; r < s.GetCount(); ++r) {
        if (s.GetBrackets(r) == -2) continue;
        const TRowAttributeData a = Edited.GetListData(r), b = Fresh.GetListData(r);
        if (!(a.PrevRow == b.PrevRow && a.Bracket == b.Bracket && a.Element == b.Element &&
              a.WrappedByte == b.WrappedByte && a.Remain == b.Remain && a.Token == b.Token &&
              a.PrevToken == b.PrevToken && a.DataStr == b.DataStr))
            return r;
    }
    return -1;
}
