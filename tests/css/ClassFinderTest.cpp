// The class finder in the main window: how selectors are found and grouped, where sources are read, the commands on a rule, the preview, the refreshes and the script object.
#include "app/AppTesting.h"

#include "app/DocumentFile.h"
#include "css/Tclassfinder.h"
#include "css/Tstyleinspector.h"
#include "css/Uselectoreditor.h"
#include "editor/VEditor.h"
#include "html/HtmlText.h"
#include "script/Tkvsscript.h"
#include "script/Ucommonstrdlg.h"
#include "vcl/Clipbrd.h"
#include "vcl/Grids.h"
#include "vcl/IniFiles.h"
#include "vcl/Menus.h"

namespace {

using TItems = std::vector<TClassFinder::TNameItem>;

TEST(ClassFinderScanTest, SelectorLinesAndTheirPositions)
{
    const struct {
        const char* text;
        std::vector<std::pair<const char*, int>> found;
    } cases[] = {
        {"p { color: red }", {{"p", 1}}},
        // A lone LF counts as two bytes, as the editor counts a line break.
        {"a\n  h1, h2 {\n", {{"h1, h2", 6}}},
        {"x\r\ny\r\n.c{}", {{".c", 7}}},
        // Script heads and functions are no rules; "else {" is taken as written.
        {"if (a) {\nif (a){\nelse {\n", {{"else", 20}}},
        {"a { x: Function(1) }\n.functional {\n", {{".functional", 23}}},
        // A "}" before the "{" ends an earlier rule; a "{" with nothing before it names nothing.
        {"} p {\n{ x }\n", {}},
        // ボ and マ end in the bytes of "{" and "}": they are characters, never braces.
        {".ボタン, .マ { }\n", {{".ボタン, .マ", 1}}},
        {"x\r\n  .マ {", {{".マ", 6}}},
        // Braces in quoted strings and comments are theirs; a comment may span lines, and the
        // selector begins after the comments that lead it.
        {"a[href$=\"}\"] { }\n", {{"a[href$=\"}\"]", 1}}},
        {"/* } */ p { }\n/* .old {\n} */ .new {\n  content: \"{\";\n", {{"p", 9}, {".new", 32}}},
        // A selector begins after a style tag before it, whatever the tag's quoted values hold.
        {"<style>a { color: blue }</style>", {{"a", 8}}},
        {"x\r\n<STYLE type=\"text/css\" title='a>b'> /* c */ p.x, em {\n", {{"p.x, em", 48}}},
        {"</style><style>b {\n", {{"b", 16}}},
        {"<styled>a {", {{"<styled>a", 1}}},
    };
    for (const auto& c : cases) {
        TItems items;
        TClassFinder::ScanText(c.text, items, true);
        std::vector<std::pair<AnsiString, int>> got, want;
        for (const auto& i : items) got.emplace_back(i.Selector, i.Position);
        for (const auto& [s, p] : c.found) want.emplace_back(s, p);
        EXPECT_EQ(got, want) << c.text;
    }
}

// In a page only a style element's content is CSS, as the markup reader reads the page: braces
// in its text, a script, a comment or a value make no rule, and a style start tag may run over
// several lines.
TEST(ClassFinderScanTest, APageHoldsRulesOnlyInItsStyleElements)
{
    const struct {
        const char* text;
        std::vector<std::pair<const char*, int>> found;
    } cases[] = {
        {"<p>Use {braces} here</p>\r\n<script>var cfg = { a: 1 };\r\nif (x) {\r\n</script>\r\n<style>\r\n  p { color: blue }\r\n</style>\r\n",
         {{"p", 88}}},
        {"<style type=\"text/css\"\r\n media=\"screen\">p { color: blue }", {{"p", 41}}},
        // Two style elements on a line, page text between them; a comment left open in one ends
        // with it.
        {"<style>a { }</style><p>{x}</p><style>b { }</style>\r\n", {{"a", 8}, {"b", 38}}},
        {"<style>/* a {\r\n</style>\r\n<style>.ボ { }</style>\r\n", {{".ボ", 33}}},
        // A comment, a value and a script's string hold no style element.
        {"<!-- <style>x { }</style> -->\r\n<a title=\"<style>\">c { }</a>\r\n"
         "<script>document.write(\"<style>s { }</style>\")</script>\r\n",
         {}},
        // A sheet hidden from old browsers; a lone LF counts two bytes.
        {"<style><!--\na { }\n--></style>\n", {{"a", 14}}},
        // A rule's text ends where the style's content does.
        {"<style>p { content: \"</style>\" }\r\n", {{"p", 8}}},
        {"<styled>a {\r\n", {}},
    };
    for (const auto& c : cases) {
        TItems items;
        TClassFinder::ScanText(c.text, items, false);
        std::vector<std::pair<AnsiString, int>> got, want;
        for (const auto& i : items) got.emplace_back(i.Selector, i.Position);
        for (const auto& [s, p] : c.found) want.emplace_back(s, p);
        EXPECT_EQ(got, want) << c.text;
    }
}

class ClassFinderTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        // Scripts find the window by its path from the application, as in the program.
        Window.reset(new TMain(Application));
        Window->Show();
        M = Window.get();
        Boxes.Boxes.clear();
    }
    void Set(const char* Section, const char* Key, const AnsiString& Value)
    {
        TIniFile(Folder + "/Kelvadore.ini").WriteString(Section, Key, Value);
    }
    AnsiString Open(const AnsiString& Name, const AnsiString& Text)
    {
        const AnsiString path = Dir.Write(Name, Text);
        M->AppInfo->Activate(path);
        return path;
    }
    TTreeView* Tree() const { return M->ClassFinder->Tree; }
    // The tree as indented lines, rule nodes marked with "=".
    AnsiString Dump() const
    {
        AnsiString out;
        std::function<void(TTreeNode*, int)> walk = [&](TTreeNode* N, int Depth) {
            const TClassFinder::TNodeInfo* info = TClassFinder::Info(N);
            out += AnsiString(static_cast<size_t>(Depth) * 2, ' ') +
                   (info && info->Kind == TClassFinder::nkRule ? "=" : "") + N->Text() + "\n";
            for (int i = 0; i < N->Count(); ++i) walk(N->Item(i), Depth + 1);
        };
        for (int i = 0; i < Tree()->RootCount(); ++i) walk(Tree()->Roots(i), 0);
        return out;
    }
    // The first rule node with Text, depth first; the first of all for FirstRule.
    TTreeNode* Rule(const AnsiString& Text) const
    {
        return FindRule([&](TTreeNode* N) { return N->Text() == Text; });
    }
    TTreeNode* FirstRule() const
    {
        return FindRule([](TTreeNode*) { return true; });
    }
    TTreeNode* FindRule(const std::function<bool(TTreeNode*)>& Wanted) const
    {
        std::function<TTreeNode*(TTreeNode*)> find = [&](TTreeNode* N) -> TTreeNode* {
            const TClassFinder::TNodeInfo* info = TClassFinder::Info(N);
            if (info && info->Kind == TClassFinder::nkRule && Wanted(N)) return N;
            for (int i = 0; i < N->Count(); ++i)
                if (TTreeNode* f = find(N->Item(i))) return f;
            return nullptr;
        };
        for (int i = 0; i < Tree()->RootCount(); ++i)
            if (TTreeNode* f = find(Tree()->Roots(i))) return f;
        return nullptr;
    }
    void Select(const AnsiString& Text)
    {
        TTreeNode* node = Rule(Text);
        ASSERT_NE(node, nullptr) << Text;
        Tree()->SetSelected(node);
    }
    AnsiString Text() const { return M->Memo->Lines()->GetTextStr(); }
    void Run(const AnsiString& Body)
    {
        Dir.Write("kvs/basic.kvs", "event Main.onHide()\r\n{\r\n" + Body + "\r\n};\r\n");
        M->Script->FireEvent(M, 1, TKvsScript::EventInfo());
    }
    // Answers the rename dialog with Value (OK).
    void AnswerRename(const AnsiString& Value)
    {
        ShowModalHandler = [Value](TForm* F) {
            auto* d = dynamic_cast<TCommonStrDlgForm*>(F);
            EXPECT_NE(d, nullptr);
            if (!d) return mrCancel;
            d->ValueBox->SetText(Value);
            dynamic_cast<TButton*>(d->FindComponent("Button1"))->Click();
            return mrNone;
        };
    }
    // Answers the selector editor by replacing its text and applying it.
    void AnswerEditor(const AnsiString& NewText)
    {
        ShowModalHandler = [NewText](TForm* F) {
            auto* e = dynamic_cast<TSelectorEditorForm*>(F);
            EXPECT_NE(e, nullptr);
            if (!e) return mrCancel;
            e->Memo->Lines()->SetTextStr(NewText);
            e->Save->Click();
            return mrOk;
        };
    }
    TMain* M = nullptr;
};

