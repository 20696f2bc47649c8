// The link sensor in the main window: the results over a prepared folder, messages, counters and marks, bad targets, selecting and fixing a row, and its options dialog.
#include <sys/stat.h>
#include <unistd.h>

#include "app/AppTesting.h"
#include "editor/EditorEx.h"
#include "script/Ucommondlg.h"
#include "sensors/SensorTesting.h"
#include "sensors/Tsensor.h"
#include "sensors/Uclasssensoroption.h"
#include "sensors/Ulinksensoroption.h"
#include "vcl/Graphics.h"
#include "vcl/IniFiles.h"
#include "win/Sound.h"

namespace {

class LinkSensorTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        Dir.Write("a.gif", "GIF89a");
        ForceDirectory(Folder + "/Docs");
        Dir.Write("Docs/Page2.htm", "<p><A NAME=\"sec\">x</A>\r\n");
    }
    TMain* StartWith(const AnsiString& Name, const std::string& Text)
    {
        Page = Dir.Write(Name, Text);
        TMain* m = Start();
        m->AppInfo->Activate(Page);
        if (!m->SensorPanel->Visible()) m->Item("ShowLinkSensor")->Click();
        return m;
    }
    void Set(const AnsiString& Key, int Value) { TIniFile(Folder + "/Kelvadore.ini").WriteInteger("LINKSENSOR", Key, Value); }
    // Each row as "caption|sub-items...|image".
    static std::vector<AnsiString> Rows(TListView* View) { return SensorRowTexts(View); }
    AnsiString Page;
};

