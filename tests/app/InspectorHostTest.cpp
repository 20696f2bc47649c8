// The main window's style inspector and favourite colours: page switching with the caret, undo, the script object, the favourite-colour window's commands and geometry.
#include "app/AppTesting.h"
#include "css/Tstyleinspector.h"
#include "html/EditorSelection.h"
#include "script/Tkvsscript.h"
#include "stores/Ufavoritecolor.h"
#include "vcl/IniFiles.h"
#include "vcl/Menus.h"

namespace {

class InspectorHostTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        Dir.Write("Inspector/IE6.si", "[CSS]\r\ncolor,(red,blue)\r\nmargin,(auto)\r\n");
        Dir.Write("Kelvadore.ini", "[EXPANSIONPANEL]\r\nVisible=1\r\nLastPage=1\r\n[BOOT]\r\nRestoreTabs=0\r\n");
    }
    void Caret(const AnsiString& Text)
    {
        const size_t at = Text.find('|');
        Window->Memo->Lines()->SetTextStr(Text.substr(0, at) + Text.substr(at + 1));
        editsel::SetSelStart(Window->Memo, static_cast<int>(at));
        Window->MemoCaretMoved(Window->Memo);
    }
    AnsiString Text() const { return Window->Memo->Lines()->GetTextStr(); }
};

TEST_F(InspectorHostTest, PagesFollowTheCaretAndUndoRereadsTheRule)
{
    TMain* m = Start();
    ASSERT_TRUE(m->Inspector);
    EXPECT_EQ(m->StyleInspectorTitlePanel->Caption(), " IE6");
    Caret("p { color: red |}");
    EXPECT_EQ(m->ExpansionPage(), 0);
    EXPECT_EQ(m->Inspector->Grid->Cells(1, 0), "red");
    Caret("p { color: red } |");
    EXPECT_EQ(m->ExpansionPage(), 1);
    Caret("p { color: red |}");
    m->Inspector->WriteProperty("color", "blue");
    EXPECT_EQ(m->Inspector->Grid->Cells(1, 0), "blue") << "the rewrite moved the caret";
    m->EditUndoClick(nullptr);
    EXPECT_EQ(Text(), "p { color: red }");
    EXPECT_EQ(m->Inspector->Grid->Cells(1, 0), "red");

    // Without AutoActive the pages stay.
    TIniFile(Folder + "/Kelvadore.ini").WriteInteger("STYLEINSPECTOR", "AutoActive", 0);
    m->Inspector->Reload();
    m->ShowExpansionPage(1);
    Caret("p { color: red |}");
    EXPECT_EQ(m->ExpansionPage(), 1);
    Boxes.Answer = IDNO;  // the changes go
    EXPECT_TRUE(Finish());
}

TEST_F(InspectorHostTest, ScriptObjectClearsTheRule)
{
    // Scripts reach the window from the application, as the program's own window is.
    Window.reset(new TMain(Application));
    Window->Show();
    TMain* m = Window.get();
    Caret("p { color: red; margin: auto; width: 1px |}");
    m->Inspector->Grid->SetRow(1);
    Dir.Write("kvs/basic.kvs", "event Main.onClick()\r\n{\r\nMain.StyleInspector.ClearSelAttr()\r\n};\r\n");
    m->Script->FireEvent(m, 2, TKvsScript::EventInfo());
    EXPECT_EQ(Text(), "p {\r\n color: red;\r\n width: 1px;\r\n}");
    Dir.Write("kvs/basic.kvs", "event Main.onClick()\r\n{\r\nMain.StyleInspector.ClearAllAttr()\r\n};\r\n");
    m->Script->FireEvent(m, 2, TKvsScript::EventInfo());
    EXPECT_EQ(Text(), "p {\r\n width: 1px;\r\n}");
    Boxes.Answer = IDNO;
    EXPECT_TRUE(Finish());
}

TEST_F(InspectorHostTest, FavouriteColourWindowComesAfterTheMainWindowAndKeepsItsPlace)
{
    TMain* m = Start();
    auto form = std::make_unique<TFavoriteColorForm>(nullptr);
    EXPECT_EQ(form->FavoriteColor->TargetEditor, m->Memo);
    EXPECT_TRUE(FileExists(Folder + "/Colors/default.clr"));
    EXPECT_FALSE(form->Visible());
    m->Item("ShowFavoriteColor")->Click();
    EXPECT_TRUE(form->Visible());
    form->SetBounds(30, 40, 210, 320);
    EXPECT_TRUE(Finish());
    TIniFile ini(Folder + "/Kelvadore.ini");
    EXPECT_EQ(ini.ReadInteger("FavoriteColor", "Width", 0), 210);
    EXPECT_EQ(ini.ReadInteger("FavoriteColor", "Visible", 0), 1);
    form.reset();
    EXPECT_EQ(ini.ReadString("FAVORITECOLOR", "ClrName", ""), "default.clr");
}

}  // namespace
