// The editor's Lines: loading files, the whole text and single-line edits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <random>

#include "editor/VEditor.h"
#include "editor/VEditorText.h"
#include "support/TestSupport.h"

namespace {

std::vector<std::string> Rows(const TEditorScreenStrings& s)
{
    std::vector<std::string> out;
    for (int r = 0; r < s.GetCount(); ++r) out.push_back(s.Get(r) + "|" + "cwe?"[s.GetRows(r)]);
    return out;
}

using V = std::vector<std::string>;

struct LinesFixture : ::testing::Test {
    TempDir dir;
    const std::unique_ptr<TEditor> editorHolder = MakeObject<TEditor>(nullptr);
    TEditor& editor = *editorHolder;
    TEditorScreenStrings& store = *editor.ListStore();
    TEditorStrings& lines = *editor.Lines();
};

TEST_F(LinesFixture, LoadsLineEndsIntoRows)
{
    struct Case {
        const char* name;
        std::string bytes;
        V rows;
    } cases[] = {
        {"empty file", "", {}},
        {"one line with CR LF", "abc\r\n", {"abc|c"}},
        {"no final line end", "abc", {"abc|e"}},
        {"CR LF LF", "\r\n\n", {"|c", "|c"}},
        {"LF CR is two line ends", "\n\r", {"|c", "|c"}},
        {"Shift-JIS text", "日本語\r\nソ表\n", {"日本語|c", "ソ表|c"}},
        {"NUL is text", std::string("a\0b\r\nc", 6), {std::string("a\0b|c", 5), "c|e"}},
        {"byte 26 at the very end ends the text", "ab\r\ncd\x1A", {"ab|c", "cd|e"}},
        {"byte 26 inside is kept", "a\x1A" "b\r\n", {"a\x1A" "b|c"}},
    };
    for (const Case& c : cases) {
        lines.LoadFromFile(dir.Write("f.txt", c.bytes));
        EXPECT_EQ(Rows(store), c.rows) << c.name;
        // The row array is made at its final size: a loaded file holds no spare rows.
        EXPECT_EQ(store.GetCapacity(), store.GetCount()) << c.name;
        if (c.bytes.empty() || c.bytes.back() != '\x1A') {
            // What was loaded is what is saved (lone CR and LF become CR LF).
            std::string expect = c.bytes;
            if (c.name == std::string("CR LF LF") || c.name == std::string("LF CR is two line ends")) expect = "\r\n\r\n";
            if (c.name == std::string("Shift-JIS text")) expect = "日本語\r\nソ表\r\n";
            EXPECT_EQ(lines.GetTextStr(), expect) << c.name;
        }
    }
}

TEST_F(LinesFixture, LineEndsAcrossReadBlockSeams)
{
    // The reader works in large blocks; put CR LF, lone CR and lone LF across every seam.
    for (size_t seam : {size_t(8192), size_t(64) << 10, size_t(4) << 20}) {
        std::string bytes(seam - 1, 'x');
        bytes += "\r\n";           // CR last byte of the block, LF first of the next
        bytes += "y\n";
        std::string big = bytes + std::string(seam, 'z') + "\r" + "\n" + "w";
        lines.LoadFromFile(dir.Write("seam.txt", big));
        ASSERT_EQ(store.GetCount(), 4) << seam;
        EXPECT_EQ(store.Get(0).size(), seam - 1);
        EXPECT_EQ(store.Get(1), "y");
        EXPECT_EQ(store.Get(3), "w");
        EXPECT_EQ(store.GetRows(3), raEof);
        EXPECT_EQ(lines.GetTextStr(), std::string(seam - 1, 'x') + "\r\ny\r\n" + std::string(seam, 'z') + "\r\nw");
    }
    std::string lf(4 << 20, 'a');
    lf += "\nb";  // an LF at a block start that does not follow a CR is a line end of its own
    lines.LoadFromFile(dir.Write("lf.txt", lf));
    EXPECT_EQ(store.GetCount(), 2);
}

// The loader sizes its rows from the line-end counter; the counter must agree with the
// splitting that makes the rows, wherever the pieces it is fed break the text.
TEST(LineEndCounter, AgreesWithTheSplitterForAnyPieces)
{
    std::mt19937 rng(541);
    const char kBytes[] = {'\r', '\n', 'a', '\x82', '\0'};
    for (int round = 0; round < 300; ++round) {
        // Long texts too, where the wide counters are added up before they can wrap.
        const bool longText = round % 10 == 0;
        std::string text(rng() % (longText ? 20000 : 200), 'x');
        for (char& c : text) c = kBytes[rng() % std::size(kBytes)];
        uint64_t lines = 0;
        SplitLines(text, [&](std::string_view) { ++lines; });
        TLineEndCounter counter;
        for (size_t at = 0; at < text.size();) {
            const size_t n = std::min<size_t>(text.size() - at, rng() % (longText ? 9000 : 40));
            counter.Feed(text.data() + at, n);
            at += n;
        }
        ASSERT_EQ(counter.Lines(), lines) << round;
        ASSERT_EQ(counter.TextLength(), WithCrlfLineEnds(text).size())
            << round;
    }
}

TEST_F(LinesFixture, LoadingIsNotAnEditAndAFailedLoadChangesNothing)
{
    int changes = 0;
    editor.OnChange = [&](TObject*) { ++changes; };
    lines.SetTextStr("keep\r\n");
    store.UpdateList(0, 1, "kept\r\n");
    EXPECT_EQ(changes, 1);
    editor.SetModified(false);
    EXPECT_THROW(lines.LoadFromFile(dir.File("missing.txt")), EFOpenError);
    EXPECT_EQ(lines.GetTextStr(), "kept\r\n");
    EXPECT_TRUE(editor.CanUndo());
    lines.LoadFromFile(dir.Write("a.txt", "x\r\ny"));
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(editor.Modified());
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_FALSE(editor.CanRedo());
}

TEST_F(LinesFixture, AFileBeyondTheOffsetsIsRefusedWithItsNameAndChangesNothing)
{
    lines.SetTextStr("keep\r\n");
    store.UpdateList(0, 1, "kept\r\n");
    // A sparse file: 2 GiB long without taking the disk space.
    const AnsiString big = dir.Write("big.txt", "");
    const int fd = open(big.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 1ll << 31), 0);
    close(fd);
    try {
        lines.LoadFromFile(big);
        FAIL() << "loaded";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), Format(SEditorFileTooLarge, big.c_str()));
    }
    EXPECT_EQ(lines.GetTextStr(), "kept\r\n");
    EXPECT_TRUE(editor.CanUndo());
}

