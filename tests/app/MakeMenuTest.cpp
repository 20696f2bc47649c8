// The Make menu: its layout, pictures and keys, and what its tag commands put into the editor: fixed and option-driven tags, the STYLE and SCRIPT elements, the list builder, the history buttons.
#include "AppTesting.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "vcl/ComCtrls.h"
#include "vcl/ImgList.h"
#include "vcl/StdCtrls.h"
#include "vcl/IniFiles.h"

namespace {

class MakeMenuTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        M = Start();
        Memo = M->Memo;
    }
    void Set(const char* Key, int Value) { TIniFile(Folder + "/Kelvadore.ini").WriteInteger("HTML", Key, Value); }
    // A fresh text with Length bytes selected from Start.
    void Text(const AnsiString& Text, int Start = 0, int Length = 0)
    {
        Memo->Lines()->SetTextStr(Text);
        Memo->SetSelection(Start, Length);
    }
    AnsiString Text() const { return Memo->Lines()->GetTextStr(); }
    void Run(const AnsiString& Item) { M->Item(Item)->Click(); }
    TStringList* Log() const { return M->HtmlMethod->InsertTagLog(); }

    TMain* M = nullptr;
    TEditor* Memo = nullptr;
};

TEST_F(MakeMenuTest, TheMenuFollowsTheFindMenuWithItsListsSubmenusAndSeparators)
{
    TMenuItem* bar = M->MainMenu->Items();
    ASSERT_EQ(bar->IndexOf(M->MakeMenu), bar->IndexOf(M->FindMenu) + 1);
    EXPECT_EQ(M->MakeMenu->Caption(), "作成(&M)");
    std::vector<AnsiString> names;
    for (int i = 0; i < M->MakeMenu->Count(); ++i) {
        TMenuItem* m = M->MakeMenu->Items(i);
        names.push_back(m->IsLine() ? AnsiString("-") : m->Name());
    }
    EXPECT_EQ(names, std::vector<AnsiString>({"UserTagMainMenu", "InsertTagLogMenu", "-", "Hp_Style", "Hp_JavaScript",
                                              "-", "Hp_All", "-", "Hp_Font", "Hp_Logic", "SpecialwordMainMenu",
                                              "Hp_List", "-", "Hp_Layout", "Hp_Object", "-", "Hp_Table", "Hp_Form",
                                              "-", "Hp_Other"}));
    EXPECT_EQ(M->Item("Hp_Style")->Caption(), "スタイルシート(&C)         ");
    EXPECT_EQ(M->Item("Hp_All")->Items(0), M->Item("Hp_Frame"));
    EXPECT_EQ(M->Item("TagNoframes")->Parent(), M->Item("Hp_Frame"));
    EXPECT_EQ(M->Item("InsertTagLogMenu")->Items(0), M->Item("ClearInsertTagLog"));
    TMenuItem* words = M->Item("SpecialwordMainMenu");
    ASSERT_EQ(words->Count(), 1);
    EXPECT_EQ(words->Items(0)->Caption(), "（登録されていません）");
    EXPECT_FALSE(words->Items(0)->Enabled());

    const struct {
        const char* Name;
        TShortCut Key;
        int Icon;
    } keys[] = {{"TagB", scCtrl | 'B', 25},        {"TagI", scCtrl | 'I', 26}, {"TagU", scCtrl | 'U', 27},
                {"TagP", scCtrl | 'P', 67},        {"TagBR", scShift | VK_RETURN, 64},
                {"TagLabel", 0, 110},              {"BuildTableEx", 0, 0}};
    for (const auto& k : keys) {
        EXPECT_EQ(M->Item(k.Name)->ShortCut(), k.Key) << k.Name;
        EXPECT_EQ(M->Item(k.Name)->Tag, k.Icon) << k.Name;
    }
    // The dialog and builder commands are there and enabled.
    for (const char* name : {"TagA", "TagTable", "BuildMap"}) EXPECT_TRUE(M->Item(name)->Enabled()) << name;
    EXPECT_TRUE(M->Item("TagB")->Enabled());
}

