// The general settings dialog opened from the Option menu: the settings it shows, its tree and pages, its enabling rules and samples, what Apply writes and tells the program, and what closing keeps.
#include "SettingsTesting.h"

#include "app/Tappinfo.h"
#include "css/Tkeyassist.h"
#include "css/Tsmartedit.h"
#include "vcl/ExtCtrls.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using TEnvironmentOptionFormTest = EnvironmentTest;

// Every key Apply writes with the value a settings file without them gets.
const struct {
    const char* Section;
    const char* Key;
    const char* Value;
} kWrittenDefaults[] = {
    {"SAVE", "DefaultExt", "htm"},           {"SAVE", "Trim", "0"},
    {"EDIT", "BackUpType", "0"},             {"EDIT", "AutoBackup", "1"},
    {"KVS", "FileName", "basic.kvs"},        {"KVS", "BootScriptAssist", "0"},
    {"KVS", "AssistBringsToTop", "0"},       {"KVS", "IgnoreVagueErr", "0"},
    {"KVS", "MenuInitFull", "0"},            {"KVS", "ResetErrorLog", "1"},
    {"BOOT", "Splash", "1"},                 {"BOOT", "SplashImage", ""},
    {"BOOT", "RestoreTabs", "0"},            {"BOOT", "RestoreLastTab", "0"},
    {"SMARTEDIT", "UseSmartEdit", "1"},      {"SMARTEDIT", "AutoShow", "1"},
    {"SMARTEDIT", "SelectOne", "0"},         {"SMARTEDIT", "SelectAttr", "1"},
    {"SMARTEDIT", "CloseTag", "1"},          {"KEYASSIST", "UseKeyAssist", "1"},
    {"KEYASSIST", "MatchCount", "2"},        {"HTML", "GenRelPathWithMark", "0"},
    {"HTML", "ColorCodeStyle", "0"},         {"HTML", "TagFormat", "0"},
    {"HTML", "InsertTagLogMax", "10"},       {"HTML", "ColorCodeLogMax", "10"},
    {"HTML", "DivCentering", "1"},           {"HTML", "CloseP", "1"},
    {"HTML", "CloseLI", "1"},                {"HTML", "ReturnWithBR", "0"},
    {"HTML", "FColorViewStyle", "0"},        {"HTML", "TableSourceType", "0"},
    {"HTML", "UseColorName", "0"},           {"HTML", "textJavaScript", "0"},
    {"BROWSING", "BrowseStyle", "0"},        {"STYLESHEET", "ModifyStyle", "1"},
    {"STYLESHEET", "IndentAttr", "1"},       {"STYLESHEET", "IndentType", "0"},
    {"STYLESHEET", "EmptySelector", "0"},    {"STYLESHEET", "OneLine", "0"},
    {"CLASSFINDER", "ViewMode", "0"},        {"CLASSFINDER", "AutoRecheck", "1"},
    {"CLASSFINDER", "WClickJump", "1"},      {"CLASSFINDER", "PreviewWrap", "0"},
    {"PICTUREBROWSER", "SingleClick", "0"},  {"NetWork", "VersionCheck", "0"},
    {"MAILLIST", "total", "0"},              {"HELPLIST", "total", "0"},
    {"BROWSERLIST", "total", "0"},           {"SPECIALWORDLIST", "total", "0"},
};

