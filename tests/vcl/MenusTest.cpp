// Menus of the layer as a user meets them: pop-up menus and their choices, sub-menus filled as they open, separators tidied, columns, items drawn by their handlers, keys that work with no menu opened.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "win/SendInput.h"

namespace {

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    void TearDown() override { Menu->CloseMenu(); }

    TMenuItem* Add(TMenuItem* Parent, const AnsiString& Caption)
    {
        auto* m = new TMenuItem(Parent);
        m->SetCaption(Caption);
        Parent->Add(m);
        m->OnClick = [this, Caption](TObject*) {
            Clicks.push_back(Caption + (Showing() ? " (menu open)" : ""));
        };
        return m;
    }
    bool Showing() const
    {
        TRect r;
        for (int i = 0; i < Menu->Items()->Count(); ++i)
            if (MenuItemScreenRect(Menu->Items()->Items(i), r)) return true;
        return false;
    }
    static TRect RectOf(TMenuItem* Item)
    {
        TRect r;
        EXPECT_TRUE(MenuItemScreenRect(Item, r)) << Item->Caption();
        return r;
    }

    std::unique_ptr<TPopupMenu> Menu = std::make_unique<TPopupMenu>(nullptr);
    std::vector<AnsiString> Clicks;
};

TEST_F(MenusTest, PopupReturnsAtOnceAndTheChoiceRunsWithTheMenuClosed)
{
    Add(Menu->Items(), "A");
    TMenuItem* b = Add(Menu->Items(), "B");
    int popups = 0;
    Menu->OnPopup = [&](TObject*) { ++popups; };
    Menu->Popup(200, 150);
    EXPECT_EQ(popups, 1);
    EXPECT_TRUE(Clicks.empty());
    ASSERT_TRUE(Showing());
    const TRect r = RectOf(b);
    EXPECT_GE(r.Left, 200);
    EXPECT_GE(r.Top, 150);
    SimulateMenuChoice(b);
    EXPECT_EQ(Clicks, std::vector<AnsiString>{"B"});
    EXPECT_FALSE(Showing());
}

TEST_F(MenusTest, ASubmenuIsFilledByItsClickJustBeforeItOpens)
{
    TMenuItem* sub = Add(Menu->Items(), "Sub");
    Add(sub, "placeholder")->SetVisible(false);
    int fills = 0;
    sub->OnClick = [&](TObject*) {
        ++fills;
        sub->OnClick = nullptr;  // the handler may take itself away while it runs
        Add(sub, "Made");
    };
    Menu->Popup(100, 100);
    SimulateMenuChoice(sub);
    ASSERT_EQ(fills, 1);
    ASSERT_EQ(sub->Count(), 2);
    TMenuItem* made = sub->Items(1);
    EXPECT_TRUE(RectOf(made).Left >= RectOf(sub).Left);
    SimulateMenuChoice(made);
    EXPECT_EQ(Clicks, std::vector<AnsiString>{"Made"});
    EXPECT_FALSE(Showing());
}

TEST_F(MenusTest, SeparatorsAreTidiedAsALevelOpens)
{
    // Lines before the first and after the last shown item go; of a run between two items only
    // the last shows, and a hidden item between lines is passed over.
    struct Case {
        const char* Layout;  // "-" a line, a letter an item, a lower-case letter a hidden item
        const char* Shown;
    } cases[] = {
        {"-A--bC-", "A-C"},
        {"--", ""},
        {"A-b-", "A"},
        {"-A-B", "A-B"},
    };
    for (const Case& c : cases) {
        Menu = std::make_unique<TPopupMenu>(nullptr);
        for (const char* p = c.Layout; *p; ++p) {
            TMenuItem* m = Add(Menu->Items(), *p == '-' ? AnsiString("-") : AnsiString(1, static_cast<char>(toupper(*p))));
            if (islower(*p)) m->SetVisible(false);
        }
        Menu->Popup(50, 50);
        AnsiString shown;
        for (int i = 0; i < Menu->Items()->Count(); ++i)
            if (Menu->Items()->Items(i)->Shown()) shown += Menu->Items()->Items(i)->IsLine() ? "-" : Menu->Items()->Items(i)->Caption();
        EXPECT_EQ(shown, c.Shown) << c.Layout;
        Menu->CloseMenu();
        // A line hidden by tidying shows again once it stands between items.
        Menu->Items()->Items(Menu->Items()->Count() - 1)->SetVisible(true);
    }
    Menu = std::make_unique<TPopupMenu>(nullptr);
    Menu->SetAutoLineReduction(maManual);
    Add(Menu->Items(), "-");
    Add(Menu->Items(), "A");
    Menu->Popup(50, 50);
    EXPECT_TRUE(Menu->Items()->Items(0)->Shown());
}