const char* const kPage =
    "<html><head>\r\n"
    "<link rel=\"stylesheet\" href=\"a.css\">\r\n"
    "<link rel=\"stylesheet\" href=\"sub/b.css\">\r\n"
    "<link rel=\"stylesheet\" href=\"missing.css\">\r\n"
    "<link rel=\"stylesheet\" href=\"folder.css\">\r\n"
    "<link rel=\"icon\" href=\"x.ico\">\r\n"
    "<style>\r\n"
    "a:hover { color: red }\r\n"
    "a.nav { }\r\n"
    "div ul li.x { }\r\n"
    "h1 > em { }\r\n"
    "h1 + h2 > h3 { }\r\n"
    "* { margin: 0 }\r\n"
    "</style>\r\n";

TEST_F(ClassFinderTest, DetailAndListViewsOfADocumentAndItsLinkedSheets)
{
    ForceDirectory(Folder + "/sub");
    ForceDirectory(Folder + "/folder.css");  // not a file: left out
    Dir.Write("a.css", "p.a {}\ndiv.b {}\np.c {}\n#main { }\n");
    Dir.Write("sub/b.css", "em { }\n");
    Open("index.html", kPage);
    M->RefreshClassFinder();
    EXPECT_EQ(Dump(),
              "index.html\n"
              "  疑似クラス\n    a\n      =hover\n"
              "  クラス\n    li\n      =x\n    a\n      =nav\n"
              "  ID\n"
              "  要素\n    =em\n    =h2 > h3\n"
              "  =*\n"
              "  a.css\n"
              "    疑似クラス\n"
              "    クラス\n      p\n        =c\n      div\n        =b\n      p\n        =a\n"
              "    ID\n      =main\n"
              "    要素\n"
              "  b.css\n    疑似クラス\n    クラス\n    ID\n    要素\n      =em\n");
    // Each source's file node is selected as it is built: the last one stays selected.
    EXPECT_EQ(Tree()->Selected(), Tree()->Roots(0)->Item(6));

    M->Item("ClassListView")->Click();
    const AnsiString list = Dump();
    EXPECT_NE(list.find("  疑似クラス\n    =a:hover\n  クラス\n    =a.nav\n    =li.x\n"), AnsiString::npos) << list;
    EXPECT_NE(list.find("    クラス\n      =p.a\n      =div.b\n      =p.c\n    ID\n      =#main\n"), AnsiString::npos);
    // The record carries the whole selector: its position selects it all in the editor.
    const TClassFinder::TNodeInfo* info = TClassFinder::Info(Rule("li.x"));
    EXPECT_EQ(info->Selector, "div ul li.x");

    // A sheet's file node opens that sheet.
    Tree()->SetSelected(Tree()->Roots(0)->Item(5));
    M->Item("OpenClassFile")->Click();
    EXPECT_EQ(M->AppInfo->GetActivePath(), Folder + "/a.css");
}

