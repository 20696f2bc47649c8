// Randomised property tests against simple references: edits, undo and redo against the text
// spliced by hand and a fresh load, tokenizer states against a scan from the top, searches in
// chunks against a search of the whole text, caret and selection over a re-wrap against their
// offsets before it, and tokens against the columns of their row.
//
// Each test runs a fixed number of rounds from a fixed seed, so that its verdict is the same on
// every run and every machine however fast; KV_PROPERTY_SCALE multiplies the rounds for a longer
// search by hand, KV_PROPERTY_SEED picks another seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "editor/EditorLexer.h"
#include "editor/HTMLLexer.h"
#include "editor/RowTesting.h"
#include "editor/VEditor.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

namespace {

unsigned Seed() { return std::getenv("KV_PROPERTY_SEED") ? unsigned(std::atoi(std::getenv("KV_PROPERTY_SEED"))) : 20261212u; }

int Scale()
{
    const char* scale = std::getenv("KV_PROPERTY_SCALE");
    return scale ? std::max(1, std::atoi(scale)) : 1;
}

// Calls Round(round) for Rounds rounds (times KV_PROPERTY_SCALE), up to the first failure.
template <class F>
void ForRounds(int Rounds, F Round)
{
    for (int round = 0; round < Rounds * Scale(); ++round) {
        SCOPED_TRACE("seed " + std::to_string(Seed()) + " round " + std::to_string(round));
        Round(round);
        if (::testing::Test::HasFailure()) return;
    }
}

// Texts made of the pieces that the editor treats specially: words, delimiters, blanks and tabs,
// double-byte letters, brackets and punctuation of the line-break rules, half-width kana, markup,
// addresses, lone lead bytes and lead bytes before ASCII bytes.
class TextGen {
public:
    explicit TextGen(unsigned Seed) : FRng(Seed) {}
    int Pick(int N) { return N <= 1 ? 0 : std::uniform_int_distribution<int>(0, N - 1)(FRng); }
    bool Chance(int Percent) { return Pick(100) < Percent; }

    std::string Piece()
    {
        static const char* const pieces[] = {
            "a", "b", "x", "ab", "word", "12", " ", "  ", "\t", "-", ".", ",", "!", "(", "_",
            "「", "」", "（", "）", "、", "。", "．", "漢", "字", "あい", "アイ", "ー", "ｱ", "ｶﾞ", "ﾟ", "｡",
            "<p>", "</p>", "<a href=\"x\">", "<!--", "-->", "/*", "*/", "{", "}", "<?", "?>", "\"", "'",
            "&amp;", "&", "http://x.jp/a", "me@x.jp", "\x92&", "\x82", "\x88\x30", "\x83\xF5"};
        return pieces[Pick(static_cast<int>(std::size(pieces)))];
    }
    std::string Line(int MaxPieces)
    {
        std::string s;
        if (Chance(15)) s.append(static_cast<size_t>(10 + Pick(60)), 'a' + static_cast<char>(Pick(3)));
        const int n = Pick(MaxPieces + 1);
        for (int i = 0; i < n; ++i) s += Piece();
        return s;
    }
    std::string LineEnd()
    {
        const int r = Pick(10);
        return r < 8 ? "\r\n" : r == 8 ? "\n" : "\r";
    }
    std::string Text(int Lines, int MaxPieces)
    {
        std::string s;
        for (int i = 0; i < Lines; ++i) {
            s += Line(MaxPieces);
            if (i + 1 < Lines || Chance(60)) s += LineEnd();
        }
        return s;
    }
    // A short text to type or paste: mostly a piece or two, sometimes with line ends.
    std::string Insert()
    {
        std::string s = Line(3);
        if (Chance(25)) s += LineEnd() + Line(2);
        if (Chance(15)) s += LineEnd();
        return s;
    }

private:
    std::mt19937 FRng;
};

// One combination of the wrap settings and the tab width.
struct Setting {
    bool Wrap, WordBreak, FollowRetMark, Leading, FollowPunctuation;
    int Tab, WrapByte;

