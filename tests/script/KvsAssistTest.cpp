// The Script Assist window: errors, calls, variables and includes while it is open, its menu check mark, its settings and the error-triggered opening.
#include "script/KvsTesting.h"

#include "script/Uscriptassist.h"
#include "vcl/ImgList.h"
#include "vcl/IniFiles.h"
#include "vcl/Menus.h"

namespace {

class KvsAssistTest : public KvsTest {
protected:
    void SetUp() override
    {
        KvsTest::SetUp();
        Item = new TMenuItem(Main);
        Item->SetName("ShowScriptAssist");
        Kvs->AssistMenuItem = Item;
        Icons = new TImageList(Main);
        TBitmap picture;
        picture.SetSize(16 * 60, 16);
        Icons->AddMasked(&picture, clFuchsia);
        Kvs->SmallImages = Icons;
    }
    void TearDown() override
    {
        Kvs->HideScriptAssist();
        Application->ProcessMessages();  // the closed window deletes itself
        KvsTest::TearDown();
    }
    TScriptAssistForm* Form() const { return Kvs->ScriptAssistForm(); }
    void SetIni(const AnsiString& Section, const AnsiString& Key, const AnsiString& Value)
    {
        TIniFile(Folder() + "/Kelvadore.ini").WriteString(Section, Key, Value);
    }
    static std::vector<AnsiString> Row(TListItem* Item)
    {
        std::vector<AnsiString> r{Item->Caption()};
        for (int i = 0; i < Item->SubItems()->Count(); ++i) r.push_back(Item->SubItems()->Strings(i));
        return r;
    }
    TMenuItem* Item = nullptr;
    TImageList* Icons = nullptr;
};

TEST_F(KvsAssistTest, ErrorsShowNewestFirstWithTheirDetail)
{
    Run("$a = 1\nNothing()\n");  // nothing reaches a closed window
    Kvs->ShowScriptAssist();
    ASSERT_TRUE(Form());
    EXPECT_TRUE(Item->Checked());
    EXPECT_EQ(Form()->ErrorLogList->ItemCount(), 0);
    EXPECT_EQ(Form()->Caption(), "スクリプトアシスト");
    Run("Main.Gone.Insert(x)\nInclude(missing.kvs)\n");
    TListView* list = Form()->ErrorLogList;
    ASSERT_EQ(list->ItemCount(), 2);
    std::vector<AnsiString> warning = Row(list->Items(0));
    warning.pop_back();  // the time
    EXPECT_EQ(warning, (std::vector<AnsiString>{"", "File_NoExists［警告］", "読み込もうとしたファイルが見つかりませんでした。",
                                                "NULL", Folder() + "/kvs/missing.kvs"}));
    EXPECT_EQ(list->Items(0)->ImageIndex(), 8);
    EXPECT_EQ(list->Items(1)->ImageIndex(), 12);
    EXPECT_EQ(list->Items(1)->SubItems()->Strings(1), "参照しようとしたオブジェクト Main.Gone が見つかりませんでした。");
    EXPECT_EQ(list->Items(1)->SubItems()->Strings(2), "Main.Gone");
    EXPECT_EQ(list->Selected(), list->Items(0));  // the newest row is the focused one
    list->SetSelected(list->Items(1));
    const AnsiString memo = Form()->Memo->Lines()->Text();
    EXPECT_EQ(memo, "　　　　種類：NoObject\r\n　　　対象行：Main.Gone.Insert(x)\r\nオブジェクト：Main.Gone\r\n"
                    "　　　　時刻：" + list->Items(1)->SubItems()->Strings(4) + "\r\n" + AnsiString(64, '-') +
                    "\r\n参照しようとしたオブジェクト Main.Gone が見つかりませんでした。\r\n");
}

TEST_F(KvsAssistTest, BootScriptAssistOpensTheWindowAtTheFirstError)
{
    Run("Nothing()");
    EXPECT_FALSE(Form());
    SetIni("KVS", "BootScriptAssist", "1");
    Run("$x = 1\nNothing()\n");
    ASSERT_TRUE(Form());
    EXPECT_TRUE(Item->Checked());
    ASSERT_EQ(Form()->ErrorLogList->ItemCount(), 1);
    EXPECT_EQ(Form()->ErrorLogList->Items(0)->SubItems()->Strings(0), "Mthd_NotFound");
}

TEST_F(KvsAssistTest, CallsAreLoggedAfterTheyReturnOnAlternatingRows)
{
    Kvs->ShowScriptAssist();
    WriteScript("event Main.onShow()\n{\nInclude(basic.kvs)\nF(1, \"a,b\")\n};\n"
                "function F($var0,$var1)\n{\nGetStrLen(x)\n};\n");
    Fire(Main, 0);
    TListView* log = Form()->CallLog;
    ASSERT_EQ(log->ItemCount(), 4);
    auto row = [&](int i) {
        std::vector<AnsiString> r = Row(log->Items(i));
        r.pop_back();
        return r;
    };
    EXPECT_EQ(row(0), (std::vector<AnsiString>{"basic.kvs", "function", "F", "1, \"a,b\""}));
    EXPECT_EQ(row(1), (std::vector<AnsiString>{"basic.kvs", "function", "GetStrLen", "x"}));  // inside F, below it
    EXPECT_EQ(row(2), (std::vector<AnsiString>{"basic.kvs", "function", "Include", "basic.kvs"}));
    EXPECT_EQ(row(3), (std::vector<AnsiString>{"basic.kvs", "event", "Main.onShow", "<変数テーブルを参照>"}));
    EXPECT_EQ(log->Items(0)->ImageIndex(), 57);
    TListCellStyle even, odd;
    Form()->CallLogCustomDrawItem(log, log->Items(0), even);
    Form()->CallLogCustomDrawItem(log, log->Items(1), odd);
    EXPECT_EQ(even.Background, clNone);
    EXPECT_EQ(odd.Background, static_cast<TColor>(0x00FBF1F0));
    // The include page was refilled by Include, the icon page lists the small icons.
    ASSERT_EQ(Form()->IncludeList->Items()->Count(), 1);
    EXPECT_EQ(Form()->IncludeList->Items()->Strings(0), Folder() + "/kvs/basic.kvs");
    ASSERT_EQ(Form()->IconList->ItemCount(), 60);
    EXPECT_EQ(Form()->IconList->Items(57)->Caption(), "57");
    EXPECT_EQ(Form()->IconList->Items(57)->ImageIndex(), 57);
}

TEST_F(KvsAssistTest, TheVariablePageShowsTheTableAfterEachRun)
{
    Kvs->ShowScriptAssist();
    Run("$a = 1\n$b = \"two words\"\n$a = 3\n");
    const AnsiString page = Form()->VarList->Lines()->Text();
    EXPECT_EQ(page.substr(0, 16), "$evt.x = -1\r\n$ev");
    EXPECT_NE(page.find("\r\n$a = 3\r\n$b = two words\r\n"), AnsiString::npos);
    EXPECT_EQ(Form()->VarList->ReserveWordList()->IndexOf("caret"), 2);
    EXPECT_TRUE(Form()->VarList->ReadOnly());
}

TEST_F(KvsAssistTest, ClosingKeepsPageAndPanelHeightAndUnchecksTheItem)
{
    SetIni("ScriptAssist", "Page", "2");
    SetIni("ScriptAssist", "PanelHeight", "90");
    Main->SetBounds(100, 80, 600, 500);
    Kvs->ShowScriptAssist();
    TScriptAssistForm* first = Form();
    EXPECT_EQ(first->PageControl->ActivePageIndex(), 2);
    EXPECT_EQ(first->DetailPanel->Height(), 90);
    EXPECT_EQ(first->Left(), 150);
    EXPECT_EQ(first->Top(), 130);
    first->PageControl->SetActivePageIndex(1);
    WORD key = VK_ESCAPE;
    first->OnKeyDown(first, key, 0);
    EXPECT_FALSE(Form());
    EXPECT_FALSE(Item->Checked());
    Application->ProcessMessages();
    TIniFile ini(Folder() + "/Kelvadore.ini");
    EXPECT_EQ(ini.ReadInteger("ScriptAssist", "Page", -1), 1);
    EXPECT_EQ(ini.ReadInteger("ScriptAssist", "PanelHeight", -1), 90);
    // The next opening makes a new window that starts empty.
    Run("Nothing()");
    Kvs->ShowScriptAssist();
    ASSERT_TRUE(Form());
    EXPECT_EQ(Form()->ErrorLogList->ItemCount(), 0);
    std::vector<AnsiString> opened;
    Kvs->Services.ShellOpen = [&](const AnsiString& path, const AnsiString& params) { opened.push_back(path + "|" + params); };
    Form()->OpenPastLog->Click();
    EXPECT_EQ(opened, std::vector<AnsiString>{Folder() + "/kvs/ErrorLog.txt|0"});
}

}  // namespace