// The tree of a page lists the rules of its style elements only; a style sheet is CSS throughout.
TEST_F(ClassFinderTest, APageListsOnlyTheRulesOfItsStyleElements)
{
    Dir.Write("a.css", "em { }\r\n");
    Open("index.html",
         "<link href=\"a.css\">\r\n<p>Use {braces} here</p>\r\n<script>\r\nvar cfg = { a: 1 };\r\n</script>\r\n"
         "<style>\r\nh1 { }\r\n</style>\r\n");
    M->RefreshClassFinder();
    EXPECT_EQ(Dump(),
              "index.html\n  疑似クラス\n  クラス\n  ID\n  要素\n    =h1\n"
              "  a.css\n    疑似クラス\n    クラス\n    ID\n    要素\n      =em\n");
}

TEST_F(ClassFinderTest, JumpSelectsExactlyTheSelectorHereAndInALinkedSheet)
{
    const AnsiString sheet = Dir.Write("a.css", "/* ボ */\r\np.c, .ボタン > em.マ {}\r\n");
    Open("index.html", "<link href=\"a.css\">\r\n<style>\r\n  .見出し { }\r\n</style>\r\n");
    M->RefreshClassFinder();
    Select("見出し");
    M->Item("ClassJump")->Click();
    EXPECT_EQ(M->Memo->SelText(), ".見出し");
    EXPECT_EQ(M->Memo->SelStart(), static_cast<int>(Text().find(".見出し")));

    // The sheet is not open: the jump opens it in a tab and selects the whole selector list.
    Select("マ");
    M->ClassJumpButton->Click();
    EXPECT_EQ(M->AppInfo->GetActivePath(), sheet);
    EXPECT_EQ(M->Memo->SelText(), "p.c, .ボタン > em.マ");

    // The command jumps whatever WClickJump says; the mouse follows the setting.
    M->RefreshClassFinder();
    Set("CLASSFINDER", "WClickJump", "0");
    M->Memo->SetSelection(0, 0);
    Select("c");
    M->ClassFinder->JumpToRule();
    EXPECT_EQ(M->Memo->SelText(), "p.c, .ボタン > em.マ");
}

TEST_F(ClassFinderTest, MousePressesJumpBySetting)
{
    Open("index.html", "<style>\r\np { }\r\n</style>\r\n");
    M->ShowExpansionPage(1);
    TTreeNode* node = Rule("p");
    ASSERT_NE(node, nullptr);
    const TRect r = node->DisplayRect();
    const int x = r.Left + 2, y = (r.Top + r.Bottom) / 2;
    const struct {
        const char* clickJump;
        TShiftState shift;
        bool jumps;
    } cases[] = {{"1", 0, false}, {"1", ssDouble, true}, {"0", 0, true}, {"0", ssDouble, false}};
    for (const auto& c : cases) {
        Set("CLASSFINDER", "WClickJump", c.clickJump);
        M->Memo->SetSelection(0, 0);
        Tree()->SetSelected(Tree()->Roots(0));
        Tree()->OnMouseDown(Tree(), mbLeft, c.shift, x, y);
        EXPECT_EQ(Tree()->Selected(), node);
        EXPECT_EQ(M->Memo->SelText(), c.jumps ? "p" : "") << c.clickJump << " " << c.shift;
    }
}