TEST_F(MenusTest, BreaksStartNewColumnsWhoseItemsWorkAsAnyOther)
{
    TMenuItem* a = Add(Menu->Items(), "Alpha");
    TMenuItem* b = Add(Menu->Items(), "Beta");
    TMenuItem* c = Add(Menu->Items(), "Gamma");
    c->SetBreak(mbBreak);
    TMenuItem* d = Add(Menu->Items(), "Delta");
    d->SetBreak(mbBarBreak);
    TMenuItem* sub = Add(d, "Inner");
    Add(Menu->Items(), "Epsilon");
    Menu->Popup(60, 60);
    const TRect ra = RectOf(a), rb = RectOf(b), rc = RectOf(c), rd = RectOf(d);
    EXPECT_EQ(rb.Left, ra.Left);
    EXPECT_GT(rb.Top, ra.Top);
    EXPECT_GE(rc.Left, ra.Right);
    EXPECT_EQ(rc.Top, ra.Top);
    EXPECT_GT(rd.Left, rc.Right);  // a dividing line between
    SimulateMenuChoice(b);
    EXPECT_EQ(Clicks, std::vector<AnsiString>{"Beta"});
    EXPECT_FALSE(Showing());

    // A sub-menu of a column opens from it; its choice closes every menu.
    Clicks.clear();
    Menu->Popup(60, 60);
    SimulateMenuChoice(sub);
    EXPECT_EQ(Clicks, (std::vector<AnsiString>{"Delta (menu open)", "Inner"}));  // Delta as its sub-menu opens
    EXPECT_FALSE(Showing());

    // Without the breaks the level is one column again.
    c->SetBreak(mbNone);
    d->SetBreak(mbNone);
    Menu->Popup(60, 60);
    EXPECT_EQ(RectOf(c).Left, RectOf(a).Left);
    EXPECT_GT(RectOf(d).Top, RectOf(c).Top);
}

TEST_F(MenusTest, ItemsGivenDrawingHandlersLateAreDrawnAndMeasuredByThem)
{
    TMenuItem* plain = Add(Menu->Items(), "Plain");
    TMenuItem* drawn = Add(Menu->Items(), "Drawn");
    int draws = 0;
    drawn->OnMeasureItem = [](TObject*, TCanvas*, int& W, int& H) {
        W = 222;
        H = 33;
    };
    drawn->OnDrawItem = [&](TObject* Sender, TCanvas* Canvas, const TRect& R, bool) {
        EXPECT_EQ(Sender, drawn);
        Canvas->Brush()->SetColor(clRed);
        Canvas->FillRect(R);
        ++draws;
    };
    Menu->Popup(80, 80);
    EXPECT_EQ(RectOf(drawn).Height(), 33);
    EXPECT_GE(RectOf(drawn).Width(), 222);
    EXPECT_NE(RectOf(plain).Height(), 33);
    EXPECT_TRUE(ProcessUntil([&] { return draws > 0; }));
    SimulateMenuChoice(drawn);
    EXPECT_EQ(Clicks, std::vector<AnsiString>{"Drawn"});
}

TEST_F(MenusTest, AControlForgetsAPopupMenuThatGoes)
{
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    auto* menu = new TPopupMenu(nullptr);
    edit->SetPopupMenu(menu);
    EXPECT_EQ(edit->PopupMenu(), menu);
    delete menu;
    EXPECT_EQ(edit->PopupMenu(), nullptr);
}

}  // namespace

namespace {

// The keys a control's pop-up menu shows work without opening it, in their state of the moment;
// a key of the window's own menu stays the window menu's.
TEST_F(MenusTest, TheKeysOfAControlsPopupMenuWorkWithoutOpeningIt)
{
    TForm form(nullptr);
    form.SetBounds(100, 100, 300, 200);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 10, 200, 24);
    TMenuItem* undo = Add(Menu->Items(), "undo");
    undo->SetShortCut(ShortCut('Z', ssCtrl));
    TMenuItem* cut = Add(Menu->Items(), "cut");
    cut->SetShortCut(ShortCut('X', ssCtrl));
    TMenuItem* save = Add(Menu->Items(), "save in popup");
    save->SetShortCut(ShortCut('S', ssCtrl));
    bool canCut = false;
    Menu->OnPopup = [&](TObject*) { cut->SetEnabled(canCut); };
    edit->SetPopupMenu(Menu.get());
    TMainMenu main(&form);
    TMenuItem* file = Add(main.Items(), "file");
    file->OnClick = nullptr;
    Add(file, "save")->SetShortCut(ShortCut('S', ssCtrl));
    form.SetMenu(&main);
    form.Show();
    edit->SetFocus();