TEST_F(LinkSensorTest, EachKindOfLinkGetsItsResult)
{
    struct TCase {
        const char* Row;
        const char* Expected;  // caption|status|attribute|path|image, the folder written as @
    };
    const TCase cases[] = {
        {"<img src=\"a.gif\">", "a.gif|正常|SRC|%/a.gif|14"},
        {"<img\tsrc=\"a.gif\"/>", "a.gif|正常|SRC|%/a.gif|14"},
        {"<a href=\"docs/page2.htm\">", "docs/page2.htm|正常（要確認）|HREF|%/docs/page2.htm|23"},
        {"<a href=\"#Top\">", "#Top|正常(Anchor)|HREF|%/#Top|14"},
        {"<a href=\"#\">", "#|正常(Meaningless Anchor)|HREF|%/#|14"},
        {"<a href=\"a.gif#\">", "a.gif#|正常(Meaningless Anchor)|HREF|%/a.gif#|14"},
        {"<a href=\"missing.htm\">", "missing.htm|ファイルが存在しません|HREF|%/missing.htm|15"},
        {"<a href=\"#byid\">", "#byid|アンカーが存在しません|HREF|%/#byid|18"},
        {"<a href=\"Docs/Page2.htm#nope\">", "Docs/Page2.htm#nope|アンカーが存在しません|HREF|%/Docs/Page2.htm#nope|18"},
        {"<a href=\"Docs/Page2.htm#SEC\">", "Docs/Page2.htm#SEC|正常(Anchor)|HREF|%/Docs/Page2.htm#SEC|14"},
        {"<a href=\"docs/page2.htm#sec\">", "docs/page2.htm#sec|正常(Anchor)|HREF|%/docs/page2.htm#sec|14"},
        {"<a href=\"Docs#x\">", "Docs#x|ファイルが存在しません|HREF|%/Docs#x|15"},
        {"<a href=\"page.htm?q=1#x\">", "page.htm?q=1#x|正常|HREF|%/page.htm|14"},
        {"<a href=\"\">", "|空白|HREF|未検査|-1"},
        {"<a href=\"https://x.example/\">", "https://x.example/|ウェブサイト|HREF|未検査|17"},
        {"<a href=\"mailto:a@b\">", "mailto:a@b|メール|HREF|未検査|16"},
        {"<a href=\"javascript:go()\">", "go()|ジャバスクリプト|HREF|未検査|21"},
        {"<a href=\"none\">", "none|空リンク|HREF|未検査|40"},
        {"<a href=\"NONE\">", "NONE|ファイルが存在しません|HREF|%/NONE|15"},
        {"<a href=\"/abs.htm\">", "/abs.htm|このパスは検査不可|HREF|未検査|22"},
        {"<a href=\"cgi?u=http://x\">", "cgi?u=http://x|種別特定不可|HREF|未検査|37"},
        {"<img src='a.gif'>", "a.gif|正常|SRC|%/a.gif|14"},  // the quotes are the attribute's
        // A quote of the other kind is part of the name.
        {"<a href='it\"s.html'>", "it\"s.html|正常|HREF|%/it\"s.html|14"},
        {"<a title='a>b' href=\"it's.html\">", "it's.html|正常|HREF|%/it's.html|14"},
        {"<a href=\"file://%/a.gif\">", "file://%/a.gif|正常|HREF|%/a.gif|14"},
        {"<form action=x.cgi>", "x.cgi|ファイルが存在しません|ACTION|%/x.cgi|15"},
        // An unquoted value runs on over the "=" of its query.
        {"<a href=page.htm?q=1&r=2>", "page.htm?q=1&r=2|正常|HREF|%/page.htm|14"},
        {"<style>p { background-image: url(a.gif); }</style>", "a.gif|正常|background-image|%/a.gif|14"},
        {"<div style=\" background-image:url();\">", "|空白|background-image|未検査|-1"},
        {"<td background=\"a.gif\">", "a.gif|正常|BACKGROUND|%/a.gif|14"},
        // Page text holds no attribute; a blank before "=" still leaves the name the tag's.
        {"href=\"a.gif\" <p SRC =\"a.gif\">", "a.gif|正常|SRC|%/a.gif|14"},
        // An attribute that begins its line is the tag's; one in another value, a comment or a
        // script is none.
        {"<img", nullptr},
        {"src=\"a.gif\">", "a.gif|正常|SRC|%/a.gif|14"},
        {"<img alt=\"x src=gone.gif\"> <!-- <a href=\"gone.htm\"> --> <script>w('<a href=\"gone.htm\">')</script>", nullptr},
        // A property outside CSS is none: page text, another value, a comment.
        {"p { background-image: url(gone.gif); } <p title=\"background-image:url(gone.gif)\"> "
         "<!-- <p style=\"background-image:url(gone.gif)\"> -->",
         nullptr},
    };
    const auto subst = [&](AnsiString S) {
        for (size_t at; (at = S.find('%')) != AnsiString::npos;) S.replace(at, 1, Folder);
        return S;
    };
    std::string text = "<a name=\"top\"><p id=\"byid\">\r\n";
    std::vector<AnsiString> expected;
    int line = 2;
    for (const TCase& c : cases) {
        text += subst(c.Row) + "\r\n";
        if (c.Expected) {
            AnsiString e = subst(c.Expected);
            // The line goes in front of the path.
            const size_t last = e.rfind('|'), path = e.rfind('|', last - 1);
            expected.push_back(e.substr(0, path) + "|" + IntToStr(line) + e.substr(path));
        }
        ++line;
    }
    Dir.Write("it\"s.html", "");
    Dir.Write("it's.html", "");
    Set("CssBackGroundImage", 1);
    Set("TagBackGround", 1);
    TMain* m = StartWith("page.htm", text);
    m->Sensor->LoadOptions(false);
    m->Item("RenewSensor")->Click();
    const std::vector<AnsiString> rows = Rows(m->SensorView);
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "case " << i;
    EXPECT_EQ(m->Sensor->Errors, 6);
    EXPECT_EQ(m->Sensor->Normals, 18);  // the letter-case row counts as normal
    EXPECT_EQ(m->Sensor->Others, 8);
}

