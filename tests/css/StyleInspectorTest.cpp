// The style inspector: definition sets and their status, following the caret, writing values back, the drop list, the column split, drawing.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppTesting.h"
#include "app/UMain.h"
#include "css/Tstyleinspector.h"
#include "editor/VEditor.h"
#include "html/EditorSelection.h"
#include "stores/Tfavoritecolor.h"
#include "support/TestSupport.h"
#include "vcl/Buttons.h"
#include "vcl/Clipbrd.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/SendInput.h"

namespace {

const char* const kSet =
    "; a set for the tests\r\n"
    "[css]\r\n"
    "color,(red,%colorlist,blue)\r\n"
    "background-color,(%color,transparent)\r\n"
    "margin,(%num,auto)\r\n"
    "Color,(x)\r\n"
    "text-align,(left,right)\r\n"
    "font-family,(%fontlist,serif)\r\n"
    "content,(%str,none)\r\n"
    "\r\n"
    "ignored,(a)\r\n";

class StyleInspectorTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        EnsureApplication();
        ProgramFolderTest::SetUp();
        ForceDirectory(Folder + "/Inspector");
        ForceDirectory(Folder + "/Colors");
        Dir.Write("Inspector/IE6.si", kSet);
        Dir.Write("Inspector/priority.ini", "[PRIORITY]\r\nTEXT-ALIGN=1\r\nmargin=0\r\n");
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 800, 500);
        Panel = new TPanel(Form.get());
        Panel->SetParent(Form.get());
        Panel->SetBounds(500, 0, 240, 400);
        Editor = NewObject<TEditor>(Form.get());
        Editor->SetParent(Form.get());
        Editor->SetBounds(0, 0, 480, 400);
        Form->Show();
    }
    void TearDown() override
    {
        Inspector.reset();
        Form.reset();
        ProgramFolderTest::TearDown();
    }
    TStyleInspector* Open()
    {
        Inspector = std::make_unique<TStyleInspector>(Form.get(), Panel, Editor);
        return Inspector.get();
    }
    // Loads Text with the caret where "|" stands, and lets the inspector follow it.
    void Caret(const AnsiString& Text)
    {
        const size_t at = AnsiFind(Text, "|");
        Editor->Lines()->SetTextStr(Text.substr(0, at) + Text.substr(at + 1));
        editsel::SetSelStart(Editor, static_cast<int>(at));
        if (Inspector) Inspector->ReflectCaret(1);
    }
    AnsiString Value(const AnsiString& Name) const
    {
        for (int r = 0; r < Inspector->Grid->RowCount(); ++r)
            if (Inspector->Grid->Cells(0, r) == Name) return Inspector->Grid->Cells(1, r);
        return "<no row>";
    }
    int RowOf(const AnsiString& Name) const
    {
        for (int r = 0; r < Inspector->Grid->RowCount(); ++r)
            if (Inspector->Grid->Cells(0, r) == Name) return r;
        return -1;
    }
    AnsiString Text() const { return Editor->Lines()->GetTextStr(); }

    std::unique_ptr<TForm> Form;
    TPanel* Panel = nullptr;
    TEditor* Editor = nullptr;
    std::unique_ptr<TStyleInspector> Inspector;
};

TEST(StyleInspectorDefinitionTest, LinesParseByTheirOwnRules)
{
    const struct {
        const char* Line;
        const char* Name;
        std::vector<AnsiString> Values;
    } cases[] = {
        {"text-align,(left,right,center,justify,inherit)", "text-align", {"left", "right", "center", "justify", "inherit"}},
        {"color,(red,,blue)", "color", {"red", "", "blue"}},
        {"color,()", "color", {}},
        {"color,red", "color", {"ed"}},
        {"font-family,( %fontlist , serif )", "font-family", {"%fontlist", "serif"}},
        {"filter,(alpha(opacity=50),none)", "filter", {"alpha(opacity=50)", "none"}},
        {"no comma", "", {"o comma"}},
    };
    for (const auto& c : cases) {
        AnsiString name;
        TStringList values;
        TStyleInspector::ParseDefinitionLine(c.Line, name, &values);
        EXPECT_EQ(name, c.Name) << c.Line;
        std::vector<AnsiString> got;
        for (int i = 0; i < values.Count(); ++i) got.push_back(values[i]);
        EXPECT_EQ(got, c.Values) << c.Line;
    }
    EXPECT_TRUE(TStyleInspector::IsColorProperty("scrollbar-face-color"));
    EXPECT_FALSE(TStyleInspector::IsColorProperty("Color"));
}