// Every enabled command inserts something and has its picture, the one empty command aside.
TEST_F(MakeMenuTest, EveryEnabledCommandChangesTheTextAndHasAPicture)
{
    // The commands: every item below the submenus (the lists before them are filled elsewhere).
    std::vector<TMenuItem*> commands;
    std::vector<TMenuItem*> walk;
    for (int i = 0; i < M->MakeMenu->Count(); ++i)
        if (M->MakeMenu->Items(i)->Name().rfind("Hp_", 0) == 0) walk.push_back(M->MakeMenu->Items(i));
    while (!walk.empty()) {
        TMenuItem* m = walk.back();
        walk.pop_back();
        for (int i = 0; i < m->Count(); ++i) (m->Items(i)->Count() > 0 ? walk : commands).push_back(m->Items(i));
    }
    ASSERT_GT(commands.size(), 100u);
    // A command that asks for a value gets "x" and OK; so do the required fields of the tag dialogs.
    ShowModalHandler = [](TForm* F) {
        for (const char* name : {"ValueBox", "Rt", "Coords", "ColsRows", "Name", "Content", "Href", "Zindex"})
            if (auto* value = dynamic_cast<TControl*>(F->FindComponent(name))) value->SetText("x");
        // The frame builder writes nothing without a frame.
        if (auto* add = dynamic_cast<TToolButton*>(F->FindComponent("AddNewFrame"))) add->Click();
        for (const char* name : {"Button1", "Ok"})
            if (auto* ok = dynamic_cast<TButton*>(F->FindComponent(name))) ok->Click();
        return mrNone;
    };
    int enabled = 0;
    for (TMenuItem* c : commands) {
        EXPECT_LT(c->Tag, M->HtmlButtonList->Count()) << c->Name();
        EXPECT_EQ(c->ImageIndex(), c->Tag) << c->Name();
        // The quick table is modeless: it waits for the pointer; the map builder needs a picture.
        // Their own tests drive them.
        if (!c->Enabled() || c->Name() == "BuildTableEx" || c->Name() == "BuildTable" || c->Name() == "BuildMap") continue;
        // The gradation builder and the wizards have no OK; tests/builders drives them.
        if (c->Name() == "BuildGradationStr" || c->Name() == "BuildScriptRoleOver" ||
            c->Name() == "BuildScriptOpenWindow" || c->Name() == "BuildScriptStatusMsg") {
            ++enabled;
            continue;
        }
        ++enabled;
        Text("word", 0, 4);
        c->Click();
        EXPECT_NE(Text(), "word") << c->Name();
    }
    ShowModalHandler = nullptr;
    EXPECT_EQ(enabled, 110);
    Text("word", 0, 4);
    Run("BuildTableEx");
    EXPECT_EQ(Text(), "word");
}

TEST_F(MakeMenuTest, APairWrapsTheSelectionInTheLetterCaseOfTheSettings)
{
    Set("TagFormat", 1);
    Text("a word b", 2, 4);
    Run("TagB");
    EXPECT_EQ(Text(), "a <b>word</b> b");
    EXPECT_EQ(Memo->SelText(), "word");
    EXPECT_EQ(Log()->Get(0), "<B>|</B>");
    // The change marks the document modified.
    EXPECT_EQ(M->AppInfo->GetActiveItem()->Modified, 1);
    // Nothing selected: the caret stands between the tags.
    Set("TagFormat", 0);
    Text("ab", 1);
    Run("TagDivLeft");
    EXPECT_EQ(Text(), "a<DIV ALIGN=\"left\"></DIV>b");
    EXPECT_EQ(Memo->SelStart(), 19);
    // A single tag replaces the selection; the comment pair takes its blanks.
    Text("abc", 1, 1);
    Run("TagNoBr");
    EXPECT_EQ(Text(), "a<NOBR>c");
    Text("x", 0, 1);
    Run("TagComment");
    EXPECT_EQ(Text(), "<!-- x -->");
    Run("ClearInsertTagLog");
    EXPECT_EQ(Log()->Count(), 0);
}

