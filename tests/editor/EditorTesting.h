// Test helpers for the editor's text operations: an editor without a window, its text, and a selection made as the mouse makes it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "editor/VEditor.h"
#include "support/TestSupport.h"

struct EditorFixture : ::testing::Test {
    std::unique_ptr<TEditor> E;
    void SetUp() override
    {
        EnsureApplication();
        E = MakeObject<TEditor>(nullptr);
    }
    void Load(const AnsiString& Text) { E->Lines()->SetTextStr(Text); }
    AnsiString Text() const { return E->Lines()->GetTextStr(); }
    // From (Row1, Col1) to (Row2, Col2): anchor, caret moved, selection set.
    void Select(int Row1, int Col1, int Row2, int Col2)
    {
        E->SetRowCol(Row1, Col1);
        E->InitSelection();
        E->SetRowCol(Row2, Col2);
        E->SetSelection();
    }
};