TEST_F(LinkSensorTest, MessagesCountersMarksAndSound)
{
    std::vector<AnsiString> played;
    PlaySoundHandler = [&](const AnsiString& Sound, DWORD) {
        played.push_back(Sound);
        return true;
    };
    const AnsiString wav = Dir.Write("ding.wav", "RIFF");
    TIniFile(Folder + "/Kelvadore.ini").WriteString("LINKSENSOR", "SoundFilePath", wav);
    Set("SoundNotify", 1);
    Set("UseLeftBar", 1);
    Set("VisibleType", 0);
    Set("MissPathAsError", 1);
    TMain* m = StartWith("page.htm", "<a href=\"a.gif\">\r\n<a href=\"gone.htm\">\r\n<a href=\"A.GIF\">\r\n");
    m->Sensor->LoadOptions(true);
    played.clear();
    m->Item("RenewSensor")->Click();
    EXPECT_EQ(m->Sensor->Errors, 2);
    EXPECT_EQ(played, std::vector<AnsiString>{wav});
    // Only errors are marked: the missing file (kind 0) on row 1; the letter case (kind 3) is not.
    EXPECT_TRUE(m->Memo->GetListRowMarks(1).Contains(rm10));
    EXPECT_FALSE(m->Memo->GetListRowMarks(0).Contains(rm12));
    EXPECT_FALSE(m->Memo->GetListRowMarks(2).Contains(rm13));

    // Nothing listed: the grey message row.
    for (const char* key : {"VisibleNormal", "VisibleNoFile"}) Set(key, 0);
    m->Sensor->LoadOptions(false);
    m->Item("RenewSensor")->Click();
    EXPECT_EQ(Rows(m->SensorView), std::vector<AnsiString>{"検出されませんでした。|-2"});
    EXPECT_EQ(m->SensorView->Font()->Color(), TColor(128 | 128 << 8 | 128 << 16));
    EXPECT_EQ(played.size(), 1u);  // hidden errors play nothing

    // An automatic check of a file outside the list is skipped; a forced one runs.
    const AnsiString text = Dir.Write("notes.txt", "<a href=\"a.gif\">\r\n");
    m->AppInfo->Activate(text);
    EXPECT_EQ(Rows(m->SensorView), std::vector<AnsiString>{
                                       "検査処理をスキップしました。||対象拡張子:*.htm;*.html;*.shtm;*.shtml;*.css;|0||-2"});
    m->AppInfo->NewFile();
    m->Item("RenewSensor")->Click();
    EXPECT_EQ(Rows(m->SensorView), std::vector<AnsiString>{"まだ保存されていないファイルは検査不可|||0||-2"});
    PlaySoundHandler = nullptr;
}

TEST_F(LinkSensorTest, AutoSwitchOpensAndClosesThePanel)
{
    Set("AutoSwitch", 1);
    TMain* m = StartWith("page.htm", "<a href=\"gone.htm\">\r\n");
    m->Sensor->LoadOptions(true);
    const AnsiString good = Dir.Write("good.htm", "<a href=\"a.gif\">\r\n");
    m->AppInfo->Activate(good);
    EXPECT_FALSE(m->SensorPanel->Visible());
    m->AppInfo->Activate(Page);
    EXPECT_TRUE(m->SensorPanel->Visible());
    EXPECT_TRUE(m->Item("ShowLinkSensor")->Checked());
}

// A large page opened into the shown window is painted before it is checked; the check follows
// on its own, and a window closed before it comes takes the check along.
TEST_F(LinkSensorTest, ALargePageIsCheckedRightAfterItsPaint)
{
    std::string text = "<a href=\"gone.htm\">\r\n";
    while (text.size() < (1u << 20) + 1000) text += "<p>\x93\xfa\x96\x7b\x8c\xea text text text</p>\r\n";
    const AnsiString big = Dir.Write("big.htm", text);
    TMain* m = StartWith("page.htm", "<img src=\"a.gif\">\r\n");
    ASSERT_EQ(Rows(m->SensorView).size(), 1u);
    int painted = 0;
    m->Memo->OnDrawLine = [&painted](TObject*, const AnsiString&, int, int, int, const TRect&, bool) { ++painted; };
    auto first = [m] {
        const std::vector<AnsiString> rows = Rows(m->SensorView);
        return rows.empty() ? AnsiString() : rows[0].substr(0, rows[0].find('|'));
    };
    m->AppInfo->Activate(big);
    EXPECT_EQ(painted, 0);
    EXPECT_EQ(first(), "a.gif");  // not checked yet
    EXPECT_TRUE(ProcessUntil([&first] { return first() == "gone.htm"; }));
    EXPECT_GT(painted, 0);

    m->AppInfo->Activate(Page);  // a small page is checked at once
    EXPECT_EQ(first(), "a.gif");
    m->AppInfo->Activate(big);
    EXPECT_TRUE(Finish());
    Application->ProcessMessages();
}

