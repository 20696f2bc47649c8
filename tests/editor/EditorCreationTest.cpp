// Two-phase creation of the editor and its row store: a subclass's factory overrides supply the objects.
#include <gtest/gtest.h>

#include <memory>

#include "editor/VEditor.h"

namespace {

// Counts every Add before handing it on, so the test sees edits reach this undo object.
class TCountingUndo : public TEditorUndoObj {
public:
    using TEditorUndoObj::TEditorUndoObj;
    TUndoData* Add() override
    {
        ++Added;
        return TEditorUndoObj::Add();
    }
    int Added = 0;
};

// Row store whose overrides supply a TCountingUndo bound to this store and a wrap option set to
// wrap byte 40; TCreation, as friend, reaches the protected constructor.
class TOwnStore : public TEditorScreenStrings {
protected:
    TOwnStore() = default;
    friend struct ::TCreation;
    std::unique_ptr<TEditorUndoObj> CreateUndoObj() override { return std::make_unique<TCountingUndo>(this); }
    std::unique_ptr<TEditorWrapOption> CreateWrapOption() override
    {
        auto w = TEditorScreenStrings::CreateWrapOption();
        w->SetWrapByte(40);
        return w;
    }
};

// Editor whose overrides supply TOwnStore as its row store and a base caret set to 4 tab spaces.
class TOwnEditor : public TEditor {
protected:
    explicit TOwnEditor(TComponent* AOwner) : TEditor(AOwner) {}
    friend struct ::TCreation;
    std::unique_ptr<TEditorScreenStrings> CreateScreenStrings() override { return MakeObject<TOwnStore>(); }
    std::unique_ptr<TEditorCaret> CreateEditorCaret() override
    {
        auto c = TEditor::CreateEditorCaret();
        c->SetTabSpaceCount(4);
        return c;
    }
};

TEST(EditorCreation, ASubclassSuppliesTheStoreAndOptionObjectsThroughItsFactories)
{
    const std::unique_ptr<TEditor> editor = MakeObject<TOwnEditor>(nullptr);
    EXPECT_EQ(editor->Caret()->TabSpaceCount(), 4);
    // TabDistance follows the caret the override made, 4 here.
    EXPECT_EQ(editor->TabDistance(0), 4);
    ASSERT_NE(dynamic_cast<TOwnStore*>(editor->ListStore()), nullptr);
    EXPECT_EQ(editor->WrapOption()->WrapByte(), 40);
    auto* undo = dynamic_cast<TCountingUndo*>(editor->GetUndoObj());
    ASSERT_NE(undo, nullptr);
    editor->Lines()->Add("abc");
    // Adding one line gives exactly one undo record.
    EXPECT_EQ(undo->Added, 1);
    // The option objects still report to the editor.
    int changes = 0;
    editor->OnChange = [&](TObject*) { ++changes; };
    editor->Lines()->Add("def");
    EXPECT_EQ(changes, 1);
}

}  // namespace