TEST_F(ClassFinderTest, CopiesGiveExactTextsAndFailClearly)
{
    Open("index.html",
         "<style>\r\np { color: red }\r\ndiv {\r\n  margin: 0;\r\n}\r\n.ボ { content: \"マ\" } x\r\n</style>\r\n");
    M->RefreshClassFinder();
    // マ ends in the byte of "}": the rule goes on to the real one.
    Select("ボ");
    M->Item("CopySelector")->Click();
    EXPECT_EQ(Clipboard()->AsText(), ".ボ { content: \"マ\" }\r\n");
    M->Item("CopyBody")->Click();
    EXPECT_EQ(Clipboard()->AsText(), " content: \"マ\" \r\n");
    Select("p");
    M->Item("CopyBody")->Click();
    EXPECT_EQ(Clipboard()->AsText(), " color: red \r\n");
    M->Item("CopySelector")->Click();
    EXPECT_EQ(Clipboard()->AsText(), "p { color: red }\r\n");
    Select("div");
    M->Item("CopySelector")->Click();
    EXPECT_EQ(Clipboard()->AsText(), "div {\r\n  margin: 0;\r\n}\r\n");
    M->Item("CopyName")->Click();
    EXPECT_EQ(Clipboard()->AsText(), "div");

    // A new document has no file: its rules list, but cannot be read back.
    M->AppInfo->NewFile();
    M->Memo->Lines()->SetTextStr("<style>\r\nh1 { }\r\n</style>\r\n");
    M->RefreshClassFinder();
    const AnsiString tree = Dump();
    EXPECT_EQ(tree.rfind("NewFile <", 0), 0u) << tree;
    EXPECT_TRUE(htmltext::EndsWith(tree, ">\n  疑似クラス\n  クラス\n  ID\n  要素\n    =h1\n")) << tree;
    Select("h1");
    Clipboard()->SetAsText("kept");
    Boxes.Boxes.clear();
    M->Item("CopySelector")->Click();
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "コピーに失敗しました。クラスファインダを最新の情報に更新してください。");
    EXPECT_EQ(Clipboard()->AsText(), "kept");
    EXPECT_EQ(M->PreviewTitlePanel->Caption(), " h1");
    EXPECT_EQ(M->ClassFinder->PreviewText->Text(), "取得に失敗しました。\r\nクラスファインダを最新の情報に更新してください。\r\n");
}

// A rule runs to its own "}", past the braces of its quoted strings and comments: the copies
// and the selector editor get it whole, and the editor's inspector rewrites it whole.
TEST_F(ClassFinderTest, ARuleRunsPastBracesInQuotesAndComments)
{
    Dir.Write("Inspector/IE6.si", "[CSS]\r\ncolor,(red,blue)\r\n");
    const AnsiString rule = ".ボ { background: url(\"a}.png\"); /* } */ color: red }";
    Open("index.html", "<style>\r\n" + rule + "\r\np { }\r\n</style>\r\n");
    M->RefreshClassFinder();
    Select("ボ");
    M->Item("CopySelector")->Click();
    EXPECT_EQ(Clipboard()->AsText(), rule + "\r\n");
    M->Item("CopyBody")->Click();
    EXPECT_EQ(Clipboard()->AsText(), " background: url(\"a}.png\"); /* } */ color: red \r\n");

    ShowModalHandler = [&](TForm* F) {
        auto* e = dynamic_cast<TSelectorEditorForm*>(F);
        EXPECT_NE(e, nullptr);
        if (!e) return mrCancel;
        EXPECT_EQ(e->Memo->Lines()->GetTextStr(), rule + "\r\n");
        // The caret inside the quoted "a}"; "blue" typed into the color row.
        e->Memo->SetSelection(static_cast<int>(AnsiFind(rule, "a}")) + 1, 0);
        e->MemoCaretMoved(e->Memo);
        TStringGrid* grid = e->Inspector->Grid;
        EXPECT_EQ(grid->Cells(1, 0), "red");
        grid->SetRow(0);
        grid->SetEditorMode(true);
        grid->InplaceEditor()->SetText("blue");
        SimulateKeyStroke(grid->InplaceEditor(), VK_RETURN, 0, "\r");
        e->Save->Click();
        return mrOk;
    };
    M->Item("EditSelector")->Click();
    EXPECT_EQ(Text(), "<style>\r\n.ボ {\r\n background: url(\"a}.png\");\r\n /* } */ color:blue;\r\n}\r\np { }\r\n</style>\r\n");
}

