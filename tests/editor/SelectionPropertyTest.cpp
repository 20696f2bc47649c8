// Random selections, replacements, typing, box pastes, block indents and row deletions checked against a plain string model; undoing everything gives the original back.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "editor/VEditor.h"
#include "support/TestSupport.h"

namespace {

// Tab stop width shared by the model's column arithmetic and the editor's caret, which the Model
// constructor sets to the same value so both place tabs alike.
constexpr int kTab = 4;

// True for bytes in 0x81–0x9F and 0xE0–0xFC, which the model treats as the first byte of a
// two-byte character everywhere it steps through text.
bool Lead(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return (u >= 0x81 && u <= 0x9F) || (u >= 0xE0 && u <= 0xFC);
}

// A line of the model and whether CR LF follows it.
struct Line {
    std::string Text;
    bool Crlf;
};

// Splits at each CR LF, so a trailing CR LF gives no empty last line but a last Line with Crlf
// true: "a\r\nb" gives {a,true},{b,false}, "a\r\n" gives {a,true}, and "" gives no lines.
std::vector<Line> Split(const std::string& S)
{
    std::vector<Line> out;
    size_t p = 0;
    while (p < S.size()) {
        const size_t q = S.find("\r\n", p);
        if (q == std::string::npos) {
            out.push_back({S.substr(p), false});
            break;
        }
        out.push_back({S.substr(p, q - p), true});
        p = q + 2;
    }
    return out;
}

// Undoes Split, so Join(Split(s)) == s for any s.
std::string Join(const std::vector<Line>& L)
{
    std::string s;
    for (const Line& l : L) s += l.Text + (l.Crlf ? "\r\n" : "");
    return s;
}

// Character starts of S that are not between CR and LF, and its end.
std::vector<int> Boundaries(const std::string& S)
{
    std::vector<int> out;
    for (size_t i = 0; i < S.size();) {
        // The offset between CR and LF is skipped, so random selections never split a line end.
        if (!(i > 0 && S[i - 1] == '\r' && S[i] == '\n')) out.push_back(static_cast<int>(i));
        // A lead byte that ends the string counts as one byte; "a漢" gives 0, 1, 3.
        i += (Lead(S[i]) && i + 1 < S.size()) ? 2 : 1;
    }
    out.push_back(static_cast<int>(S.size()));
    return out;
}

// Start columns of the characters of a line, tabs to stops of kTab, double-byte characters two.
std::vector<int> Columns(const std::string& L, int& Width)
{
    std::vector<int> cols;
    int c = 0;
    for (size_t i = 0; i < L.size();) {
        cols.push_back(c);
        if (L[i] == '\t') c += kTab - c % kTab;
        else c += (Lead(L[i]) && i + 1 < L.size()) ? 2 : 1;
        // cols is indexed by byte, and the trailing byte of a pair gets -1 so searches for a
        // column skip it; "a漢b" gives {0,1,-1,3} and Width 4, and a tab at column 1 advances c to
        // 4.
        i += (Lead(L[i]) && i + 1 < L.size()) ? 2 : 1;
        while (cols.size() < i) cols.push_back(-1);  // second bytes
    }
    Width = c;
    return cols;
}

// Measures the leading run of spaces, tabs and \x81\x40 pairs (two columns each), returning its
// width and setting End to its byte length; "\t x" gives 5 with End 2.
int TopSpaceWidth(const std::string& L, size_t& End)
{
    int w = 0;
    End = 0;
    while (End < L.size()) {
        if (L[End] == ' ') w += 1, End += 1;
        else if (L[End] == '\t') w += kTab - w % kTab, End += 1;
        else if (End + 1 < L.size() && L[End] == '\x81' && L[End + 1] == '\x40') w += 2, End += 2;
        else break;
    }
    return w;
}

// Holds the editor beside the text it should contain; Edits counts recorded edits so Run can undo
// exactly that many.
struct Model {
    std::mt19937 Rng;
    std::unique_ptr<TEditor> E;
    std::string Text;
    int Edits = 0;

