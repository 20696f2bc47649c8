// The class sensor in the main window: values inside tags against the selectors of the document and its linked sheets, messages, counts, marks and sound, bad sheets, selecting and fixing through the class and ID dialogs, and its options dialog.
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "app/AppTesting.h"
#include "editor/EditorEx.h"
#include "script/Ucommonclassdlg.h"
#include "script/Ucommoniddlg.h"
#include "sensors/SensorTesting.h"
#include "sensors/Tsensor.h"
#include "sensors/Uclasssensoroption.h"
#include "vcl/IniFiles.h"
#include "win/Sound.h"

namespace {

class ClassSensorTest : public SensorWindowTest {
protected:
    ClassSensorTest() : SensorWindowTest("ShowClassSensor", 2, "CLASSSENSOR") {}
    // "@" stands for the page's path, "%" for the folder.
    AnsiString Subst(AnsiString S) const
    {
        for (size_t at; (at = S.find_first_of("@%")) != AnsiString::npos;)
            S.replace(at, 1, S[at] == '@' ? Page : Folder);
        return S;
    }
};

TEST_F(ClassSensorTest, ValuesInsideTagsAgainstTheSelectors)
{
    Dir.Write("style.css", ".b { }\r\n.both { }\r\n.multi { }\r\n.sheet{}\r\n#solo:hover {}\r\n");
    Dir.Write("UPPER.CSS", ".up { }\r\n");
    ForceDirectory(Folder + "/sub");
    Dir.Write("sub/noext", ".noext { }\r\n");
    struct TCase {
        const char* Row;
        std::vector<const char*> Expected;  // caption|status|element|path|image; the row number goes before the path
    };
    const TCase cases[] = {
        {"<link rel=\"stylesheet\" href=\"style.css\"><link href=\"UPPER.CSS\">", {}},
        {"<LINK HREF=\"sub/noext\"><link href=\"missing.css\">", {}},
        {"<style>", {}},
        {".local, .both { }", {}},
        {"p.note, div .spaced, #main:hover { }", {}},
        {"div#main.wide { }", {}},
        {".one,", {}},
        {".two {", {}},
        {"}</style>", {}},
        {"<p class=\"a b\">", {"a|見つかりません <CLASS>|p|<不明>|15", "b|正常 <CLASS>|p|%/style.css|14"}},
        {"<P class=\"note\"><p class=\"note\">", {"note|見つかりません <CLASS>|P|<不明>|15", "note|正常 <CLASS>|p|@|14"}},
        {"<div id=\"main\"><div id=wide>", {"main|正常 <ID>|div|@|14", "wide|見つかりません <ID>|div|<不明>|15"}},
        {"<em class=\"\">", {"|見つかりません <CLASS>|em|<不明>|15"}},
        {"<em class=\" x  y\">",
         {"|見つかりません <CLASS>|em|<不明>|15", "x|見つかりません <CLASS>|em|<不明>|15",
          "|見つかりません <CLASS>|em|<不明>|15", "y|見つかりません <CLASS>|em|<不明>|15"}},
        {"use the CLASS=x attribute", {}},
        {"class=\"local\" <p\tclass=\"local\" >", {"local|正常 <CLASS>|p|@|14"}},
        {"<span class=\"up\"><a class=\"both\">",
         {"up|見つかりません <CLASS>|span|<不明>|15", "both|正常 <CLASS>|a|@|14"}},
        {"<b class=\"one\"><b class=\"two\"><i class=\"noext\">",
         {"one|見つかりません <CLASS>|b|<不明>|15", "two|正常 <CLASS>|b|@|14", "noext|正常 <CLASS>|i|%/sub/noext|14"}},
        {"<p title='a>b' onclick=\"if (x > 1) go()\" class=\"b\">", {"b|正常 <CLASS>|p|%/style.css|14"}},
        {"<i id=solo class=\"sheet\ttab\">",
         {"sheet|正常 <CLASS>|i|%/style.css|14", "tab|見つかりません <CLASS>|i|<不明>|15", "solo|正常 <ID>|i|%/style.css|14"}},
        // A tag over two rows: the row of the value holds neither of its ends.
        {"<td", {}},
        {" class=\"multi\">", {"multi|正常 <CLASS>|td|%/style.css|14"}},
        // An attribute that begins its line or follows a tab is the tag's; a name in another
        // value, in a comment or in a script is none.
        {"<th", {}},
        {"class=\"multi\"\tid=solo>", {"multi|正常 <CLASS>|th|%/style.css|14", "solo|正常 <ID>|th|%/style.css|14"}},
        {"<img alt=\"a class=alt\"> <!-- <p class=\"cmt\"> --> <script>w('<p class=\"scr\">')</script>", {}},
    };
    std::string text;
    std::vector<AnsiString> expected;
    int line = 1;
    for (const TCase& c : cases) {
        text += std::string(c.Row) + "\r\n";
        for (const char* e : c.Expected) {
            const AnsiString s = e;
            const size_t image = s.rfind('|'), path = s.rfind('|', image - 1);
            expected.push_back(s.substr(0, path) + "|" + IntToStr(line) + s.substr(path));
        }
        ++line;
    }
    TMain* m = StartWith("page.htm", text);
    m->Item("RenewSensor3")->Click();
    std::vector<AnsiString> wanted;
    for (const AnsiString& e : expected) wanted.push_back(Subst(e));
    const std::vector<AnsiString> rows = SensorRowTexts(m->SensorView);
    ASSERT_EQ(rows.size(), wanted.size());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], wanted[i]) << "row " << i;
    EXPECT_EQ(m->Sensor->DefinedCount, 13);
    EXPECT_EQ(m->Sensor->UndefinedCount, 11);

    // Only ID values once CLASS is off; a document saved as .php still has its values looked up,
    // but contributes no selectors of its own.
    Set("TagClass", 0);
    m->Sensor->LoadOptions(false);
    m->Item("RenewSensor3")->Click();
    EXPECT_EQ(m->Sensor->DefinedCount + m->Sensor->UndefinedCount, 4);
    const AnsiString php = Dir.Write("page.php", "<link href=\"style.css\">\r\n<style>\r\n#main { }\r\n</style>\r\n<p id=\"main\"><p id=\"solo\">\r\n");
    m->AppInfo->Activate(php);
    m->Item("RenewSensor3")->Click();
    EXPECT_EQ(SensorRowTexts(m->SensorView),
              (std::vector<AnsiString>{"main|見つかりません <ID>|p|5|<不明>|15", Subst("solo|正常 <ID>|p|5|%/style.css|14")}));
}