// Starts from a settings file that exists but holds no keys, so each control shows the default its
// reader falls back to. ApplyWith runs the lambda on the open dialog and then closes it through
// Apply, which the checks on the written file after it rely on.
TEST_F(TEnvironmentOptionFormTest, ASettingsFileWithoutTheKeysShowsTheDefaultsAndApplyWritesThemAll)
{
    Dir.Write("Kelvadore.ini", "");
    ApplyWith([&](TEnvironmentOptionForm* F) {
        EXPECT_EQ(F->Caption(), "全般的な設定");
        // 616 wide, or wider by what the option tree needs to show its longest entry whole.
        EXPECT_GE(F->ClientWidth(), 616);
        // The 80 pixels of slack limit how far the tree may widen the form, so any width above 696
        // fails.
        EXPECT_LE(F->ClientWidth(), 616 + 80);
        EXPECT_EQ(F->ClientHeight(), 379);
        // pgSave is the page shown when ENVIRONMENT/PageIndex is absent, and Apply then stores
        // that page as "0".
        EXPECT_EQ(F->PageIndex(), TEnvironmentOptionForm::pgSave);
        EXPECT_EQ(F->DefaultSaveExt->Text(), "htm");
        EXPECT_TRUE(F->ShowSplash->Checked());
        EXPECT_TRUE(F->ResetErrorLog->Checked());
        // The default history size "10" shows as index 1, which matches the steps-of-five list
        // tested below (5 at index 0, 10 at index 1).
        EXPECT_EQ(F->InsertTagLogMax->ItemIndex(), 1);
        EXPECT_EQ(F->CssModifyStyle->ItemIndex(), 1);
        EXPECT_EQ(F->IndentType->ItemIndex(), 0);
        EXPECT_EQ(F->ClassTreeViewMode->ItemIndex(), 0);
        EXPECT_EQ(F->MatchCount->Text(), "2");
        // The plugin folder box takes the application's in-memory SusieFolder rather than a file
        // key, and Apply writes that same text under DIRECTORY/Susie.
        EXPECT_EQ(F->SusiePath->Text(), M->AppInfo->SusieFolder);
        // The server and store boxes are disabled but still hold text, and Apply writes both keys
        // even though the user cannot edit them.
        EXPECT_FALSE(F->ServerName->Enabled());
        EXPECT_FALSE(F->StoreName->Enabled());
        EXPECT_FALSE(F->ServerName->Text().empty());
    });
    // Each row gets its own expectation, and streaming Section and Key into the message names the
    // row that failed.
    for (const auto& k : kWrittenDefaults) EXPECT_EQ(IniValue(k.Section, k.Key), k.Value) << k.Section << " " << k.Key;
    EXPECT_EQ(IniValue("DIRECTORY", "Susie"), M->AppInfo->SusieFolder);
    // "(none)" is what the tree test expects for a key that a cancelled dialog left unwritten, so
    // NE here requires that some value was written.
    EXPECT_NE(IniValue("NetWork", "ServerName"), "(none)");
    EXPECT_NE(IniValue("NetWork", "StoreName"), "(none)");
    EXPECT_EQ(IniValue("ENVIRONMENT", "PageIndex"), "0");
    // An empty Boxes means Apply showed no message at all while the script stayed the default one.
    EXPECT_TRUE(Boxes.Boxes.empty());
}

// Stored values out of range are clamped or left unselected when shown. Apply then writes the
// clamped value, or the key's default in place of empty or non-numeric text.
TEST_F(TEnvironmentOptionFormTest, StoredValuesAreShownAndWrittenBackAsChanged)
{
    SetIni("SAVE", "DefaultExt", "txt");
    SetIni("EDIT", "BackUpType", "2");
    SetIni("HTML", "TagFormat", "3");
    SetIni("HTML", "TableSourceType", "9");  // past the last choice: the last one
    SetIni("BROWSING", "BrowseStyle", "-3");  // negative: none
    SetIni("KVS", "ResertErrorLog", "0");   // the engine's earlier spelling
    SetIni("BOOT", "SplashImage", "/tmp/splash.bmp");
    ApplyWith([](TEnvironmentOptionForm* F) {
        EXPECT_EQ(F->DefaultSaveExt->Text(), "txt");
        EXPECT_EQ(F->BackUp->ItemIndex(), 2);
        EXPECT_EQ(F->TagFormat->ItemIndex(), 3);
        // A stored 9 shows as index 4, the last choice, and Apply writes "4" back rather than
        // keeping 9.
        EXPECT_EQ(F->TableSourceType->ItemIndex(), 4);
        // -1 means no choice is selected; after the pick of 2 Apply writes "2".
        EXPECT_EQ(F->BrowseStyle->ItemIndex(), -1);
        // The file has no ResetErrorLog key, so the unchecked box comes from the old-spelling key.
        // Apply then writes the value under ResetErrorLog.
        EXPECT_FALSE(F->ResetErrorLog->Checked());
        EXPECT_EQ(F->SplashImage->Text(), "/tmp/splash.bmp");
        // Neither edit is written as typed: the empty extension becomes "htm" and "abc" becomes
        // the default match count "2".
        F->DefaultSaveExt->SetText("");
        F->MatchCount->SetText("abc");
        F->TrimWhenSave->SetChecked(true);
        F->BrowseStyle->SetItemIndex(2);
    });
    EXPECT_EQ(IniValue("SAVE", "DefaultExt"), "htm");
    EXPECT_EQ(IniValue("KEYASSIST", "MatchCount"), "2");
    EXPECT_EQ(IniValue("SAVE", "Trim"), "1");
    EXPECT_EQ(IniValue("BROWSING", "BrowseStyle"), "2");
    EXPECT_EQ(IniValue("HTML", "TableSourceType"), "4");
    EXPECT_EQ(IniValue("KVS", "ResetErrorLog"), "0");
    // The box shows what was stored.
    Open([](TEnvironmentOptionForm* F) {
        EXPECT_EQ(F->DefaultSaveExt->Text(), "htm");
        return int(mrCancel);
    });
}