    explicit Model(unsigned Seed) : Rng(Seed)
    {
        EnsureApplication();
        E = MakeObject<TEditor>(nullptr);
        // Large enough that every step and trim of a run stays undoable for the final check.
        E->SetUndoListMax(100000);
        E->Caret()->SetTabSpaceCount(kTab);
    }
    int Pick(int Lo, int Hi) { return std::uniform_int_distribution<int>(Lo, Hi)(Rng); }
    // One to five pieces; with Lines false the last piece, the CR LF, is never picked, so typed
    // text has no line break.
    std::string Fragment(bool Lines)
    {
        static const char* const pieces[] = {"a", "bc", "xyz", "漢", "字", "\t", " ", "\x81\x40", "<p>", "\r\n"};
        std::string s;
        const int n = Pick(1, 5);
        for (int i = 0; i < n; ++i) {
            const char* p = pieces[Pick(0, Lines ? 9 : 8)];
            s += p;
        }
        return s;
    }
    int RandomBoundary()
    {
        const std::vector<int> b = Boundaries(Text);
        return b[static_cast<size_t>(Pick(0, static_cast<int>(b.size()) - 1))];
    }
    // One edit through the editor: exactly one undo step, and the text as the model says.
    template <class F>
    void Edit(const char* What, F&& Do)
    {
        SCOPED_TRACE(What);
        const int before = E->GetUndoObj()->UndoCount();
        // Do must both drive the editor and apply the same change to Text, since the whole text is
        // compared right after.
        Do();
        ++Edits;
        ASSERT_EQ(E->GetUndoObj()->UndoCount(), before + 1);
        ASSERT_EQ(E->Lines()->GetTextStr(), Text);
    }
    // S and L must lie on boundaries so the model's byte substring matches what the editor
    // selects.
    void SelectRange(int S, int L)
    {
        E->SetSelStart(S);
        E->SetSelLength(L);
        ASSERT_EQ(E->SelStart(), S);
        ASSERT_EQ(E->SelLength(), L);
        ASSERT_EQ(E->SelText(), Text.substr(static_cast<size_t>(S), static_cast<size_t>(L)));
    }

