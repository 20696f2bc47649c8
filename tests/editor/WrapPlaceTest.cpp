// Re-wrapping the text (wrapping switched, its width or the font changed) leaves the caret and the selection on the text they were on, and the view showing the caret.
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "editor/InputTesting.h"
#include "editor/RowTesting.h"

namespace {

// Twelve double-byte characters, five times: a paragraph of 120 columns.
AnsiString Paragraph()
{
    AnsiString s;
    for (int i = 0; i < 5; ++i) s += "これはとても長い行です。";
    return s;
}

// The page of the report: line 2 a long Japanese paragraph, the text ending with a line end so
// that the caret can stand on the line after it.
const AnsiString kPage = "<p>\r\n" + Paragraph() + "\r\n</p>\r\n";
constexpr int kParagraph = 5;  // offset of the paragraph's first byte

class WrapPlaceTest : public InputTest {
protected:
    // The wrap settings go over as the settings dialog hands them to the editor: one copy of the
    // options assigned, then wrapping switched on.
    void ApplyDialog(bool Wrap, int WrapByte)
    {
        TEditorWrapOption o;
        o.Assign(E->WrapOption());
        o.SetWrapByte(WrapByte);
        if (!Wrap) E->SetWordWrap(false);
        E->WrapOption()->Assign(&o);
        if (Wrap) E->SetWordWrap(true);
    }
    // The word-wrap command at the window's width: wrapping switched, then the width set to the
    // columns the editor shows.
    void ApplyMenu(bool Wrap)
    {
        E->SetWordWrap(Wrap);
        if (Wrap) E->WrapOption()->SetWrapByte(std::min(E->ColCount(), 250));
    }
    // Anchor at offset Anchor, caret at offset Caret.
    void Place(int Anchor, int Caret)
    {
        E->SetSelStart(Anchor);
        if (Anchor == Caret) return;
        E->InitSelection();
        E->SetSelIndex(0, Caret);
        E->SetSelection();
    }
    // The editor made as wide as Columns columns of its font, as a window resized to it.
    void ResizeToColumns(int Columns)
    {
        for (int i = 0; i < 8 && E->ColCount() != Columns; ++i)
            E->SetWidth(E->Width() + (Columns - E->ColCount()) * E->ColWidth());
        ASSERT_EQ(E->ColCount(), Columns);
    }
    bool CaretShown() const { return E->Row() >= E->TopRow() && E->Row() < E->TopRow() + E->RowCount(); }
};

TEST_F(WrapPlaceTest, TypingAfterTurningWrapOnLandsWhereTheCaretWas)
{
    Load(kPage);
    Key(VK_END, ssCtrl);
    ASSERT_EQ(E->Row(), 3);
    ApplyDialog(true, 30);
    ASSERT_GT(E->ListCount(), 6);  // the paragraph now takes four rows
    Type("Z");
    EXPECT_EQ(Text(), kPage + "Z");
    EXPECT_TRUE(CaretShown());
}

TEST_F(WrapPlaceTest, CaretAndSelectionKeepTheirTextOverEveryKindOfRewrap)
{
    const int inRow2 = kParagraph + 2 * 20;  // the 21st character: the second row at 30 columns
    const int late = kParagraph + 2 * 50;    // the 51st: the second row at the window's width
    struct Case {
        const char* Name;
        std::function<void()> Before;  // the wrapping the caret is placed under
        int Anchor, Caret;
        std::function<void()> Change;
    };
    const Case cases[] = {
        {"wrap on, caret at the end", [&] { ApplyDialog(false, 30); }, 133, 133, [&] { ApplyDialog(true, 30); }},
        {"wrap on, caret in the paragraph", [&] { ApplyDialog(false, 30); }, inRow2, inRow2,
         [&] { ApplyDialog(true, 30); }},
        {"wrap off, caret in a wrapped row", [&] { ApplyDialog(true, 30); }, inRow2, inRow2,
         [&] { ApplyDialog(false, 30); }},
        {"width changed, caret in a wrapped row", [&] { ApplyDialog(true, 30); }, inRow2, inRow2,
         [&] { ApplyDialog(true, 44); }},
        {"width changed, selection over lines", [&] { ApplyDialog(true, 30); }, 1, inRow2,
         [&] { ApplyDialog(true, 24); }},
        {"menu wrap on, selection made backwards", [&] { ApplyMenu(false); }, 129, inRow2,
         [&] { ApplyMenu(true); }},
        {"font changed while wrapping at the window's width", [&] { ApplyMenu(true); }, late, late,
         [&] {
             E->Font()->SetHeight(-32);
             ApplyMenu(true);
         }},
        {"font changed, selection in the paragraph", [&] { ApplyMenu(true); }, kParagraph + 10, late,
         [&] {
             E->Font()->SetHeight(-32);
             ApplyMenu(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        E->Font()->SetHeight(-16);
        c.Before();
        Load(kPage);
        Place(c.Anchor, c.Caret);
        const int start = std::min(c.Anchor, c.Caret);
        const int length = std::abs(c.Anchor - c.Caret);
        const AnsiString selected = E->SelText();
        const int rows = E->ListCount();
        c.Change();
        ASSERT_NE(E->ListCount(), rows) << "the change did not re-wrap";
        EXPECT_EQ(E->SelStart(), start);
        EXPECT_EQ(E->SelLength(), length);
        EXPECT_EQ(E->SelText(), selected);
        EXPECT_TRUE(CaretShown());
        // The caret is still at its end of the selection: Shift+Right extends from it.
        if (length > 0) {
            Key(VK_RIGHT, ssShift);
            EXPECT_EQ(E->SelStart(), c.Caret < c.Anchor ? start + 2 : start);
            EXPECT_EQ(E->SelLength(), length + (c.Caret < c.Anchor ? -2 : 2));
            Key(VK_LEFT, ssShift);
        }
        Type("Z");
        AnsiString expected = kPage;
        expected.replace(static_cast<size_t>(start), static_cast<size_t>(length), "Z");
        EXPECT_EQ(Text(), expected);
    }
}

TEST_F(WrapPlaceTest, TheViewKeepsItsTopTextAndShowsTheCaret)
{
    AnsiString page;
    for (int i = 0; i < 40; ++i) page += Paragraph() + "\r\n";
    Load(page);
    // The caret at the end: thrice as many rows push it below the view unless the view follows.
    Key(VK_END, ssCtrl);
    ApplyDialog(true, 50);
    EXPECT_TRUE(CaretShown());
    EXPECT_EQ(E->Row(), E->ListCount());
    Type("Z");
    EXPECT_EQ(Text(), page + "Z");
    // The caret near the top: the line at the top stays there.
    E->SetTopRow(3 * 5);  // line 6's first row
    E->SetSelStart(6 * 122 + 4);
    ApplyDialog(true, 70);
    EXPECT_EQ(E->TopRow(), 2 * 5);
    EXPECT_TRUE(CaretShown());
}

// A tab that crosses a multiple of the wrap width is shorter in a wrapped row: it ends at the
// row's edge. The places behind such a tab are read with the tab widths the rows were cut with,
// not with those of the new width, whichever way the rows come to be cut again.
TEST_F(WrapPlaceTest, PlacesBehindATabCrossingTheNewWidthKeepTheirBytes)
{
    E->Caret()->SetTabSpaceCount(4);
    struct Case {
        const char* Name;
        AnsiString Text;
        int Place;        // the offset the caret or an end of the selection stands at
        int WrapBefore, WrapAfter;  // 0: wrapping off
        bool Hanging;               // punctuation may hang past the row's edge and the line end follow it
    };
    const Case cases[] = {
        {"twenty letters, a tab", AnsiString(20, 'a') + "\td", 21, 0, 23, false},
        {"six tabs", "\t\t\t\t\t\tE", 6, 0, 22, false},
        {"eighty letters, a tab, the width lowered", AnsiString(80, 'a') + "\tbcdef", 81, 120, 81, false},
        // The tab at column 40 spans 4 columns in the whole line, 4 in its row at 20 too; the
        // place behind it is read at the rows' own width, not past the live width's limit.
        {"forty letters, a tab", AnsiString(40, 'a') + "\tdx", 41, 0, 20, false},
        // The comma hangs behind the tab on its line's only row, where the caret may stand after it.
        {"a comma hanging behind a tab, wrapping off", AnsiString(20, 'a') + "\t,\r\nx", 22, 23, 0, true},
    };
    struct Path {
        const char* Name;
        std::function<void(int)> To;  // wraps the text at the given width, or switches wrapping off at 0
    };
    const Path paths[] = {
        {"the setters",
         [&](int W) {
             if (W > 0) E->WrapOption()->SetWrapByte(W);
             E->SetWordWrap(W > 0);
         }},
        {"the settings dialog", [&](int W) { ApplyDialog(W > 0, W > 0 ? W : E->WrapOption()->WrapByte()); }},
        {"a rule changed with the width",
         [&](int W) {
             TEditorWrapOption o;
             o.Assign(E->WrapOption());
             if (W > 0) o.SetWrapByte(W);
             o.SetWordBreak(!o.WordBreak());
             if (W == 0) E->SetWordWrap(false);
             E->WrapOption()->Assign(&o);
             if (W > 0) E->SetWordWrap(true);
         }},
        {"the window resized while wrapping at its width",
         [&](int W) {
             if (W > 0) ResizeToColumns(W);
             ApplyMenu(W > 0);
         }},
        {"the font changed while wrapping at the window's width",
         [&](int W) {
             E->Font()->SetHeight(-20);
             if (W > 0) ResizeToColumns(W);
             ApplyMenu(W > 0);
         }},
    };
    struct Placing {
        const char* Name;
        int AnchorDelta, CaretDelta;  // from the case's place
    };
    const Placing placings[] = {{"the caret", 0, 0}, {"a selection ending there", -2, 0}, {"a selection from there", 0, 1}};
    for (const Case& c : cases) {
        for (const Path& p : paths) {
            for (const Placing& at : placings) {
                SCOPED_TRACE(std::string(c.Name) + ", " + p.Name + ", " + at.Name);
                E->Font()->SetHeight(-16);
                E->SetWidth(800);
                E->SetWordWrap(false);
                TEditorWrapOption plain;
                plain.SetFollowPunctuation(c.Hanging);
                plain.SetFollowRetMark(c.Hanging);
                E->WrapOption()->Assign(&plain);
                if (c.WrapBefore > 0) {
                    E->WrapOption()->SetWrapByte(c.WrapBefore);
                    E->SetWordWrap(true);
                }
                Load(c.Text);
                const int rows = E->ListCount();
                const int anchor = c.Place + at.AnchorDelta, caret = c.Place + at.CaretDelta;
                Place(anchor, caret);
                // A caret past the text's end stands at its end.
                const int start = E->SelStart(), length = E->SelLength();
                ASSERT_EQ(start, std::min(anchor, caret));
                const AnsiString selected = E->SelText();
                p.To(c.WrapAfter);
                ASSERT_EQ(E->ListStore()->RowWrapByte(), c.WrapAfter) << "the rows were not cut again";
                if (c.WrapAfter > 0) ASSERT_NE(E->ListCount(), rows) << "the tab did not cross the new width";
                EXPECT_EQ(E->SelStart(), start);
                EXPECT_EQ(E->SelLength(), length);
                EXPECT_EQ(E->SelText(), selected);
                Type("Z");
                AnsiString expected = c.Text;
                expected.replace(static_cast<size_t>(start), static_cast<size_t>(length), "Z");
                EXPECT_EQ(Text(), expected);
            }
        }
    }
}

// Wrapping switched over an empty text leaves the rows' width as the switch says, so that a text
// loaded then is read as whole lines, or as rows cut at the width.
TEST_F(WrapPlaceTest, WrappingSwitchedOverAnEmptyTextSetsTheRowsWidth)
{
    E->Caret()->SetTabSpaceCount(8);
    const AnsiString text = AnsiString(30, 'a') + "\tdx";
    for (bool wrapAtLoad : {false, true}) {
        SCOPED_TRACE(wrapAtLoad ? "switched off and on" : "switched on and off");
        E->Lines()->Clear();
        E->WrapOption()->SetWrapByte(20);
        E->SetWordWrap(!wrapAtLoad);
        E->SetWordWrap(wrapAtLoad);
        EXPECT_EQ(E->ListStore()->RowWrapByte(), wrapAtLoad ? 20 : 0);
        Load(text);
        E->SetSelStart(31);
        Type("Z");
        EXPECT_EQ(Text(), AnsiString(30, 'a') + "\tZdx");
    }
}

// A change of the tab size measures the rows again. Places taken under the old size are read
// with it: in the report, the caret set before C after the change stood before I, and a search
// hit for CDE held CDEFGH and IJK of the next row, which a typed letter then replaced.
namespace tabsize {

const AnsiString kLine = "xxxxxxxx\t\t\t\t\t\tABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghij";
const AnsiString kPage = "<p>\r\n" + kLine + "\r\n</p>\r\n";
constexpr int kC = 5 + 8 + 6 + 2;  // the offset of C

struct Case {
    const char* Name;
    AnsiString Text;
    int Place;  // where the caret or an end of the selection stands; its neighbours are single bytes
    int Wrap;   // the wrap width, 0: wrapping off
};
const Case kCases[] = {
    {"the report's page, wrapped at 40", kPage, kC, 40},
    {"the report's page, unwrapped", kPage, kC, 0},
    {"a letter, three tabs, unwrapped", "x\t\t\tabcdef", 4, 0},
    {"tabs crossing the width, wrapped at 20", AnsiString(17, 'a') + "\tb\t漢字\tcd\t\tef\tgh\r\n\tij", 29, 20},
};
const std::pair<int, int> kSizes[] = {{4, 8}, {8, 4}, {2, 8}, {8, 2}, {2, 4}, {4, 2}};
struct Placing {
    const char* Name;
    int AnchorDelta, CaretDelta;  // from the case's place
};
const Placing kPlacings[] = {{"the caret", 0, 0}, {"a selection ending there", -2, 0}, {"a selection from there", 0, 1}};

// The editor under the case's wrapping and tab size From, with the case's text.
void Prepare(TEditor& E, const Case& C, int From)
{
    E.SetWordWrap(false);
    E.Caret()->SetTabSpaceCount(From);
    E.WrapOption()->SetWrapByte(C.Wrap > 0 ? C.Wrap : 80);
    E.SetWordWrap(C.Wrap > 0);
    E.Lines()->SetTextStr(C.Text);
}

void Place(TEditor& E, int Anchor, int Caret)
{
    E.SetSelStart(Anchor);
    if (Anchor == Caret) return;
    E.InitSelection();
    E.SetSelIndex(0, Caret);
    E.SetSelection();
}

// Runs Change (which sets tab size To) over every case, size pair and placing, and checks that
// the rows are a fresh editor's, the places are on their bytes and a letter typed by TypeZ
// replaces just the selection.
void CheckEveryPlace(TEditor& E, const std::function<void(int)>& Change, const std::function<void()>& TypeZ)
{
    for (const Case& c : kCases) {
        for (const auto& [from, to] : kSizes) {
            for (const Placing& at : kPlacings) {
                SCOPED_TRACE(std::string(c.Name) + ", " + std::to_string(from) + " to " + std::to_string(to) + ", " + at.Name);
                Prepare(E, c, from);
                const int anchor = c.Place + at.AnchorDelta, caret = c.Place + at.CaretDelta;
                Place(E, anchor, caret);
                const int start = std::min(anchor, caret), length = std::abs(anchor - caret);
                ASSERT_EQ(E.SelStart(), start);
                ASSERT_EQ(E.SelLength(), length);
                const AnsiString selected = E.SelText();
                Change(to);
                ASSERT_EQ(E.ListStore()->RowTabSize(), to) << "the rows were not measured again";
                EXPECT_EQ(RowStrings(*E.ListStore()), FreshRows(E));
                EXPECT_EQ(E.SelStart(), start);
                EXPECT_EQ(E.SelLength(), length);
                EXPECT_EQ(E.SelText(), selected);
                TypeZ();
                AnsiString expected = c.Text;
                expected.replace(static_cast<size_t>(start), static_cast<size_t>(length), "Z");
                EXPECT_EQ(E.Lines()->GetTextStr(), expected);
            }
        }
    }
}

}  // namespace tabsize

TEST_F(WrapPlaceTest, ATabSizeChangeKeepsPlacesOnTheirBytesAndCutsTheRowsAgain)
{
    struct Path {
        const char* Name;
        std::function<void(int)> To;
    };
    const Path paths[] = {
        {"set directly", [&](int T) { E->Caret()->SetTabSpaceCount(T); }},
        {"an assigned caret options object",
         [&](int T) {
             TEditorCaret c;
             c.Assign(E->Caret());
             c.SetTabSpaceCount(T);
             E->SetCaret(&c);
         }},
        // As the settings dialog applies them: the tab size, the font, then the wrap settings.
        {"with the font and the wrap settings",
         [&](int T) {
             const int wrap = E->WordWrap() ? E->WrapOption()->WrapByte() + 6 : 30;
             E->Caret()->SetTabSpaceCount(T);
             E->Font()->SetHeight(-20);
             ApplyDialog(true, wrap);
         }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.Name);
        tabsize::CheckEveryPlace(
            *E,
            [&](int T) {
                E->Font()->SetHeight(-16);
                p.To(T);
            },
            [&] { Type("Z"); });
    }
}

TEST(WrapPlaceUnshown, ATabSizeChangeKeepsPlacesOnTheirBytesAndCutsTheRowsAgain)
{
    EnsureApplication();
    const std::unique_ptr<TEditor> e = MakeObject<TEditor>(nullptr);
    ASSERT_FALSE(e->HandleAllocated());
    tabsize::CheckEveryPlace(
        *e, [&](int T) { e->Caret()->SetTabSpaceCount(T); }, [&] { e->SetSelText("Z"); });
}

// The history holds rows and columns of the old tab size: it goes with the change, shown or not,
// so that an undo never writes its text into rows that are cut otherwise now.
TEST_F(WrapPlaceTest, ATabSizeChangeEmptiesTheHistory)
{
    const std::unique_ptr<TEditor> unshown = MakeObject<TEditor>(nullptr);
    for (TEditor* e : {E, unshown.get()}) {
        for (int wrap : {40, 0}) {
            SCOPED_TRACE(std::string(e == E ? "shown" : "not shown") + ", wrap " + std::to_string(wrap));
            tabsize::Prepare(*e, {"", tabsize::kPage, 0, wrap}, 4);
            e->SetSelStart(tabsize::kC);
            e->SetSelText("Z");
            const AnsiString edited = e->Lines()->GetTextStr();
            ASSERT_TRUE(e->CanUndo());
            e->Caret()->SetTabSpaceCount(8);
            EXPECT_FALSE(e->CanUndo());
            e->Undo();
            EXPECT_EQ(e->Lines()->GetTextStr(), edited);
        }
    }
}

// The report's steps: a search after the change finds the bytes it names, and a letter typed over
// the hit replaces just them.
TEST_F(WrapPlaceTest, ASearchHitAfterATabSizeChangeIsTypedOverWhole)
{
    for (int wrap : {40, 0}) {
        for (const auto& [from, to] : tabsize::kSizes) {
            SCOPED_TRACE("wrap " + std::to_string(wrap) + ", " + std::to_string(from) + " to " + std::to_string(to));
            tabsize::Prepare(*E, {"", tabsize::kPage, 0, wrap}, from);
            E->SetSelStart(0);
            E->Caret()->SetTabSpaceCount(to);
            ASSERT_TRUE(E->Search("CDE", TSearchOptions() << sfrDown));
            EXPECT_EQ(E->SelStart(), tabsize::kC);
            EXPECT_EQ(E->SelText(), "CDE");
            Type("Z");
            AnsiString expected = tabsize::kPage;
            expected.replace(tabsize::kC, 3, "Z");
            EXPECT_EQ(Text(), expected);
        }
    }
}

}  // namespace