TEST_F(LinkSensorTest, BadTargetsNeitherHangNorCrash)
{
    ASSERT_EQ(::mkfifo((Folder + "/pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("loop", (Folder + "/loop").c_str()), 0);
    {
        // A sparse file just over 256 MiB: its anchors are not read.
        const AnsiString big = Dir.Write("big.htm", "<a name=\"x\">");
        ASSERT_EQ(::truncate(big.c_str(), (256ll << 20) + 1), 0);
    }
    Dir.Write("caf\xc3\xa9.htm", "");  // a name with no code page 932 form
    const std::string longPath(5000, 'x');
    TMain* m = StartWith("page.htm", "<a href=\"pipe#a\">\r\n<a href=\"pipe\">\r\n<a href=\"loop/x.htm\">\r\n"
                                     "<a href=\"big.htm#x\">\r\n<a href=\"" + longPath + "\">\r\n<a href=\"CAFE.HTM\">\r\n"
                                     "<a href=\"Docs#a\">\r\n");
    m->Item("RenewSensor")->Click();
    const std::vector<AnsiString> rows = Rows(m->SensorView);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].substr(0, rows[0].find('|', 7)), "pipe#a|アンカーが存在しません");
    EXPECT_EQ(rows[1].substr(0, 10), "pipe|正常|");
    EXPECT_NE(rows[2].find("ファイルが存在しません"), AnsiString::npos);
    EXPECT_NE(rows[3].find("アンカーが存在しません"), AnsiString::npos);
    EXPECT_NE(rows[4].find("ファイルが存在しません"), AnsiString::npos);
    EXPECT_NE(rows[5].find("ファイルが存在しません"), AnsiString::npos);
    EXPECT_NE(rows[6].find("ファイルが存在しません"), AnsiString::npos);
}

// With the lines wrapped a tag that the wrap cuts is read whole and listed on the row where its
// attribute begins; selecting it reaches across the cut.
TEST_F(LinkSensorTest, WrappedTagsAreScannedWhole)
{
    Dir.Write("Kelvadore.ini", "[WRAP]\r\nAutoWrap=1\r\nLimitedWrap=1\r\nWordCount=20\r\n");
    Set("UseLeftBar", 1);
    TMain* m = StartWith("page.htm", "<p>0123456789 <a href=\"missing.html\">x</a> <img src=\"a.gif\">\r\n"
                                     "<a href=\"a.gif\">\r\n");
    m->Sensor->LoadOptions(true);
    ASSERT_TRUE(m->Memo->WordWrap());
    ASSERT_GT(m->Memo->GetListCount(), 3);
    m->Item("RenewSensor")->Click();
    std::vector<AnsiString> found;
    for (const AnsiString& row : Rows(m->SensorView)) found.push_back(row.substr(0, row.find('|', row.find('|') + 1)));
    EXPECT_EQ(found, (std::vector<AnsiString>{"missing.html|ファイルが存在しません", "a.gif|正常", "a.gif|正常"}));
    const int row = StrToIntDef(m->SensorView->Items(0)->SubItems()->Strings(2), 0) - 1;
    EXPECT_EQ(row, 0);
    EXPECT_EQ(AnsiFind(m->Memo->GetListString(0), "html\">"), AnsiString::npos) << "the wrap cuts the tag";
    EXPECT_TRUE(m->Memo->GetListRowMarks(row).Contains(rm10));
    m->SensorView->SetSelected(m->SensorView->Items(0));
    m->Item("SelectItem")->Click();
    EXPECT_EQ(m->Memo->SelText(), "missing.html");
}

TEST_F(LinkSensorTest, SelectsTheKthOccurrenceAndFixesThroughTheDialogs)
{
    TMain* m = StartWith("page.htm", "<a href=\"x.htm\">x.htm <a href=\"x.htm\">\r\n<a href=\"docs/page2.htm\">\r\n<a href=\"\">\r\n");
    m->Item("RenewSensor")->Click();
    ASSERT_EQ(m->SensorView->ItemCount(), 4);
    m->SensorView->SetSelected(m->SensorView->Items(1));
    m->Item("SelectItem")->Click();
    // The second row is the second tag's value, not the link's text between them.
    EXPECT_EQ(m->Memo->SelStart(), 31);
    EXPECT_EQ(m->Memo->SelLength(), 5);
    // The blank row puts the caret inside its quotes.
    m->SensorView->SetSelected(m->SensorView->Items(3));
    m->Item("SelectItem")->Click();
    EXPECT_EQ(m->Memo->SelStart(), m->Memo->Perform(EM_LINEINDEX, 2, 0) + 9);
    EXPECT_EQ(m->Memo->SelLength(), 0);

    // A missing page goes to the file-path dialog with its caption; its answer replaces the value.
    AnsiString caption;
    ShowModalHandler = [&](TForm* F) {
        auto* d = dynamic_cast<TCommonDlgForm*>(F);
        caption = d->CaptionText;
        EXPECT_EQ(d->InitText, "x.htm");
        d->ResultText = "y.htm";
        return mrOk;
    };
    Set("AutoRecheckAfter", 0);
    m->SensorView->SetSelected(m->SensorView->Items(0));
    m->Item("ModifyItem")->Click();
    ShowModalHandler = nullptr;
    EXPECT_EQ(caption, "ファイルパスの修正 - x.htm");
    EXPECT_EQ(m->Memo->Lines()->Get(0), "<a href=\"y.htm\">x.htm <a href=\"x.htm\">");

    // The letter-case fix asks, then writes the path as spelled on disk.
    TMessageBoxRecorder boxes(IDYES);
    m->SensorView->SetSelected(m->SensorView->Items(2));
    EXPECT_EQ(m->SensorView->Items(2)->ImageIndex(), 23);
    m->Sensor->ModifyItem();
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(m->Memo->Lines()->Get(1), "<a href=\"Docs/Page2.htm\">");

    // A row whose value has gone says so and changes nothing.
    m->Memo->Lines()->SetTextStr("gone\r\n");
    m->SensorView->SetSelected(m->SensorView->Items(1));
    EXPECT_FALSE(m->Sensor->TLinkSensor::SelectItem());
    EXPECT_EQ(boxes.Boxes.size(), 2u);
}

// A fix changes the value its row was found in and nothing else: not the same letters in the
// page's text, in another attribute's value or a comment, nor the markup after a style's value;
// an empty value gets the new one inside its quotes. The dialog starts from exactly that value. An error row is fixed by double-click,
// any other through the pop-up's item.
TEST_F(LinkSensorTest, AFixChangesOnlyItsRowsValue)
{
    struct TCase {
        const char* Text;
        const char* Caption;  // the row to fix: the first of this caption
        const char* Selected;
        const char* Expected;
    };
    const TCase cases[] = {
        {"setup.zip を取得: <a href=\"setup.zip\">", "setup.zip", "setup.zip", "setup.zip を取得: <a href=\"new.html\">"},
        {"<a href=\"\">", "", "", "<a href=\"new.html\">"},
        {"<a data-href=\"x\" href=\"\">", "", "", "<a data-href=\"x\" href=\"new.html\">"},
        {"<a\thref=''>", "", "", "<a\thref='new.html'>"},
        {"<a href=>", "", "", "<a href=new.html>"},
        {"<a\r\nhref=\"gone.htm\">gone.htm</a>", "gone.htm", "gone.htm", "<a\r\nhref=\"new.html\">gone.htm</a>"},
        {"<img alt=\"gone.gif\" src=\"gone.gif\">", "gone.gif", "gone.gif", "<img alt=\"gone.gif\" src=\"new.html\">"},
        {"<!-- <a href=\"gone.htm\"> --><a href=gone.htm>", "gone.htm", "gone.htm", "<!-- <a href=\"gone.htm\"> --><a href=new.html>"},
        {"go() <a href=\"javascript:go()\">", "go()", "go()", "go() <a href=\"javascript:new.html\">"},
        // A property's value ends with its attribute's value, or at its own ";" or "}" before it.
        {"<td style=\"width:50%; background-image:url(bg.gif)\"><a href=\"#\" onclick=\"show();\">x</a></td>", "bg.gif",
         "bg.gif", "<td style=\"width:50%; background-image:url(new.html)\"><a href=\"#\" onclick=\"show();\">x</a></td>"},
        {"<p>background-image:url(bg.gif)</p><style>\r\np { background-image:url(bg.gif) /* ; */ }</style>", "bg.gif",
         "bg.gif", "<p>background-image:url(bg.gif)</p><style>\r\np { background-image:url(new.html) /* ; */ }</style>"},
        // A url written as a string keeps its quotes: the path is what lies between them.
        {"<p style=\"background-image:url('bg.gif')\">", "bg.gif", "bg.gif", "<p style=\"background-image:url('new.html')\">"},
        {"<style>p { background-image: url( \"bg.gif\" ) }</style>", "bg.gif", "bg.gif",
         "<style>p { background-image: url( \"new.html\" ) }</style>"},
    };
    Set("CssBackGroundImage", 1);
    TMain* m = StartWith("page.htm", "");
    m->Sensor->LoadOptions(false);
    AnsiString init;
    ShowModalHandler = [&](TForm* F) {
        auto* d = dynamic_cast<TCommonDlgForm*>(F);
        init = d->InitText;
        d->ResultText = "new.html";
        return mrOk;
    };
    for (const TCase& c : cases) {
        m->Memo->Lines()->SetTextStr(std::string(c.Text) + "\r\n");
        m->Item("RenewSensor")->Click();
        TListItem* row = nullptr;
        for (int r = 0; r < m->SensorView->ItemCount() && !row; ++r)
            if (m->SensorView->Items(r)->Caption() == c.Caption) row = m->SensorView->Items(r);
        ASSERT_NE(row, nullptr) << c.Text;
        m->SensorView->SetSelected(row);
        init = "?";
        if (row->ImageIndex() == 15) m->SensorViewMouseDown(m->SensorView, mbLeft, ssLeft | ssDouble, 0, 0);
        else m->Item("ModifyItem")->Click();
        EXPECT_EQ(init, c.Selected) << c.Text;
        EXPECT_EQ(m->Memo->Lines()->Text(), std::string(c.Expected) + "\r\n") << c.Text;
    }
    ShowModalHandler = nullptr;
}

// A style sheet is CSS throughout: markup quoted in its comment is no tag and gives no row, so
// that row one is the sheet's url and its fix changes only the path, between the url's quotes
// when it has them.
TEST_F(LinkSensorTest, AStyleSheetsRowsAreItsUrls)
{
    struct TCase {
        const char* Text;
        const char* Answer;  // what the dialog answers for row one
        const char* Expected;
    };
    const TCase cases[] = {
        {"/* <a href=\"old.htm\"> */\r\nbody { background-image: url(bg.gif) }", "new.gif",
         "/* <a href=\"old.htm\"> */\r\nbody { background-image: url(new.gif) }"},
        {"/* <img src=old.gif> */ p { background-image: url('bg.gif') }", "my bg.gif",
         "/* <img src=old.gif> */ p { background-image: url('my bg.gif') }"},
        {"p { background-image: url(\"bg.gif\") }", "my bg.gif", "p { background-image: url(\"my bg.gif\") }"},
    };
    Set("CssBackGroundImage", 1);
    TMain* m = StartWith("site.css", "");
    m->Sensor->LoadOptions(false);
    for (const TCase& c : cases) {
        m->Memo->Lines()->SetTextStr(std::string(c.Text) + "\r\n");
        m->Item("RenewSensor")->Click();
        const std::vector<AnsiString> rows = Rows(m->SensorView);
        ASSERT_EQ(rows.size(), 1u) << c.Text;
        const int line = AnsiFind(c.Text, "\r\n") == AnsiString::npos ? 1 : 2;
        EXPECT_EQ(rows[0], "bg.gif|ファイルが存在しません|background-image|" + IntToStr(line) + "|" + Folder + "/bg.gif|15")
            << c.Text;
        AnsiString init;
        ShowModalHandler = [&](TForm* F) {
            auto* d = dynamic_cast<TCommonDlgForm*>(F);
            init = d->InitText;
            d->ResultText = c.Answer;
            return mrOk;
        };
        m->SensorView->SetSelected(m->SensorView->Items(0));
        m->Item("ModifyItem")->Click();
        ShowModalHandler = nullptr;
        EXPECT_EQ(init, "bg.gif") << c.Text;
        EXPECT_EQ(m->Memo->Lines()->Text(), std::string(c.Expected) + "\r\n") << c.Text;
    }
}

TEST_F(LinkSensorTest, OptionsDialogShowsItsDefaultsAndApplies)
{
    TMain* m = StartWith("page.htm", "<td background=\"gone.gif\" dynsrc=\"gone.avi\">\r\n");
    m->Item("RenewSensor")->Click();
    EXPECT_EQ(Rows(m->SensorView).size(), 1u);  // DYNSRC only, while the keys are absent
    ShowModalHandler = [&](TForm* F) {
        auto* d = dynamic_cast<TLinkSensorOptionForm*>(F);
        EXPECT_TRUE(d->HtmlAttrList[2]->Checked());   // BACKGROUND
        EXPECT_FALSE(d->HtmlAttrList[1]->Checked());  // DYNSRC
        d->AutoRecheck->SetChecked(false);
        EXPECT_FALSE(d->AutoSwitch->Enabled());
        EXPECT_FALSE(d->VisibleType->Enabled());
        d->UseLeftBar->SetChecked(true);
        EXPECT_TRUE(d->VisibleType->Enabled());
        EXPECT_FALSE(d->SoundPath->Enabled());
        d->Button1->Click();
        return mrOk;
    };
    m->Item("OptionLinkSensor")->Click();
    ShowModalHandler = nullptr;
    TIniFile ini(Folder + "/Kelvadore.ini");
    EXPECT_EQ(ini.ReadInteger("LINKSENSOR", "AutoRecheck", -1), 0);
    EXPECT_EQ(ini.ReadInteger("LINKSENSOR", "UseLeftBar", -1), 1);
    EXPECT_EQ(ini.ReadInteger("LINKSENSOR", "AutoSwitch", -1), 0);
    const std::vector<AnsiString> rows = Rows(m->SensorView);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].substr(0, 9), "gone.gif|");

    // Cancel writes nothing.
    ShowModalHandler = [&](TForm* F) {
        auto* d = dynamic_cast<TLinkSensorOptionForm*>(F);
        d->AutoRecheck->SetChecked(true);
        d->Button2->Click();
        return mrCancel;
    };
    m->Item("SensorOption")->Click();
    ShowModalHandler = nullptr;
    EXPECT_EQ(TIniFile(Folder + "/Kelvadore.ini").ReadInteger("LINKSENSOR", "AutoRecheck", -1), 0);
}