    void Replace()
    {
        int s = RandomBoundary(), e = RandomBoundary();
        if (s > e) std::swap(s, e);
        SelectRange(s, e - s);
        const std::string t = Fragment(true);
        Edit("replace", [&] {
            E->SetSelText(t);
            Text.replace(static_cast<size_t>(s), static_cast<size_t>(e - s), t);
        });
        // After the replacement the caret sits at the end of the inserted text.
        ASSERT_EQ(E->SelStart(), s + static_cast<int>(t.size()));
    }
    void Delete()
    {
        int s = RandomBoundary(), e = RandomBoundary();
        if (s > e) std::swap(s, e);
        // An empty range is skipped, so each delete that runs removes at least one character.
        if (s == e) return;
        SelectRange(s, e - s);
        Edit("delete", [&] {
            E->DeleteSelection();
            Text.erase(static_cast<size_t>(s), static_cast<size_t>(e - s));
        });
        ASSERT_EQ(E->SelStart(), s);
    }
    void Type()
    {
        const int s = RandomBoundary();
        E->SetSelStart(s);
        const std::string t = Fragment(false);
        Edit("type", [&] {
            E->PutStringToLine(t);
            Text.insert(static_cast<size_t>(s), t);
        });
        ASSERT_EQ(E->SelStart(), s + static_cast<int>(t.size()));
    }
    void BoxPaste()
    {
        std::vector<Line> lines = Split(Text);
        const bool open = !lines.empty() && lines.back().Crlf;  // a row after the last line
        // The row may be one past the last line only when the text ends with a line end: "a\r\n"
        // allows rows 0–1, "a" only row 0, and empty text row 0.
        const int r = Pick(0, std::max(0, static_cast<int>(lines.size()) - (open ? 0 : 1)));
        int width = 0;
        if (r < static_cast<int>(lines.size())) Columns(lines[static_cast<size_t>(r)].Text, width);
        E->SetSelStart(0);
        // The column may go up to three past the row's end; the model then uses the column the
        // editor reports, not the one asked for.
        E->SetRowCol(r, Pick(0, width + 3));
        ASSERT_EQ(E->Row(), r);
        const int c = E->Col();
        std::vector<std::string> pieces(static_cast<size_t>(Pick(1, 3)));
        std::string buffer;
        for (std::string& p : pieces) {
            // Each piece has zero to three characters and is followed by CR LF in the pasted
            // buffer.
            p = std::string("PQRS").substr(0, static_cast<size_t>(Pick(0, 3)));
            buffer += p + "\r\n";
        }
        for (size_t j = 0; j < pieces.size(); ++j) {
            const size_t row = static_cast<size_t>(r) + j;
            // Rows past the end of the text become new lines padded with c spaces.
            if (row >= lines.size()) {
                lines.push_back({std::string(static_cast<size_t>(c), ' ') + pieces[j], true});
                continue;
            }
            std::string& l = lines[row].Text;
            int w = 0;
            const std::vector<int> cols = Columns(l, w);
            size_t p = l.size();
            // Finds the first character starting at or after column c; a character straddling c is
            // passed over, so for "a漢b" with c 2 the piece goes in before b.
            for (size_t i = 0; i < cols.size(); ++i)
                if (cols[i] >= c) {
                    p = i;
                    break;
                }
            // When c lies past the row's end the row is padded: width 2 and c 5 add three spaces
            // before the piece.
            if (p == l.size() && c > w) l.append(static_cast<size_t>(c - w), ' '), p = l.size();
            l.insert(p, pieces[j]);
            lines[row].Crlf = true;  // a pasted row always ends with a line end
        }
        Edit("box paste", [&] {
            E->SetSelTextBox(buffer.c_str());
            Text = Join(lines);
        });
        // The caret ends on the last pasted row.
        ASSERT_EQ(E->Row(), r + static_cast<int>(pieces.size()) - 1);
    }
    void Indent()
    {
        std::vector<Line> lines = Split(Text);
        if (lines.empty()) return;
        int r1 = Pick(0, static_cast<int>(lines.size()) - 1), r2 = Pick(0, static_cast<int>(lines.size()) - 1);
        if (r1 > r2) std::swap(r1, r2);
        int start = 0;
        // Each earlier line adds its length plus 2 for its CR LF: lines "ab","cd" with r1 1 give
        // start 4.
        for (int i = 0; i < r1; ++i) start += static_cast<int>(lines[static_cast<size_t>(i)].Text.size()) + 2;
        int end = start;
        for (int i = r1; i < r2; ++i) end += static_cast<int>(lines[static_cast<size_t>(i)].Text.size()) + 2;
        end += static_cast<int>(lines[static_cast<size_t>(r2)].Text.size());
        // A selection ending at the very start of a row leaves that row alone.
        const int last = (lines[static_cast<size_t>(r2)].Text.empty() && r2 > r1) ? r2 - 1 : r2;
        if (start == end) {  // an empty selection on an empty row
            E->SetSelStart(start);
            // A zero length through SelectRange would remove the selection, so an empty one is
            // started here instead.
            E->InitSelection();
            E->StartSelection();
        } else {
            SelectRange(start, end - start);
        }
        // 0 and 1 add or remove a leading tab, 2 and 3 add or remove one column of leading blanks.
        const int kind = Pick(0, 3);
        for (int i = r1; i <= last; ++i) {
            std::string& l = lines[static_cast<size_t>(i)].Text;
            size_t blanks;
            const int w = TopSpaceWidth(l, blanks);
            switch (kind) {
            case 0: l.insert(0, 1, '\t'); break;
            case 1:
                if (!l.empty() && l[0] == '\t') l.erase(0, 1);
                break;
            case 2:
                // Leading blanks are rewritten as spaces one column wider: "\tx" becomes five
                // spaces and "x"; empty rows stay as they are.
                if (!l.empty()) l = std::string(static_cast<size_t>(w + 1), ' ') + l.substr(blanks);
                break;
            case 3:
                // Only rows with leading blanks change; "\tx" becomes three spaces and "x".
                if (blanks > 0) l = std::string(static_cast<size_t>(w - 1), ' ') + l.substr(blanks);
                break;
            }
        }
        Edit("indent", [&] {
            switch (kind) {
            case 0: E->SelTabIndent(); break;
            case 1: E->SelTabUnIndent(); break;
            case 2: E->SelIndent(); break;
            case 3: E->SelUnIndent(); break;
            }
            Text = Join(lines);
        });
    }
    void DeleteRow()
    {
        std::vector<Line> lines = Split(Text);
        if (lines.empty()) return;
        const int r = Pick(0, static_cast<int>(lines.size()) - 1);
        // A last line without line end goes alone: the line end before it stays.
        if (!lines[static_cast<size_t>(r)].Crlf && r > 0) lines[static_cast<size_t>(r) - 1].Crlf = true;
        lines.erase(lines.begin() + r);
        Edit("delete row", [&] {
            E->DeleteRow(r);
            Text = Join(lines);
        });
    }