// A page's style tags are HTML around its sheet: a rule on the line of "<style ...>" begins after
// the tag, and one on the line of "</style>" ends before it, for every command on the rule. So
// does a rule after the "<!--" that hides a sheet from old browsers.
TEST_F(ClassFinderTest, StyleTagsOnARuleLineAreNoPartOfTheRule)
{
    const struct {
        const char* page;
        const char* entry;     // the rule's node, the first in the tree
        const char* selector;  // what the node records, and selects on a jump
        const char* rule;      // as the selector editor, the preview and 全てコピー give it
        const char* body;      // as 内容のコピー gives it
        const char* renamed;   // the page once the selector is renamed "ZZ"
        const char* applied;   // the page once "Q { }" is applied in the selector editor
    } cases[] = {
        {"<style>a { color: blue }</style>\r\n", "a", "a", "a { color: blue }\r\n", " color: blue \r\n",
         "<style>ZZ { color: blue }</style>\r\n", "<style>Q { }</style>\r\n"},
        {"<style type=\"text/css\">p { color: red }</style>\r\n", "p", "p", "p { color: red }\r\n", " color: red \r\n",
         "<style type=\"text/css\">ZZ { color: red }</style>\r\n", "<style type=\"text/css\">Q { }</style>\r\n"},
        // Quoted values in the tag hold a ">" and braces of their own.
        {"<style media=\"a>b\" title='{x}'>\tp { }\r\n</style>\r\n", "p", "p", "p { }\r\n", " \r\n",
         "<style media=\"a>b\" title='{x}'>\tZZ { }\r\n</style>\r\n", "<style media=\"a>b\" title='{x}'>\tQ { }\r\n</style>\r\n"},
        // A rule ending on the end tag's line, before more of the page.
        {"<style>\r\nh1 {\r\n  margin: 0 }</STYLE><p>{x}</p>\r\n", "h1", "h1", "h1 {\r\n  margin: 0 }\r\n",
         "\r\n  margin: 0 \r\n", "<style>\r\nZZ {\r\n  margin: 0 }</STYLE><p>{x}</p>\r\n",
         "<style>\r\nQ { }</STYLE><p>{x}</p>\r\n"},
        // Several rules on a line: the first is listed; its text ends at its "}", and what follows
        // on the line stays.
        {"<html><head><Style>.ボ { content: \"マ\" } i { }</style></head>\r\n", "ボ", ".ボ", ".ボ { content: \"マ\" }\r\n",
         " content: \"マ\" \r\n", "<html><head><Style>ZZ { content: \"マ\" } i { }</style></head>\r\n",
         "<html><head><Style>Q { } i { }</style></head>\r\n"},
        // A rule left open ends with the sheet, not at a brace further down the page.
        {"<style>em { color: red </style>\r\n<script>if (a) { b(); }</script>\r\n", "em", "em", "em { color: red \r\n",
         " color: red \r\n", "<style>ZZ { color: red </style>\r\n<script>if (a) { b(); }</script>\r\n",
         "<style>Q { }</style>\r\n<script>if (a) { b(); }</script>\r\n"},
        {"<style>\r\n<!-- a { color: blue } -->\r\n</style>\r\n", "a", "a", "a { color: blue }\r\n", " color: blue \r\n",
         "<style>\r\n<!-- ZZ { color: blue } -->\r\n</style>\r\n", "<style>\r\n<!-- Q { } -->\r\n</style>\r\n"},
        // The start tag runs over a line break: the rule begins after its ">".
        {"<style type=\"text/css\"\r\n media=\"screen\">p { color: blue }</style>\r\n", "p", "p", "p { color: blue }\r\n",
         " color: blue \r\n", "<style type=\"text/css\"\r\n media=\"screen\">ZZ { color: blue }</style>\r\n",
         "<style type=\"text/css\"\r\n media=\"screen\">Q { }</style>\r\n"},
        // The style's content ends at its end tag, even one in a CSS string: what follows is the
        // page's, which no command touches.
        {"<style>p { content: \"</style>\" }\r\n<p>{x}</p>\r\n", "p", "p", "p { content: \"\r\n", " content: \"\r\n",
         "<style>ZZ { content: \"</style>\" }\r\n<p>{x}</p>\r\n", "<style>Q { }</style>\" }\r\n<p>{x}</p>\r\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        Open("page" + IntToStr(++n) + ".html", c.page);
        M->RefreshClassFinder();
        TTreeNode* node = FirstRule();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Text(), c.entry);
        EXPECT_EQ(TClassFinder::Info(node)->Selector, c.selector);
        Tree()->SetSelected(node);
        EXPECT_EQ(M->ClassFinder->PreviewText->Text(), c.rule);
        M->Item("CopySelector")->Click();
        EXPECT_EQ(Clipboard()->AsText(), c.rule);
        M->Item("CopyBody")->Click();
        EXPECT_EQ(Clipboard()->AsText(), c.body);
        M->Item("ClassJump")->Click();
        EXPECT_EQ(M->Memo->SelText(), c.selector);

        AnswerRename("ZZ");
        M->Item("RenameSelector")->Click();
        EXPECT_EQ(Text(), c.renamed);
        M->Memo->Undo();
        ASSERT_EQ(Text(), c.page);

        M->RefreshClassFinder();
        Tree()->SetSelected(FirstRule());
        AnsiString shown;
        ShowModalHandler = [&](TForm* F) {
            auto* e = dynamic_cast<TSelectorEditorForm*>(F);
            EXPECT_NE(e, nullptr);
            if (!e) return mrCancel;
            shown = e->Memo->Lines()->GetTextStr();
            e->Memo->Lines()->SetTextStr("Q { }\r\n");
            e->Save->Click();
            return mrOk;
        };
        PressKey(Tree(), 'E', ssCtrl);
        EXPECT_EQ(shown, c.rule);
        EXPECT_EQ(Text(), c.applied);
        EXPECT_TRUE(Boxes.Boxes.empty());
    }
}