    SimulateKeyStroke(edit, 'Z', ssCtrl);
    SimulateKeyStroke(edit, 'X', ssCtrl);
    canCut = true;
    SimulateKeyStroke(edit, 'X', ssCtrl);
    SimulateKeyStroke(edit, 'S', ssCtrl);
    SimulateKeyStroke(edit, 'Q', ssCtrl);
    EXPECT_EQ(Clicks, (std::vector<AnsiString>{"undo", "cut", "save"}));
    form.SetMenu(nullptr);
    edit->SetPopupMenu(nullptr);
}

}  // namespace

namespace {

// Keys of items deep in sub-menus that were never opened reach their items, in the state their
// menus give them as the key comes.
TEST_F(MenusTest, KeysOfNeverOpenedSubmenusWork)
{
    TForm form(nullptr);
    form.SetBounds(100, 100, 300, 200);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 10, 200, 24);
    TMainMenu main(&form);
    TMenuItem* file = Add(main.Items(), "file");
    file->OnClick = nullptr;
    TMenuItem* recent = Add(file, "recent");
    TMenuItem* deep = Add(recent, "deep");
    deep->SetShortCut(ShortCut('K', ssCtrl | ssShift));
    TMenuItem* tools = Add(main.Items(), "tools");
    TMenuItem* off = Add(tools, "off");
    off->SetShortCut(ShortCut('J', ssCtrl));
    bool allowed = false;
    tools->OnClick = [&](TObject*) { off->SetEnabled(allowed); };
    recent->OnClick = nullptr;
    form.SetMenu(&main);
    form.Show();
    edit->SetFocus();

    SimulateKeyStroke(edit, 'K', ssCtrl | ssShift);
    SimulateKeyStroke(edit, 'J', ssCtrl);
    allowed = true;
    SimulateKeyStroke(edit, 'J', ssCtrl);
    SimulateKeyStroke(edit, 'K', ssCtrl | ssShift);
    EXPECT_EQ(Clicks, (std::vector<AnsiString>{"deep", "off", "deep"}));
    form.SetMenu(nullptr);
}

// Items inserted, moved and removed before a menu first shows appear as the items list them.
TEST_F(MenusTest, AMenuChangedBeforeItFirstShowsShowsItsItemsInOrder)
{
    TMenuItem* c = Add(Menu->Items(), "C");
    TMenuItem* sub = Add(Menu->Items(), "Sub");
    sub->OnClick = nullptr;
    TMenuItem* gone = Add(sub, "gone");
    TMenuItem* y = Add(sub, "Y");
    auto* a = new TMenuItem(Menu->Items());
    a->SetCaption("A");
    Menu->Items()->Insert(0, a);
    auto* b = new TMenuItem(Menu->Items());
    b->SetCaption("B");
    Menu->Items()->Insert(1, b);
    sub->Remove(y);
    sub->Insert(0, y);
    delete gone;
    Menu->Popup(100, 100);
    const std::vector<TMenuItem*> order{a, b, c, sub};
    for (size_t i = 0; i < order.size(); ++i) {
        ASSERT_EQ(Menu->Items()->Items(static_cast<int>(i)), order[i]);
        if (i > 0) {
            EXPECT_GT(RectOf(order[i]).Top, RectOf(order[i - 1]).Top) << order[i]->Caption();
        }
    }
    SimulateMenuChoice(y);
    EXPECT_EQ(Clicks, std::vector<AnsiString>{"Y"});
    ASSERT_EQ(sub->Count(), 1);
}

}  // namespace