namespace {

TEST_F(KvsAssistTest, ErrorsTakeTheFocusWhenAskedWarningsOnlyWhenNotIgnored)
{
    Main->SetBounds(0, 0, 300, 200);
    Main->Show();
    Memo->SetParent(Main);
    Kvs->ShowScriptAssist();
    auto focusMain = [&] {
        Main->BringToFront();
        Memo->SetFocus();
        ASSERT_TRUE(ProcessUntil([&] { return Memo->Focused(); }));
    };
    SetIni("KVS", "AssistBringsToTop", "1");
    SetIni("KVS", "IgnoreVagueErr", "1");
    focusMain();
    Run("Include(gone.kvs)");  // a warning: the focus stays
    ProcessPending();
    EXPECT_TRUE(Memo->Focused());
    EXPECT_EQ(Form()->ErrorLogList->ItemCount(), 1);
    Run("Nothing()");  // an error takes it
    EXPECT_TRUE(ProcessUntil([&] { return Form()->ErrorLogList->Focused(); }));
    SetIni("KVS", "IgnoreVagueErr", "0");
    focusMain();
    Run("Include(gone.kvs)");
    EXPECT_TRUE(ProcessUntil([&] { return Form()->ErrorLogList->Focused(); }));
    SetIni("KVS", "AssistBringsToTop", "0");
    focusMain();
    Run("Nothing()");
    ProcessPending();
    EXPECT_TRUE(Memo->Focused());
}

}  // namespace