    static Setting Of(int Round)
    {
        static const int tabs[] = {2, 4, 8};
        return {(Round & 1) != 0, (Round & 2) != 0, (Round & 4) != 0, (Round & 8) != 0, (Round & 16) != 0,
                tabs[(Round >> 5) % 3], 20 + (Round % 5) * 3};
    }
    void Apply(TEditor& E) const
    {
        E.SetWordWrap(false);
        E.Caret()->SetTabSpaceCount(Tab);
        TEditorWrapOption* o = E.WrapOption();
        o->SetWrapByte(WrapByte);
        o->SetWordBreak(WordBreak);
        o->SetFollowRetMark(FollowRetMark);
        o->SetLeading(Leading);
        o->SetFollowPunctuation(FollowPunctuation);
        E.SetWordWrap(Wrap);
    }
};

struct EditProperties : ::testing::Test {
    std::unique_ptr<THTMLLexer> lexer;
    std::unique_ptr<TEditor> editor, fresh;

    void SetUp() override
    {
        EnsureApplication();
        lexer = MakeObject<THTMLLexer>(nullptr);
        ConfigureMainHTMLLexer(lexer.get());
        editor = MakeObject<TEditor>(nullptr);
        fresh = MakeObject<TEditor>(nullptr);
        editor->SetLexer(lexer.get());
        fresh->SetLexer(lexer.get());
        fresh->Speed()->SetInitBracketsFull(true);
        // A small display keeps the scanning limit near, so that rows go unscanned and back.
        Screen->SetSizeForTesting(800, 100);
    }
    void TearDown() override
    {
        Screen->SetSizeForTesting(0, 0);
        TEditorScreenStrings::ScanAtOnceBytes = kScanAtOnce;
        editor.reset();
        fresh.reset();
    }
    const size_t kScanAtOnce = TEditorScreenStrings::ScanAtOnceBytes;