// Shown is the combo index and Written is what Apply stores. The choices are 5, 10, 15 and 20 at
// indexes 0 to 3. "12" rounds down to 10 (index 1), "25" clamps to 20 (index 3), "3" selects
// nothing and writes "0", and "x" falls back to the default 10.
TEST_F(TEnvironmentOptionFormTest, HistoryChoicesAreNumbersInStepsOfFive)
{
    const struct {
        const char* Stored;
        int Shown;
        const char* Written;
    } cases[] = {{"15", 2, "15"}, {"12", 1, "10"}, {"25", 3, "20"}, {"5", 0, "5"}, {"3", -1, "0"}, {"x", 1, "10"}};
    for (const auto& c : cases) {
        SetIni("HTML", "InsertTagLogMax", c.Stored);
        SetIni("HTML", "ColorCodeLogMax", c.Stored);
        // Each pass overwrites both keys and opens a fresh dialog, so every case starts from its
        // own stored value.
        ApplyWith([&](TEnvironmentOptionForm* F) {
            EXPECT_EQ(F->InsertTagLogMax->ItemIndex(), c.Shown) << c.Stored;
            EXPECT_EQ(F->ColorCodeLogMax->ItemIndex(), c.Shown) << c.Stored;
        });
        EXPECT_EQ(IniValue("HTML", "InsertTagLogMax"), c.Written) << c.Stored;
        EXPECT_EQ(IniValue("HTML", "ColorCodeLogMax"), c.Written) << c.Stored;
    }
}