// The options reach the running sensor at once: the left-bar icons appear and go with OK, and
// options changed while another sensor shows hold when the link sensor comes back.
TEST_F(LinkSensorTest, OptionsTakeEffectWithoutARestart)
{
    TMain* m = StartWith("page.htm", "<a href=\"a.gif\">\r\n<a href=\"gone.htm\">\r\n");
    m->Item("RenewSensor")->Click();
    ASSERT_FALSE(m->Memo->GetListRowMarks(1).Contains(rm10));
    const auto answer = [&](bool LeftBar, bool ListNormal) {
        ShowModalHandler = [=](TForm* F) {
            auto* d = dynamic_cast<TLinkSensorOptionForm*>(F);
            d->UseLeftBar->SetChecked(LeftBar);
            d->ResultList[0]->SetChecked(ListNormal);
            d->Button1->Click();
            return mrOk;
        };
    };
    answer(true, true);
    m->Item("OptionLinkSensor")->Click();
    EXPECT_TRUE(m->Memo->GetListRowMarks(1).Contains(rm10));
    answer(false, true);
    m->Item("OptionLinkSensor")->Click();
    EXPECT_FALSE(m->Memo->GetListRowMarks(1).Contains(rm10));

    m->Sensor->SetMode(1, true);
    answer(true, false);
    m->Item("OptionLinkSensor")->Click();
    ShowModalHandler = nullptr;
    m->Sensor->SetMode(0, true);
    const std::vector<AnsiString> rows = Rows(m->SensorView);
    ASSERT_EQ(rows.size(), 1u) << "the normal link is no longer listed";
    EXPECT_EQ(rows[0].substr(0, 9), "gone.htm|");
    EXPECT_TRUE(m->Memo->GetListRowMarks(1).Contains(rm10));
}

}  // namespace

