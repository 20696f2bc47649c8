// The file selector settings dialog: the keys it reads, the current folder's section, the style sets and Apply relisting the folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "settings/OptionDialogTesting.h"
#include "settings/Ufileselectoroption.h"
#include "support/TestSupport.h"
#include "vcl/SysUtils.h"

namespace {

// SetUp fills a site folder with two HTML files, a css, a php and a txt file, then makes it
// current. The main selector lists that folder, and the dialog edits the folder's own section.
class FileSelectorOptionTest : public OptionDialogTest<TFileSelectorOptionForm> {
protected:
    void SetUp() override
    {
        OptionDialogTest::SetUp();
        Site = Folder + "/site";
        ForceDirectory(Site);
        for (const char* f : {"b.html", "A.htm", "c.css", "index.php", "notes.txt"}) Dir.Write(AnsiString("site/") + f, "x");
        M->AppInfo->SetCurrentDir(Site, true);
    }
    void OpenSelector(const std::function<int(TFileSelectorOptionForm*)>& Drive) { Open("OptionFileSelector", Drive); }
    // Listed copies the main file selector's item texts in order.
    std::vector<AnsiString> Listed() const
    {
        std::vector<AnsiString> out;
        for (int i = 0; i < M->FileSelector->Items()->Count(); ++i) out.push_back(M->FileSelector->Items()->Get(i));
        return out;
    }
    static bool Has(const std::vector<AnsiString>& L, const char* S) { return std::find(L.begin(), L.end(), S) != L.end(); }
    // Whether row Index of the index-file list is drawn with a red (marked) text.
    static bool MarkedRow(TFileSelectorOptionForm* F, int Index)
    {
        TBitmap pic;
        EXPECT_TRUE(F->IndexFileListBox->DrawItem(Index, 200, 18, 0, &pic));
        for (int y = 0; y < pic.Height(); ++y)
            for (int x = 0; x < pic.Width(); ++x)
                if (pic.Canvas()->Pixels(x, y) == TColor(0x0000FF)) return true;
        return false;
    }
    AnsiString Site;
};

TEST_F(FileSelectorOptionTest, AFreshSettingsFileShowsTheDefaultsAndTheFoldersIndexCandidates)
{
    OpenSelector([this](TFileSelectorOptionForm* F) -> int {
        // The caption is the folder's full path followed by a fixed suffix.
        EXPECT_EQ(F->CurrentDirPanel->Caption(), Site + " の設定");
        EXPECT_EQ(F->DefaultVisibleExt->Text(), "*.*;");
        EXPECT_EQ(F->BackupExt->Text(), "");
        EXPECT_TRUE(F->ShowFolder->Checked());
        for (TCheckBox* c : {F->ShowHiddenFile, F->ShowReadOnly, F->ShowSystemFile, F->ShowBackupFile, F->IsExceptionDir,
                             F->IgnoreTemplate, F->UseUniqueVisibleExt, F->AutoSetIndexFile})
            EXPECT_FALSE(c->Checked()) << c->Name();
        EXPECT_TRUE(F->ShowStatusIcon->Checked());
        EXPECT_TRUE(F->ShowFileIcon->Checked());
        EXPECT_EQ(F->SortStyle->ItemIndex(), 0);
        EXPECT_EQ(F->DrawStyle->ItemIndex(), 0);
        EXPECT_EQ(F->BaseFontColor->Color(), TColor(0));
        EXPECT_EQ(F->BaseBackColor->Color(), TColor(0xFFFFFF));
        EXPECT_EQ(F->PreBBC->Color(), TColor(0xFFFFFF));
        EXPECT_EQ(F->NavigatorColor->Color(), clHighlight);
        EXPECT_FALSE(F->AutoSetIndexFile->Enabled());
        // A folder without its own list shows the common one, disabled.
        EXPECT_EQ(F->UniqueVisibleExt->Text(), "*.*;");
        EXPECT_FALSE(F->UniqueVisibleExt->Enabled());
        // The fixed first entry comes first, then the folder's candidates A.htm, b.html and
        // index.php; the css and txt files are not offered.
        const std::vector<AnsiString> expect = {"指定しない", "A.htm", "b.html", "index.php"};
        EXPECT_EQ(F->IndexFileListBox->Items()->Count(), 4);
        for (int i = 0; i < 4 && i < F->IndexFileListBox->Items()->Count(); ++i)
            EXPECT_EQ(F->IndexFileListBox->Items()->Get(i), expect[static_cast<size_t>(i)]);
        EXPECT_EQ(F->IndexFileListBox->ItemIndex(), 0);
        EXPECT_EQ(F->PageControl->ActivePageIndex(), 0);
        EXPECT_FALSE(F->CustomGroup->Visible());
        return mrCancel;
    });
    // The global form pointer is null after the dialog closes.
    EXPECT_EQ(FileSelectorOptionForm, nullptr);
}

TEST_F(FileSelectorOptionTest, ApplyTerminatesTheListsWritesTheFoldersSectionAndRelists)
{
    // This precondition makes the later check that c.css is gone prove the relisting.
    ASSERT_TRUE(Has(Listed(), "c.css"));
    OpenSelector([this](TFileSelectorOptionForm* F) -> int {
        F->DefaultVisibleExt->SetText("*.htm;*.css");
        F->UseUniqueVisibleExt->SetChecked(true);
        EXPECT_TRUE(F->UniqueVisibleExt->Enabled());
        F->UniqueVisibleExt->SetText("*.html;*.htm");
        F->IndexFileListBox->SetItemIndex(2);
        F->IgnoreTemplate->SetChecked(true);
        F->SortStyle->SetItemIndex(1);
        // Before Apply no row carries the mark.
        EXPECT_FALSE(MarkedRow(F, 2));
        F->ApplyOption->Click();
        // Apply appends ";" to a list that lacks it, while an empty BackupExt stays empty.
        EXPECT_EQ(F->DefaultVisibleExt->Text(), "*.htm;*.css;");
        EXPECT_EQ(F->UniqueVisibleExt->Text(), "*.html;*.htm;");
        EXPECT_EQ(F->BackupExt->Text(), "");
        // The mark follows the file just stored; the others stay plain.
        EXPECT_TRUE(MarkedRow(F, 2));
        EXPECT_FALSE(MarkedRow(F, 1));
        EXPECT_FALSE(MarkedRow(F, 0));
        return mrCancel;
    });
    EXPECT_EQ(IniValue("FILESELECTOR", "DefaultExt"), "*.htm;*.css;");
    EXPECT_EQ(IniValue("FILESELECTOR", "SortStyle"), "1");
    // The folder's own keys are written under a section named by its full path.
    EXPECT_EQ(IniValue(Site, "VisibleExt"), "*.html;*.htm;");
    EXPECT_EQ(IniValue(Site, "UseVisibleExt"), "1");
    EXPECT_EQ(IniValue(Site, "IndexFile"), "b.html");
    EXPECT_EQ(IniValue(Site, "IgnoreTemplate"), "1");
    const auto listed = Listed();
    // After relisting, only the folder's own list applies: the two HTML files stay, and the css
    // and txt files drop out.
    EXPECT_TRUE(Has(listed, "b.html"));
    EXPECT_TRUE(Has(listed, "A.htm"));
    EXPECT_FALSE(Has(listed, "c.css"));
    EXPECT_FALSE(Has(listed, "notes.txt"));
    // Apply also updates the in-memory file selector options.
    EXPECT_EQ(M->FileSelectorOptions.IndexFile, "b.html");

    // The stored file gone from the folder: no selection, and Apply stores "none".
    DeleteFile(Site + "/b.html");
    OpenSelector([](TFileSelectorOptionForm* F) -> int {
        // The folder's extension list is still read from its own section.
        EXPECT_EQ(F->IndexFileListBox->ItemIndex(), -1);
        EXPECT_EQ(F->UniqueVisibleExt->Text(), "*.html;*.htm;");
        F->Button1->Click();
        return F->ModalResult();
    });
    // The first entry's text is what gets stored.
    EXPECT_EQ(IniValue(Site, "IndexFile"), "指定しない");
}

TEST_F(FileSelectorOptionTest, StyleSetsKeepEveryChangeAcrossTabsAndGoToTheDrawingSettings)
{
    SetIni("FSDI", "OnHtml", "1");
    SetIni("FSDI", "Html_Color_Font", "255");
    SetIni("FILESELECTOR", "BaseFontColor", "4660");
    OpenSelector([](TFileSelectorOptionForm* F) -> int {
        // tab switches ColorTabSet and calls its click handler directly, as a user's click would.
        auto tab = [F](int I) {
            F->ColorTabSet->SetTabIndex(I);
            F->ColorTabSetClick(F->ColorTabSet);
        };
        EXPECT_FALSE(F->UseColorOption->Checked());
        EXPECT_FALSE(F->FontColor->Enabled());
        F->UseColorOption->SetChecked(true);
        EXPECT_TRUE(F->FontColor->Enabled());
        // PreBFC copies the base font colour 4660 into FontColor.
        F->PreBFC->OnClick(F->PreBFC);
        EXPECT_EQ(F->FontColor->Color(), TColor(4660));
        F->IsBold->SetChecked(true);
        // Tab 2 shows the HTML set's own stored values, and the changes made on tab 0 are kept for
        // later.
        tab(2);
        EXPECT_EQ(F->TitlePanel->Caption(), "HTMLファイル");
        EXPECT_TRUE(F->UseColorOption->Checked());
        EXPECT_EQ(F->FontColor->Color(), TColor(255));
        EXPECT_FALSE(F->IsBold->Checked());
        EXPECT_FALSE(F->CustomGroup->Visible());
        // Only the custom set on tab 4 shows CustomGroup, and CustomExt enables only while
        // UseColorOption is checked.
        tab(4);
        EXPECT_TRUE(F->CustomGroup->Visible());
        EXPECT_FALSE(F->CustomExt->Enabled());
        F->UseColorOption->SetChecked(true);
        EXPECT_TRUE(F->CustomExt->Enabled());
        F->CustomExt->SetText("*.txt;");
        F->CustomWord->SetText("draft");
        F->CustomFileKind->SetItemIndex(3);
        F->ExchangeClick(F->Exchange);
        tab(0);
        EXPECT_FALSE(F->CustomGroup->Visible());
        EXPECT_TRUE(F->IsBold->Checked());
        EXPECT_EQ(F->FontColor->Color(), TColor(4660));
        tab(4);
        EXPECT_EQ(F->CustomWord->Text(), "draft");
        EXPECT_EQ(F->CustomFileKind->ItemIndex(), 3);
        F->DrawStyle->SetItemIndex(1);
        F->Button1->Click();
        return F->ModalResult();
    });
    const struct {
        const char* Key;
        const char* Value;
    } fsdi[] = {{"OnDir", "1"},          {"Dir_Bold", "1"},          {"Dir_Color_Font", "4660"},
                {"OnHtml", "1"},         {"Html_Color_Font", "255"}, {"OnCustom", "1"},
                {"Custom_FileExt", "*.txt;"}, {"Custom_FileWord", "draft"}, {"Custom_FileKind", "3"},
                {"DrawingStyle", "1"}, {"OnTop", "0"}};
    for (const auto& k : fsdi) EXPECT_EQ(IniValue("FSDI", k.Key), k.Value) << k.Key;
    // The custom set's back colour is written as clWindowText after the Exchange click on that
    // set.
    EXPECT_EQ(IniValue("FSDI", "Custom_Color_Back"), IntToStr(clWindowText));
    // The file selector reads them again at once.
    EXPECT_TRUE(M->FileSelectorDrawingInfo.OnDir);
    EXPECT_EQ(M->FileSelectorDrawingInfo.DrawingStyle, 1);
    // The live selector takes DrawingStyle 1 and reports an item height of 50.
    EXPECT_EQ(M->FileSelector->ItemHeight(), 50);
}

TEST_F(FileSelectorOptionTest, TheComputerViewHasASectionOfItsOwnAndNoIndexFiles)
{
    M->AppInfo->SetCurrentDir("My Computer", true);
    OpenSelector([](TFileSelectorOptionForm* F) -> int {
        EXPECT_EQ(F->CurrentDirPanel->Caption(), "My Computer の設定");
        // The computer view offers only the fixed first entry.
        EXPECT_EQ(F->IndexFileListBox->Items()->Count(), 1);
        F->IsExceptionDir->SetChecked(true);
        F->Button1->Click();
        return F->ModalResult();
    });
    // The section is named after the view, just as a folder's section is named after its path.
    EXPECT_EQ(IniValue("My Computer", "IsExceptionDir"), "1");
    EXPECT_EQ(IniValue("My Computer", "IndexFile"), "指定しない");
}

}  // namespace