TEST_F(TEnvironmentOptionFormTest, TheTreeChoosesThePageAndClosingKeepsItButNotTheEdits)
{
    Open([](TEnvironmentOptionForm* F) {
        // Eight roots in this order; a root with children must also start expanded.
        const std::vector<AnsiString> roots = {"全般", "HTML", "スタイルシート", "補助機能", "閲覧",
                                               "メールアドレス登録", "ヘルプ登録", "特殊文字"};
        EXPECT_EQ(F->OptionTree->RootCount(), 8);
        for (int i = 0; i < F->OptionTree->RootCount(); ++i) {
            EXPECT_EQ(F->OptionTree->Roots(i)->Text(), roots[static_cast<size_t>(i)]);
            EXPECT_TRUE(F->OptionTree->Roots(i)->Count() == 0 || F->OptionTree->Roots(i)->Expanded());
        }
        // pick selects a root (Child -1) or one of its children, then returns the page that the
        // selection switched to.
        auto pick = [F](int Root, int Child) {
            TTreeNode* n = F->OptionTree->Roots(Root);
            F->OptionTree->SetSelected(Child < 0 ? n : n->Item(Child));
            return F->PageIndex();
        };
        EXPECT_EQ(pick(3, 1), TEnvironmentOptionForm::pgKeyAssist);
        // Page titles carry a trailing space, and the comparison includes it.
        EXPECT_EQ(F->PageTitles[F->PageIndex()]->Caption(), "キー入力支援 ");
        // The page shown before the click, pgKeyAssist, stays in place.
        EXPECT_EQ(pick(0, -1), TEnvironmentOptionForm::pgKeyAssist);  // a group node has no page
        EXPECT_EQ(pick(1, 0), TEnvironmentOptionForm::pgHtmlInsert);
        EXPECT_EQ(pick(2, 0), TEnvironmentOptionForm::pgStyleSheet);
        EXPECT_EQ(pick(1, 2), TEnvironmentOptionForm::pgHistories);
        EXPECT_EQ(F->PageTitles[F->PageIndex()]->Caption(), "履歴とログ ");
        // Tree position and page number are not in the same order: root 4 child 1 gives
        // pgBrowserList, while root 6 on its own gives pgHelpList.
        EXPECT_EQ(pick(0, 5), TEnvironmentOptionForm::pgUpdateCheck);
        EXPECT_EQ(pick(6, -1), TEnvironmentOptionForm::pgHelpList);
        EXPECT_EQ(pick(4, 1), TEnvironmentOptionForm::pgBrowserList);
        EXPECT_EQ(pick(3, 1), TEnvironmentOptionForm::pgKeyAssist);
        // The edit is made on the page that is shown last, and then the dialog is cancelled. The
        // checks below show that the page index is stored on Cancel but the edit is not.
        F->UseKeyAssist->SetChecked(false);
        return int(mrCancel);
    });
    // "3" is the stored number of pgKeyAssist, written even though the dialog closed through
    // Cancel.
    EXPECT_EQ(IniValue("ENVIRONMENT", "PageIndex"), "3");
    EXPECT_EQ(IniValue("KEYASSIST", "UseKeyAssist"), "(none)");
    Open([](TEnvironmentOptionForm* F) {
        EXPECT_EQ(F->PageIndex(), TEnvironmentOptionForm::pgKeyAssist);
        EXPECT_TRUE(F->UseKeyAssist->Checked());
        // Escape closes as Cancel does.
        WORD key = VK_ESCAPE;
        // The key handler is called directly, and the lambda returns whatever modal result the
        // handler set.
        F->OnKeyDown(F, key, 0);
        return F->ModalResult();
    });
    // An index past the last page, a negative one and a non-number each open on pgSave.
    for (const char* stored : {"25", "-1", "x"}) {
        SetIni("ENVIRONMENT", "PageIndex", stored);
        Open([&](TEnvironmentOptionForm* F) {
            EXPECT_EQ(F->PageIndex(), TEnvironmentOptionForm::pgSave) << stored;
            return int(mrCancel);
        });
    }
}