TEST_F(StyleInspectorTest, LoadsTheSetWithPinnedRowsFirst)
{
    TStyleInspector* si = Open();
    std::vector<AnsiString> names;
    for (const auto& r : si->Rows) names.push_back(r->Name);
    EXPECT_EQ(names, (std::vector<AnsiString>{"text-align", "color", "background-color", "margin", "Color",
                                              "font-family", "content"}));
    EXPECT_TRUE(si->Rows[0]->Priority);
    EXPECT_FALSE(si->Rows[3]->Priority);
    EXPECT_TRUE(si->Rows[1]->IsColor);
    EXPECT_FALSE(si->Rows[4]->IsColor);
    EXPECT_EQ(si->FindSheet("COLOR"), si->Rows[1].get());
    EXPECT_TRUE(si->Grid->Visible());
    EXPECT_EQ(si->Grid->RowCount(), 7);

    // Pinning reloads: the row moves to the pinned block, in file order.
    si->SetPriority(RowOf("margin"), true);
    si->LoadDefinition();
    EXPECT_EQ(si->Rows[0]->Name, "margin");
    EXPECT_EQ(si->Rows[1]->Name, "text-align");
    TIniFile ini(Folder + "/Inspector/priority.ini");
    EXPECT_EQ(ini.ReadInteger("PRIORITY", "margin", 0), 1);
}

TEST_F(StyleInspectorTest, MissingAndInvalidSetsShowTheirStatus)
{
    auto* title = new TPanel(Form.get());
    const struct {
        std::string File;  // empty: no file
        const char* Status;
        const char* Title;
        bool Shown;
    } cases[] = {
        {"", "データなし", "IE6 - Not Found File", false},
        {"color,(red)\r\n", "不明なデータ", "IE6 - Invalid Data", false},
        {std::string("\x00\xff\x83\r\n[CS", 8), "不明なデータ", "IE6 - Invalid Data", false},
        {"[CSS]\r\n\r\ncolor,(red)\r\n", "", " IE6", true},
        {"[CSS]\r\ncolor,(red)\r\ncolor,(blue)\r\n", "", " IE6", true},
    };
    for (const auto& c : cases) {
        DeleteFile(Folder + "/Inspector/IE6.si");
        if (!c.File.empty()) Dir.Write("Inspector/IE6.si", c.File);
        Inspector.reset();
        Inspector = std::make_unique<TStyleInspector>(Form.get(), Panel, Editor);
        Inspector->TitlePanel = title;
        Inspector->Reload();
        EXPECT_EQ(Inspector->Grid->Visible(), c.Shown) << c.File;
        EXPECT_EQ(title->Caption(), c.Title) << c.File;
        if (!c.Shown) {
            EXPECT_EQ(Panel->Caption(), c.Status) << c.File;
        }
        EXPECT_FALSE(Inspector->HintPanel->Visible() && !c.Shown);
    }
    // The last set lists a name twice: both rows show, the first is found.
    EXPECT_EQ(Inspector->Rows.size(), 2u);
    EXPECT_EQ(Inspector->FindSheet("color"), Inspector->Rows[0].get());
}