TEST_F(LinesFixture, SingleLineEditsAreOneUndoStepEach)
{
    lines.SetTextStr("a\r\nb");
    EXPECT_EQ(lines.Add("c"), 2);  // a text without final line end keeps ending without one
    EXPECT_EQ(lines.GetTextStr(), "a\r\nb\r\nc");
    lines.SetTextStr("a\r\n");
    lines.Add("b");  // ... and one with a line end keeps it
    EXPECT_EQ(lines.GetTextStr(), "a\r\nb\r\n");
    lines.Insert(0, "top");
    lines.Insert(lines.GetCount(), "end");  // same as Add
    EXPECT_EQ(lines.GetTextStr(), "top\r\na\r\nb\r\nend\r\n");
    lines.Put(1, "A");
    lines.Delete(2);
    EXPECT_EQ(lines.GetTextStr(), "top\r\nA\r\nend\r\n");
    EXPECT_EQ(lines.GetCount(), 3);
    EXPECT_EQ(lines.Get(1), "A");
    EXPECT_THROW(lines.Get(3), EStringListError);
    EXPECT_THROW(lines.Delete(5), EStringListError);
    for (int i = 0; i < 5; ++i) editor.Undo();
    EXPECT_EQ(lines.GetTextStr(), "a\r\n");
    EXPECT_FALSE(editor.CanUndo());
}

TEST_F(LinesFixture, CaretGoesBehindTheChangedText)
{
    lines.SetTextStr("abc\r\ndef\r\n");
    lines.Put(0, "a\tb");
    EXPECT_EQ(editor.Row(), 1);  // behind the line end
    EXPECT_EQ(editor.Col(), 0);
    lines.SetTextStr("abc");
    lines.Put(0, "a\tbc");
    EXPECT_EQ(editor.Row(), 0);
    EXPECT_EQ(editor.Col(), 10);  // the tab reaches column 8
    TStringList src;
    src.Add("x");
    lines.Assign(&src);
    EXPECT_EQ(lines.GetTextStr(), "x\r\n");
    EXPECT_EQ(editor.Row(), 1);
}

}  // namespace
