// Writing an editor's selection by offsets, against a plain string as the reference.
#include <gtest/gtest.h>

#include <random>

#include "editor/VEditor.h"
#include "html/EditorSelection.h"
#include "support/TestSupport.h"

namespace {

TEST(EditorSelection, ReplacingInsertingAndDeleting)
{
    const std::unique_ptr<TEditor> editorHolder = MakeObject<TEditor>(nullptr);
    TEditor& editor = *editorHolder;
    int changes = 0;
    // Counts change events so the first edit can be shown to raise at least one.
    editor.OnChange = [&](TObject*) { ++changes; };
    editor.Lines()->SetTextStr("abc\r\ndef\r\n");

    editsel::SetSelStart(&editor, 1);
    editsel::SetSelLength(&editor, 5);
    // Offsets are byte offsets, and CR LF counts as two bytes. Start 1 with length 5 covers
    // "bc\r\nd".
    EXPECT_EQ(editor.SelText(), "bc\r\nd");
    editsel::SetSelText(&editor, "X");
    EXPECT_EQ(editor.Lines()->GetTextStr(), "aXef\r\n");
    EXPECT_EQ(editor.SelStart(), 2);
    // After the replacement the caret sits just past the inserted text, at 1 + 1 = 2, with nothing
    // selected.
    EXPECT_EQ(editor.SelLength(), 0);
    EXPECT_GT(changes, 0);

    editsel::SetSelStart(&editor, 100);  // beyond the end: at the end
    editsel::SetSelText(&editor, "gh");
    EXPECT_EQ(editor.Lines()->GetTextStr(), "aXef\r\ngh");
    // A start of 100 is moved to the end of the text, offset 6 in "aXef\r\n", so inserting "gh"
    // leaves the caret at 6 + 2 = 8.
    EXPECT_EQ(editor.SelStart(), 8);

    editsel::SetSelStart(&editor, 0);
    editsel::SetSelLength(&editor, 8);
    editsel::SetSelText(&editor, "");
    EXPECT_EQ(editor.Lines()->GetTextStr(), "");
    editsel::SetSelText(&editor, "new");
    EXPECT_EQ(editor.Lines()->GetTextStr(), "new");

    editor.Undo();
    editor.Undo();
    // Two undos revert the insertion of "new" and then the deletion of all 8 bytes.
    EXPECT_EQ(editor.Lines()->GetTextStr(), "aXef\r\ngh");

    editor.SetReadOnly(true);
    editsel::SetSelText(&editor, "no");
    EXPECT_EQ(editor.Lines()->GetTextStr(), "aXef\r\ngh");
}

TEST(EditorSelection, RandomEditsAgreeWithAString)
{
    // The fixed seed makes every run take the same steps.
    std::mt19937 rng(1717);
    // The pieces include double-byte characters, the empty string, and a 24-byte run that is
    // longer than the wrap width of 20.
    const std::vector<std::string> pieces = {"a", "bc", "\r\n", "表", "ソ", " ", "<p>", "", "xyzxyzxyzxyzxyzxyzxyzxyz"};
    for (bool wrap : {false, true}) {
        const std::unique_ptr<TEditor> editorHolder = MakeObject<TEditor>(nullptr);
        TEditor& editor = *editorHolder;
        editor.WrapOption()->SetWrapByte(20);
        editor.SetWordWrap(wrap);
        std::string model = "a first line that wraps more than once here\r\nsecond\r\n\r\nlast";
        editor.Lines()->SetTextStr(model);
        // The wrapped run is only meaningful if the starting text is split into more rows than
        // lines. With wrapping off, the two counts match.
        ASSERT_EQ(editor.ListCount() > editor.Lines()->Count(), wrap);  // wrapped rows are in play
        for (int step = 0; step < 400; ++step) {
            // Offsets on character starts, as the editor's callers give them.
            std::vector<int> starts;
            for (size_t i = 0; i <= model.size();) {
                starts.push_back(static_cast<int>(i));
                if (i == model.size()) break;
                const unsigned char c = static_cast<unsigned char>(model[i]);
                // Steps over CR LF, and over a lead byte in 0x81–0x9F or 0xE0 and above, as one
                // unit. This keeps a and b from landing inside a character or a line end.
                i += (model.compare(i, 2, "\r\n") == 0 || (c >= 0x81 && c <= 0x9F) || c >= 0xE0) ? 2 : 1;
            }
            std::uniform_int_distribution<size_t> pick(0, starts.size() - 1);
            int a = starts[pick(rng)], b = starts[pick(rng)];
            if (a > b) std::swap(a, b);
            std::string text;
            for (int n = static_cast<int>(rng() % 3); n-- > 0;) text += pieces[rng() % pieces.size()];
            // Any byte offset, also one between CR and LF.
            const int at = static_cast<int>(rng() % (model.size() + 2)), count = static_cast<int>(rng() % 60);
            ASSERT_EQ(editsel::TextAt(&editor, at, count),
                      at <= static_cast<int>(model.size()) ? model.substr(static_cast<size_t>(at), static_cast<size_t>(count)) : "");
            editsel::SetSelStart(&editor, a);
            editsel::SetSelLength(&editor, b - a);
            ASSERT_EQ(editor.SelText(), model.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)));
            editsel::SetSelText(&editor, text);
            model.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), text);
            ASSERT_EQ(editor.Lines()->GetTextStr(), model) << "wrap " << wrap << " step " << step;
            // The reference string takes the same replacement, and the caret must land right after
            // the new text, at a plus its size.
            ASSERT_EQ(editor.SelStart(), a + static_cast<int>(text.size()));
        }
    }
}

}  // namespace