namespace {

// The three choices of where marks show stand side by side, none over another.
void ExpectChoicesApart(TForm* Dialog, TPageControl* Pages, TTabSheet* Page, TRadioGroup* Choices)
{
    Dialog->Show();
    Pages->SetActivePageIndex(Page->PageIndex());
    Application->ProcessMessages();
    ASSERT_EQ(Choices->Items()->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const TRect a = Choices->ButtonRect(i);
        EXPECT_GT(a.Width(), 0) << i;
        EXPECT_LE(a.Bottom, Choices->ClientHeight()) << i;
        for (int j = i + 1; j < 3; ++j) {
            const TRect b = Choices->ButtonRect(j);
            const bool apart = a.Right <= b.Left || b.Right <= a.Left || a.Bottom <= b.Top || b.Bottom <= a.Top;
            EXPECT_TRUE(apart) << i << " " << j;
        }
    }
    Dialog->Hide();
}

}  // namespace

TEST_F(LinkSensorTest, SettingsShowTheResultPicturesAndTheMarkChoicesApart)
{
    TMain* m = Start();
    TLinkSensorOptionForm link(m);
    const int pictures[] = {14, 15, 18, 22, 17, 16, 21, 40};
    ASSERT_EQ(link.ResultList.size(), std::size(pictures));
    for (size_t i = 0; i < link.ResultList.size(); ++i) EXPECT_EQ(link.ResultList[i]->PictureIndex(), pictures[i]) << i;
    ExpectChoicesApart(&link, link.PageControl, link.ActionPage, link.VisibleType);
    TClassSensorOptionForm cls(m);
    ExpectChoicesApart(&cls, cls.PageControl, cls.ActionPage, cls.VisibleType);
}