TEST_F(StyleInspectorTest, ASetWithoutPropertiesHasNoPhantomRow)
{
    Dir.Write("Inspector/IE6.si", "[CSS]\r\n\r\ncolor,(red)\r\n");
    TStyleInspector* si = Open();
    Caret("p { color: red; |}");
    EXPECT_TRUE(si->Rows.empty());
    EXPECT_EQ(si->Grid->RowCount(), 1);
    EXPECT_EQ(si->SheetAt(0), nullptr);
    si->ClearAllProperties();
    si->ClearProperty(si->CurrentName());
    si->Reformat();
    si->SetPriority(0, true);
    EXPECT_EQ(Text(), "p { color: red; }");
    EXPECT_FALSE(FileExists(Folder + "/Inspector/priority.ini") &&
                 TIniFile(Folder + "/Inspector/priority.ini").ValueExists("PRIORITY", ""));
}

TEST_F(StyleInspectorTest, FollowsTheRuleAroundTheCaret)
{
    TStyleInspector* si = Open();
    Caret("body {\r\n  COLOR: green;\r\n  color: red;\r\n  color : blue !important ;\r\n  margin:0| ;text-align:left }\r\np{}");
    EXPECT_TRUE(si->Grid->Enabled());
    EXPECT_EQ(Value("color"), "blue");
    EXPECT_TRUE(si->FindSheet("color")->Important);
    EXPECT_EQ(Value("Color"), "") << "names match exactly";
    EXPECT_EQ(Value("margin"), "0");
    EXPECT_EQ(Value("text-align"), "left");
    EXPECT_EQ(si->FindSheet("margin")->Value, "0");

    // Between two rules the grid greys out and forgets the values.
    Caret("a { color: red } | b { color: blue }");
    EXPECT_FALSE(si->Grid->Enabled());
    EXPECT_EQ(Value("color"), "");
    EXPECT_FALSE(si->DropButton->Visible());

    // A brace beyond the 1000-byte windows is not seen.
    Caret("p { color: red;" + AnsiString(1000, ' ') + "| }");
    EXPECT_FALSE(si->Grid->Enabled());
    Caret("p {| color: red;" + AnsiString(1000, ' ') + "}");
    EXPECT_FALSE(si->Grid->Enabled());
    Caret("p { color: red;" + AnsiString(980, ' ') + "| }");
    EXPECT_EQ(Value("color"), "red");
}

TEST_F(StyleInspectorTest, TrailBytesAreNeverBracesOrSeparators)
{
    // ボ, マ and ポ end in the bytes of "{", "}" and "|".
    TStyleInspector* si = Open();
    Caret("h1 { content: \"ボ\"; color: red; font-family: \"マポ\"| }\r\n/* ボマ */");
    ASSERT_TRUE(si->Grid->Enabled());
    EXPECT_EQ(Value("content"), "\"ボ\"");
    EXPECT_EQ(Value("font-family"), "\"マポ\"");
    si->WriteProperty("color", "blue");
    EXPECT_EQ(Text(), "h1 {\r\n content: \"ボ\";\r\n color:blue;\r\n font-family: \"マポ\";\r\n}\r\n/* ボマ */");
    si->ReflectCaret(0);
    EXPECT_EQ(Value("color"), "blue");
    EXPECT_EQ(Value("content"), "\"ボ\"");
}