TEST_F(TEnvironmentOptionFormTest, EnablingRulesFollowTheirBoxes)
{
    // With all three parent settings off, every dependent control starts disabled.
    SetIni("BOOT", "RestoreTabs", "0");
    SetIni("STYLESHEET", "ModifyStyle", "0");
    SetIni("KEYASSIST", "UseKeyAssist", "0");
    Open([](TEnvironmentOptionForm* F) {
        // As shown.
        EXPECT_FALSE(F->RestoreLastTab->Enabled());
        // IgnoreVagueErr depends on two boxes. It stays disabled after BootScriptAssist alone is
        // checked and enables only once AssistBringsToTop is checked too.
        EXPECT_FALSE(F->AssistBringsToTop->Enabled());
        EXPECT_FALSE(F->IgnoreVagueErr->Enabled());
        // With ModifyStyle at 0, all four stylesheet controls are disabled.
        for (TControl* c : std::initializer_list<TControl*>{F->IndentAttr, F->IndentType, F->OneLine, F->EmptySelector})
            EXPECT_FALSE(c->Enabled()) << c->Name();
        EXPECT_FALSE(F->MatchCount->Enabled());
        EXPECT_FALSE(F->AssistList->Enabled());
        // A disabled AssistList is also painted clBtnFace, and it turns clWhite once UseKeyAssist
        // is checked.
        EXPECT_EQ(F->AssistList->Color(), clBtnFace);
        EXPECT_TRUE(F->SplashImage->Enabled());
        // Clicked.
        F->RestoreTabs->SetChecked(true);
        EXPECT_TRUE(F->RestoreLastTab->Enabled());
        F->BootScriptAssist->SetChecked(true);
        EXPECT_TRUE(F->AssistBringsToTop->Enabled());
        EXPECT_FALSE(F->IgnoreVagueErr->Enabled());
        F->AssistBringsToTop->SetChecked(true);
        EXPECT_TRUE(F->IgnoreVagueErr->Enabled());
        // IndentType needs both ModifyStyle choice 1 and IndentAttr. With IndentAttr off, only
        // IndentAttr and OneLine enable.
        F->IndentAttr->SetChecked(false);
        F->CssModifyStyle->SetItemIndex(1);
        EXPECT_TRUE(F->IndentAttr->Enabled());
        EXPECT_TRUE(F->OneLine->Enabled());
        EXPECT_FALSE(F->IndentType->Enabled());
        F->IndentAttr->SetChecked(true);
        EXPECT_TRUE(F->IndentType->Enabled());
        F->UseKeyAssist->SetChecked(true);
        EXPECT_TRUE(F->AssistList->Enabled());
        EXPECT_EQ(F->AssistList->Color(), clWhite);
        // Unchecking ShowSplash disables both the image path box and its browse button.
        F->ShowSplash->SetChecked(false);
        EXPECT_FALSE(F->SplashImage->Enabled());
        EXPECT_FALSE(F->GetSplash->Enabled());
        F->UseSmartEdit->SetChecked(false);
        for (TControl* c : std::initializer_list<TControl*>{F->AutoShow, F->SelectOne, F->SelectAttr, F->CloseTag})
            EXPECT_FALSE(c->Enabled()) << c->Name();
        // Disabled boxes are written too.
        F->SelectOne->SetChecked(true);
        // Button1's click sets the ModalResult that ends the dialog, and the checks after it show
        // that this path writes the file.
        F->Button1->Click();
        return F->ModalResult();
    });
    // SelectOne is stored as checked although it was disabled at the moment of writing.
    EXPECT_EQ(IniValue("SMARTEDIT", "SelectOne"), "1");
    EXPECT_EQ(IniValue("SMARTEDIT", "UseSmartEdit"), "0");
}

TEST_F(TEnvironmentOptionFormTest, HintsAndTagFormatSamples)
{
    Open([](TEnvironmentOptionForm* F) {
        EXPECT_EQ(F->DefaultSaveExt->Hint(), "拡張子は . （ドット）を抜かして記述してください");
        // Only the first 20 characters are compared on both sides, so the rest of the longer hint
        // is not checked.
        EXPECT_EQ(F->DefaultExt->Hint().substr(0, 20), AnsiString("ファイルを保存する場面で拡張子を特に記述").substr(0, 20));
        EXPECT_EQ(F->DivCentering->Hint(), "<DIV ALIGN=\"center\"> でセンタリング");
        EXPECT_EQ(F->MatchCountLabel->Hint(), "４文字を指定したら半角４文字が対象と一致した時点で候補リストを表示します");
        EXPECT_TRUE(F->CloseTag->ShowHint());
        // Each choice with its sample drawn 182 pixels in; nothing past the last choice.
        EXPECT_EQ(F->TagFormat->Items()->Count(), 4);
        // inked draws item Index into a 400x18 bitmap. It counts the pixels in columns From to
        // To-1 that differ from the pixel at (399,0), which is taken as the background.
        auto inked = [F](int Index, int From, int To) {
            TBitmap b;
            F->TagFormat->DrawItem(Index, 400, 18, 0, &b);
            int n = 0;
            for (int x = From; x < To; ++x)
                for (int y = 0; y < 18; ++y)
                    if (b.Canvas()->Pixels(x, y) != b.Canvas()->Pixels(399, 0)) ++n;
            return n;
        };
        for (int i = 0; i < 4; ++i) {
            // Ink in columns 0-59 is the choice's label and ink in 182-299 is its sample; every
            // one of the four items needs both.
            EXPECT_GT(inked(i, 0, 60), 0) << i;
            EXPECT_GT(inked(i, 182, 300), 0) << i;
        }
        return int(mrCancel);
    });
}