TEST_F(ClassSensorTest, MessagesCountsMarksSoundAndAutoSwitch)
{
    std::vector<AnsiString> played;
    PlaySoundHandler = [&](const AnsiString& Sound, DWORD) {
        played.push_back(Sound);
        return true;
    };
    const AnsiString wav = Dir.Write("ding.wav", "RIFF");
    TIniFile(Folder + "/Kelvadore.ini").WriteString("CLASSSENSOR", "SoundFilePath", wav);
    Set("SoundNotify", 1);
    Set("UseLeftBar", 1);
    TMain* m = StartWith("page.htm", "<style>\r\n.ok { }\r\n</style>\r\n<p class=\"ok\">\r\n<p class=\"gone\">\r\n");
    m->Sensor->LoadOptions(true);
    played.clear();
    m->Item("RenewSensor3")->Click();
    EXPECT_EQ(m->Sensor->UndefinedCount, 1);
    EXPECT_EQ(played, std::vector<AnsiString>{wav});
    // VisibleType 0 marks the undefined value only; 1 the defined ones too.
    EXPECT_TRUE(m->Memo->GetListRowMarks(4).Contains(rm10));
    EXPECT_FALSE(m->Memo->GetListRowMarks(3).Contains(rm12));
    Set("VisibleType", 1);
    m->Sensor->LoadOptions(false);
    m->Item("RenewSensor3")->Click();
    EXPECT_TRUE(m->Memo->GetListRowMarks(3).Contains(rm12));

    // Without automatic checks a document event clears the marks and leaves the list alone.
    Set("AutoRecheck", 0);
    m->Sensor->LoadOptions(false);
    m->Item("RenewSensor3")->Click();
    m->AppInfo->Activate(Page);
    m->Sensor->Check(false);
    EXPECT_EQ(m->SensorView->ItemCount(), 2);
    EXPECT_FALSE(m->Memo->GetListRowMarks(4).Contains(rm10));
    Set("AutoRecheck", 1);

    // Nothing to check; a document outside the list; a document never saved.
    const AnsiString plain = Dir.Write("plain.htm", "<p>text</p>\r\n");
    const AnsiString notes = Dir.Write("notes.txt", "<p class=\"x\">\r\n");
    m->Sensor->LoadOptions(false);
    m->AppInfo->Activate(plain);
    EXPECT_EQ(SensorRowTexts(m->SensorView), std::vector<AnsiString>{"検出されませんでした。|-2"});
    m->AppInfo->Activate(notes);
    EXPECT_EQ(SensorRowTexts(m->SensorView),
              std::vector<AnsiString>{"検査処理をスキップしました。|対象拡張子:*.htm;*.html;*.shtm;*.shtml;*.css;||||-2"});
    m->AppInfo->NewFile();
    m->Item("RenewSensor3")->Click();
    EXPECT_EQ(SensorRowTexts(m->SensorView), std::vector<AnsiString>{"まだ保存されていないファイルは検査不可|||||-2"});
    EXPECT_EQ(played.size(), 3u);

    // AutoSwitch: a document with an undefined value shows the panel, one without hides it.
    Set("AutoSwitch", 1);
    m->Sensor->LoadOptions(false);
    const AnsiString good = Dir.Write("good.htm", "<style>\r\n.ok{}\r\n</style>\r\n<p class=\"ok\">\r\n");
    m->AppInfo->Activate(good);
    EXPECT_FALSE(m->SensorPanel->Visible());
    EXPECT_FALSE(m->Item("ShowClassSensor")->Checked());
    m->AppInfo->Activate(Page);
    EXPECT_TRUE(m->SensorPanel->Visible());
    EXPECT_TRUE(m->Item("ShowClassSensor")->Checked());
    PlaySoundHandler = nullptr;
}

