// The run-time menus: each list emptied and filled as its menu opens, their placeholders, clicks and the fixed items' states.
#include <ctime>
#include <memory>
#include <utility>

#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "script/Tkvsscript.h"
#include "sensors/Tsensor.h"
#include "settings/MenusTesting.h"
#include "stores/UClipLog.h"
#include "stores/Ufavoritecolor.h"
#include "stores/Tusertag.h"

namespace {

using RunTimeMenusTest = SettingsTest;

// Replaces the memo's whole text, then sets the caret and selection as character offsets:
// SetText(m, "ab", 1) leaves the caret between "a" and "b" with nothing selected, so an insert
// lands there.
void SetText(TMain* M, const AnsiString& Text, int SelStart = 0, int SelLength = 0)
{
    M->Memo->Lines()->SetTextStr(Text);
    M->Memo->SetSelStart(SelStart);
    M->Memo->SetSelLength(SelLength);
}

// The memo's lines joined back into one string, compared after each menu click to see what was
// inserted.
AnsiString Text(TMain* M) { return M->Memo->Lines()->GetTextStr(); }

// Opens the make menu twice over the same files: if an opening did not empty its three lists
// before refilling them, the second round would find every caption twice and fail.
TEST_F(RunTimeMenusTest, TheMakeMenuRebuildsItsThreeListsAtEachOpening)
{
    MakeDirs("UserTag/Heads");
    // A sub-folder of UserTag becomes a sub-menu named after the folder, and each tag file inside
    // it an item captioned with its Name.
    Dir.Write("UserTag/Heads/h1.tag", "[TAG]\r\nName=見出し1\r\nFront=<H1>\r\nRear=</H1>\r\n");
    Dir.Write("UserTag/strong.tag", "[TAG]\r\nName=強調\r\nFront=<STRONG>\r\nRear=</STRONG>\r\n");
    // Three special-word entries: one with a reference, one holding only a name, and one with a
    // reference and a space as its character.
    Dir.Write("Kelvadore.ini",
              "[SPECIALWORDLIST]\r\ntotal=3\r\n0=アンド,&amp;,&,x\r\n1=名前だけ\r\n2=空白,&nbsp;, \r\n");
    TMain* m = M();
    // The log is emptied first so that only the two entries added here are listed; each entry
    // holds its opening and closing parts split at "|".
    m->HtmlMethod->InsertTagLog()->Clear();
    m->HtmlMethod->InsertTagLog()->Add("<HR>|");
    m->HtmlMethod->InsertTagLog()->Add("<B>|</B>");
    for (int round = 0; round < 2; ++round) {
        m->MakeMenu->Click();
        TMenuItem* tags = m->Item("UserTagMainMenu");
        EXPECT_EQ(Captions(tags), (std::vector<AnsiString>{"Heads", "強調"}));
        EXPECT_EQ(Captions(tags->Items(0)), std::vector<AnsiString>{"見出し1"});
        TMenuItem* words = m->Item("SpecialwordMainMenu");
        // The entry without a reference has nothing to insert and is left out.
        EXPECT_EQ(Captions(words), (std::vector<AnsiString>{"アンド　&&amp;", "空白　&&nbsp;"}));
        EXPECT_EQ(words->Items(0)->Hint(), "&amp;");
        EXPECT_EQ(words->Items(0)->Tag, -1);
        TMenuItem* log = m->Item("InsertTagLogMenu");
        EXPECT_EQ(log->Items(0)->Name(), "ClearInsertTagLog");
        // The first two items are fixed, the clear item first; entries follow from index 2 with
        // "|" shown as a line break, so "<HR>|" reads "<HR>\r\n".
        EXPECT_EQ(Captions(log, 2), (std::vector<AnsiString>{"<HR>\r\n", "<B>\r\n</B>"}));
        EXPECT_TRUE(log->Items(2)->OnDrawItem && log->Items(2)->OnMeasureItem);
        EXPECT_EQ(log->Items(2)->Hint(), "fontname=ＭＳ ゴシック,width=250,left=8,height=32");
    }
    // Caret at offset 1 of "ab": the first special word puts its reference there, giving
    // "a&amp;b".
    SetText(m, "ab", 1);
    m->Item("SpecialwordMainMenu")->Items(0)->Click();
    EXPECT_EQ(Text(m), "a&amp;b");
}

TEST_F(RunTimeMenusTest, EveryListThatYieldsNothingShowsItsDisabledPlaceholder)
{
    TMain* m = M();
    m->HtmlMethod->InsertTagLog()->Clear();
    // Each menu is opened once so its list is built over the empty program folder.
    m->MakeMenu->Click();
    m->FavoriteMenuItem->Click();
    m->BrowseMenu->Click();
    m->ToolMenu->Click();
    m->HelpMenu->Click();
    m->FileMenu->Click();
    // The style-definition menu is a popup, so it is built through its OnPopup handler rather than
    // a click.
    m->InspectorFileMenu->OnPopup(m->InspectorFileMenu);
    // From is where a list starts after the menu's fixed items; the placeholder must then be the
    // only item, so Count equals From + 1, and only the special-word placeholder carries Tag -1.
    struct TCase {
        TMenuItem* Menu;
        int From;
        const char* Caption;
        int Tag;
    } cases[] = {
        {m->Item("UserTagMainMenu"), 0, "（なし）", 0},
        {m->Item("SpecialwordMainMenu"), 0, "（登録されていません）", -1},
        {m->Item("InsertTagLogMenu"), 2, "（なし）", 0},
        {m->FavoriteMenuItem, 3, "（なし）", 0},
        {m->BrowseMenu, 3, "（なし）", 0},
        {m->TemplateMenu, 2, "（なし）", 0},
        {m->HelpListMenu, 0, "（なし）", 0},
        {m->ClosedFileLog, 0, "（なし）", 0},
        {m->InspectorFileMenu->Items(), 0, "（スタイルファイルが見つかりません）", 0},
    };
    for (const TCase& c : cases) {
        ASSERT_EQ(c.Menu->Count(), c.From + 1) << c.Caption;
        TMenuItem* none = c.Menu->Items(c.From);
        EXPECT_EQ(none->Caption(), c.Caption);
        EXPECT_FALSE(none->Enabled());
        EXPECT_EQ(none->Tag, c.Tag);
    }
    // The script menus take the same lists from the window.
    const std::pair<const char*, const char*> lists[] = {
        {"LIST_TAGLOG", "（なし）"}, {"LIST_TEMPLATE", "（なし）"}, {"LIST_BROWSER", "（なし）"},
        {"HP_SPECIALWORD", "（登録されていません）"}};
    // The script service fills a fresh, unowned menu item with the named list; the same
    // placeholders must come back. The unique_ptr frees each item at the end of its round.
    for (const auto& [name, none] : lists) {
        auto list = std::make_unique<TMenuItem>(nullptr);
        ASSERT_TRUE(m->Script->Services.AppendList(name, list.get())) << name;
        ASSERT_EQ(list->Count(), 1) << name;
        EXPECT_EQ(list->Items(0)->Caption(), none);
    }
}

TEST_F(RunTimeMenusTest, AnInsertedTagLogItemInsertsItsEntryAgainAndMovesItToTheTop)
{
    TMain* m = M();
    TStringList* log = m->HtmlMethod->InsertTagLog();
    log->Clear();
    log->Add("<HR>|");
    log->Add("<B>|</B>");
    // A comment pair logged with its line breaks: the entry, not the caption, says where the
    // opening part ends.
    log->Add("\r\n<!--\r\n|\r\n-->\r\n");
    // Entries become items from index 2 in log order: item 3 is log[1] and item 4 is log[2].
    m->MakeMenu->Click();
    TMenuItem* menu = m->Item("InsertTagLogMenu");
    SetText(m, "word", 0, 4);
    // With "word" selected, the entry's two parts wrap the selection, and the clicked entry moves
    // to the top of the log.
    menu->Items(3)->Click();
    EXPECT_EQ(Text(m), "<B>word</B>");
    EXPECT_EQ((*log)[0], "<B>|</B>");
    SetText(m, "x", 0, 1);
    // The log is now <B>, <HR>, comment; item 4 is the comment pair, after which the order is
    // comment, <B>, <HR>.
    menu->Items(4)->Click();
    THtmlMethod* h = m->HtmlMethod;
    // The expected text is built through ApplyTagFormat, so the check holds however the line
    // breaks are formatted.
    EXPECT_EQ(Text(m), h->ApplyTagFormat("\r\n<!--\r\n", false) + "x" + h->ApplyTagFormat("\r\n-->\r\n", false));
    SetText(m, "", 0);
    // Rebuilt after the reorder, item 4 is log[2], now "<HR>|"; its closing part is empty, so only
    // "<HR>" is inserted.
    m->MakeMenu->Click();
    menu->Items(4)->Click();  // "<HR>|", now third
    EXPECT_EQ(Text(m), "<HR>");
    EXPECT_EQ((*log)[0], "<HR>|");
    // The clear item empties the stored log itself, not just the menu.
    m->Item("ClearInsertTagLog")->Click();
    EXPECT_EQ(log->Count(), 0);
}

TEST_F(RunTimeMenusTest, BrowserListsTakeEntriesOfExactlyThreeFieldsAndBrowseByTheirKind)
{
    Dir.Write("doc.html", "<HTML></HTML>\r\n");
    Dir.Write("index.htm", "");
    // Only the first entry has exactly three fields; "Broken" has two and "Four" four, so both are
    // left out of every browser list.
    Dir.Write("Kelvadore.ini", "[BROWSERLIST]\r\ntotal=3\r\n0=First,/usr/bin/first,1\r\n1=Broken,/usr/bin/x\r\n"
                               "2=Four,/usr/bin/four,0,extra\r\n");
    TMain* m = M();
    // A current document and folder give the browse items something to open; the fixture's shell
    // handler records each request instead of running it.
    m->AppInfo->Activate(Folder + "/doc.html");
    m->AppInfo->SetCurrentDir(Folder, true);
    m->BrowseMenu->Click();
    ASSERT_EQ(Captions(m->BrowseMenu, 3), std::vector<AnsiString>{"First"});
    TMenuItem* first = m->BrowseMenu->Items(3);
    EXPECT_EQ(first->Hint(), "/usr/bin/first");
    // No IndexFile is set for the folder yet, so the index-file item is disabled.
    EXPECT_FALSE(m->Item("BrowseIndexFile")->Enabled());
    first->Click();
    ASSERT_EQ(Shell.size(), 1u);
    EXPECT_EQ(Shell[0].Program, "/usr/bin/first");
    EXPECT_EQ(Shell[0].Arguments, std::vector<AnsiString>{Folder + "/doc.html"});

    // Kind 1: the current folder's index file, nothing without one; no entry of the file
    // selector chosen, nothing to browse.
    m->FileSelector->SetItemIndex(-1);
    // Browser entries follow the popup's two fixed items; with no selector entry chosen and no
    // index file, a click sends nothing and Shell keeps one request.
    m->BrowseFileMenu->OnPopup(m->BrowseFileMenu);
    ASSERT_EQ(Captions(m->BrowseFileMenu->Items(), 2), std::vector<AnsiString>{"First"});
    EXPECT_FALSE(m->Item("BrowseSelectedFile")->Enabled());
    m->BrowseFileMenu->Items()->Items(2)->Click();
    EXPECT_EQ(Shell.size(), 1u);
    // The index file is stored under a section named by the folder's path; once it is set, the
    // same click browses it.
    TMain::WriteIniString("Kelvadore.ini", Folder, "IndexFile", "index.htm");
    m->BrowseMenu->Click();
    EXPECT_TRUE(m->Item("BrowseIndexFile")->Enabled());
    m->BrowseFileMenu->OnPopup(m->BrowseFileMenu);
    m->BrowseFileMenu->Items()->Items(2)->Click();
    ASSERT_EQ(Shell.size(), 2u);
    EXPECT_EQ(Shell[1].Arguments, std::vector<AnsiString>{Folder + "/index.htm"});

    // Kind 2: the document of the tab the tab menu was opened on, after the menu's own items.
    m->FileTabMenu->Tag = 0;
    m->FileTabMenu->OnPopup(m->FileTabMenu);
    TMenuItem* tabMenu = m->FileTabMenu->Items();
    ASSERT_EQ(tabMenu->Items(tabMenu->Count() - 1)->Caption(), "First");
    tabMenu->Items(tabMenu->Count() - 1)->Click();
    ASSERT_EQ(Shell.size(), 3u);
    EXPECT_EQ(Shell[2].Arguments, std::vector<AnsiString>{m->AppInfo->GetItem(0)->FullPath});
}

TEST_F(RunTimeMenusTest, TemplatesFollowTheOrderListMendedSilentlyAndInsertWithTheOneLineRule)
{
    Dir.Write("Template/a.tpl", "<YEAR>");
    Dir.Write("Template/b.tpl", "one\r\ntwo\r\n");
    Dir.Write("Template/c.tpl", "c");
    // Missing files, paths out of the folder, a blank line and a second mention are left out.
    const std::string order = "b.tpl\r\ngone.tpl\r\n../c.tpl\r\n/tmp/c.tpl\r\n\r\nA.TPL\r\nb.tpl\r\n";
    Dir.Write("Template/Template.lst", order);
    Dir.Write("Template/Template.ini", "[a.tpl]\r\nTitle=年\r\n[b.tpl]\r\nTitle=二行\r\n");
    TMain* m = M();
    m->ToolMenu->Click();
    // Files the list does not name follow it, and a template without a Title reads "Untitled"; so
    // c.tpl comes third.
    EXPECT_EQ(Captions(m->TemplateMenu, 2), (std::vector<AnsiString>{"二行", "年", "Untitled"}));
    EXPECT_EQ(m->TemplateMenu->Items(3)->Hint(), "a.tpl");
    EXPECT_TRUE(Boxes.Boxes.empty());
    // The list is mended only in memory: no message, and the file on disk stays byte for byte the
    // same.
    EXPECT_EQ(Dir.Read("Template/Template.lst"), order);

    // The year as the template is inserted: the one before the click or, at a new year's
    // midnight, the one after.
    const auto bracketedYear = [] {
        char year[8];
        const std::time_t now = std::time(nullptr);
        std::strftime(year, sizeof year, "%Y", std::localtime(&now));
        return AnsiString("[") + year + "]";
    };
    SetText(m, "[]", 1);
    const AnsiString before = bracketedYear();
    m->TemplateMenu->Items(3)->Click();
    const AnsiString after = bracketedYear();
    EXPECT_TRUE(Text(m) == before || Text(m) == after) << Text(m);
    SetText(m, "[]", 1);
    m->TemplateMenu->Items(2)->Click();
    EXPECT_EQ(Text(m), "[one\r\ntwo\r\n]");
    // Each insertion raises the template's Count in Template.ini, here from none to 1.
    EXPECT_EQ(IniValue("Template/Template.ini", "a.tpl", "Count"), "1");
    EXPECT_EQ(IniValue("Template/Template.ini", "b.tpl", "Count"), "1");

    // The drop-down of the tool button lists the same.
    m->TemplateDropdownMenu->OnPopup(m->TemplateDropdownMenu);
    EXPECT_EQ(Captions(m->TemplateDropdownMenu->Items()), (std::vector<AnsiString>{"二行", "年", "Untitled"}));
    // A template that went since the menu was built inserts nothing.
    DeleteFile(Folder + "/Template/c.tpl");
    m->TemplateMenu->Items(4)->Click();
    EXPECT_EQ(Text(m), "[one\r\ntwo\r\n]");
}

TEST_F(RunTimeMenusTest, FavouritesListGroupsFirstAndAClickGoesToTheFolderWithAHistoryStep)
{
    MakeDirs("Favorite/Work");
    MakeDirs("Favorite/Empty");
    MakeDirs("site");
    Dir.Write("Favorite/Work/site.dat", "[FAVORITE]\r\nPath=" + Folder + "/site\r\nCount=2\r\n");
    Dir.Write("Favorite/gone.dat", "[FAVORITE]\r\nPath=" + Folder + "/nowhere\r\n");
    Dir.Write("Favorite/pc.dat", "[FAVORITE]\r\nPath=My Computer\r\n");
    Dir.Write("Favorite/nokey.dat", "");
    TMain* m = M();
    m->FavoriteMenuItem->Click();
    TMenuItem* f = m->FavoriteMenuItem;
    // Groups, the sub-folders, come before the favourite files, each set in name order; the empty
    // group holds only its placeholder.
    EXPECT_EQ(Captions(f, 3), (std::vector<AnsiString>{"Empty", "Work", "gone", "nokey", "pc"}));
    EXPECT_EQ(Captions(f->Items(3)), std::vector<AnsiString>{"（なし）"});
    EXPECT_TRUE(f->Items(4)->OnDrawItem != nullptr);
    EXPECT_EQ(f->Items(4)->ImageIndex(), 2);
    // A favourite whose Path folder is gone, or whose file has no Path, is disabled; "My Computer"
    // stays enabled with its own picture.
    EXPECT_FALSE(f->Items(5)->Enabled());
    EXPECT_FALSE(f->Items(6)->Enabled());
    EXPECT_TRUE(f->Items(7)->Enabled());
    EXPECT_EQ(f->Items(7)->ImageIndex(), 96);
    TMenuItem* site = f->Items(4)->Items(0);
    EXPECT_EQ(site->ImageIndex(), 0);
    EXPECT_EQ(site->Hint(), Folder + "/Favorite/Work/site.dat");
    // The history length is taken first: a click must change folder, add exactly one step and
    // raise the file's Count from 2 to 3.
    const int steps = m->AppInfo->FolderHistory->Count();
    site->Click();
    EXPECT_EQ(m->AppInfo->CurrentFolder, Folder + "/site");
    EXPECT_EQ(m->AppInfo->FolderHistory->Count(), steps + 1);
    EXPECT_EQ(IniValue("Favorite/Work/site.dat", "FAVORITE", "Count"), "3");
    // The drop-down of the file selector's button lists the same tree.
    m->QuickFavoriteMenu->OnPopup(m->QuickFavoriteMenu);
    EXPECT_EQ(Captions(m->QuickFavoriteMenu->Items()), Captions(f, 3));
}

TEST_F(RunTimeMenusTest, ProfilesAndDefinitionSetsAreCheckedByTheirSettingAndLoadOnAClick)
{
    Dir.Write("Inspector/IE6.si", "");
    Dir.Write("Inspector/CSS2.si", "");
    Dir.Write("Inspector/notes.txt", "");
    TMain* m = M();
    int reloads = 0;
    // The reload hook is replaced so that loads can be counted without reloading the inspector.
    m->ReloadInspector = [&reloads] { ++reloads; };
    m->InspectorFileMenu->OnPopup(m->InspectorFileMenu);
    TMenuItem* sets = m->InspectorFileMenu->Items();
    // Only .si files are listed, by name without extension and in name order; with no setting
    // written, IE6 is the one expected checked.
    EXPECT_EQ(Captions(sets), (std::vector<AnsiString>{"CSS2", "IE6"}));
    EXPECT_FALSE(sets->Items(0)->Checked());
    EXPECT_TRUE(sets->Items(1)->Checked());
    // A click stores the set's name under STYLEINSPECTOR, reloads once, and the next opening moves
    // the check to it.
    sets->Items(0)->Click();
    EXPECT_EQ(IniValue("Kelvadore.ini", "STYLEINSPECTOR", "InspectorFile"), "CSS2");
    EXPECT_EQ(reloads, 1);
    m->InspectorFileMenu->OnPopup(m->InspectorFileMenu);
    EXPECT_TRUE(sets->Items(0)->Checked());

    // The start wrote the standard profile: it is the active one.
    m->EditorProfileMenu->OnPopup(m->EditorProfileMenu);
    EXPECT_EQ(Captions(m->EditorProfileMenu->Items()), std::vector<AnsiString>{"標準"});
    EXPECT_TRUE(m->EditorProfileMenu->Items()->Items(0)->Checked());
    // With the profile file deleted, the next opening shows only the placeholder.
    DeleteFile(Folder + "/標準.editor");
    m->EditorProfileMenu->OnPopup(m->EditorProfileMenu);
    EXPECT_EQ(Captions(m->EditorProfileMenu->Items()), std::vector<AnsiString>{"（プロファイルが見つかりません）"});
}

TEST_F(RunTimeMenusTest, TheSubFolderMenuListsTheCurrentFoldersSubFoldersDrawnByTheProgram)
{
    // Made b before a, with a plain file beside them: the menu must list only folders, in name
    // order.
    MakeDirs("site/b");
    MakeDirs("site/a");
    Dir.Write("site/file.txt", "");
    TMain* m = M();
    m->AppInfo->SetCurrentDir(Folder + "/site", true);
    m->SubFolderMenu->OnPopup(m->SubFolderMenu);
    TMenuItem* items = m->SubFolderMenu->Items();
    ASSERT_EQ(Captions(items), (std::vector<AnsiString>{"a", "b"}));
    EXPECT_TRUE(items->Items(0)->OnDrawItem && items->Items(0)->OnMeasureItem);
    int w = 0, h = 0;
    TBitmap b;
    // The measure handler sets the item height, expected to be 20.
    items->Items(0)->OnMeasureItem(items->Items(0), b.Canvas(), w, h);
    EXPECT_EQ(h, 20);
    // A click changes the current folder; site/a has no sub-folders, so the next opening leaves
    // the menu empty, with no placeholder unlike the other lists.
    items->Items(0)->Click();
    EXPECT_EQ(m->AppInfo->CurrentFolder, Folder + "/site/a");
    m->SubFolderMenu->OnPopup(m->SubFolderMenu);
    EXPECT_EQ(items->Count(), 0);
}

TEST_F(RunTimeMenusTest, TheFixedItemsTakeTheirStatesAsTheirMenusOpen)
{
    TMain* m = M();
    m->FileMenu->Click();
    EXPECT_FALSE(m->Item("ActiveRightSideTab")->Enabled());
    EXPECT_FALSE(m->Item("ActiveLeftSideTab")->Enabled());
    // With one document the tab-switching items are disabled; a second document enables them.
    m->CreateNewFileClick(m);
    m->FileMenu->Click();
    EXPECT_TRUE(m->Item("ActiveRightSideTab")->Enabled());

    // A caret with no selection disables the selection-only tools; selecting "text" at offset 3,
    // length 4 enables them.
    SetText(m, "<B>text", 2);
    m->ToolMenu->Click();
    EXPECT_FALSE(m->Item("toUpperMenu")->Enabled());
    EXPECT_FALSE(m->Item("CloseNearTag")->Enabled());
    EXPECT_FALSE(m->Item("AddBrEachEndLine")->Enabled());
    SetText(m, "<B>text", 3, 4);
    m->ToolMenu->Click();
    EXPECT_TRUE(m->Item("toUpperMenu")->Enabled());
    EXPECT_TRUE(m->Item("CloseNearTag")->Enabled());
    EXPECT_TRUE(m->Item("DeleteAllTagsInSelection")->Enabled());

    // The panel, sensor mode, expansion page and search bar are set directly; ShowMenu's opening
    // must read each check mark from that state.
    m->SensorPanel->Show();
    m->Sensor->SetMode(2, false);
    m->ShowExpansionPage(1);
    m->SearchToolBar->Show();
    m->ShowMenu->Click();
    for (const auto& [name, on] : std::vector<std::pair<const char*, bool>>{{"ShowClassSensor", true},
                                                                           {"ShowLinkSensor", false},
                                                                           {"ShowClassFinder", true},
                                                                           {"ShowStyleInspector", false},
                                                                           {"ShowSearchToolBar", true},
                                                                           {"ShowEditToolBar", true},
                                                                           {"ShowScriptToolBar", false}})
        EXPECT_EQ(m->Item(name)->Checked(), on) << name;
    m->SensorPanel->Hide();
    // Page 99 matches no expansion page, so neither page item stays checked.
    m->ShowExpansionPage(99);
    m->ShowMenu->Click();
    EXPECT_FALSE(m->Item("ShowClassSensor")->Checked());
    EXPECT_FALSE(m->Item("ShowClassFinder")->Checked());

    // The clip-log and favourite-colour windows are ticked while they show, whoever showed them.
    std::unique_ptr<TClipLogForm> clips(new TClipLogForm(nullptr));
    std::unique_ptr<TFavoriteColorForm> colours(new TFavoriteColorForm(nullptr));
    for (const char* name : {"ShowClipLog", "ShowFavoriteColor"}) {
        m->Item(name)->Click();
        m->ShowMenu->Click();
        EXPECT_TRUE(m->Item(name)->Checked()) << name;
        m->Item(name)->Click();
        m->ShowMenu->Click();
        EXPECT_FALSE(m->Item(name)->Checked()) << name;
    }
}

}  // namespace