namespace {

TEST(MenuLetters, ALetterChoosesItsOneEnabledItemOrMovesAmongSeveral)
{
    EnsureApplication();
    struct Level {
        const char* Name;
        bool MenuBar;
        bool Columns;
    };
    struct Keys {
        const char* Typed;       // letters, then Enter where the string holds '\r'
        bool RightTabEnabled;
        const char* Chosen;      // the items run, in order
    };
    const Keys sequences[] = {
        {"r", false, "SaveAs"},                // the one enabled item with R runs
        {"r\r", true, "RightTab"},             // several: the first takes the highlight
        {"rr\r", true, "SaveAs"},              // the next one
        {"rrr\r", true, "RightTab"},           // round to the first again
        {"Rr\r", true, "SaveAs"},              // the letter in either case
        {"lo", true, "Recent|Old"},            // the one item opens its sub-menu, whose letters work
        {"q\r", true, ""},                     // a letter of no item leaves the menu as it is
    };
    for (const Level level : {Level{"menu bar", true, false}, Level{"pop-up menu", false, false},
                              Level{"pop-up menu in columns", false, true}}) {
        for (const Keys& keys : sequences) {
            SCOPED_TRACE(std::string(level.Name) + ", typed " + keys.Typed);
            auto form = std::make_unique<TForm>(nullptr);
            form->SetBounds(100, 100, 400, 300);
            std::vector<AnsiString> chosen;
            const auto add = [&](TMenuItem* Parent, const AnsiString& Name, const AnsiString& Caption) {
                auto* m = new TMenuItem(form.get());
                m->SetCaption(Caption);
                m->OnClick = [&chosen, Name](TObject*) { chosen.push_back(Name); };
                Parent->Add(m);
                return m;
            };
            std::unique_ptr<TPopupMenu> popup;
            TMenuItem* file = nullptr;
            TMenuItem* root = nullptr;
            if (level.MenuBar) {
                auto* bar = new TMainMenu(form.get());
                file = new TMenuItem(form.get());
                file->SetCaption("ファイル(&F)");
                bar->Items()->Add(file);
                form->SetMenu(bar);
                root = file;
            } else {
                popup = std::make_unique<TPopupMenu>(nullptr);
                root = popup->Items();
            }
            add(root, "New", "新規作成(&N)");
            add(root, "RightTab", "右のタブ(&R)")->SetEnabled(keys.RightTabEnabled);
            add(root, "Left", "左のタブ(&L)")->SetEnabled(false);
            TMenuItem* recent = add(root, "Recent", "最近閉じたファイル(&L)");
            add(recent, "Old", "old.html(&O)");
            add(root, "Line", "-");
            add(root, "SaveAs", "名前を付けて保存(&R)")->SetBreak(level.Columns ? mbBreak : mbNone);
            add(root, "Exit", "終了(&X)");
            form->Show();
            ASSERT_TRUE(ProcessUntil([&] { return form->Active(); }));
            if (level.MenuBar) {
                SimulateMenuChoice(file);
                chosen.clear();  // the File item ran as its menu opened
            } else {
                popup->Popup(150, 150);
            }
            TRect r;
            ASSERT_TRUE(MenuItemScreenRect(root->Items(0), r));
            for (const char* k = keys.Typed; *k; ++k) {
                if (*k == '\r') ASSERT_TRUE(SimulateFocusKeyStroke(VK_RETURN, 0, "\r"));
                else ASSERT_TRUE(SimulateFocusKeyStroke(toupper(*k), islower(*k) ? 0 : ssShift, AnsiString(1, *k)));
            }
            AnsiString names;
            for (const AnsiString& n : chosen) names += (names.empty() ? "" : "|") + n;
            EXPECT_EQ(names, keys.Chosen);
            // A choice closes the menus; else the menu stays open.
            EXPECT_EQ(MenuItemScreenRect(root->Items(0), r), *keys.Chosen == 0);
            if (popup) popup->CloseMenu();
            else SimulateFocusKeyStroke(VK_ESCAPE, 0), SimulateFocusKeyStroke(VK_ESCAPE, 0);
        }
    }
}

}  // namespace

