// Text offsets of the row store against a walk over the rows, after every kind of change.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "editor/StoreEdits.h"
#include "editor/VEditor.h"
#include "support/TestSupport.h"
#include "win/cp932.h"

namespace {

// The row starts and the offset-to-row answer as a walk from the top finds them.
struct Walk {
    std::vector<int> Starts;
    explicit Walk(const TEditorScreenStrings& S)
    {
        int t = 0;
        Starts.push_back(0);
        for (int r = 0; r < S.GetCount(); ++r) {
            t += static_cast<int>(S.GetView(r).size()) + (S.GetRows(r) == raCrlf ? 2 : 0);
            Starts.push_back(t);
        }
    }
    static void OffsetToRow(const TEditorScreenStrings& S, int Offset, int& Row, int& Byte)
    {
        Offset = std::max(Offset, 0);
        for (int r = 0; r < S.GetCount(); ++r) {
            const int text = static_cast<int>(S.GetView(r).size());
            const int len = text + (S.GetRows(r) == raCrlf ? 2 : 0);
            if (Offset < len || S.GetRows(r) == raEof) {
                Row = r;
                Byte = std::min(Offset, text);
                return;
            }
            Offset -= len;
        }
        Row = S.GetCount();
        Byte = 0;
    }
};

struct OffsetsFixture : ::testing::Test {
    std::unique_ptr<TEditor> editorObj = MakeObject<TEditor>(nullptr);
    TEditor& editor = *editorObj;
    TEditorScreenStrings& store = *editor.ListStore();
    TStoreEdits edits{editor, 20261212, {"a", "bc", "def ", "\t", "\x82\xA0", "\x88\x9F", "<p>"}, {"\r\n", "\r\n", "\n", "\r"}};
    std::mt19937 probe{7};  // the questions' own numbers: asking more often changes no edit

    int Below(int n) { return edits.Below(n); }
    int ProbeBelow(int n) { return n <= 0 ? 0 : static_cast<int>(probe() % static_cast<unsigned>(n)); }
    std::string RandomText(int MaxLines) { return edits.RandomText(MaxLines); }

    void Check(const char* What)
    {
        SCOPED_TRACE(What);
        const Walk w(store);
        const int n = store.GetCount();
        for (int r = 0; r <= n; ++r) ASSERT_EQ(store.RowOffset(r), w.Starts[static_cast<size_t>(r)]) << "row " << r;
        ASSERT_EQ(store.TextLength(), w.Starts.back());
        ASSERT_EQ(editor.GetTextLen(), w.Starts.back());
        const std::string text = store.ListToStr();
        for (int i = 0; i < 12; ++i) {
            const int offset = ProbeBelow(static_cast<int>(text.size()) + 4) - 1;
            int row, byte, refRow, refByte;
            store.OffsetToRow(offset, row, byte);
            Walk::OffsetToRow(store, offset, refRow, refByte);
            ASSERT_EQ(row, refRow) << "offset " << offset;
            ASSERT_EQ(byte, refByte) << "offset " << offset;
            const int start = ProbeBelow(static_cast<int>(text.size()) + 1), length = ProbeBelow(40);
            ASSERT_EQ(store.TextRange(start, length), text.substr(static_cast<size_t>(start), static_cast<size_t>(length)));
        }
        if (!text.empty()) {
            const int start = ProbeBelow(static_cast<int>(text.size()));
            const int length = 1 + ProbeBelow(static_cast<int>(text.size()) - start);
            // The selection snaps to characters and whole line ends; its offsets and its text
            // must still name the same bytes of the text.
            editor.SetSelection(start, length);
            ASSERT_EQ(editor.SelText(), text.substr(static_cast<size_t>(editor.SelStart()),
                                                    static_cast<size_t>(editor.SelLength())));
            editor.CleanSelection();
        }
    }