TEST_F(TEnvironmentOptionFormTest, AChangedScriptIsAnnouncedOnceAndStored)
{
    // With other.kvs added beside basic.kvs, the script list holds two names.
    Dir.Write("kvs/other.kvs", "");
    Open([](TEnvironmentOptionForm* F) {
        EXPECT_EQ(F->ScriptFileName->Items()->Count(), 2);
        EXPECT_EQ(F->ScriptFileName->Items()->Get(F->ScriptFileName->ItemIndex()), "basic.kvs");
        // Apply with the script unchanged shows no box. Only the change to other.kvs followed by
        // Button1 shows one, so exactly one box is expected.
        F->Apply->Click();
        F->ScriptFileName->SetItemIndex(F->ScriptFileName->Items()->IndexOf("other.kvs"));
        F->Button1->Click();
        return F->ModalResult();
    });
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    // Only the first 40 characters are compared, so text that follows the first sentence is not
    // checked.
    EXPECT_EQ(Boxes.Boxes[0].Text.substr(0, 40), AnsiString("使用するスクリプトファイルを変更しました。").substr(0, 40));
    EXPECT_EQ(Boxes.Boxes[0].Caption, "KELVA DORE");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_ICONINFORMATION | MB_OK);
    EXPECT_EQ(IniValue("KVS", "FileName"), "other.kvs");
    // A stored name in another letter case is the same script; with no script at all the
    // stored name stays.
    SetIni("KVS", "FileName", "OTHER.KVS");
    // The stored "OTHER.KVS" selects the list entry "other.kvs".
    Open([](TEnvironmentOptionForm* F) {
        EXPECT_EQ(F->ScriptFileName->Items()->Get(F->ScriptFileName->ItemIndex()), "other.kvs");
        return int(mrCancel);
    });
    // With both script files gone the list is empty. Apply then keeps the stored name exactly as
    // it was and shows no notice.
    DeleteFile(Folder + "/kvs/other.kvs");
    DeleteFile(Folder + "/kvs/basic.kvs");
    Boxes.Boxes.clear();
    ApplyWith();
    EXPECT_EQ(IniValue("KVS", "FileName"), "OTHER.KVS");
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(TEnvironmentOptionFormTest, ApplyHandsThePluginFolderAndWordsOverAndClosingReloadsTheTypingAids)
{
    // Two CRLF-separated words; LoadSettings reads them into KeyAssist before the dialog opens, so
    // the list shows two lines.
    Dir.Write("assist.dat", "alpha\r\nbeta\r\n");
    M->KeyAssist->LoadSettings();
    // The handler answers the folder picker: it checks that the picker starts at the current
    // plugin folder and returns a path ending in a slash.
    SelectDirectoryHandler = [this](const AnsiString&, const AnsiString& Initial, AnsiString& Directory) {
        EXPECT_EQ(Initial, M->AppInfo->SusieFolder);
        Directory = Folder + "/plugins/";
        return true;
    };
    ApplyWith([](TEnvironmentOptionForm* F) {
        EXPECT_EQ(F->AssistList->Lines()->Count(), 2);
        // The folder chosen here loses its trailing slash when stored, both in AppInfo and in the
        // file.
        F->SpeedButton1->Click();
        // "Gamma" differs from "gamma" only in letter case.
        F->AssistList->Lines()->SetText("gamma\r\ndelta\r\nGamma");
        F->UseKeyAssist->SetChecked(false);
        F->MatchCount->SetText("3");
        F->CloseTag->SetChecked(false);
    });
    EXPECT_EQ(M->AppInfo->SusieFolder, Folder + "/plugins");
    EXPECT_EQ(IniValue("DIRECTORY", "Susie"), Folder + "/plugins");
    // The file keeps the lines as typed, with a CRLF after the last one. KeyAssist's words come
    // back sorted, with the case duplicate dropped.
    EXPECT_EQ(Dir.Read("assist.dat"), "gamma\r\ndelta\r\nGamma\r\n");
    EXPECT_EQ(M->KeyAssist->Words(), (std::vector<AnsiString>{"delta", "gamma"}));
    EXPECT_FALSE(M->KeyAssist->Enabled());
    EXPECT_EQ(M->KeyAssist->MatchCount(), 3);
    // Apply pushes the typing-aid settings into the live KeyAssist and SmartEdit objects, not only
    // into the file.
    EXPECT_FALSE(M->SmartEdit->CloseTag);
    // Cancel reloads too: a change made meanwhile in the file is taken.
    SetIni("SMARTEDIT", "CloseTag", "1");
    // The lambda does nothing but cancel, so CloseTag can turn true only because closing reread
    // the file.
    Open([](TEnvironmentOptionForm*) { return int(mrCancel); });
    EXPECT_TRUE(M->SmartEdit->CloseTag);
    // Without assist.dat the list shows empty and Apply makes the file.
    DeleteFile(Folder + "/assist.dat");
    // Opening with the word file missing must show an empty list, and Apply then creates the file.
    ApplyWith([](TEnvironmentOptionForm* F) { EXPECT_EQ(F->AssistList->Lines()->Count(), 0); });
    EXPECT_TRUE(FileExists(Folder + "/assist.dat"));
}