TEST_F(MakeMenuTest, OptionDrivenTagsFollowTheSettingsAtEachClick)
{
    const struct {
        const char* Item;
        const char* Key;  // null: the key missing
        int Value;
        const char* Expected;
    } cases[] = {
        {"TagP", nullptr, 0, "<P>x</P>"},
        {"TagP", "CloseP", 0, "<P>"},
        {"TagLI", "CloseLI", 1, "<LI>x</LI>"},
        {"TagLI", "CloseLI", 0, "<LI>"},
        {"TagBR", nullptr, 0, "<BR>"},
        {"TagBR", "ReturnWithBR", 1, "<BR>\r\n"},
        {"TagCenter", nullptr, 0, "<DIV ALIGN=\"center\">x</DIV>"},
        {"TagCenter", "DivCentering", 0, "<CENTER>x</CENTER>"},
    };
    for (const auto& c : cases) {
        TIniFile(Folder + "/Kelvadore.ini").EraseSection("HTML");
        if (c.Key) Set(c.Key, c.Value);
        Text("x", 0, 1);
        Run(c.Item);
        EXPECT_EQ(Text(), c.Expected) << c.Item << " " << (c.Key ? c.Key : "");
    }
    // After "<BR>" and a line break the caret stands at the start of the next line.
    Set("ReturnWithBR", 1);
    Text("x", 0, 1);
    Run("TagBR");
    EXPECT_EQ(Memo->Row(), 1);
    EXPECT_EQ(Memo->Col(), 0);
}

TEST_F(MakeMenuTest, StyleAndScriptPutTheCommentMarkersOnLinesOfTheirOwn)
{
    Set("TagFormat", 1);
    Text("");
    Run("TagStyleCss");
    EXPECT_EQ(Text(), "<style type=\"text/css\">\r\n<!--\r\n\r\n-->\r\n</style>");
    EXPECT_EQ(Memo->SelStart(), 31);  // on the empty line between the markers
    EXPECT_EQ(Log()->Get(0), "\r\n<!--\r\n|\r\n-->\r\n");
    EXPECT_EQ(Log()->Get(1), "<STYLE TYPE=\"text/css\">|</STYLE>");

    Set("TagFormat", 0);
    Text("f();", 0, 4);
    Run("TagScript");
    EXPECT_EQ(Text(), "<SCRIPT LANGUAGE=\"javascript\">\r\n<!--\r\nf();\r\n//-->\r\n</SCRIPT>");
    EXPECT_EQ(Memo->SelText(), "f();");
    Set("textJavaScript", 1);
    Text("");
    Run("TagScript");
    EXPECT_EQ(Text(), "<SCRIPT TYPE=\"text/javascript\">\r\n<!--\r\n\r\n//-->\r\n</SCRIPT>");
}

TEST_F(MakeMenuTest, TheListBuilderMakesEachTouchedRowAnItem)
{
    // The caret in a row, nothing selected: that row.
    Text("a\r\nb\r\n", 1);
    Run("BuildList");
    EXPECT_EQ(Text(), "<UL>\r\n <LI>a</LI>\r\n</UL>\r\n\r\nb\r\n");
    // A selection from the middle of one row to the middle of the next: both whole rows.
    Set("TagFormat", 1);
    Text("x\r\nabc\r\ndef\r\ny", 4, 6);
    Run("BuildList");
    EXPECT_EQ(Text(), "x\r\n<ul>\r\n <li>abc</li>\r\n <li>def</li>\r\n</ul>\r\n\r\ny");
    // An empty row gives the list tags alone; one undo takes the list back.
    Text("a\r\n\r\nb", 3);
    Run("BuildList");
    EXPECT_EQ(Text(), "a\r\n<ul>\r\n</ul>\r\n\r\nb");
    Memo->Undo();
    EXPECT_EQ(Text(), "a\r\n\r\nb");
    // Nothing goes into the log.
    EXPECT_EQ(Log()->Count(), 0);
}

TEST_F(MakeMenuTest, HistoryButtonsReplaceTheSelectionWithoutALogEntry)
{
    Set("TagFormat", 1);
    Text("old", 0, 3);
    Run("BuildScriptHistoryBack");
    EXPECT_EQ(Text(), "<input type=\"button\" value=\"戻る\" onclick=\"history.back()\">");
    Text("");
    Run("BuildScriptHistoryForward");
    EXPECT_EQ(Text(), "<input type=\"button\" value=\"進む\" onclick=\"history.forward()\">");
    EXPECT_EQ(Log()->Count(), 0);
}

}  // namespace