    void RandomEdit(const TempDir& Dir) { edits.RandomEdit(Dir); }
};

// Every edit path keeps the index right: one random sequence with wrapping on and off, with
// questions sometimes after every change and sometimes only after several, so that both the
// pending changes and the step are settled from every kind of state.
TEST_F(OffsetsFixture, OffsetsAgreeWithAWalkAfterRandomEdits)
{
    TempDir dir;
    editor.Lines()->SetTextStr(RandomText(300));
    Check("start");
    for (int step = 0; step < 1500; ++step) {
        RandomEdit(dir);
        if (Below(3) == 0) Check(("step " + std::to_string(step)).c_str());
        if (HasFatalFailure()) return;
    }
    Check("end");
}

TEST_F(OffsetsFixture, OffsetsOfLineEndsAndWrappedRows)
{
    // CR LF counts two after a line, a wrap nothing; the row after a final line end starts at
    // the text's end.
    editor.Lines()->SetTextStr("ab\r\n\r\ncd");
    EXPECT_EQ(store.RowOffset(1), 4);
    EXPECT_EQ(store.RowOffset(2), 6);
    EXPECT_EQ(store.TextLength(), 8);
    int row, byte;
    store.OffsetToRow(3, row, byte);  // between CR and LF: the end of the row
    EXPECT_EQ(row, 0);
    EXPECT_EQ(byte, 2);
    store.OffsetToRow(99, row, byte);  // past the end of a last line without line end
    EXPECT_EQ(row, 2);
    EXPECT_EQ(byte, 2);
    EXPECT_EQ(store.TextRange(1, 4), "b\r\n\r");

    editor.SetWordWrap(true);
    editor.WrapOption()->SetWrapByte(20);
    editor.Lines()->SetTextStr(std::string(45, 'x') + "\r\n");
    ASSERT_EQ(store.GetCount(), 3);
    EXPECT_EQ(store.RowOffset(1), 20);
    EXPECT_EQ(store.RowOffset(3), 47);
    store.OffsetToRow(20, row, byte);  // the end of a wrapped row is the start of the next
    EXPECT_EQ(row, 1);
    EXPECT_EQ(byte, 0);
    store.OffsetToRow(47, row, byte);  // past a final line end: the row after the last
    EXPECT_EQ(row, 3);
    EXPECT_EQ(byte, 0);
}

// Long lines are measured and expanded by jumping from tab to tab; the answers must be the
// column walk's, also where a tab follows a lead byte (it is then that byte's trail) and with
// wrapping on.
TEST_F(OffsetsFixture, ColumnMeasuresAgreeWithTheColumnWalk)
{
    auto walkWidth = [&](std::string_view S) {
        int width = 0;
        for (size_t i = 0; i < S.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(S[i]);
            if (c == '\t') width += editor.TabDistance(width);
            else if (cp932::IsLeadByte(c) && i + 1 < S.size()) width += 2, ++i;
            else ++width;
        }
        return width;
    };
    auto walkExpand = [&](std::string_view S) {
        std::string out;
        for (size_t i = 0; i < S.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(S[i]);
            if (c == '\t') out.append(static_cast<size_t>(editor.TabDistance(static_cast<int>(out.size()))), ' ');
            else if (cp932::IsLeadByte(c) && i + 1 < S.size()) out += S.substr(i++, 2);
            else out += static_cast<char>(c);
        }
        return out;
    };
    static const char* const pieces[] = {"a", "\t", "\x82", "\xA0", "\x81\t", "\x88\x9F", " ", "\xE0"};
    editor.WrapOption()->SetWrapByte(20);  // rows longer than a wrapped row's attributes
    for (int wrap = 0; wrap < 2; ++wrap) {
        editor.SetWordWrap(wrap == 1);
        for (int i = 0; i < 400; ++i) {
            std::string s;
            for (int n = Below(24); n > 0; --n) s += pieces[Below(8)];
            ASSERT_EQ(editor.ExpandTabLength(s), walkWidth(s)) << s;
            ASSERT_EQ(editor.ExpandTab(s), walkExpand(s)) << s;
            const AnsiString attr = editor.StrToAttributes(s);
            for (int col = -1; col < static_cast<int>(attr.size()) + 3; ++col)
                ASSERT_EQ(editor.ColToByteIndex(s, col), TEditor::ColToByte(attr, col, static_cast<int>(s.size())))
                    << s << " col " << col;
        }
    }
}

}  // namespace