namespace {

// Every result's caption shows whole on its page: the box is as wide as the caption's text with
// the box's mark and picture before it, and lies inside its group, the group inside the page and
// the pages and buttons inside the window.
TEST_F(LinkSensorTest, TheResultCaptionsShowWhole)
{
    TMain* m = Start();
    int checked = 0;
    ShowModalHandler = [&](TForm* F) {
        auto* d = dynamic_cast<TLinkSensorOptionForm*>(F);
        d->PageControl->SetActivePageIndex(d->VisiblePage->PageIndex());
        Application->ProcessMessages();
        TBitmap measure;
        for (TCheckBox* box : d->ResultList) {
            measure.Canvas()->SetFont(box->Font());
            const int text = measure.Canvas()->TextWidth(box->Caption());
            // The mark, the 16-pixel picture and the gaps before the text take 40 pixels at least.
            EXPECT_GE(box->Width(), text + 40) << box->Caption();
            TWinControl* group = box->Parent();
            EXPECT_LE(box->Left() + box->Width(), group->ClientWidth()) << box->Caption();
            EXPECT_LE(group->Left() + group->Width(), d->VisiblePage->ClientWidth()) << box->Caption();
            ++checked;
        }
        EXPECT_LE(d->PageControl->Left() + d->PageControl->Width(), d->ClientWidth());
        EXPECT_LE(d->ApplyOption->Left() + d->ApplyOption->Width(), d->ClientWidth());
        return mrCancel;
    };
    m->Item("OptionLinkSensor")->Click();
    ShowModalHandler = nullptr;
    EXPECT_EQ(checked, 8);
}

}  // namespace