    void Run(int Steps, bool Wrapped)
    {
        // The start text has a tab, double-byte characters, a \x81\x40 indent, an empty row and a
        // last line without line end.
        Text = "<html>\r\n\t<p>漢字 text</p>\r\n\x81\x40 indented\r\n\r\nlast line";
        E->Lines()->SetTextStr(Text);
        if (Wrapped) {
            E->WrapOption()->SetWrapByte(20);
            E->SetWordWrap(true);
        }
        const std::string original = Text;
        // ASSERTs in the helpers only leave the helper, so the loop checks for a fatal failure
        // itself.
        for (int step = 0; step < Steps && !::testing::Test::HasFatalFailure(); ++step) {
            SCOPED_TRACE(::testing::Message() << "step " << step << " text \"" << Text << "\"");
            // Box pastes, indents and row operations count rows as lines: without wrapping only.
            const int op = Pick(0, Wrapped ? 2 : 6);
            switch (op) {
            case 0: Replace(); break;
            case 1: Delete(); break;
            case 2: Type(); break;
            case 3: BoxPaste(); break;
            case 4: Indent(); break;
            case 5: DeleteRow(); break;
            // Catches op 6, so without wrapping a replacement is twice as likely as the other
            // operations.
            default: Replace(); break;
            }
            // Texts over 600 bytes are cut back at the first boundary at or after 300; the cut is
            // an edit and is undone like the rest.
            if (Text.size() > 600) {
                int cut = 0;
                for (int b : Boundaries(Text))
                    if ((cut = b) >= 300) break;
                SelectRange(cut, static_cast<int>(Text.size()) - cut);
                Edit("trim", [&] {
                    E->DeleteSelection();
                    Text.resize(static_cast<size_t>(cut));
                });
            }
        }
        if (::testing::Test::HasFatalFailure()) return;
        // Each edit was one undo step, so Edits undos should exhaust the list and restore the
        // start text.
        for (int i = 0; i < Edits; ++i) E->Undo();
        EXPECT_FALSE(E->CanUndo());
        EXPECT_EQ(E->Lines()->GetTextStr(), original);
    }
};

TEST(SelectionProperty, RandomEditsMatchTheModelAndUndoAll)
{
    // Fixed seeds make every run repeat the same edits.
    Model m(20261212);
    m.Run(400, false);
}

TEST(SelectionProperty, RandomEditsOverWrappedLinesMatchTheModelAndUndoAll)
{
    Model m(4242);
    m.Run(300, true);
}

}  // namespace