// The rule around the caret and its declarations are read past quoted strings and comments,
// wherever the caret stands in them; a value typed into the grid rewrites that rule only.
TEST_F(StyleInspectorTest, QuotesAndCommentsHoldNoBracesOrSeparators)
{
    TStyleInspector* si = Open();
    const struct {
        const char* Text;   // "|": the caret
        const char* Color;  // what the grid shows; null: the caret is in no rule, the grid greys
        const char* After;  // after "blue" is typed into the color row
    } cases[] = {
        // The caret inside a quoted "{b}", and after a quoted "{" left without its "}".
        {"a { background: url(\"a{|b}.png\"); color: red }", "red",
         "a {\r\n background: url(\"a{b}.png\");\r\n color:blue;\r\n}"},
        {"a { background: url(\"a{.png\");| color: red }", "red",
         "a {\r\n background: url(\"a{.png\");\r\n color:blue;\r\n}"},
        {"a { background: url('a}.png'); color: red| }", "red",
         "a {\r\n background: url('a}.png');\r\n color:blue;\r\n}"},
        // A comment's braces, colons and separators are its own, and it stays with its declaration.
        {"a { /* } */ color: red| }", "red", "a {\r\n /* } */ color:blue;\r\n}"},
        {"p { /* color: green; } */ margin: 0; color: red /* x; */|}", "red /* x; */",
         "p {\r\n /* color: green; } */ margin: 0;\r\n color:blue;\r\n}"},
        {"p { color: red; /* old: { blue } | */ }", "red", "p {\r\n color:blue;\r\n /* old: { blue }  */;\r\n}"},
        // ボ and マ end in the bytes of "{" and "}", in a selector, a string or a comment.
        {".マ { content: \"ボ;\"; /* マ */ color: red| }", "red",
         ".マ {\r\n content: \"ボ;\";\r\n /* マ */ color:blue;\r\n}"},
        // In a style block of a page: an apostrophe in the page's text takes in nothing past its line.
        {"<p>It's {here}</p>\r\n<style>\r\nh1 { font-family: \"a}b\"; color: red| }\r\n</style>", "red",
         "<p>It's {here}</p>\r\n<style>\r\nh1 {\r\n font-family: \"a}b\";\r\n color:blue;\r\n}\r\n</style>"},
        // A quote left open while typing is an ordinary character: the rest of the rule stays.
        {"p { content: \"abc; color: red| }", "red", "p {\r\n content: \"abc;\r\n color:blue;\r\n}"},
        // Braces in a comment or a string are no rule to write into.
        {"x { } /* { */ color: red; | /* } */", nullptr, nullptr},
        {"x { } q: \"{|\"; z: \"}\"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Caret(c.Text);
        const AnsiString before = Text();
        EXPECT_EQ(si->Grid->Enabled(), c.Color != nullptr);
        EXPECT_EQ(Value("color"), c.Color ? c.Color : "");
        if (!c.Color) {
            si->WriteProperty("color", "blue");
            EXPECT_EQ(Text(), before);
            continue;
        }
        si->Grid->SetRow(RowOf("color"));
        si->Grid->SetEditorMode(true);
        si->Grid->InplaceEditor()->SetText("blue");
        SimulateKeyStroke(si->Grid->InplaceEditor(), VK_RETURN, 0, "\r");
        EXPECT_EQ(Text(), c.After);
    }
}

// A value is one declaration's value: it may not end the declaration or the rule, nor leave
// anything open that would take in the rest of the rule.
TEST(StyleInspectorValueTest, AValueMayNotEndTheDeclarationOrTheRule)
{
    const char* const separators = "属性値の「;」「{」「}」は引用符かコメントの中でのみ使えます。";
    const char* const unclosed = "属性値の引用符、括弧またはコメントが閉じていません。";
    const struct {
        const char* Value;
        const char* Fault;  // empty: accepted
    } cases[] = {
        {"9px", ""},
        {"", ""},
        {"url(\"a{b}.png\")", ""},
        {"'x}' \"y{\"", ""},
        // Quotes and comments, read as the rule around the caret is: what they hold is theirs.
        {"\"a;b\"", ""},
        {"red /* ; */", ""},
        {"red /* } */", ""},
        {"\"a\\\"}\"", ""},  // an escaped quote does not end the string
        {"ボマ", ""},           // trail bytes 0x7B and 0x7D
        {"\"ソ\" \"表\"", ""},  // trail byte 0x5C is no escape
        {"9px }", separators},
        {"9px; color: blue", separators},
        {"a{b", separators},
        {"9px } body { color: blue", separators},
        {"\"a\";b", separators},
        {"url(a.png);x", separators},
        {"ボ;", separators},
        // Parentheses do not hide a ";" or a brace from the rule's reading.
        {"url(data:image/png;base64,AA)", separators},
        {"calc({a} + 1)", separators},
        {"\"abc", unclosed},
        {"'ソ", unclosed},
        {"url(a.png", unclosed},
        {"red /* x", unclosed},
        {"attr[x", unclosed},
        {"(\"a)\"", unclosed},
    };
    for (const auto& c : cases) EXPECT_EQ(TStyleInspector::ValueFault(c.Value), AnsiString(c.Fault)) << c.Value;

    // Line breaks become blanks, as in a one-line field; nothing else changes.
    const struct {
        const char* Value;
        const char* Line;
    } lines[] = {
        {"9px\r\n}\r\nbody {\r\ncolor: blue", "9px } body { color: blue"},
        {"a\rb\nc\r\n\r\nd", "a b c  d"},
        {"ボ\r\nマ\n", "ボ マ "},
        {"no break", "no break"},
    };
    for (const auto& l : lines) EXPECT_EQ(TStyleInspector::OneLineValue(l.Value), l.Line) << l.Value;
}

TEST_F(StyleInspectorTest, WritesValuesBackOneUndoStepEach)
{
    Dir.Write("Kelvadore.ini", "[STYLESHEET]\r\nIndentType=1\r\n");
    TStyleInspector* si = Open();
    Caret("p { color: red; width: 5px |}");
    const AnsiString before = Text();
    si->Grid->SetRow(RowOf("margin"));
    si->Grid->SetEditorMode(true);
    si->Grid->InplaceEditor()->SetText("2em");
    SimulateKeyStroke(si->Grid->InplaceEditor(), VK_RETURN, 0, "\r");
    EXPECT_EQ(Text(), "p {\r\n  color: red;\r\n  width: 5px;\r\n  margin:2em;\r\n}");
    EXPECT_EQ(Value("margin"), "2em") << "Enter refills the grid";
    Editor->Undo();
    EXPECT_EQ(Text(), before);

    si->ReflectCaret(0);
    si->Grid->SetRow(RowOf("color"));
    si->ToggleImportant();
    EXPECT_EQ(Text(), "p {\r\n  color:red !important;\r\n  width: 5px;\r\n}");
    si->ReflectCaret(0);
    EXPECT_TRUE(si->FindSheet("color")->Important);
    si->Reformat();
    EXPECT_EQ(Text(), "p {\r\n  color:red !important;\r\n  width: 5px;\r\n}");

    // Pasting a value that carries "!important" writes it once.
    si->Grid->SetRow(RowOf("margin"));
    Clipboard()->SetAsText("1px !important");
    Form->Show();
    si->ShowRuleValue("margin", "1px !important");
    si->WriteProperty("margin", Value("margin"));
    EXPECT_EQ(Text(), "p {\r\n  color:red !important;\r\n  width: 5px;\r\n  margin:1px !important;\r\n}");

    // Clearing all removes every declaration that has a row, nothing else.
    si->ReflectCaret(0);
    si->ClearAllProperties();
    EXPECT_EQ(Text(), "p {\r\n  width: 5px;\r\n}");
    EXPECT_EQ(Value("color"), "");
}

// A rule inside a media query keeps its place in the query's indentation when a value is typed
// into the grid, with blanks as with tabs.
TEST_F(StyleInspectorTest, ARuleInsideAMediaQueryKeepsItsIndentation)
{
    TStyleInspector* si = Open();
    const struct {
        const char* indentType;
        const char* text;  // "|": the caret
        const char* after;
    } cases[] = {
        {"0", "@media print {\r\n  p.note { color: red;| margin: 0 }\r\n}\r\n",
         "@media print {\r\n  p.note {\r\n   color: red;\r\n   margin:2em;\r\n  }\r\n}\r\n"},
        {"4", "@media print {\r\n\tp.note {\r\n\t\tcolor: red;|\r\n\t}\r\n}\r\n",
         "@media print {\r\n\tp.note {\r\n\t\tcolor: red;\r\n\t\tmargin:2em;\r\n\t}\r\n}\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Dir.Write("Kelvadore.ini", AnsiString("[STYLESHEET]\r\nIndentType=") + c.indentType + "\r\n");
        Caret(c.text);
        si->Grid->SetRow(RowOf("margin"));
        si->Grid->SetEditorMode(true);
        si->Grid->InplaceEditor()->SetText("2em");
        SimulateKeyStroke(si->Grid->InplaceEditor(), VK_RETURN, 0, "\r");
        EXPECT_EQ(Text(), c.after);
        EXPECT_EQ(Value("margin"), "2em");
    }
}

TEST_F(StyleInspectorTest, APropertyWrittenTwiceIsRewrittenWhereTheGridReadsIt)
{
    TStyleInspector* si = Open();
    Caret("r{color:red;color:blue|}");
    ASSERT_EQ(Value("color"), "blue");
    si->WriteProperty("color", "green");
    EXPECT_EQ(Text(), "r{\r\n color:red;\r\n color:green;\r\n}");
    si->ReflectCaret(0);
    EXPECT_EQ(Value("color"), "green");
}

TEST_F(StyleInspectorTest, NothingIsWrittenOnceTheCaretLeftTheRule)
{
    TStyleInspector* si = Open();
    Caret("p { color: red |} q");
    editsel::SetSelStart(Editor, static_cast<int>(Text().size()));
    si->WriteProperty("color", "blue");
    EXPECT_EQ(Text(), "p { color: red } q");
}

TEST_F(StyleInspectorTest, DropListExpandsTheFavouritesAndWritesTheChoice)
{
    TStringList favourites;
    favourites.Add("#123456,mine");
    favourites.Add("navy,");
    SaveColorList(&favourites, "default.clr");
    TStyleInspector* si = Open();
    Caret("p { color: blue |}");
    si->Grid->SetRow(RowOf("color"));
    si->PlaceDropButton();
    EXPECT_TRUE(si->DropButton->Enabled());
    si->ShowDropList();
    std::vector<AnsiString> items;
    for (int i = 0; i < si->DropList->Items()->Count(); ++i) items.push_back(si->DropList->Items()->Get(i));
    EXPECT_EQ(items, (std::vector<AnsiString>{"red", "#123456", "navy", "blue"}));
    EXPECT_EQ(si->DropList->ItemIndex(), 3);
    EXPECT_TRUE(si->DropPanel->Visible());
    EXPECT_TRUE(si->DropButton->Down());
    si->DropList->SetItemIndex(1);
    si->DropList->OnClick(si->DropList);
    EXPECT_EQ(Text(), "p {\r\n color:#123456;\r\n}");
    EXPECT_FALSE(si->DropPanel->Visible());
    EXPECT_FALSE(si->DropButton->Down());

    // A row without values has no drop button.
    si->ReflectCaret(0);
    si->Grid->SetRow(RowOf("Color"));
    si->PlaceDropButton();
    EXPECT_TRUE(si->DropButton->Enabled());
    Dir.Write("Inspector/IE6.si", "[CSS]\r\ncolor,()\r\n");
    si->Reload();
    si->ReflectCaret(0);
    si->PlaceDropButton();
    EXPECT_FALSE(si->DropButton->Enabled());
}

TEST_F(StyleInspectorTest, AnUnwritablePriorityFileGivesTheSettingsFileMessage)
{
    TStyleInspector* si = Open();
    DeleteFile(Folder + "/Inspector/priority.ini");
    ForceDirectory(Folder + "/Inspector/priority.ini");
    try {
        si->SetPriority(0, true);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().find("priority.ini に書き込めません"), AnsiString::npos);
    }
}

TEST_F(StyleInspectorTest, ColumnSplitStaysInsideTheGrid)
{
    TStyleInspector* si = Open();
    Caret("p { |}");
    TStringGrid* g = si->Grid;
    const int split = g->ColWidths(0);
    SimulateMouse(g, WM_MOUSEMOVE, 0, split + 2, 5);
    EXPECT_EQ(g->Cursor(), crHSplit);
    SimulateMouse(g, WM_LBUTTONDOWN, ssLeft, split + 2, 5);
    SimulateMouse(g, WM_MOUSEMOVE, ssLeft, 3, 5);
    EXPECT_EQ(g->ColWidths(0), 10);
    SimulateMouse(g, WM_MOUSEMOVE, ssLeft, g->Width() + 50, 5);
    EXPECT_EQ(g->ColWidths(0), g->Width() - 20);
    EXPECT_EQ(g->ColWidths(1), std::max(0, g->ClientWidth() - g->ColWidths(0) - 1));
    SimulateMouse(g, WM_LBUTTONUP, 0, g->Width() + 50, 5);
    SimulateMouse(g, WM_MOUSEMOVE, 0, 40, 5);
    EXPECT_EQ(g->Cursor(), crDefault);
    const int width = g->ColWidths(0);
    Inspector.reset();
    EXPECT_EQ(TIniFile(Folder + "/Kelvadore.ini").ReadInteger("STYLEINSPECTOR", "SplitWidth", 0), width);
}

TEST_F(StyleInspectorTest, ActiveLimitedKeepsAnUntitledDocumentDisabled)
{
    Dir.Write("Kelvadore.ini", "[STYLEINSPECTOR]\r\nActiveLimited=1\r\n");
    TStyleInspector* si = Open();
    Caret("<style> p { color: red | } </style>");
    EXPECT_FALSE(si->Grid->Enabled());
    EXPECT_EQ(Value("color"), "");
}

TEST_F(StyleInspectorTest, CellsDrawSwatchesAndGreyOutsideARule)
{
    TStyleInspector* si = Open();
    Caret("p { color: #f00; background-color: transparent |}");
    TStringGrid* g = si->Grid;
    g->Repaint();
    const TRect color = g->CellRect(1, RowOf("color"));
    EXPECT_EQ(g->Canvas()->Pixels(color.Left + 8, color.Top + 8), clRed);
    const TRect back = g->CellRect(1, RowOf("background-color"));
    bool white = false, silver = false;
    for (int x = back.Left + 3; x < back.Left + 15; ++x) {
        white = white || g->Canvas()->Pixels(x, back.Top + 8) == clWhite;
        silver = silver || g->Canvas()->Pixels(x, back.Top + 8) == clSilver;
    }
    EXPECT_TRUE(white && silver) << "hatched";

    Caret("| p { }");
    g->Repaint();
    const TRect name = g->CellRect(0, RowOf("color"));
    // The name is drawn, in grey: nothing darker than 0x80 in any channel.
    bool drawn = false, dark = false;
    for (int x = name.Left + 15; x < name.Right; ++x)
        for (int y = name.Top + 1; y < name.Bottom - 1; ++y) {
            const TColor p = g->Canvas()->Pixels(x, y);
            const int r = p & 0xFF, gr = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
            drawn = drawn || r < 0xF0;
            dark = dark || r < 0x80 || gr < 0x80 || b < 0x80;
        }
    EXPECT_TRUE(drawn);
    EXPECT_FALSE(dark);
}

// A name cell's look follows its row's state and the display options at every repaint.
TEST_F(StyleInspectorTest, NameCellsTakeTheLookOfTheirStateAndTheOptions)
{
    const TStyleInspector::TDisplayOptions kept = TStyleInspector::Options;
    TStyleInspector* si = Open();
    TStringGrid* g = si->Grid;
    auto back = [&](const char* Name) {
        g->Repaint();
        const TRect r = g->CellRect(0, RowOf(Name));
        return g->Canvas()->Pixels(r.Right - 3, r.Top + 3);
    };
    TStyleInspector::Options.ActiveBackColor = clAqua;
    TStyleInspector::Options.NormalBackColor = clYellow;
    Caret("p { color: red |}");
    g->SetRow(RowOf("content"));
    EXPECT_EQ(back("color"), clAqua);
    EXPECT_EQ(back("margin"), clYellow);
    EXPECT_EQ(back("content"), ColorToRGB(clHighlight));
    Caret("p { margin: 0 |}");
    EXPECT_EQ(back("color"), clYellow);
    EXPECT_EQ(back("margin"), clAqua);
    Caret("| p { }");
    EXPECT_EQ(back("margin"), clWhite) << "grey outside a rule";
    TStyleInspector::Options.ActiveBackColor = clFuchsia;
    Caret("p { margin: 0 |}");
    EXPECT_EQ(back("margin"), clFuchsia);
    TStyleInspector::Options = kept;
}

}  // namespace