TEST_F(TEnvironmentOptionFormTest, ASettingsFileThatCannotBeWrittenIsSaidAndTheDialogStillCloses)
{
    // A folder where the settings file goes: nothing can write it, not even the superuser.
    DeleteFile(Folder + "/Kelvadore.ini");
    ::mkdir((Folder + "/Kelvadore.ini").c_str(), 0755);
    Open([](TEnvironmentOptionForm* F) {
        SimulateClick(F->Button1, 5, 5);  // Apply fails at its first key: the dialog stays
        EXPECT_EQ(F->ModalResult(), mrNone);
        // Button2 closes the dialog even though its own write fails as well, which produces the
        // second box.
        SimulateClick(F->Button2, 5, 5);
        return F->ModalResult();
    });
    // One box for each failed write: Button1's and Button2's.
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    // The standard exception box, which ends the message with a full stop.
    for (const auto& b : Boxes.Boxes) EXPECT_EQ(b.Text, Folder + "/Kelvadore.ini に書き込めません.");
    ::rmdir((Folder + "/Kelvadore.ini").c_str());
}

TEST_F(TEnvironmentOptionFormTest, EveryTreeEntryShowsWhole)
{
    Open([](TEnvironmentOptionForm* F) {
        // Processing pending messages lets layout finish, so DisplayRect reflects the tree's final
        // size.
        Application->ProcessMessages();
        TTreeView* tree = F->OptionTree;
        TBitmap measure;
        // A canvas with the tree's font measures each text at the width the tree draws it.
        measure.Canvas()->SetFont(tree->Font());
        int checked = 0;
        for (int r = 0; r < tree->RootCount(); ++r)
            for (int c = -1; c < tree->Roots(r)->Count(); ++c) {
                TTreeNode* node = c < 0 ? tree->Roots(r) : tree->Roots(r)->Item(c);
                const TRect at = node->DisplayRect();
                // Each node's text, starting at its display left, must end inside the tree's
                // client width.
                EXPECT_LE(at.Left + measure.Canvas()->TextWidth(node->Text()), tree->ClientWidth()) << node->Text();
                ++checked;
            }
        // More than ten measured nodes guards against the loops passing over an empty tree.
        EXPECT_GT(checked, 10);
        // The pages still stand right of the tree.
        EXPECT_GE(F->OptionPages->Left(), tree->Left() + tree->Width());
        return int(mrCancel);
    });
}

}  // namespace
