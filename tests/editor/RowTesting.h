// Test helpers for the row store: rows as readable strings, and the rows a fresh load would give.
#pragma once

#include <string>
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
    TEditor fresh(nullptr);
    fresh.Caret()->Assign(Editor.Caret());
    fresh.WrapOption()->Assign(Editor.WrapOption());
    fresh.SetWordWrap(Editor.WordWrap());
    fresh.Lines()->SetTextStr(Editor.ListToStr());
    return RowStrings(*fresh.ListStore());
}
