// The general settings dialog's registered lists: how mail addresses, help files, browsers and special characters are read into their pages, changed there and written back.
#include "SettingsTesting.h"
#include "tags/UEditSpecialword.h"

namespace {

class RegisteredListsTest : public EnvironmentTest {
protected:
    void SetUp() override
    {
        EnvironmentTest::SetUp();
        Help = Dir.Write("help.chm", "h");
        Other = Dir.Write("guide, second.htm", "g");
        Browser = Dir.Write("browser.exe", "b");
        Viewer = Dir.Write("viewer.exe", "v");
    }
    void SetList(const char* Section, std::initializer_list<const char*> Entries)
    {
        TStringList l;
        for (const char* e : Entries) l.Add(e);
        TMain::WriteIniList("Kelvadore.ini", Section, &l, l.Count());
    }
    std::vector<AnsiString> List(const char* Section)
    {
        TStringList l;
        TMain::ReadIniList("Kelvadore.ini", Section, &l);
        std::vector<AnsiString> out;
        for (int i = 0; i < l.Count(); ++i) out.push_back(l[i]);
        return out;
    }
    // The rows of a list view: the columns joined by "|", the browser mark after a "#".
    static std::vector<AnsiString> Rows(TListView* View)
    {
        std::vector<AnsiString> out;
        for (int i = 0; i < View->ItemCount(); ++i) {
            TListItem* r = View->Items(i);
            AnsiString s = r->Caption();
            for (int c = 0; c < r->SubItems()->Count(); ++c) s += "|" + r->SubItems()->Get(c);
            if (r->StateIndex() != -1) s += "#" + IntToStr(r->StateIndex());
            out.push_back(s);
        }
        return out;
    }
    AnsiString Help, Other, Browser, Viewer;
};

TEST_F(RegisteredListsTest, EntriesAreReadInTheirFormatsAndWrittenBackTheSame)
{
    SetList("MAILLIST", {"a@example.com", "b,c@example.com"});
    const AnsiString helpEntry = "Manual," + Help;
    const AnsiString helpNoName = Help;
    SetList("HELPLIST", {helpEntry.c_str(), helpNoName.c_str(), ("Guide," + Other).c_str()});
    const AnsiString b1 = "Browser," + Browser + ",4";
    const AnsiString b2 = "Viewer," + Viewer + ",-1";
    const AnsiString b3 = "Bad,Name," + Viewer + ",-1";  // four fields: not shown, gone after Apply
    const AnsiString b4 = "Odd," + Viewer + ",x";        // a mark that is no number: no default
    SetList("BROWSERLIST", {b1.c_str(), b2.c_str(), b3.c_str(), b4.c_str()});
    SetList("SPECIALWORDLIST", {"空白,&nbsp;,,", "著作権,&copy;,(c),", "short"});
    ApplyWith([&](TEnvironmentOptionForm* F) {
        EXPECT_EQ(Rows(F->MailList), (std::vector<AnsiString>{"a@example.com", "b,c@example.com"}));
        EXPECT_EQ(Rows(F->HelpList),
                  (std::vector<AnsiString>{"Manual|" + Help, "|" + Help, "Guide|" + Other}));
        EXPECT_EQ(Rows(F->BrowserList),
                  (std::vector<AnsiString>{"Browser|" + Browser + "#4", "Viewer|" + Viewer, "Odd|" + Viewer}));
        EXPECT_EQ(Rows(F->SpecialwordList),
                  (std::vector<AnsiString>{"空白|&nbsp;|", "著作権|&copy;|(c)", "short||"}));
        // Pictures: the mail and special-character rows their own, help and browser rows their
        // file's icon by row number.
        EXPECT_EQ(F->MailList->Items(0)->ImageIndex(), 16);
        EXPECT_EQ(F->SpecialwordList->Items(2)->ImageIndex(), 63);
        EXPECT_EQ(F->HelpList->Items(2)->ImageIndex(), 2);
        EXPECT_EQ(F->HelpImages->Count(), 3);
        EXPECT_EQ(F->BrowserImages->Count(), 3);
        EXPECT_EQ(F->MailList->ColumnCount(), 1);
        EXPECT_EQ(F->SpecialwordList->ColumnCount(), 3);
        EXPECT_EQ(F->SpecialwordList->ColumnWidth(0), 218);
    });
    EXPECT_EQ(List("MAILLIST"), (std::vector<AnsiString>{"a@example.com", "b,c@example.com"}));
    EXPECT_EQ(List("HELPLIST"), (std::vector<AnsiString>{helpEntry, "," + Help, "Guide," + Other}));
    EXPECT_EQ(List("BROWSERLIST"), (std::vector<AnsiString>{b1, b2, "Odd," + Viewer + ",-1"}));
    EXPECT_EQ(List("SPECIALWORDLIST"), (std::vector<AnsiString>{"空白,&nbsp;,,", "著作権,&copy;,(c),", "short,,,"}));
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(RegisteredListsTest, AFileThatIsGoneIsAnnouncedAndDropped)
{
    const AnsiString gone = Folder + "/gone.chm";
    SetList("HELPLIST", {("Gone," + gone).c_str(), ("Manual," + Help).c_str()});
    SetList("BROWSERLIST", {("Gone," + Folder + "/gone.exe,4").c_str()});
    ApplyWith([&](TEnvironmentOptionForm* F) {
        EXPECT_EQ(Rows(F->HelpList), (std::vector<AnsiString>{"Manual|" + Help}));
        EXPECT_EQ(F->HelpList->Items(0)->ImageIndex(), 0);
        EXPECT_EQ(F->BrowserList->ItemCount(), 0);
    });
    ASSERT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_EQ(Boxes.Boxes[0].Text, gone + " が見つかりませんでした。ファイルは移動したか、削除された可能性があります。\r\n"
                                          "リストからこのアイテムを削除します。");
    EXPECT_EQ(Boxes.Boxes[0].Caption, "KELVA DORE");
    EXPECT_EQ(Boxes.Boxes[0].Flags, MB_ICONINFORMATION | MB_OK);
    EXPECT_EQ(List("HELPLIST"), (std::vector<AnsiString>{"Manual," + Help}));
    EXPECT_TRUE(List("BROWSERLIST").empty());
}

TEST_F(RegisteredListsTest, TheDefaultBrowserIsOneOrNone)
{
    SetList("BROWSERLIST", {("A," + Browser + ",4").c_str(), ("B," + Viewer + ",-1").c_str()});
    ApplyWith([&](TEnvironmentOptionForm* F) {
        F->BrowserList->SetSelected(F->BrowserList->Items(1));
        EXPECT_TRUE(F->DefaultBrowser->Enabled());
        F->DefaultBrowser->Click();
        EXPECT_EQ(Rows(F->BrowserList), (std::vector<AnsiString>{"A|" + Browser, "B|" + Viewer + "#4"}));
        // A double click on the default browser leaves none.
        F->BrowserList->OnDblClick(F->BrowserList);
        EXPECT_EQ(Rows(F->BrowserList), (std::vector<AnsiString>{"A|" + Browser, "B|" + Viewer}));
    });
    EXPECT_EQ(List("BROWSERLIST"), (std::vector<AnsiString>{"A," + Browser + ",-1", "B," + Viewer + ",-1"}));
}

TEST_F(RegisteredListsTest, RowsMoveWithAllTheirColumnsAndStaySelected)
{
    SetList("MAILLIST", {"one", "two", "three"});
    SetList("BROWSERLIST", {("A," + Browser + ",4").c_str(), ("B," + Viewer + ",-1").c_str()});
    SetList("SPECIALWORDLIST", {"x,&x;,X,", "y,&y;,Y,"});
    ApplyWith([&](TEnvironmentOptionForm* F) {
        TListView* mail = F->MailList;
        // Nothing selected: only adding works.
        EXPECT_TRUE(F->NewMail->Enabled());
        for (TToolButton* b : {F->DeleteMail, F->ModifyMail, F->UpItem3, F->DownItem3}) EXPECT_FALSE(b->Enabled());
        mail->SetSelected(mail->Items(0));
        EXPECT_FALSE(F->UpItem3->Enabled());
        EXPECT_TRUE(F->DownItem3->Enabled());
        F->DownItem3->Click();
        F->DownItem3->Click();
        EXPECT_EQ(Rows(mail), (std::vector<AnsiString>{"two", "three", "one"}));
        EXPECT_EQ(mail->Selected(), mail->Items(2));
        EXPECT_EQ(mail->Items(2)->ImageIndex(), 16);
        EXPECT_FALSE(F->DownItem3->Enabled());
        EXPECT_TRUE(F->UpItem3->Enabled());
        F->UpItem3->Click();
        EXPECT_EQ(Rows(mail), (std::vector<AnsiString>{"two", "one", "three"}));
        EXPECT_EQ(mail->Selected(), mail->Items(1));
        F->DeleteMail->Click();
        EXPECT_EQ(Rows(mail), (std::vector<AnsiString>{"two", "three"}));

        F->BrowserList->SetSelected(F->BrowserList->Items(0));
        F->DownItem2->Click();
        EXPECT_EQ(Rows(F->BrowserList), (std::vector<AnsiString>{"B|" + Viewer, "A|" + Browser + "#4"}));
        EXPECT_EQ(F->BrowserList->Items(1)->ImageIndex(), 1);
        EXPECT_EQ(F->BrowserList->Selected(), F->BrowserList->Items(1));

        F->SpecialwordList->SetSelected(F->SpecialwordList->Items(1));
        F->UpItem4->Click();
        EXPECT_EQ(Rows(F->SpecialwordList), (std::vector<AnsiString>{"y|&y;|Y", "x|&x;|X"}));
        EXPECT_EQ(F->SpecialwordList->Items(0)->ImageIndex(), 63);
    });
    EXPECT_EQ(List("MAILLIST"), (std::vector<AnsiString>{"two", "three"}));
    EXPECT_EQ(List("BROWSERLIST"), (std::vector<AnsiString>{"B," + Viewer + ",-1", "A," + Browser + ",4"}));
    EXPECT_EQ(List("SPECIALWORDLIST"), (std::vector<AnsiString>{"y,&y;,Y,", "x,&x;,X,"}));
}

TEST_F(RegisteredListsTest, NewEntriesAndNamesEditedInPlace)
{
    std::vector<std::pair<int, AnsiString>> asked;
    AnsiString answer = Help;
    OpenDialogHandler = [&](TOpenDialog* D) {
        asked.emplace_back(D->FilterIndex(), D->InitialDir());
        D->SetFileName(answer);
        return !answer.empty();
    };
    ApplyWith([&](TEnvironmentOptionForm* F) {
        // A new address, left empty, is an empty entry.
        F->NewMail->Click();
        ASSERT_EQ(F->MailList->ItemCount(), 1);
        EXPECT_TRUE(F->MailList->IsEditing());
        F->MailList->Edited(F->MailList->Items(0), "");
        F->NewMail->Click();
        F->MailList->Edited(F->MailList->Items(1), "me@example.com");
        // A help file: named after its file, the name then edited in place.
        F->NewHelpFile->Click();
        EXPECT_EQ(Rows(F->HelpList), (std::vector<AnsiString>{"help.chm|" + Help}));
        EXPECT_EQ(F->HelpList->Items(0)->ImageIndex(), 0);
        F->HelpList->Edited(F->HelpList->Items(0), "Manual");
        // A name with a comma would split the entry: refused, the old name back.
        F->HelpList->Edited(F->HelpList->Items(0), "Man,ual");
        EXPECT_EQ(F->HelpList->Items(0)->Caption(), "Manual");
        // So is a help file whose name holds one; its place may.
        answer = Other;
        F->NewHelpFile->Click();
        EXPECT_EQ(F->HelpList->ItemCount(), 1);
        // Changing a browser keeps its mark; a browser path with a comma is refused.
        answer = Browser;
        F->NewBrowserFile->Click();
        F->DefaultBrowser->Click();
        answer = Viewer;
        F->EditBrowserFile->Click();
        EXPECT_EQ(Rows(F->BrowserList), (std::vector<AnsiString>{"viewer.exe|" + Viewer + "#4"}));
        answer = Folder + "/a,b/x.exe";
        F->EditBrowserFile->Click();
        EXPECT_EQ(Rows(F->BrowserList), (std::vector<AnsiString>{"viewer.exe|" + Viewer + "#4"}));
        // Cancelled: nothing.
        answer = "";
        F->NewBrowserFile->Click();
        EXPECT_EQ(F->BrowserList->ItemCount(), 1);
    });
    const std::vector<std::pair<int, AnsiString>> expected = {
        {1, Folder}, {1, Folder}, {2, Folder}, {2, Folder + "/"}, {2, Folder + "/"}, {2, Folder}};
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(List("MAILLIST"), (std::vector<AnsiString>{"", "me@example.com"}));
    EXPECT_EQ(List("HELPLIST"), (std::vector<AnsiString>{"Manual," + Help}));
    EXPECT_EQ(List("BROWSERLIST"), (std::vector<AnsiString>{"viewer.exe," + Viewer + ",4"}));
    // Three refusals, each said once.
    ASSERT_EQ(Boxes.Boxes.size(), 3u);
    for (const auto& b : Boxes.Boxes) {
        EXPECT_EQ(b.Text, "名称と場所には「,」（カンマ）を使えません。");
        EXPECT_EQ(b.Flags, MB_ICONWARNING | MB_OK);
    }
}

TEST_F(RegisteredListsTest, ListsOfTheWrongShape)
{
    SetIni("MAILLIST", "total", "lots");
    // A row of two fields and a count past the rows there: the row with an empty character,
    // nothing for the missing ones.
    SetIni("SPECIALWORDLIST", "total", "3");
    SetIni("SPECIALWORDLIST", "0", "x,&x;");
    SetIni("SPECIALWORDLIST", "2", "z,&z;,Z,");
    ApplyWith([&](TEnvironmentOptionForm* F) {
        EXPECT_EQ(F->MailList->ItemCount(), 0);
        EXPECT_EQ(Rows(F->SpecialwordList), (std::vector<AnsiString>{"x|&x;|"}));
    });
    EXPECT_TRUE(List("MAILLIST").empty());
    EXPECT_EQ(List("SPECIALWORDLIST"), (std::vector<AnsiString>{"x,&x;,,"}));
}

TEST_F(RegisteredListsTest, SpecialCharactersAreAddedAndChangedThroughTheEntryDialog)
{
    SetList("SPECIALWORDLIST", {"x,&x;,X,"});
    // Each answer fills the entry dialog's fields (an empty text leaves the field as shown) and
    // presses OK or Cancel.
    struct Answer {
        AnsiString Name, Code, Character;
        bool Ok;
    };
    std::vector<Answer> answers;
    std::vector<std::vector<AnsiString>> shown;  // the fields as each dialog opened
    Inner = [&](TForm* Form) {
        auto* d = dynamic_cast<TEditSpecialwordForm*>(Form);
        EXPECT_NE(d, nullptr);
        if (!d || answers.empty()) return int(mrCancel);
        EXPECT_EQ(d->Left(), EnvironmentOptionForm->Left() + 50);
        shown.push_back({d->Name->Text(), d->Code->Text(), d->Character->Text(), d->Ok->Enabled() ? "OK" : "-"});
        const Answer a = answers.front();
        answers.erase(answers.begin());
        if (!a.Name.empty()) d->Name->SetText(a.Name == "-" ? "" : a.Name);
        if (!a.Code.empty()) d->Code->SetText(a.Code == "-" ? "" : a.Code);
        if (!a.Character.empty()) d->Character->SetText(a.Character);
        (a.Ok ? d->Ok : d->Button2)->Click();
        return d->ModalResult();
    };
    ApplyWith([&](TEnvironmentOptionForm* F) {
        TListView* list = F->SpecialwordList;
        EXPECT_TRUE(F->AddWord->Enabled());
        answers = {{"空白", "&nbsp;", "", true}};
        F->AddWord->Click();
        // Changing the first row, cancelled after emptying its reference: the row keeps its texts.
        list->SetSelected(list->Items(0));
        answers = {{"", "-", "", false}};
        F->ModifyWord->Click();
        // Changed and accepted, through a double click.
        answers = {{"エックス", "", "x", true}};
        list->OnDblClick(list);
        // A comma would split the stored row: refused, the dialog stays until cancelled.
        answers = {{"a,b", "&ab;", "", true}};
        F->AddWord->Click();
        // The character comes last in the row and may be a comma.
        answers = {{"カンマ", "&#44;", ",", true}};
        F->AddWord->Click();
        EXPECT_EQ(Rows(list), (std::vector<AnsiString>{"エックス|&x;|x", "空白|&nbsp;|", "カンマ|&#44;|,"}));
        // A double click beside the rows opens nothing.
        list->SetSelected(nullptr);
        list->OnDblClick(list);
        EXPECT_TRUE(answers.empty());
    });
    const std::vector<std::vector<AnsiString>> expected = {
        {"", "", "", "-"}, {"x", "&x;", "X", "OK"}, {"x", "&x;", "X", "OK"}, {"", "", "", "-"}, {"", "", "", "-"}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(List("SPECIALWORDLIST"), (std::vector<AnsiString>{"エックス,&x;,x,", "空白,&nbsp;,,", "カンマ,&#44;,,,"}));
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, "名称と文字参照コードには「,」（カンマ）を使えません。");
    EXPECT_EQ(EditSpecialwordForm, nullptr);
}

}  // namespace