TEST_F(ClassSensorTest, BadSheetsAndLargeInputNeitherHangNorCrash)
{
    ASSERT_EQ(::mkfifo((Folder + "/pipe.css").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", (Folder + "/zero.css").c_str()), 0);
    ForceDirectory(Folder + "/dir.css");
    {
        // A sparse sheet just over 256 MiB.
        const AnsiString big = Dir.Write("big.css", ".big { }\r\n");
        ASSERT_EQ(::truncate(big.c_str(), (256ll << 20) + 1), 0);
    }
    // A 1 MB sheet on one line: one rule head, the text before its first "{".
    std::string line = ".wide";
    while (line.size() < (1u << 20)) line += " { color: red } .more";
    Dir.Write("line.css", line + "\r\n");
    std::string classes;
    for (int i = 0; i < 10000; ++i) classes += "c" + std::to_string(i) + " ";
    TMain* m = StartWith("page.htm",
                         "<link href=\"pipe.css\"><link href=\"zero.css\"><link href=\"dir.css\"><link href=\"big.css\">"
                         "<link href=\"line.css\">\r\n<p class=\"pipe big wide more\">\r\n<div class=\"" + classes + "\">\r\n");
    m->Item("RenewSensor3")->Click();
    // The tag of 10,000 classes is read whole, however far its end lies from its CLASS=.
    ASSERT_EQ(m->SensorView->ItemCount(), 10004);
    const std::vector<AnsiString> rows = SensorRowTexts(m->SensorView);
    EXPECT_EQ(rows[2], Subst("wide|正常 <CLASS>|p|2|%/line.css|14"));
    for (int i : {0, 1, 3}) EXPECT_NE(rows[i].find("見つかりません"), AnsiString::npos) << rows[i];
    EXPECT_EQ(rows.back(), "c9999|見つかりません <CLASS>|div|3|<不明>|15");
    EXPECT_EQ(m->Sensor->UndefinedCount, 10003);

    // A long list of classes on a row of its own is split into its values.
    std::string many;
    for (int i = 0; i < 150; ++i) many += "k" + std::to_string(i) + " ";
    m->Memo->Lines()->SetTextStr("<div class=\"" + many + "\">\r\n");
    m->Item("RenewSensor3")->Click();
    ASSERT_EQ(m->SensorView->ItemCount(), 150);
    EXPECT_EQ(SensorRowTexts(m->SensorView).back(), "k149|見つかりません <CLASS>|div|1|<不明>|15");
}

TEST_F(ClassSensorTest, SelectsFixesAndOpensTheDefiningFile)
{
    const AnsiString sheet = Dir.Write("style.css", ".x { }\r\n");
    TMain* m = StartWith("page.htm", "<link href=\"style.css\">\r\n<p class=\"x\"><b class=\"x\"><i id=\"y\">\r\n"
                                     "<style>\r\n.own { }\r\n</style>\r\n<u class=\"own\">\r\n");
    m->Item("RenewSensor3")->Click();
    ASSERT_EQ(m->SensorView->ItemCount(), 4);
    m->SensorView->SetSelected(m->SensorView->Items(1));
    m->Item("SelectItem3")->Click();
    const int row = static_cast<int>(m->Memo->Perform(EM_LINEINDEX, 1, 0));
    EXPECT_EQ(m->Memo->SelStart(), row + 23);
    EXPECT_EQ(m->Memo->SelLength(), 1);

    // The row of a value defined elsewhere is drawn plain, one defined in the document tinted.
    TListCellStyle style;
    m->SensorViewCustomDrawItem(m->SensorView, m->SensorView->Items(0), style);
    EXPECT_EQ(style.Background, clWindow);
    m->SensorViewCustomDrawItem(m->SensorView, m->SensorView->Items(3), style);
    EXPECT_EQ(style.Background, TColor(238 | 253 << 8 | 250 << 16));

    // The class dialog for a class, the ID dialog for an ID; their answer replaces the value.
    std::vector<AnsiString> seen;
    ShowModalHandler = [&](TForm* F) {
        auto* d = dynamic_cast<TCommonSelectorDlgForm*>(F);
        seen.push_back(F->ClassName() + "|" + d->CaptionText + "|" + d->ExpText + "|" + d->InitText + "|" + d->ElementName);
        d->ResultText = "z";
        return mrOk;
    };
    Set("AutoRecheckAfter", 0);
    m->SensorView->SetSelected(m->SensorView->Items(1));
    m->Item("ClassSensorModify")->Click();
    m->SensorView->SetSelected(m->SensorView->Items(2));
    AnsiString replacement;
    EXPECT_TRUE(m->Sensor->TClassSensor::GetReplacement(replacement));
    ShowModalHandler = nullptr;
    EXPECT_EQ(seen, (std::vector<AnsiString>{"TCommonClassDlgForm|クラスの修正 - x|クラスを選択してください。|x|",
                                             "TCommonIdDlgForm|IDの修正 - y|IDを選択してください。|y|"}));
    EXPECT_EQ(replacement, "z");
    EXPECT_EQ(m->Memo->Lines()->Get(1), "<p class=\"x\"><b class=\"z\"><i id=\"y\">");

    // An empty answer changes nothing.
    ShowModalHandler = [](TForm*) { return mrCancel; };
    EXPECT_FALSE(m->Sensor->TClassSensor::ModifyItem());
    ShowModalHandler = nullptr;

    // The defining file opens as a document; the menu item only for a defined row.
    m->SensorView->SetSelected(m->SensorView->Items(0));
    m->ClassSensorMenuPopup(m);
    EXPECT_TRUE(m->Item("OpenSelectorFile")->Enabled());
    m->Item("OpenSelectorFile")->Click();
    EXPECT_EQ(m->AppInfo->GetActivePath(), sheet);
}

// A fix changes the value its row was found in and nothing else: not the same letters in the
// page's text, in another attribute's value, in a comment, nor another class of the same value.
// Rows are fixed by double-click (an undefined value) and by the pop-up's item in turn.
TEST_F(ClassSensorTest, AFixChangesOnlyItsRowsValue)
{
    struct TCase {
        const char* Text;
        int Nth;  // the row to fix: the Nth (from 0) whose caption is "side"
        const char* Expected;
    };
    const TCase cases[] = {
        {"<p>inside</p><div class=\"side\">", 0, "<p>inside</p><div class=\"main\">"},
        {"<img alt=\"a class=side\" class=\"top side\">", 0, "<img alt=\"a class=side\" class=\"top main\">"},
        {"side <!-- <p class=\"side\"> --><p\tid=\"side\" class='side'>", 1, "side <!-- <p class=\"side\"> --><p\tid=\"main\" class='side'>"},
        {"<div\r\nclass=side>side</div>", 0, "<div\r\nclass=main>side</div>"},
        {"<p class=\"side side\" title=\"side\">", 1, "<p class=\"side main\" title=\"side\">"},
        {"<b title=\"side\">\r\n<b\r\n\ttitle=\"side\" class=\"side\">", 0, "<b title=\"side\">\r\n<b\r\n\ttitle=\"side\" class=\"main\">"},
    };
    TMain* m = StartWith("page.htm", "");
    ShowModalHandler = [](TForm* F) {
        dynamic_cast<TCommonSelectorDlgForm*>(F)->ResultText = "main";
        return mrOk;
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TCase& c = cases[i];
        m->Memo->Lines()->SetTextStr(std::string(c.Text) + "\r\n");
        m->Item("RenewSensor3")->Click();
        TListItem* row = nullptr;
        for (int r = 0, n = 0; r < m->SensorView->ItemCount() && !row; ++r)
            if (m->SensorView->Items(r)->Caption() == "side" && n++ == c.Nth) row = m->SensorView->Items(r);
        ASSERT_NE(row, nullptr) << c.Text;
        m->SensorView->SetSelected(row);
        if (i % 2 == 0) m->SensorViewMouseDown(m->SensorView, mbLeft, ssLeft | ssDouble, 0, 0);
        else m->Item("ClassSensorModify")->Click();
        EXPECT_EQ(m->Memo->Lines()->Text(), std::string(c.Expected) + "\r\n") << c.Text;
    }
    ShowModalHandler = nullptr;
}

TEST_F(ClassSensorTest, OptionsDialogShowsItsDefaultsAndApplies)
{
    TMain* m = StartWith("page.htm", "<p class=\"a\" id=\"b\">\r\n");
    m->Item("RenewSensor3")->Click();
    EXPECT_EQ(m->SensorView->ItemCount(), 2);
    std::vector<AnsiString> played;
    PlaySoundHandler = [&](const AnsiString& Sound, DWORD) {
        played.push_back(Sound);
        return true;
    };
    ShowModalHandler = [&](TForm* F) {
        auto* d = dynamic_cast<TClassSensorOptionForm*>(F);
        EXPECT_EQ(d->PageControl->ActivePageIndex(), d->CheckPage->PageIndex());
        EXPECT_TRUE(d->CheckClass->Checked());
        EXPECT_TRUE(d->CheckId->Checked());
        EXPECT_TRUE(d->DblClickToModify->Checked());
        EXPECT_FALSE(d->MissGroup->Enabled());
        EXPECT_FALSE(d->MissPath->Enabled());
        EXPECT_FALSE(d->MissPathAsError->Enabled());
        EXPECT_FALSE(d->SoundPath->Enabled());
        EXPECT_FALSE(d->VisibleType->Enabled());
        d->AutoRecheck->SetChecked(false);
        EXPECT_FALSE(d->AutoSwitch->Enabled());
        EXPECT_FALSE(d->AutoRecheckLimited->Enabled());
        d->SoundNotify->SetChecked(true);
        EXPECT_TRUE(d->SoundPath->Enabled());
        d->SoundPath->SetText(Folder + "/nothing.wav");
        d->TestPlay->Click();  // a missing file plays nothing
        d->CheckId->SetChecked(false);
        d->UseLeftBar->SetChecked(true);
        d->VisibleType->SetItemIndex(2);
        d->Button1->Click();
        return mrOk;
    };
    m->Item("OptionClassSensor")->Click();
    ShowModalHandler = nullptr;
    PlaySoundHandler = nullptr;
    EXPECT_TRUE(played.empty());
    TIniFile ini(Folder + "/Kelvadore.ini");
    for (const auto& [key, value] : {std::pair{"AutoRecheck", 0}, {"AutoRecheckLimited", 1}, {"AutoSwitch", 0},
                                     {"SoundNotify", 1}, {"TagId", 0}, {"TagClass", 1}, {"UseLeftBar", 1},
                                     {"VisibleType", 2}, {"DblClickToModify", 1}, {"SkipDollar", 0}})
        EXPECT_EQ(ini.ReadInteger("CLASSSENSOR", key, -1), value) << key;
    EXPECT_EQ(ini.ReadString("CLASSSENSOR", "SoundFilePath", "?"), Folder + "/nothing.wav");
    // Applied: the ID is no longer checked, and the undefined class is marked.
    EXPECT_EQ(SensorRowTexts(m->SensorView), std::vector<AnsiString>{"a|見つかりません <CLASS>|p|1|<不明>|15"});
    EXPECT_TRUE(m->Memo->GetListRowMarks(0).Contains(rm10));

    // Cancel writes nothing; the pop-up's item opens the same dialog.
    ShowModalHandler = [&](TForm* F) {
        auto* d = dynamic_cast<TClassSensorOptionForm*>(F);
        EXPECT_FALSE(d->CheckId->Checked());
        d->CheckId->SetChecked(true);
        d->Button2->Click();
        return mrCancel;
    };
    m->Item("SensorOption3")->Click();
    ShowModalHandler = nullptr;
    EXPECT_EQ(TIniFile(Folder + "/Kelvadore.ini").ReadInteger("CLASSSENSOR", "TagId", -1), 0);
}

// The keyed lookup against the plain reading: walk the selectors in order, cut each at its first
// ":" and then at its first blank, and take the first equal to ".value" (or "#"), else the first
// equal to the element, the mark and the value.
TEST(ClassSensorLookUp, AgreesWithAWalkOverEverySelector)
{
    std::mt19937 random(33);
    auto pick = [&](std::initializer_list<const char*> Items) {
        return AnsiString(Items.begin()[std::uniform_int_distribution<size_t>(0, Items.size() - 1)(random)]);
    };
    auto name = [&] { return pick({"a", "b", "note", "Note", "x1", ""}); };
    for (int round = 0; round < 200; ++round) {
        std::vector<TClassSensor::TPocket> classes, ids;
        const int count = std::uniform_int_distribution<int>(0, 12)(random);
        for (int i = 0; i < count; ++i) {
            const AnsiString path = "/f" + std::to_string(i);
            const AnsiString element = pick({"", "", "p", "P", "div"});
            const AnsiString tail = pick({"", "", ":hover", " li", ".more", " :x"});
            if (random() % 2) classes.push_back({path, element + "." + name() + tail});
            else ids.push_back({path, element + "#" + name() + tail});
        }
        std::vector<TClassSensor::TItemInfo> items;
        for (int i = 0; i < 8; ++i)
            items.push_back({name(), pick({"p", "P", "div", "span"}), pick({"CLASS", "ID", "class"}), 1});
        std::vector<const AnsiString*> where;
        TClassSensor::LookUp(items, classes, ids, where);
        ASSERT_EQ(where.size(), items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            const TClassSensor::TItemInfo& item = items[i];
            const bool isClass = AnsiUpperCase(item.Kind) == "CLASS";
            const auto& pockets = isClass ? classes : ids;
            const AnsiString mark = isClass ? "." : "#";
            auto walk = [&](const AnsiString& Key) -> const AnsiString* {
                for (const TClassSensor::TPocket& p : pockets) {
                    AnsiString s = p.Selector;
                    if (s.find(':') != AnsiString::npos) s.erase(s.find(':'));
                    if (s.find(' ') != AnsiString::npos) s.erase(s.find(' '));
                    if (s == Key) return &p.Path;
                }
                return nullptr;
            };
            const AnsiString* expected = walk(mark + item.Value);
            if (!expected) expected = walk(item.Element + mark + item.Value);
            EXPECT_EQ(where[i], expected) << "round " << round << " value " << item.Value;
        }
    }
}

TEST_F(ClassSensorTest, TheColourAndClassMenusRefreshFirstAndGroupFixesAndViews)
{
    TMain* m = Start();
    // Captions of a menu level, separators as "-", a submenu as its caption and its items in brackets.
    std::function<AnsiString(TMenuItem*)> shape = [&](TMenuItem* Menu) {
        AnsiString out;
        for (int i = 0; i < Menu->Count(); ++i) {
            TMenuItem* item = Menu->Items(i);
            if (!out.empty()) out += " ";
            out += item->Caption();
            if (item->Count() && item->Caption() != "センサーモード(&M)") out += "[" + shape(item) + "]";
        }
        return out;
    };
    const struct {
        TPopupMenu* Menu;
        const char* Shape;
    } cases[] = {
        {m->ColorSensorMenu, "最新の情報に更新(&R) - お気に入りに追加(&F) 修正(&M)[項目修正(&M) 連続修正(&A) "
                             "カラーコード矯正(&F)] コピー(&C) 選択(&S) - センサーモード(&M) 表示(&S)[詳細(&D) 簡易(&S)] - 設定(&O)"},
        {m->ClassSensorMenu, "最新の情報に更新(&R) - 定義先を開く(&O) 修正(&M)[項目修正(&M) 連続修正(&A)] コピー(&C) "
                             "選択(&S) - センサーモード(&M) 表示(&S)[詳細(&D) 簡易(&S)] - 設定(&O)"},
    };
    for (const auto& c : cases) EXPECT_EQ(shape(c.Menu->Items()), c.Shape) << c.Menu->Name();
    // The refresh keeps its key, and the view marks still follow the list's style.
    EXPECT_EQ(m->Item("RenewSensor2")->ShortCut(), TShortCut(VK_F1 + 4));
    m->ClassSensorMenu->OnPopup(m->ClassSensorMenu);
    EXPECT_NE(m->Item("ClassSensorDetail")->Checked(), m->Item("ClassSensorSimple")->Checked());
}

}  // namespace