    // The rows equal a fresh load of the text, and every scanned row's start state equals the
    // state of a scan from the top.
    void CheckAgainstFreshLoad(const char* What)
    {
        fresh->Lines()->SetTextStr(editor->ListToStr());
        ASSERT_EQ(RowStrings(*editor->ListStore()), RowStrings(*fresh->ListStore())) << What;
        ASSERT_EQ(FirstStaleState(*editor, *fresh), -1) << What << ": a row's state differs from a scan from the top";
    }
};

TEST_F(EditProperties, EditsUndoAndRedoMatchTheTextAndAFreshLoad)
{
    TextGen gen(Seed());
    ForRounds(300, [&](int round) {
        const Setting set = Setting::Of(round);
        set.Apply(*editor);
        set.Apply(*fresh);
        TEditorScreenStrings& s = *editor->ListStore();
        // Now and then a line long enough that an edit inside it re-wraps only part of it.
        std::string original = gen.Text(1 + gen.Pick(8), 8);
        if (gen.Chance(25)) original.insert(static_cast<size_t>(gen.Pick(static_cast<int>(original.size()) + 1)), gen.Text(1, 150));
        // And now and then a line of many rows of its own, whose rows stay when the line above
        // it is typed into.
        if (gen.Chance(20)) original += "\r\n" + gen.Text(1, 600) + "\r\n" + gen.Text(2, 8);
        editor->Lines()->SetTextStr(original);
        CheckAgainstFreshLoad("load");
        if (HasFatalFailure()) return;
        // Two thirds of the rounds scan only a few rows at once, so that rows are guessed and
        // left to the idle scan; in half of those nearly every row counts as long, as a
        // minified page's line does, and is typed into as such.
        const int budget = gen.Pick(3);
        TEditorScreenStrings::ScanAtOnceBytes = budget == 0 ? 8 : budget == 1 ? 100 : kScanAtOnce;
        std::vector<std::string> states{editor->ListToStr()};
        size_t now = 0;  // index of the current state
        // One change of the rows: op 0-5 UpdateList, 6 Put, 7 Insert, 8 Delete.
        const auto change = [&](int op) -> const char* {
            const int n = s.GetCount();
            if (op < 6) {
                int row = gen.Pick(n + 1);
                int count = gen.Pick(std::min(3, n - row) + 1);
                std::string text = gen.Insert();
                if (op == 5 && row < n && gen.Chance(50)) {
                    // Typing at the end of a line, the one above the row's own, so that
                    // the row's line (mostly a long one) follows it.
                    row = std::max(s.RowStart(row) - 1, 0);
                    count = 1;
                    text = s.Get(row) + gen.Line(2) + (s.GetRows(row) == raCrlf ? "\r\n" : "");
                }
                if (count == 0 && text.empty()) text = "z";
                const std::string old = editor->ListToStr();
                const std::string expected = Normalized(old.substr(0, static_cast<size_t>(RowOffset(s, row))) + text +
                                                        old.substr(static_cast<size_t>(RowOffset(s, row + count))));
                s.UpdateList(row, count, text);
                EXPECT_EQ(editor->ListToStr(), expected) << "UpdateList(" << row << ", " << count << ")";
                return "UpdateList";
            }
            TEditorStrings& lines = *editor->Lines();
            const int count = lines.GetCount();
            const std::string text = gen.Line(3);
            if (op == 6 && count > 0) {
                lines.Put(gen.Pick(count), text);
                return "Put";
            }
            if (op == 7) {
                lines.Insert(gen.Pick(count + 1), text);
                return "Insert";
            }
            if (count > 0) {
                lines.Delete(gen.Pick(count));
                return "Delete";
            }
            return "";
        };
        for (int step = 0; step < 25; ++step) {
            const int before = editor->GetUndoObj()->UndoCount();
            const int n = s.GetCount();
            const int op = gen.Pick(16);
            const char* what = "";
            if (op == 12 && n > 0) {
                what = "paint";
                editor->StartData(gen.Pick(n));
            } else if (op == 13) {
                what = "idle scan";
                s.FinishScan();
            } else if (op >= 14) {
                // Several changes as one step, as a replace-all makes them.
                what = "group";
                TUndoGroupLock group(editor->GetUndoObj());
                for (int k = 1 + gen.Pick(6); k > 0; --k) {
                    change(gen.Pick(9));
                    if (HasFailure()) return;
                }
            } else if (op < 9) {
                what = change(op);
                if (HasFailure()) return;
            } else if (op > 8 && op < 11 && now > 0) {
                what = "Undo";
                editor->Undo();
                --now;
                ASSERT_EQ(editor->ListToStr(), states[now]) << "undo";
            } else if (op > 8 && op < 12 && now + 1 < states.size()) {
                what = "Redo";
                editor->Redo();
                ++now;
                ASSERT_EQ(editor->ListToStr(), states[now]) << "redo";
            }
            if (std::string(what) == "group") { ASSERT_LE(editor->GetUndoObj()->UndoCount(), before + 1) << "a group is one step"; }
            if (editor->GetUndoObj()->UndoCount() > before && std::string(what) != "Redo") {
                states.resize(now + 1);
                states.push_back(editor->ListToStr());
                ++now;
            }
            CheckAgainstFreshLoad(what);
            if (HasFatalFailure()) return;
        }
        while (editor->CanUndo()) editor->Undo();
        ASSERT_EQ(editor->ListToStr(), states.front()) << "undo all";
        ASSERT_EQ(editor->ListToStr(), Normalized(original)) << "undo all";
        CheckAgainstFreshLoad("undo all");
        while (editor->CanRedo()) editor->Redo();
        ASSERT_EQ(editor->ListToStr(), states.back()) << "redo all";
        CheckAgainstFreshLoad("redo all");
    });
}

TEST(SearchProperties, ChunkedSearchesFindWhatAWholeTextSearchFinds)
{
    EnsureApplication();
    TextGen gen(Seed() + 1);
    const std::unique_ptr<TEditor> editorHolder = MakeObject<TEditor>(nullptr);
    TEditor& editor = *editorHolder;
    const TSearchOption optional[] = {sfrMatchCase, sfrWholeWord, sfrNoMatchZenkaku, sfrIncludeCRLF, sfrIncludeSpace};
    ForRounds(160, [&](int round) {
        editor.SetWordWrap(false);
        editor.WrapOption()->SetWrapByte(20 + gen.Pick(40));
        editor.SetWordWrap(round % 2 == 1);
        // Texts over several chunks, with long rows, rows longer than a chunk and runs of empty ones.
        std::string text;
        while (text.size() < 12000 + static_cast<size_t>(gen.Pick(20000))) {
            const int kind = gen.Pick(20);
            if (kind == 0) text += std::string(static_cast<size_t>(1 + gen.Pick(30)), '\n');
            else if (kind == 1) text += gen.Text(1, 400) + "\r\n";
            else if (kind == 2) text += std::string(static_cast<size_t>(8200 + gen.Pick(2000)), 'a') + gen.Text(1, 3);
            else text += gen.Text(1, 12);
        }
        editor.Lines()->SetTextStr(text);
        const std::string whole = editor.ListToStr();
        TSearchOptions options;
        for (TSearchOption o : optional)
            if (gen.Chance(35)) options << o;
        // A pattern cut from the text, so that there are hits, without the bytes it may skip.
        const size_t from = static_cast<size_t>(gen.Pick(static_cast<int>(whole.size())));
        std::string pattern;
        for (char c : whole.substr(from, static_cast<size_t>(1 + gen.Pick(14)))) {
            if (options.Contains(sfrIncludeCRLF) && (c == '\r' || c == '\n')) continue;
            if (options.Contains(sfrIncludeSpace) && (c == ' ' || c == '\t')) continue;
            pattern += c;
        }
        // A hit that began or ended inside a line end would leave a selection that no caret
        // position describes.
        while (!pattern.empty() && (pattern.back() == '\r' || pattern.back() == '\n')) pattern.pop_back();
        while (!pattern.empty() && (pattern[0] == '\r' || pattern[0] == '\n')) pattern.erase(0, 1);
        if (pattern.empty()) return;
        SCOPED_TRACE("pattern of " + std::to_string(pattern.size()) + " bytes, options " +
                     std::to_string(options.ToInt()));
        for (bool down : {true, false}) {
            TSearchOptions o = options;
            if (down) o << sfrDown;
            editor.CleanSelection();
            if (gen.Chance(50)) {
                editor.SetRowCol(down ? 0 : editor.ListCount(), 0);
            } else {
                // A caret on a character start of a random row.
                const int row = gen.Pick(editor.ListCount());
                const AnsiString attr = editor.StrToAttributes(editor.ListStore()->GetView(row));
                int col = gen.Chance(30) ? 0 : gen.Pick(static_cast<int>(attr.size()) + 1);
                while (col > 0 && col < static_cast<int>(attr.size()) && (attr[col] == '3' || attr[col] == '5')) --col;
                editor.SetRowCol(row, col);
            }
            TSearchInfo info{editor.SelStart(), 0};
            for (int hit = 0; hit < 40; ++hit) {
                const bool expected = SearchText(whole, info, pattern, o);
                ASSERT_EQ(editor.Search(pattern, o), expected) << (down ? "down" : "up") << " hit " << hit;
                if (!expected) break;
                if (editor.SelStart() != info.Start && std::getenv("KV_PROPERTY_DUMP")) {
                    FILE* f = fopen("/tmp/kv_search_dump.txt", "wb");
                    fwrite(whole.data(), 1, whole.size(), f);
                    fclose(f);
                    f = fopen("/tmp/kv_search_pattern.txt", "wb");
                    fwrite(pattern.data(), 1, pattern.size(), f);
                    fclose(f);
                }
                ASSERT_EQ(editor.SelStart(), info.Start) << (down ? "down" : "up") << " hit " << hit;
                ASSERT_EQ(editor.SelLength(), info.Length) << (down ? "down" : "up") << " hit " << hit;
            }
        }
    });
}

// Re-wrapping the text moves neither the caret nor the selection off its text: wherever they
// stand and whatever changes (wrapping switched, its width, a rule or the tab size), their
// offsets and the selected bytes stay as they were.
TEST(WrapProperties, RewrappingKeepsTheCaretAndTheSelectionOnTheirText)
{
    EnsureApplication();
    TextGen gen(Seed() + 3);
    const std::unique_ptr<TEditor> editorHolder = MakeObject<TEditor>(nullptr);
    TEditor& editor = *editorHolder;
    ForRounds(2000, [&](int round) {
        Setting::Of(round).Apply(editor);
        editor.Caret()->SetFreeCaret(gen.Chance(20));
        std::string text = gen.Text(1 + gen.Pick(6), 10);
        if (gen.Chance(50)) text.insert(static_cast<size_t>(gen.Pick(static_cast<int>(text.size()) + 1)), gen.Text(1, 60));
        // A lead byte without its trail pairs with whatever a join puts behind it, so that
        // places behind it are not the same characters once rows are joined: whole characters only.
        for (size_t i = 0; i < text.size(); ++i) {
            if (!IsLeadByte(static_cast<unsigned char>(text[i]))) continue;
            const unsigned char t = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
            if (t < 0x40 || t == 0x7F || t > 0xFC) return;
            ++i;
        }
        editor.Lines()->SetTextStr(text);
        // A place as a click puts it: any row, any column, even past the row's end.
        const auto click = [&] {
            const int row = gen.Pick(editor.ListCount() + 1);
            editor.SetRowCol(row, gen.Pick((row < editor.ListCount() ? editor.ExpandListLength(row) : 0) + 4));
        };
        for (int step = 0; step < 8; ++step) {
            editor.CleanSelection();
            click();
            const bool select = gen.Chance(60);
            if (select) {
                editor.InitSelection();
                click();
                editor.SetSelection();
            }
            const TEditor::TTextPlace before = editor.TextPlace();
            const int start = editor.SelStart(), length = editor.SelLength();
            const AnsiString selected = editor.SelText();
            TEditorWrapOption& o = *editor.WrapOption();
            const char* what = "";
            static const int tabs[] = {2, 4, 8};
            const int tabsBefore = editor.Caret()->TabSpaceCount();
            switch (gen.Pick(6)) {
            case 0: what = "wrap switched"; editor.SetWordWrap(!editor.WordWrap()); break;
            case 1: what = "width"; o.SetWrapByte(20 + gen.Pick(60)); break;
            case 2: what = "leading"; o.SetLeading(!o.Leading()); break;
            case 3: what = "word break"; o.SetWordBreak(!o.WordBreak()); break;
            case 4: what = "punctuation"; o.SetFollowPunctuation(!o.FollowPunctuation()); break;
            default: what = "tab size"; editor.Caret()->SetTabSpaceCount(tabs[gen.Pick(3)]); break;
            }
            SCOPED_TRACE(std::string(what) + " (tab size " + std::to_string(tabsBefore) + " to " +
                         std::to_string(editor.Caret()->TabSpaceCount()) + "), step " + std::to_string(step));
            // The rows are measured with the new tab size as a fresh editor measures them.
            if (editor.Caret()->TabSpaceCount() != tabsBefore) {
                ASSERT_EQ(RowStrings(*editor.ListStore()), FreshRows(editor));
            }
            const TEditor::TTextPlace after = editor.TextPlace();
            ASSERT_EQ(after.Caret, before.Caret);
            ASSERT_EQ(after.State, before.State);
            if (select) { ASSERT_EQ(after.Anchor, before.Anchor); }
            ASSERT_EQ(editor.SelStart(), start);
            ASSERT_EQ(editor.SelLength(), length);
            ASSERT_EQ(editor.SelText(), selected);
        }
    });
}

// Tokens never split a character as the columns of the row count characters.
TEST(TokenProperties, TokensEndOnCharacterBoundaries)
{
    TextGen gen(Seed() + 2);
    auto html = MakeObject<THTMLLexer>(nullptr);
    ConfigureMainHTMLLexer(html.get());
    auto generic = MakeObject<TEditorLexer>(nullptr);
    generic->SetCommenter("//");
    generic->SetHexPrefix("0x");
    generic->SetMail(true);
    generic->SetUrl(true);
    generic->SetControlCode(true);
    auto leadSettings = MakeObject<TEditorLexer>(nullptr);
    leadSettings->SetQuotation("\x82");
    leadSettings->SetHexPrefix("\x88");
    leadSettings->SetCommenter("\x83");
    TLexer* lexers[] = {html.get(), generic.get(), leadSettings.get()};
    ForRounds(10000, [&](int round) {
        std::string row = gen.Line(12);
        // Raw bytes too, lead bytes among them before anything; but no CR or LF, at which a
        // line's text is split into rows before a tokenizer reads it.
        for (int i = gen.Pick(6); i > 0; --i) {
            char c;
            do c = static_cast<char>(gen.Chance(50) ? 0x81 + gen.Pick(0x1F) : 1 + gen.Pick(255));
            while (c == '\r' || c == '\n');
            row += c;
        }
        // A zero byte ends the row for the tokenizer.
        const size_t end = std::min(row.size(), row.find('\0'));
        std::vector<bool> start(row.size() + 2, false);
        for (size_t i = 0; i < row.size();) {
            start[i] = true;
            i += IsLeadByte(static_cast<unsigned char>(row[i])) && i + 1 < row.size() ? 2 : 1;
        }
        start[row.size()] = start[end] = true;
        TLexer* lexer = lexers[round % 3];
        auto parser = lexer->CreateParser();
        TRowAttributeData state;
        state.Bracket = gen.Chance(20) ? gen.Pick(5) : -1;
        parser->NewData(row, state);
        for (int n = 0; parser->NextToken() != toEof; ++n) {
            ASSERT_LT(n, 1000) << "the row never ends";
            const size_t a = static_cast<size_t>(parser->SourcePos()), b = a + static_cast<size_t>(parser->TokenLength());
            ASSERT_LE(b, end);
            ASSERT_TRUE(start[a] && start[b]) << "token " << a << ".." << b << " of kind " << int(parser->Token());
        }
    });
}

}  // namespace