namespace {

std::vector<std::string> RowsOf(const TEditorScreenStrings& s)
{
    std::vector<std::string> out;
    for (int r = 0; r < s.GetCount(); ++r) out.push_back(s.Get(r) + "|" + "cwe?"[s.GetRows(r)]);
    return out;
}

// Typing inside a long wrapped line re-wraps only up to where the new rows meet the old ones;
// the rows must still be those of a fresh wrap, and undo and redo must give back the rows
// exactly.
TEST(WrapSync, EditsInsideLongWrappedLinesKeepAFreshWrap)
{
    std::mt19937 rng(424242);
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    static const char* const pieces[] = {"a", "bc ", "\x82\xA0", "\x81\x42", "\x81\x75", "\t", "xyz", " "};
    for (int round = 0; round < 12; ++round) {
        const auto editorObj = MakeObject<TEditor>(nullptr), freshObj = MakeObject<TEditor>(nullptr);
        TEditor& editor = *editorObj;
        TEditor& fresh = *freshObj;
        for (TEditor* e : {&editor, &fresh}) {
            e->WrapOption()->SetWrapByte(20 + below(3) * 10);
            e->WrapOption()->SetFollowRetMark(round % 2 == 0);
            e->WrapOption()->SetLeading(round % 3 == 0);
            e->WrapOption()->SetFollowPunctuation(round % 4 == 1);
            e->SetWordWrap(true);
        }
        fresh.WrapOption()->Assign(editor.WrapOption());
        std::string text;
        for (int line = 0; line < 3; ++line) {
            for (int i = 0; i < 300 + below(300); ++i) text += pieces[below(8)];
            text += "\r\n";
        }
        editor.Lines()->SetTextStr(text);
        TEditorScreenStrings& s = *editor.ListStore();
        const std::vector<std::string> original = RowsOf(s);
        std::vector<std::vector<std::string>> after;
        for (int edit = 0; edit < 20; ++edit) {
            const int row = below(s.GetCount());
            std::string t = s.Get(row);
            const size_t at = static_cast<size_t>(below(static_cast<int>(t.size()) + 1));
            if (below(3) == 0 && at < t.size()) t.erase(at, 1);
            else t.insert(at, pieces[below(8)]);
            if (s.GetRows(row) == raCrlf) t += "\r\n";
            s.UpdateList(row, 1, t);
            fresh.Lines()->SetTextStr(s.ListToStr());
            ASSERT_EQ(RowsOf(s), RowsOf(*fresh.ListStore())) << "round " << round << " edit " << edit;
            after.push_back(RowsOf(s));
        }
        for (int i = 0; i < 20; ++i) editor.Undo();
        ASSERT_EQ(RowsOf(s), original) << "round " << round;
        for (int i = 0; i < 20; ++i) editor.Redo();
        ASSERT_EQ(RowsOf(s), after.back()) << "round " << round;
    }
}

// A selection deleted or pasted over across the line ends of long wrapped lines joins them: the
// rows below the meeting point of the new and the old cuts stay, as a long line below a line
// typed into does; the rows must be those of a fresh wrap, and undo and redo must give back every step's rows exactly. Tabs, double-byte
// characters and the line-break rules make cuts that differ near a text's end.
TEST(WrapSync, JoinsOfLongWrappedLinesKeepAFreshWrap)
{
    std::mt19937 rng(20261216);
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Under WordBreak a word longer than a row is cut into rows of a third of one, which a text
    // that ends among them joins.
    static const char* const pieces[] = {"a", "bc ", "\x82\xA0", "\x81\x42", "\x81\x75", "\t", "xyz", " ", "\x81\x41", ")",
                                         "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"};
    constexpr int kPieces = static_cast<int>(std::size(pieces));
    for (int round = 0; round < 24; ++round) {
        const auto editorObj = MakeObject<TEditor>(nullptr), freshObj = MakeObject<TEditor>(nullptr);
        TEditor& editor = *editorObj;
        TEditor& fresh = *freshObj;
        editor.SetUndoListMax(1000);
        editor.WrapOption()->SetWrapByte(20 + below(3) * 10);
        editor.WrapOption()->SetFollowRetMark(round % 2 == 0);
        editor.WrapOption()->SetLeading(round % 3 == 0);
        editor.WrapOption()->SetFollowPunctuation(round % 4 == 1);
        editor.WrapOption()->SetWordBreak(round % 4 != 0);
        fresh.WrapOption()->Assign(editor.WrapOption());
        for (TEditor* e : {&editor, &fresh}) {
            e->Caret()->SetTabSpaceCount(round % 3 == 1 ? 4 : 8);
            e->SetWordWrap(true);
        }
        std::string text;
        auto words = [&](int N) {
            std::string w;
            for (int i = N; i > 0; --i) w += pieces[below(kPieces)];
            return w;
        };
        for (int line = 0; line < 4; ++line) text += words(100 + below(400)) + "\r\n";
        editor.Lines()->SetTextStr(text);
        TEditorScreenStrings& s = *editor.ListStore();
        std::vector<std::vector<std::string>> steps{RowsOf(s)};
        for (int edit = 0; edit < 16; ++edit) {
            const int length = editor.GetTextLen();
            // A character or two, or from the middle of a line most often into the middle of the next.
            const int start = below(length);
            const int span = below(2) == 0 ? below(8) : 30 + below(400);
            editor.SetSelStart(start);
            editor.SetSelLength(std::min(span, length - start));
            std::string put;
            const int kind = below(5);
            if (kind == 1) put = pieces[below(kPieces)];
            if (kind == 2) put = words(below(300)) + "\r\n" + words(below(300));
            if (kind == 3 && editor.SelLength() == 0) editor.SetSelLength(1);
            if (kind == 4) {
                // Typing or a line break at the end of a line: the long line below stays.
                int row = below(s.GetCount());
                while (row < s.GetCount() - 1 && s.GetRows(row) != raCrlf) ++row;
                editor.SetSelStart(editor.Perform(EM_LINEINDEX, static_cast<WPARAM>(row), 0) + static_cast<int>(s.GetView(row).size()));
                put = below(2) == 0 ? "\r\n" : pieces[below(kPieces)];
            }
            const int at = editor.SelStart();
            const bool changes = editor.SelLength() > 0 || !put.empty();
            editor.SetSelText(put);
            fresh.Lines()->SetTextStr(s.ListToStr());
            ASSERT_EQ(RowsOf(s), RowsOf(*fresh.ListStore())) << "round " << round << " edit " << edit;
            // The caret behind the new text, where a fresh editor puts that place.
            if (changes) {
                ASSERT_EQ(editor.SelStart(), at + static_cast<int>(put.size())) << "round " << round << " edit " << edit;
                fresh.SetSelStart(editor.SelStart());
                ASSERT_EQ(std::make_pair(editor.Row(), editor.Col()), std::make_pair(fresh.Row(), fresh.Col()))
                    << "round " << round << " edit " << edit;
            }
            if (editor.GetUndoObj()->UndoCount() == static_cast<int>(steps.size())) steps.push_back(RowsOf(s));
            ASSERT_EQ(editor.GetUndoObj()->UndoCount() + 1, static_cast<int>(steps.size()));
        }
        for (size_t i = steps.size() - 1; i > 0; --i) {
            editor.Undo();
            ASSERT_EQ(RowsOf(s), steps[i - 1]) << "round " << round << " undo to " << i - 1;
        }
        for (size_t i = 1; i < steps.size(); ++i) {
            editor.Redo();
            ASSERT_EQ(RowsOf(s), steps[i]) << "round " << round << " redo to " << i;
        }
    }
}

// Text set into Editor, Length bytes from Start deleted: the rows must be those Fresh (wrapped
// alike) makes of the new text, and undo and redo must give back each step's rows exactly.
void ExpectADeletionToKeepAFreshWrap(TEditor& Editor, TEditor& Fresh, const std::string& Text, int Start, int Length)
{
    Editor.Lines()->SetTextStr(Text);
    TEditorScreenStrings& s = *Editor.ListStore();
    const std::vector<std::string> before = RowsOf(s);
    Editor.SetSelStart(Start);
    Editor.SetSelLength(Length);
    Editor.SetSelText("");
    Fresh.Lines()->SetTextStr(s.ListToStr());
    const std::vector<std::string> after = RowsOf(*Fresh.ListStore());
    ASSERT_EQ(RowsOf(s), after);
    Editor.Undo();
    EXPECT_EQ(RowsOf(s), before);
    Editor.Redo();
    EXPECT_EQ(RowsOf(s), after);
}

// Under WordBreak a run of letters longer than a row is cut into short rows. Deleting a few bytes
// just before the point where the new cuts meet the old ones leaves such rows right before it: the
// new rows, which a redo wraps alone, must be cut there as the whole line cuts them.
TEST(WrapSync, ShortRowsRightBeforeTheMeetingPointAreCutAsTheWholeLineCutsThem)
{
    const auto editorObj = MakeObject<TEditor>(nullptr), freshObj = MakeObject<TEditor>(nullptr);
    TEditor& editor = *editorObj;
    TEditor& fresh = *freshObj;
    for (TEditor* e : {&editor, &fresh}) {
        e->WrapOption()->SetWrapByte(20);
        e->WrapOption()->SetWordBreak(true);
        e->SetWordWrap(true);
    }
    const std::string w(71, 'w');
    const std::string text = "wwwww)" + w + "\x81\x41" + w + "\t)xyz\x81uxyzbc a\x81\x41\x81\x42" "aa" + std::string(48, 'w');
    // The letter before the comma, the comma and four letters after it.
    ExpectADeletionToKeepAFreshWrap(editor, fresh, text, 76, 7);
}

// A row near the text's end is cut otherwise than inside the line when a cut there would look
// past the end: the hanging punctuation, the characters that may not begin or end a row and word
// break all look a few bytes ahead. A deletion at the line's start moves every cut of a line of
// such characters; its undo and redo wrap the rows they put back alone, which must still be the
// rows of the whole line.
TEST(WrapSync, RowsNearTheTextsEndAreCutAsTheWholeLineCutsThem)
{
    const std::string text = std::string("\x2D\x95\x5C\x83\x41\x22\x81\x40\x81\x69\xA3\x81\x75\x81\x45\x81\x44\x81\x6A"
                                         "\x81\x42\x81\x42\x29") + std::string(130, 'w');
    for (int at : {0, 1}) {
        SCOPED_TRACE("the character at offset " + std::to_string(at) + " deleted");
        const auto editorObj = MakeObject<TEditor>(nullptr), freshObj = MakeObject<TEditor>(nullptr);
        TEditor& editor = *editorObj;
        TEditor& fresh = *freshObj;
        for (TEditor* e : {&editor, &fresh}) {
            TEditorWrapOption& o = *e->WrapOption();
            o.SetWrapByte(22);
            o.SetWordBreak(true);
            o.SetFollowRetMark(true);
            o.SetLeading(true);
            o.SetFollowPunctuation(true);
            e->SetWordWrap(true);
        }
        ExpectADeletionToKeepAFreshWrap(editor, fresh, text, at,
                                        cp932::IsLeadByte(static_cast<unsigned char>(text[static_cast<size_t>(at)])) ? 2 : 1);
    }
}

}  // namespace