TEST_F(ClassFinderTest, MenuEnablesRuleCommandsOnlyForARule)
{
    Open("index.html", "<style>\r\np { }\r\n</style>\r\n");
    M->RefreshClassFinder();
    for (bool rule : {false, true}) {
        Tree()->SetSelected(rule ? Rule("p") : Tree()->Roots(0));
        M->ClassFinderMenuPopup(nullptr);
        for (const char* name : {"ClassJump", "EditSelector", "RenameSelector", "CopySelector", "CopyBody", "CopyName"})
            EXPECT_EQ(M->Item(name)->Enabled(), rule) << name;
        EXPECT_TRUE(M->Item("OpenClassFile")->Enabled());
    }
    // Without a rule the commands do nothing.
    Tree()->SetSelected(Tree()->Roots(0));
    const AnsiString before = Text();
    M->ClassFinder->RenameSelector();
    M->ClassFinder->EditRule();
    M->ClassFinder->CopyRule();
    EXPECT_EQ(Text(), before);
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(ClassFinderTest, RenameInTheActiveDocumentIsOneUndoStep)
{
    const AnsiString page = "<style>\r\nh1, h2 { }\r\n.ボ { }\r\n</style>\r\n";
    Open("index.html", page);
    M->RefreshClassFinder();
    Select("h2");
    AnswerRename("h3");
    M->Item("RenameSelector")->Click();
    EXPECT_EQ(Text(), "<style>\r\nh3 { }\r\n.ボ { }\r\n</style>\r\n");
    EXPECT_TRUE(M->Memo->Modified());
    EXPECT_NE(Rule("h3"), nullptr);  // refreshed
    M->Memo->Undo();
    EXPECT_EQ(Text(), page);

    // The text moved since the refresh: nothing is changed and the user is told.
    M->RefreshClassFinder();
    Select("ボ");
    M->Memo->SetSelection(0, 0);
    M->Memo->SetSelText("xx");
    const AnsiString moved = Text();
    M->ClassFinder->RenameSelector();
    EXPECT_EQ(Text(), moved);
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_NE(Boxes.Boxes[0].Text.find("もう一度実行してください"), AnsiString::npos);
    // The tree was rebuilt: the rename now finds its selector.
    Select("ボ");
    AnswerRename(".ボタン");
    M->ClassFinder->RenameSelector();
    EXPECT_EQ(Text(), "xx<style>\r\nh1, h2 { }\r\n.ボタン { }\r\n</style>\r\n");
}

TEST_F(ClassFinderTest, RenameInASheetNoTabHoldsWritesItThroughTheSavePath)
{
    Set("EDIT", "BackUpType", "2");
    const AnsiString sheet = Dir.Write("a.css", "p.a {}\ndiv {}\n");
    Open("index.html", "<link href=\"a.css\">\r\n");
    M->RefreshClassFinder();
    Select("div");
    AnswerRename("section");
    M->ClassFinder->RenameSelector();
    EXPECT_EQ(Dir.Read("a.css"), "p.a {}\r\nsection {}\r\n");
    EXPECT_EQ(Dir.Read(ExtractFileName(docfile::BackupFileName(sheet))), "p.a {}\ndiv {}\n");
    EXPECT_EQ(M->AppInfo->GetActivePath(), Folder + "/index.html");
    EXPECT_NE(Rule("section"), nullptr);
}

TEST_F(ClassFinderTest, EditReplacesOnlyTheRuleAndKeepsBlankLinesElsewhere)
{
    const AnsiString page = "<style>\r\n\r\np {\r\n  color: red;\r\n}\r\n\r\nem { } /* e */\r\n</style>\r\n";
    Open("index.html", page);
    M->RefreshClassFinder();
    Select("p");
    AnswerEditor("p.x {\r\n  color: blue;\r\n}\r\n");
    // Ctrl+E in the tree, as the menu's shortcut.
    int shown = 0;
    const auto answer = ShowModalHandler;
    ShowModalHandler = [&](TForm* F) {
        ++shown;
        return answer(F);
    };
    PressKey(Tree(), 'E', ssCtrl);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Text(), "<style>\r\n\r\np.x {\r\n  color: blue;\r\n}\r\n\r\nem { } /* e */\r\n</style>\r\n");
    EXPECT_NE(Rule("x"), nullptr);
    M->Memo->Undo();
    EXPECT_EQ(Text(), page);

    // A rule that ends inside its line gives up the applied text's last line break; what follows
    // it on the line stays.
    M->RefreshClassFinder();
    Select("em");
    AnswerEditor("em { a: b }\r\n");
    M->ClassFinder->EditRule();
    EXPECT_EQ(Text(), "<style>\r\n\r\np {\r\n  color: red;\r\n}\r\n\r\nem { a: b } /* e */\r\n</style>\r\n");

    // Closing the editor without applying changes nothing.
    M->RefreshClassFinder();
    Select("em");
    const AnsiString before = Text();
    ShowModalHandler = [](TForm* F) {
        F->Close();
        return mrCancel;
    };
    M->ClassFinder->EditRule();
    EXPECT_EQ(Text(), before);
}