namespace {

TEST(MenuBarLetters, AFreshAltLetterOpensTheFirstMenuWithItAndTheLetterAgainTheNext)
{
    EnsureApplication();
    const struct {
        const char* Name;
        std::vector<std::string> Keys;  // "A-f" is Alt+F; "alt" is Alt alone; "esc", "right"; else the letter
        bool FavoritesEnabled;
        const char* Chosen;
    } cases[] = {
        {"Alt+F X", {"A-f", "x"}, true, "Exit"},
        {"closed with Escape, then opened again", {"A-f", "esc", "esc", "A-f", "x"}, true, "Exit"},
        {"the letter again opens the next menu with it", {"A-f", "f", "a"}, true, "AddFavorite"},
        {"so does Alt with it", {"A-f", "A-f", "a"}, true, "AddFavorite"},
        {"and round to the first", {"A-f", "f", "f", "x"}, true, "Exit"},
        {"the arrows reach it", {"A-f", "right", "right", "a"}, true, "AddFavorite"},
        {"a disabled menu is passed over", {"A-f", "f", "x"}, false, "Exit"},
        // The bar entered by Alt alone highlights its first menu, but opens none.
        {"Alt alone, then the letter", {"alt", "f", "x"}, true, "Exit"},
        {"there too the letter again opens the next", {"alt", "f", "f", "a"}, true, "AddFavorite"},
        {"there Alt with the letter", {"alt", "A-f", "x"}, true, "Exit"},
        {"however far the arrows went along the bar", {"alt", "right", "right", "f", "x"}, true, "Exit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm form(nullptr);
        form.SetBounds(100, 100, 400, 300);
        auto* field = new TEdit(&form);
        field->SetParent(&form);
        std::vector<std::string> chosen;
        auto* bar = new TMainMenu(&form);
        const auto add = [&](TMenuItem* Parent, const char* Name, const AnsiString& Caption) {
            auto* m = new TMenuItem(&form);
            m->SetCaption(Caption);
            if (Parent != bar->Items()) m->OnClick = [&chosen, Name](TObject*) { chosen.push_back(Name); };
            Parent->Add(m);
            return m;
        };
        TMenuItem* file = add(bar->Items(), "", "ファイル(&F)");
        add(file, "New", "新規作成(&N)");
        add(file, "Exit", "終了(&X)");
        add(add(bar->Items(), "", "検索(&S)"), "Replace", "置換(&R)");
        TMenuItem* favorites = add(bar->Items(), "", "お気に入り(&F)");
        add(favorites, "AddFavorite", "お気に入りの追加(&A)");
        favorites->SetEnabled(c.FavoritesEnabled);
        form.SetMenu(bar);
        form.Show();
        ASSERT_TRUE(ProcessUntil([&] { return form.Active(); }));
        field->SetFocus();
        // The same keys, pressed again and again, do the same each time.
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            chosen.clear();
            for (const std::string& k : c.Keys) {
                if (k == "alt") ASSERT_TRUE(SimulateFocusKeyStroke(VK_MENU, ssAlt));
                else if (k == "esc") ASSERT_TRUE(SimulateFocusKeyStroke(VK_ESCAPE, 0));
                else if (k == "right") ASSERT_TRUE(SimulateFocusKeyStroke(VK_RIGHT, 0));
                else if (k.size() == 3) ASSERT_TRUE(SimulateFocusKeyStroke(toupper(k[2]), ssAlt, AnsiString(1, k[2])));
                else ASSERT_TRUE(SimulateFocusKeyStroke(toupper(k[0]), 0, k));
            }
            EXPECT_EQ(chosen, std::vector<std::string>{c.Chosen});
            EXPECT_EQ(field->Text(), "");
            ASSERT_TRUE(ProcessUntil([&] { return field->Focused(); }));
        }
    }
}

// The keys that leave the menu bar entered by Alt alone (Escape, from an open menu or from the bar)
// reach nothing in the field that has the keys after it; its next key is its own.
TEST(MenuBarLetters, TheKeysThatLeaveTheBarReachNothingAfterIt)
{
    EnsureApplication();
    TForm form(nullptr);
    form.SetBounds(100, 100, 400, 300);
    auto* field = new TMemo(&form);
    field->SetParent(&form);
    field->SetBounds(8, 8, 300, 200);
    std::vector<std::string> seen;
    RecordKeyEvents(field, seen);
    auto* bar = new TMainMenu(&form);
    auto* file = new TMenuItem(&form);
    file->SetCaption("ファイル(&F)");
    bar->Items()->Add(file);
    auto* exit = new TMenuItem(&form);
    exit->SetCaption("終了(&X)");
    file->Add(exit);
    form.SetMenu(bar);
    form.Show();
    ASSERT_TRUE(ProcessUntil([&] { return form.Active(); }));
    for (const bool menuOpen : {false, true}) {
        SCOPED_TRACE(menuOpen ? "a menu open" : "the bar alone");
        field->SetFocus();
        ASSERT_TRUE(SimulateFocusKeyStroke(VK_MENU, ssAlt));
        ASSERT_FALSE(field->Focused());
        if (menuOpen) {
            ASSERT_TRUE(SimulateFocusKeyStroke('F', 0, "f"));
            ASSERT_TRUE(SimulateFocusKey(true, VK_ESCAPE, 0, "\x1b"));
            ASSERT_TRUE(SimulateFocusKey(false, VK_ESCAPE, 0));
        }
        seen.clear();
        ASSERT_TRUE(SimulateFocusKey(true, VK_ESCAPE, 0, "\x1b"));
        ASSERT_TRUE(ProcessUntil([&] { return field->Focused(); }));
        ASSERT_TRUE(SimulateFocusKey(false, VK_ESCAPE, 0));
        EXPECT_TRUE(seen.empty()) << seen.front();
        ASSERT_TRUE(SimulateFocusKeyStroke('A', 0, "a"));
        EXPECT_EQ(seen.size(), 3u);
        field->SetText("");
    }
}

}  // namespace
