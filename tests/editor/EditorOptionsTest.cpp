// The editor's option objects: published defaults, clamps, when they notify, Assign and the chain to the editor.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "editor/VEditorOptions.h"

namespace {

// The published state as one line, "Name=value;..." in list order.
std::string State(TPersistent* Obj)
{
    TStringList lines;
    WritePropertiesText(Obj, &lines);
    std::string s;
    // Each line gets a trailing ";", so two objects compare equal here only when every published
    // property and its order match.
    for (int i = 0; i < lines.Count(); ++i) s += lines.Get(i) + ";";
    return s;
}

// Records how many notifications arrived and the last sender; Handler captures this, so the
// Counter must outlive any OnChange that holds the handler.
struct Counter {
    int Calls = 0;
    TObject* Sender = nullptr;
    TNotifyEvent Handler()
    {
        return [this](TObject* o) {
            ++Calls;
            Sender = o;
        };
    }
};

TEST(EditorOptions, PublishedPropertiesAndDefaults)
{
    TEditorCaret caret;
    TEditorMargin margin;
    TEditorMarks marks;
    TEditorRuler ruler;
    TEditorLeftbar leftbar;
    TEditorImagebar imagebar;
    TEditorSpeed speed;
    struct Case {
        TPersistent* Obj;
        std::string Expected;
    } cases[] = {
        {&caret,
         "AutoCursor=1;AutoIndent=1;BackSpaceUnIndent=1;"
         "Cursors.DefaultCursor=-4;Cursors.DragSelCursor=-12;Cursors.DragSelCopyCursor=1959;"
         "Cursors.InSelCursor=0;Cursors.LeftMarginCursor=1958;Cursors.TopMarginCursor=0;"
         "FreeCaret=1;FreeRow=0;InTab=0;KeepCaret=0;LockScroll=0;NextLine=0;PrevSpaceIndent=0;RowSelect=1;"
         "SelDragMode=1;SelMove=1;SoftTab=0;Style=0;TabIndent=0;TabSpaceCount=8;"},
        {&margin, "Character=0;Left=19;Line=0;Top=2;"},
        {&marks,
         "EofMark.Color=8421504;EofMark.Visible=0;RetMark.Color=8421504;RetMark.Visible=0;"
         "WrapMark.Color=8421504;WrapMark.Visible=0;HideMark.Color=8421504;HideMark.Visible=0;"
         "Underline.Color=8421504;Underline.Visible=0;"},
        {&ruler, "BkColor=12632256;Color=0;Edge=1;GaugeRange=10;MarkColor=0;Visible=0;"},
        {&leftbar,
         "BkColor=12632256;Color=0;Column=4;Edge=1;LeftMargin=8;RightMargin=4;ShowNumber=1;ShowNumberMode=0;"
         "Visible=0;ZeroBase=0;ZeroLead=0;"},
        {&imagebar, "DigitWidth=8;LeftMargin=2;MarkWidth=0;RightMargin=2;Visible=1;"},
        {&speed, "CaretVerticalAc=2;InitBracketsFull=0;PageVerticalRange=2;PageVerticalRangeAc=2;"},
    };
    // Nested objects appear as dotted names such as Cursors.DefaultCursor, so one string covers an
    // object and its sub-objects.
    for (const Case& c : cases) EXPECT_EQ(State(c.Obj), c.Expected);
    // Underline is not in the margin's published text, so its default is read through the getter.
    EXPECT_EQ(margin.Underline(), 0);

    TEditorViewInfo view;
    EXPECT_EQ(view.Brackets()->Count(), 0);
    EXPECT_EQ(view.Commenter(), "");
    EXPECT_EQ(view.HexPrefix(), "");
    EXPECT_EQ(view.Quotation(), "");
    EXPECT_FALSE(view.ControlCode() || view.Mail() || view.Url());
    EXPECT_EQ(view.Colors()->Select()->BkColor(), clNavy);
    EXPECT_EQ(view.Colors()->Select()->Color(), clWhite);
    EXPECT_EQ(view.Colors()->Ank()->Color(), clNone);
    // Brackets and Colors are listed with the plain properties even though they are objects; the
    // list is alphabetical.
    const TPropList* props = GetPropList(&view);
    ASSERT_NE(props, nullptr);
    std::string names;
    for (const TPropInfo& p : props->Items()) names += p.Name + " ";
    EXPECT_EQ(names, "Brackets Colors Commenter ControlCode HexPrefix Mail Quotation Url ");
}

// The cases give the ranges: TabSpaceCount keeps even values from 2 to 8 (7 becomes 6); GaugeRange
// rounds odd values down, caps at 10 and sends 0 to 8; Column runs from 1 to 8; the margins and
// bar widths run from 0 to 100.
TEST(EditorOptions, SettersClampOutOfRangeValues)
{
    TEditorCaret caret;
    TEditorMargin margin;
    TEditorRuler ruler;
    TEditorLeftbar leftbar;
    TEditorImagebar imagebar;
    TEditorSpeed speed;
    struct Case {
        const char* Name;
        std::function<void(int)> Set;
        std::function<int()> Get;
        int In, Out;
    } cases[] = {
        {"TabSpaceCount odd", [&](int v) { caret.SetTabSpaceCount(v); }, [&] { return caret.TabSpaceCount(); }, 7, 6},
        {"TabSpaceCount low", [&](int v) { caret.SetTabSpaceCount(v); }, [&] { return caret.TabSpaceCount(); }, 1, 2},
        {"TabSpaceCount high", [&](int v) { caret.SetTabSpaceCount(v); }, [&] { return caret.TabSpaceCount(); }, 100, 8},
        {"TabSpaceCount even", [&](int v) { caret.SetTabSpaceCount(v); }, [&] { return caret.TabSpaceCount(); }, 4, 4},
        {"GaugeRange odd", [&](int v) { ruler.SetGaugeRange(v); }, [&] { return ruler.GaugeRange(); }, 9, 8},
        {"GaugeRange high", [&](int v) { ruler.SetGaugeRange(v); }, [&] { return ruler.GaugeRange(); }, 12, 10},
        {"GaugeRange low", [&](int v) { ruler.SetGaugeRange(v); }, [&] { return ruler.GaugeRange(); }, 0, 8},
        {"Column low", [&](int v) { leftbar.SetColumn(v); }, [&] { return leftbar.Column(); }, 0, 1},
        {"Column high", [&](int v) { leftbar.SetColumn(v); }, [&] { return leftbar.Column(); }, 20, 8},
        {"Leftbar.LeftMargin", [&](int v) { leftbar.SetLeftMargin(v); }, [&] { return leftbar.LeftMargin(); }, 101, 100},
        {"Leftbar.RightMargin", [&](int v) { leftbar.SetRightMargin(v); }, [&] { return leftbar.RightMargin(); }, -1, 0},
        {"Margin.Left low", [&](int v) { margin.SetLeft(v); }, [&] { return margin.Left(); }, -5, 0},
        {"Margin.Left high", [&](int v) { margin.SetLeft(v); }, [&] { return margin.Left(); }, 250, 100},
        {"Margin.Character", [&](int v) { margin.SetCharacter(v); }, [&] { return margin.Character(); }, 101, 100},
        {"Margin.Line", [&](int v) { margin.SetLine(v); }, [&] { return margin.Line(); }, -1, 0},
        {"Margin.Top", [&](int v) { margin.SetTop(v); }, [&] { return margin.Top(); }, 1000, 100},
        {"Margin.Underline", [&](int v) { margin.SetUnderline(v); }, [&] { return margin.Underline(); }, -3, 0},
        {"DigitWidth", [&](int v) { imagebar.SetDigitWidth(v); }, [&] { return imagebar.DigitWidth(); }, 200, 100},
        {"MarkWidth", [&](int v) { imagebar.SetMarkWidth(v); }, [&] { return imagebar.MarkWidth(); }, -9, 0},
        {"Imagebar.LeftMargin", [&](int v) { imagebar.SetLeftMargin(v); }, [&] { return imagebar.LeftMargin(); }, 101, 100},
        {"Imagebar.RightMargin", [&](int v) { imagebar.SetRightMargin(v); }, [&] { return imagebar.RightMargin(); }, -1, 0},
        {"CaretVerticalAc", [&](int v) { speed.SetCaretVerticalAc(v); }, [&] { return int(speed.CaretVerticalAc()); }, 0, 1},
        {"PageVerticalRange", [&](int v) { speed.SetPageVerticalRange(v); }, [&] { return int(speed.PageVerticalRange()); }, 9, 4},
    };
    // The cases share the objects and run in order, so each setter is tried on whatever an earlier
    // case left behind.
    for (const Case& c : cases) {
        c.Set(c.In);
        EXPECT_EQ(c.Get(), c.Out) << c.Name;
    }
}

// Every published ordinal property of each object is changed through the registry: a property
// with a notifying setter reports once, and not again for the same value; plain fields report
// nothing.
TEST(EditorOptions, EachChangeNotifiesOnceExceptPlainFields)
{
    TEditorCaret caret;
    TEditorMargin margin;
    TEditorMark mark;
    TEditorRuler ruler;
    TEditorLeftbar leftbar;
    TEditorImagebar imagebar;
    const std::set<std::string> caretNotifying = {"Style", "TabSpaceCount"};
    struct Case {
        TNotifyPersistent* Obj;
        const std::set<std::string>* OnlyThese;  // null: every property notifies
    } cases[] = {{&caret, &caretNotifying}, {&margin, nullptr}, {&mark, nullptr},
                 {&ruler, nullptr},         {&leftbar, nullptr}, {&imagebar, nullptr}};
    for (const Case& c : cases) {
        Counter n;
        c.Obj->OnChange = n.Handler();
        // Class-typed properties such as Cursors are skipped; only ordinal values can be set
        // through SetOrd.
        for (const TPropInfo& p : GetPropList(c.Obj)->Items()) {
            if (p.Kind == tkClass) continue;
            const bool notifies = !c.OnlyThese || c.OnlyThese->count(p.Name);
            const int64_t old = p.GetOrd(c.Obj);
            // A value that stays different from the old one after any of the clamps.
            int64_t v = p.TypeName == "TColor" ? (old ^ 0x10) : (old == 0 ? 1 : 0);
            // Integers alternate between 2 and 4, which pass the even and 0 to 100 clamps; for
            // example the default TabSpaceCount 8 becomes 2. Colours flip one bit and other
            // ordinals switch between 0 and 1.
            if (p.TypeName == "Integer") v = old == 2 ? 4 : 2;
            const int before = n.Calls;
            p.SetOrd(c.Obj, v);
            // Checking that the value really moved keeps a missing notification from being excused
            // by a clamp that restored the old value.
            EXPECT_NE(p.GetOrd(c.Obj), old) << c.Obj->ClassName() << "." << p.Name;
            EXPECT_EQ(n.Calls - before, notifies ? 1 : 0) << c.Obj->ClassName() << "." << p.Name;
            if (notifies) {
                EXPECT_EQ(n.Sender, c.Obj);
            }
            // Setting the value the property already holds must not notify, so the count stays
            // where the first change left it.
            p.SetOrd(c.Obj, p.GetOrd(c.Obj));
            EXPECT_EQ(n.Calls - before, notifies ? 1 : 0) << c.Obj->ClassName() << "." << p.Name << " again";
        }
    }

    TEditorViewInfo view;
    Counter n;
    view.OnChange = n.Handler();
    view.SetCommenter("//");
    view.SetCommenter("//");
    view.SetHexPrefix("$");
    view.SetControlCode(true);
    view.SetMail(true);
    view.SetUrl(true);
    view.SetUrl(true);
    view.SetQuotation("'");
    view.SetQuotation("'x");
    // Six changes notify: Commenter, HexPrefix, ControlCode, Mail, Url and the first Quotation.
    // The repeated Commenter and Url report nothing, and "'x" is cut to "'", which equals the
    // value already held.
    EXPECT_EQ(n.Calls, 6);
}

TEST(EditorOptions, UpdateBracketSendsOneNotification)
{
    TEditorLeftbar bar;
    Counter n;
    bar.OnChange = n.Handler();
    // Between BeginUpdate and EndUpdate changes are held back, and EndUpdate reports them as a
    // single notification.
    bar.BeginUpdate();
    bar.SetVisible(true);
    bar.SetColumn(6);
    bar.SetZeroLead(true);
    EXPECT_EQ(n.Calls, 0);
    bar.EndUpdate();
    EXPECT_EQ(n.Calls, 1);
}

TEST(EditorOptions, QuotationKeepsItsFirstCharacterOnly)
{
    TEditorViewInfo view;
    view.SetQuotation("\"ab");
    EXPECT_EQ(view.Quotation(), "\"");
    // The cut value is also what the view hands to its own tokenizer, so both report the same
    // single character.
    EXPECT_EQ(view.EditorLexer()->Quotation(), "\"");
    // An empty string clears the quotation rather than being refused.
    view.SetQuotation("");
    EXPECT_EQ(view.Quotation(), "");
}

// Assign copies the whole published state in one notification, also for the objects that own
// sub-objects; from another class it raises.
TEST(EditorOptions, AssignCopiesEverythingWithOneNotification)
{
    struct Case {
        std::unique_ptr<TNotifyPersistent> Src, Dst;
        std::function<void(TNotifyPersistent&)> Modify;
    };
    std::vector<Case> cases;
    // T is deduced from the source pointer, so the stored Modify casts the base reference back to
    // the concrete type before running the typed lambda; this holds because each source is built
    // with that same type.
    auto add = [&](auto* src, auto* dst, auto modify) {
        using T = std::remove_pointer_t<decltype(src)>;
        cases.push_back({std::unique_ptr<TNotifyPersistent>(src), std::unique_ptr<TNotifyPersistent>(dst),
                         [modify](TNotifyPersistent& o) { modify(static_cast<T&>(o)); }});
    };
    add(new TEditorCaret, new TEditorCaret, [](TEditorCaret& c) {
        c.SetAutoIndent(false);
        c.SetNextLine(true);
        c.SetSelDragMode(dmManual);
        c.SetStyle(csBrief);
        c.SetTabSpaceCount(4);
        c.Cursors()->SetLeftMarginCursor(crDefault);
    });
    add(new TEditorMargin, new TEditorMargin, [](TEditorMargin& m) {
        m.SetLeft(2);
        m.SetLine(3);
        m.SetUnderline(1);
    });
    add(new TEditorMarks, new TEditorMarks, [](TEditorMarks& m) {
        m.EofMark()->SetVisible(true);
        m.RetMark()->SetColor(clNavy);
        m.Underline()->SetVisible(true);
    });
    add(new TEditorRuler, new TEditorRuler, [](TEditorRuler& r) {
        r.SetGaugeRange(8);
        r.SetMarkColor(clNavy);
        r.SetVisible(true);
    });
    add(new TEditorLeftbar, new TEditorLeftbar, [](TEditorLeftbar& b) {
        b.SetShowNumberMode(nmLine);
        b.SetColumn(2);
        b.SetZeroBase(true);
    });
    add(new TEditorImagebar, new TEditorImagebar, [](TEditorImagebar& b) {
        b.SetMarkWidth(16);
        b.SetVisible(false);
    });
    add(new TEditorViewInfo, new TEditorViewInfo, [](TEditorViewInfo& v) {
        v.SetCommenter("#");
        v.SetQuotation("'");
        v.SetUrl(true);
        v.Colors()->Comment()->SetColor(clGray);
        TLexerBracketItem* b = v.Brackets()->Add();
        b->SetLeftBracket("<!--");
        b->SetRightBracket("-->");
    });
    for (Case& c : cases) {
        c.Modify(*c.Src);
        // The states must differ before Assign, otherwise an Assign that copied nothing would
        // still pass the comparison below.
        ASSERT_NE(State(c.Src.get()), State(c.Dst.get())) << c.Src->ClassName();
        Counter n;
        c.Dst->OnChange = n.Handler();
        c.Dst->Assign(c.Src.get());
        EXPECT_EQ(State(c.Dst.get()), State(c.Src.get())) << c.Src->ClassName();
        // One notification for the whole copy, however many properties and sub-objects changed.
        EXPECT_EQ(n.Calls, 1) << c.Src->ClassName();
        EXPECT_EQ(n.Sender, c.Dst.get());
        TEditorSpeed other;
        // Assigning from an object of a different class throws EConvertError and is tried on every
        // destination type.
        EXPECT_THROW(c.Dst->Assign(&other), EConvertError) << c.Src->ClassName();
    }

    // Underline is not published, so State cannot show it; the copy is checked through the getter.
    TEditorMargin m1, m2;
    m1.SetUnderline(1);
    m2.Assign(&m1);
    EXPECT_EQ(m2.Underline(), 1);

    // TEditorSpeed is checked on its own, without a change counter; Assign between two speeds
    // copies the state, and assigning a margin to a speed throws.
    TEditorSpeed s1, s2;
    s1.SetInitBracketsFull(true);
    s1.SetPageVerticalRangeAc(3);
    s2.Assign(&s1);
    EXPECT_EQ(State(&s2), State(&s1));
    EXPECT_THROW(s2.Assign(&m1), EConvertError);
}

// What is stored with the editor's form reads back into fresh objects, nested objects and the
// view's bracket collection included.
TEST(EditorOptions, PublishedStateReadsBack)
{
    TEditorCaret caret;
    caret.SetTabSpaceCount(4);
    caret.SetSelDragMode(dmManual);
    caret.Cursors()->SetLeftMarginCursor(crDefault);
    TEditorViewInfo view;
    view.SetQuotation("'");
    view.Colors()->Select()->SetBkColor(clGray);
    view.Brackets()->Add()->SetLeftBracket("/*");
    view.Brackets()->Brackets(0)->SetRightBracket("*/");
    TEditorCaret caret2;
    TEditorViewInfo view2;
    // Each pair is written out and read back into a fresh object, and the published text of both
    // must then match.
    for (auto [from, to] : {std::pair<TPersistent*, TPersistent*>{&caret, &caret2}, {&view, &view2}}) {
        TStringList lines;
        WritePropertiesText(from, &lines);
        ReadPropertiesText(&lines, to);
        EXPECT_EQ(State(to), State(from));
    }
    // The bracket item's right bracket is read back directly to show the collection's items were
    // rebuilt with their content.
    EXPECT_EQ(view2.Brackets()->Brackets(0)->RightBracket(), "*/");
}

// How changes reach the editor: through the owning object, once, with that object as sender.
TEST(EditorOptions, ChangesClimbToTheEditorsHandler)
{
    TEditorMarks marks;
    Counter n;
    marks.OnChange = n.Handler();
    // The change happens in a sub-object, but the notification arrives through marks with marks as
    // its sender.
    marks.RetMark()->SetColor(clNavy);
    EXPECT_EQ(n.Calls, 1);
    EXPECT_EQ(n.Sender, &marks);
    TEditorMark visible;
    visible.SetVisible(true);
    // Setting a whole sub-object notifies once and leaves HideMark reporting Visible.
    marks.SetHideMark(&visible);
    EXPECT_EQ(n.Calls, 2);
    EXPECT_TRUE(marks.HideMark()->Visible());

    // The caret's cursors and plain fields report to nobody; its notifying properties do.
    TEditorCaret caret;
    Counter c;
    caret.OnChange = c.Handler();
    // Neither a cursor change nor a plain field such as AutoIndent reaches the caret's OnChange.
    caret.Cursors()->SetDefaultCursor(crDefault);
    caret.SetAutoIndent(false);
    EXPECT_EQ(c.Calls, 0);
    caret.SetStyle(csBrief);
    EXPECT_EQ(c.Calls, 1);

    // The view hears every change inside its tokenizer and reports it as its own.
    TPersistent editor;
    // The view is built with the editor as its owner, and GetOwner returns it.
    TEditorViewInfo view(&editor);
    EXPECT_EQ(view.GetOwner(), &editor);
    Counter v;
    view.OnChange = v.Handler();
    // A colour changed inside the view's tokenizer is reported once, with the view as sender.
    view.Colors()->Comment()->SetColor(clGray);
    EXPECT_EQ(v.Calls, 1);
    EXPECT_EQ(v.Sender, &view);
    TLexerBracketItem* item = view.Brackets()->Add();
    // How many notifications Add raises is not pinned down, so the count taken afterwards is the
    // baseline for the next checks.
    EXPECT_GE(v.Calls, 2);
    const int calls = v.Calls;
    item->ItemColor()->SetBkColor(clSilver);
    EXPECT_EQ(v.Calls, calls + 1);
    view.BeginUpdate();
    view.Colors()->Url()->SetColor(clNavy);
    view.SetMail(true);
    // Inside the update bracket a tokenizer colour change and a view setting together add only one
    // notification.
    view.EndUpdate();
    EXPECT_EQ(v.Calls, calls + 2);
}

}  // namespace