TEST_F(ClassFinderTest, ASheetInABackgroundTabIsEditedInThatTab)
{
    const AnsiString sheet = Dir.Write("a.css", "p {}\r\n");
    M->AppInfo->Activate(sheet);
    // Unsaved changes in the background tab are what the tree lists.
    M->Memo->SetSelection(6, 0);
    M->Memo->SetSelText("h1 {}\r\n");
    Open("index.html", "<link href=\"a.css\">\r\n");
    M->RefreshClassFinder();
    Select("h1");
    AnswerRename("h2");
    M->ClassFinder->RenameSelector();
    EXPECT_EQ(M->AppInfo->GetActivePath(), sheet);
    EXPECT_EQ(Text(), "p {}\r\nh2 {}\r\n");
    EXPECT_TRUE(M->AppInfo->GetActiveItem()->Modified);
    EXPECT_EQ(Dir.Read("a.css"), "p {}\r\n");
}

TEST_F(ClassFinderTest, RefreshesOnTheirTriggersAndEmptiesFirst)
{
    Open("index.html", "<style>\r\np { }\r\n</style>\r\n");
    ASSERT_GT(Tree()->RootCount(), 0);  // opening refreshed
    EXPECT_EQ(Tree()->Roots(0)->Text(), "index.html");
    Set("CLASSFINDER", "AutoRecheck", "0");
    Open("other.html", "<style>\r\nem { }\r\n</style>\r\n");
    EXPECT_EQ(Tree()->Roots(0)->Text(), "index.html");
    M->ShowExpansionPage(1);
    EXPECT_EQ(Tree()->Roots(0)->Text(), "other.html");

    M->Memo->Lines()->SetTextStr("<style>\r\nh1 { }\r\n</style>\r\n");
    Run("Main.ClassFinder.Refresh()");
    EXPECT_NE(Rule("h1"), nullptr);
    M->Memo->Lines()->SetTextStr("<style>\r\nh2 { }\r\n</style>\r\n");
    PressKey(Tree(), VK_F1 + 4);  // F5 in the tree
    EXPECT_NE(Rule("h2"), nullptr);
    EXPECT_EQ(M->Item("RefreshClassFinder")->ShortCut(), static_cast<TShortCut>(VK_F1 + 4));

    // A document whose extension does not pass shows nothing, not the last tree.
    Open("notes.txt", "p { }\r\n");
    M->RefreshClassFinder();
    EXPECT_EQ(Tree()->RootCount(), 0);
}

TEST_F(ClassFinderTest, ScriptObjectActsOnTheSelectedRule)
{
    Open("index.html", "<style>\r\np { color: red }\r\n</style>\r\n");
    M->RefreshClassFinder();
    Run("$a = Main.ClassFinder.IsSelected()\nMain.ClassFinder.Jump()\nMain.ClassFinder.GetSelector()");
    EXPECT_EQ(M->Script->VariableValue("$a"), "0");
    Select("p");
    Clipboard()->SetAsText("");
    Run("$a = Main.ClassFinder.IsSelected()\nMain.ClassFinder.GetSelector()\nMain.ClassFinder.Jump()");
    EXPECT_EQ(M->Script->VariableValue("$a"), "1");
    EXPECT_EQ(Clipboard()->AsText(), " color: red \r\n");
    EXPECT_EQ(M->Memo->SelText(), "p");
}