namespace {

// The user types on while a script reports: its new row must be in view on the page it belongs
// to, whichever page or rows the window was showing, and the keys stay in the editor.
TEST_F(KvsAssistTest, NewRowsComeIntoViewWithoutTakingTheKeys)
{
    Main->SetBounds(0, 0, 300, 200);
    Main->Show();
    Memo->SetParent(Main);
    auto focusMain = [&] {
        Main->BringToFront();
        Memo->SetFocus();
        ASSERT_TRUE(ProcessUntil([&] { return Memo->Focused(); }));
    };
    // Opened by the first error, the window shows its row and leaves the keys alone.
    SetIni("KVS", "BootScriptAssist", "1");
    focusMain();
    Run("Nothing()");
    TScriptAssistForm* f = Form();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Visible());
    ProcessPending();
    EXPECT_TRUE(Memo->Focused());
    AnsiString many;
    for (int i = 0; i < 60; ++i) many += "Nothing()\nGetStrLen(x)\n";
    Run(many);
    TListView* errors = f->ErrorLogList;
    TListView* calls = f->CallLog;
    // The user has looked at the oldest rows of both lists and gone on to the variable page.
    for (TListView* list : {errors, calls}) {
        f->PageControl->SetActivePageIndex((list == errors ? f->ErrorLogPage : f->CallLogPage)->PageIndex());
        list->SetSelected(list->Items(list->ItemCount() - 1));
        ASSERT_NE(list->GetItemAt(5, 5), list->Items(0));
    }
    f->PageControl->SetActivePageIndex(f->VarPage->PageIndex());
    focusMain();

    // A call row comes into view on its own page; the page shown stays.
    Run("GetStrLen(y)");
    EXPECT_EQ(f->PageControl->ActivePage(), f->VarPage);
    EXPECT_EQ(calls->Selected(), calls->Items(0));
    EXPECT_EQ(calls->GetItemAt(5, 5), calls->Items(0));
    // An error brings its page forward with its row in view.
    Run("Main.Gone.Insert(x)");
    EXPECT_EQ(f->PageControl->ActivePage(), f->ErrorLogPage);
    ASSERT_EQ(errors->Selected(), errors->Items(0));
    EXPECT_EQ(errors->Items(0)->SubItems()->Strings(2), "Main.Gone");
    EXPECT_EQ(errors->GetItemAt(5, 5), errors->Items(0));
    ProcessPending();
    EXPECT_TRUE(Memo->Focused());

    // A minimised window comes back for the error, still without the keys.
    f->SetWindowState(wsMinimized);
    focusMain();
    Run("Nothing()");
    EXPECT_EQ(f->WindowState(), wsNormal);
    ProcessPending();
    EXPECT_TRUE(Memo->Focused());
}

}  // namespace