TEST_F(ClassFinderTest, PreviewFollowsTheSelectionAndKeepsItsSettings)
{
    Window.reset();
    Set("CLASSFINDER", "PreviewHeight", "90");
    Set("CLASSFINDER", "PreviewPanel", "1");
    Window.reset(new TMain(Application));
    Window->Show();
    M = Window.get();
    EXPECT_EQ(M->PreviewPanel->Height() - M->PreviewTitlePanel->Height(), 90);
    Open("index.html", "<style>\r\na:hover {\r\n\tcolor: red }\r\n</style>\r\n");
    M->RefreshClassFinder();
    EXPECT_EQ(M->PreviewTitlePanel->Caption(), " nonselection");
    EXPECT_EQ(M->ClassFinder->PreviewText->Text(), "項目を選択してください。\r\n");
    Select("hover");
    EXPECT_EQ(M->PreviewTitlePanel->Caption(), " hover");
    EXPECT_EQ(M->ClassFinder->PreviewText->Text(), "a:hover {\r\n\tcolor: red }\r\n");

    M->ShowClassPreview->Click();
    EXPECT_FALSE(M->PreviewPanel->Visible());
    EXPECT_FALSE(M->ClassFinderSplitter->Visible());
    EXPECT_TRUE(Finish());
    TIniFile ini(Folder + "/Kelvadore.ini");
    EXPECT_EQ(ini.ReadInteger("CLASSFINDER", "PreviewPanel", 1), 0);
    EXPECT_EQ(ini.ReadInteger("CLASSFINDER", "PreviewHeight", 0), 90);
}

// The preview is drawn for the eye: behind the style inspector's page it waits, and it is drawn
// as soon as its page is shown.
TEST_F(ClassFinderTest, PreviewIsDrawnWhenItsPageComesIntoView)
{
    ASSERT_NE(M->ExpansionPage(), 1);
    TBitmap* picture = M->ClassFinder->Preview->Picture();
    EXPECT_LE(picture->Width(), 0);
    auto inked = [&] {
        int n = 0;
        for (int y = 0; y < picture->Height(); ++y)
            for (int x = 0; x < picture->Width(); ++x)
                if (picture->Canvas()->Pixels(x, y) != ColorToRGB(clWindow)) ++n;
        return n;
    };
    M->ClassFinderSwitch->Click();
    ASSERT_EQ(M->ExpansionPage(), 1);
    EXPECT_EQ(picture->Width(), M->ClassFinder->Preview->Width());
    EXPECT_GT(picture->Width(), 0);
    EXPECT_GT(inked(), 0);
}

TEST_F(ClassFinderTest, FileRowsShowTheSelectionInTheirBar)
{
    Dir.Write("a.css", "p {}\r\n");
    Open("index.html", "<link href=\"a.css\">\r\n");
    M->ShowExpansionPage(1);
    TTreeNode* sheet = Tree()->Roots(0)->Item(4);
    ASSERT_EQ(sheet->Text(), "a.css");
    auto bar = [&] {
        Application->ProcessMessages();
        TBitmap shot;
        shot.SetSize(Tree()->Width(), Tree()->Height());
        Tree()->PaintTo(shot.Canvas(), 0, 0);
        const TRect r = sheet->DisplayRect();
        return shot.Canvas()->Pixels(5, (r.Top + r.Bottom) / 2);
    };
    Tree()->SetSelected(Tree()->Roots(0)->Item(0));
    EXPECT_EQ(bar(), ColorToRGB(clBtnFace));
    Tree()->SetSelected(sheet);
    EXPECT_EQ(bar(), ColorToRGB(clHighlight));
}

// A finder whose building fails at the Nth node.
class TFailingFinder : public TClassFinder {
public:
    TFailingFinder(TMain* Owner, TPanel* Parent, int FailAt) : TClassFinder(Owner, Parent), FFailAt(FailAt) {}

protected:
    TTreeNode* AddNode(TTreeNode* Parent, const AnsiString& Text, std::unique_ptr<TNodeInfo> Data) override
    {
        if (++FCount == FFailAt) throw Exception("broken");
        return TClassFinder::AddNode(Parent, Text, std::move(Data));
    }

private:
    int FFailAt, FCount = 0;
};

TEST_F(ClassFinderTest, AFailureWhileBuildingIsReportedAndKeepsTheNodesBuilt)
{
    Open("index.html", "<style>\r\np { }\r\n</style>\r\n");
    delete M->ClassFinder;
    M->ClassFinder = new TFailingFinder(M, M->ClassFinderPanel, 4);
    Boxes.Boxes.clear();
    M->RefreshClassFinder();
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text,
              "致命的なエラー：\r\nクラスファインダの構築中に致命的なエラーを検出したため、処理を中止しました。\r\n"
              "対象となるファイルを添付し、作者までメールでご連絡ください。");
    EXPECT_EQ(Boxes.Boxes[0].Caption, "KELVA DORE");
    EXPECT_EQ(Dump(), "index.html\n  疑似クラス\n  クラス\n");
}

}  // namespace
