// The shipped main script answers the events of the main window, the editor and the file bar.
#include "script/KvsTesting.h"

#include "vcl/IniFiles.h"
#include "vcl/Menus.h"

namespace {

// The fixture: a KvsTest whose folder holds a copy of the shipped basic.kvs, with a component
// named FileBar under Main, a host object "Memo", and the shell, dialog, colour and text services
// replaced by recorders. Each test then checks the script only through the Calls it leaves, the
// variables it sets and an empty Log.
class BasicScriptTest : public KvsTest {
protected:
    void SetUp() override
    {
        KvsTest::SetUp();
        // The build lays the program's data out beside the executables.
        const AnsiString shipped = ExtractFilePath(Application->ExeName()) + "kvs/basic.kvs";
        // The assert stops SetUp before copy_file, which throws when its source is missing.
        ASSERT_TRUE(FileExists(shipped)) << shipped;
        std::filesystem::copy_file(shipped, Dir.Path() + "kvs/basic.kvs");
        FileBar = new TComponent(Main);
        FileBar->SetName("FileBar");
        // An editor object that records its calls and answers with a caret inside a tag.
        Kvs->RegisterHostObject("Memo", [this](TComponent*, const AnsiString& method, const std::vector<AnsiString>& args, AnsiString& value) {
            // Each call is recorded as the method and its arguments joined by commas without
            // spaces. For example, SetTagAttribute with NOWRAP, an empty value, 5 and 3 gives
            // "SetTagAttribute(NOWRAP,,5,3)".
            AnsiString call = method + "(";
            for (size_t i = 0; i < args.size(); ++i) call += (i ? "," : "") + args[i];
            Calls.push_back(call + ")");
            if (method == "RenewCaretInfo") {
                // RenewCaretInfo answers by setting every CaretVars pair as a script variable. A
                // test that changes CaretVars before a command therefore moves the caret as the
                // script sees it.
                for (const auto& [name, v] : CaretVars) Kvs->SetVariable(name, v);
            } else if (method == "GetSelText") {
                value = "<a href=\"x\">";
                return TKvsScript::hrValue;
            } else if (method == "GetTagAttribute" || method == "GetCssAttribute") {
                value = "old";
                return TKvsScript::hrValue;
            }
            // RenewCaretInfo and every method not named above give no value.
            return TKvsScript::hrDone;
        });
        Kvs->Services.ShellOpen = [this](const AnsiString& path, const AnsiString& params) {
            Calls.push_back("open " + path + " " + params);
        };
        // Every value dialog records its name, explanation, caption and starting value in
        // brackets, and answers DialogAnswer whatever the placeholder.
        Kvs->Services.ValueDialog = [this](const AnsiString& name, TComponent*, const AnsiString& exp, const AnsiString& cap,
                                           const AnsiString& initial, const TKvsScript::CaretInfo&) {
            Calls.push_back(name + " " + exp + " " + cap + " [" + initial + "]");
            return DialogAnswer;
        };
        // An empty DialogAnswer makes the colour picker report false, as a cancelled dialog would.
        Kvs->Services.PickColor = [this](const AnsiString& initial, AnsiString& result) {
            Calls.push_back("ShowClrDlg [" + initial + "]");
            result = DialogAnswer;
            return !DialogAnswer.empty();
        };
        // Answering "name:text" shows which service ran on which text: ReformatTag's Insert
        // carries "RefreshTagFormat:<a href=\"x\">".
        Kvs->Services.TextService = [](const AnsiString& name, const AnsiString& text, AnsiString& out) {
            out = name + ":" + text;
            return true;
        };
    }

    // The caret the Memo reports: inside a tag with range 5 and 3, over an address in UnderStr.
    // The tag commands below are expected to turn that range into SetSelStart(5) and
    // SetSelLength(3).
    std::vector<std::pair<AnsiString, AnsiString>> CaretVars = {
        {"$caret.InTag", "1"}, {"$caret.InCss", "0"}, {"$caret.InComment", "0"}, {"$caret.OnUrl", "1"},
        {"$caret.OnMail", "0"}, {"$caret.UnderStr", "http://example.com/"}, {"$caret.TagBody", "<B>"},
        {"$caret.TagRange.x1", "5"}, {"$caret.TagRange.x2", "3"}, {"$caret.CssRange.x1", "-1"}, {"$caret.CssRange.x2", "-1"}};
    std::vector<AnsiString> Calls;
    AnsiString DialogAnswer = "new";
    TComponent* FileBar = nullptr;
};

// Main's event 0 loads basic.kvs as the single include. FileBar's events 6 and 7 record the opened
// and closed paths. Main's event 1 is then fired before a new script object is made on the same
// folder.
TEST_F(BasicScriptTest, AnswersTheMainWindowAndFileBarEvents)
{
    EXPECT_TRUE(Fire(Main, 0));
    ASSERT_EQ(Kvs->IncludeFiles.size(), 1u);
    EXPECT_EQ(Kvs->IncludeFiles[0], Folder() + "/kvs/basic.kvs");

    TKvsScript::EventInfo opened;
    opened.Path = "/home/u/site/index.html";
    EXPECT_TRUE(Fire(FileBar, 6, opened));
    opened.Path = "/home/u/site/old.html";
    EXPECT_TRUE(Fire(FileBar, 7, opened));
    EXPECT_EQ(Var("$basic.LastOpened"), "/home/u/site/index.html");
    EXPECT_EQ(Var("$basic.LastClosed"), "/home/u/site/old.html");
    EXPECT_TRUE(Fire(Main, 1));
    // The next session starts knowing the document opened last.
    Kvs = std::make_unique<TKvsScript>(Main, Folder());
    Fire(Main, 0);
    EXPECT_EQ(Var("$basic.PrevOpened"), "/home/u/site/index.html");
    EXPECT_EQ(Log(), "");
}

// Fire returns true where the editor's own action goes ahead and false where the script took the
// event. With no basic.kvm the right click is left to the editor. Once the menu file has an EDITOR
// block, the click and the context-menu key both show the script's popup.
TEST_F(BasicScriptTest, EditorMouseEventsDecideTheDefaultAction)
{
    Fire(Main, 0);
    TKvsScript::EventInfo right;
    right.Button = mbRight;
    EXPECT_TRUE(Fire(Memo, 3, right));  // no menu file: the editor's own menu
    EXPECT_TRUE(Calls.empty());
    // A menu file with one EDITOR block holding one item, written in CRLF lines between #!START
    // and #!END.
    Dir.Write("kvs/basic.kvm", "[EDITOR]\r\n#!START\r\n#Item\r\n#!END\r\n");
    EXPECT_FALSE(Fire(Memo, 3, right));
    EXPECT_EQ(Kvs->PopupMenu()->Items()->Count(), 1);
    Kvs->PopupMenu()->CloseMenu();
    TKvsScript::EventInfo key;
    key.Key = 93;  // the context-menu key
    EXPECT_FALSE(Fire(Memo, 3, key));
    Kvs->PopupMenu()->CloseMenu();
    // The caret's context is renewed first: the menu's blocks follow it.
    EXPECT_EQ(Calls, (std::vector<AnsiString>{"RenewCaretInfo()", "RenewCaretInfo()"}));
    EXPECT_EQ(Kvs->PopupMenu()->Items()->Count(), 1);

    // Cleared so that the double-click's calls are checked alone. With Ctrl held, the address in
    // $caret.UnderStr is opened with parameter "0" and the event is taken. Without Ctrl, both
    // mouse events pass through.
    Calls.clear();
    TKvsScript::EventInfo click;
    click.Shift = ssCtrl | ssDouble | ssLeft;
    EXPECT_FALSE(Fire(Memo, 3, click));  // on an address: opened instead of selecting a word
    EXPECT_EQ(Calls, (std::vector<AnsiString>{"RenewCaretInfo()", "open http://example.com/ 0"}));
    click.Shift = ssDouble | ssLeft;
    EXPECT_TRUE(Fire(Memo, 3, click));
    EXPECT_TRUE(Fire(Memo, 4, click));
    EXPECT_EQ(Log(), "");
}

// Each command must issue exactly the listed editor calls, in order. TagAttr with a value first
// reads the attribute through GetTagAttribute with "NAME=", so the %str dialog starts from "old".
TEST_F(BasicScriptTest, MenuFunctionsWorkOnTheTagAtTheCaret)
{
    Fire(Main, 0);
    struct Case {
        AnsiString Command;
        std::vector<AnsiString> Calls;
    } cases[] = {
        {"SelectTag()", {"RenewCaretInfo()", "SetSelStart(5)", "SetSelLength(3)"}},
        {"CutTag()", {"RenewCaretInfo()", "SetSelStart(5)", "SetSelLength(3)", "CutToClipboard()"}},
        {"DeleteTag()", {"RenewCaretInfo()", "SetSelStart(5)", "SetSelLength(3)", "ClearSelection()"}},
        {"ReformatTag()", {"RenewCaretInfo()", "SetSelStart(5)", "SetSelLength(3)", "GetSelText()",
                           "Insert(RefreshTagFormat:<a href=\"x\">)"}},
        {"TagAttr(NOWRAP)", {"RenewCaretInfo()", "SetTagAttribute(NOWRAP,,5,3)"}},
        {"TagAttr(ALIGN,center)", {"RenewCaretInfo()", "GetTagAttribute(ALIGN=,5,3)", "RenewCaretInfo()",
                                   "SetTagAttribute(ALIGN=,center,5,3)"}},
        {"TagAttr(TARGET,%str)", {"RenewCaretInfo()", "GetTagAttribute(TARGET=,5,3)",
                                  "ShowStrDlg TARGET の値を入力してください。 値の入力 [old]", "RenewCaretInfo()",
                                  "SetTagAttribute(TARGET=,new,5,3)"}},
        {"CssAttr(color, %inputcolor)", {"RenewCaretInfo()", "ShowInputClrDlg color の色を入力してください。 色の入力 []",
                                         "RenewCaretInfo()", "SetStyleAttribute(color,new,5,3)"}},
    };
    for (const Case& c : cases) {
        Calls.clear();
        Kvs->RunCommand({c.Command});
        EXPECT_EQ(Calls, c.Calls) << c.Command;
    }
    // A cancelled dialog changes nothing.
    DialogAnswer = "";
    // With DialogAnswer empty, the %str command stops after renewing the caret, reading the
    // attribute and showing the dialog. That makes three calls and no SetTagAttribute.
    Calls.clear();
    Kvs->RunCommand({"TagAttr(TARGET,%str)"});
    EXPECT_EQ(Calls.size(), 3u);
    // Outside a tag nothing is selected.
    CaretVars[0].second = "0";
    // CaretVars[0] is $caret.InTag, so CopyTag stops after renewing the caret.
    Calls.clear();
    Kvs->RunCommand({"CopyTag()"});
    EXPECT_EQ(Calls, std::vector<AnsiString>{"RenewCaretInfo()"});
    EXPECT_EQ(Log(), "");
}

TEST_F(BasicScriptTest, EveryPlaceholderAsksThroughItsValueDialog)
{
    Fire(Main, 0);
    const std::pair<const char*, const char*> cases[] = {
        {"%num", "ShowNumDlg"},           {"%cnum", "ShowNumUnitDlg"},  {"%file", "ShowFilePathDlg"},
        {"%pic", "ShowPicPathDlg"},       {"%url", "ShowUrlDlg"},       {"%func", "ShowJavaFuncDlg"},
        {"%font", "ShowFontDlg"},         {"%class", "ShowClassDlg"},   {"%id", "ShowIdDlg"},
        {"%inputcolor", "ShowInputClrDlg"}, {"%color", "ShowClrDlg"}, {"%mail", "ShowMailDlg"}, {"%picurl", "ShowPicPathDlg"},
    };
    // Each placeholder must reach its dialog as the third of five calls: renew, get, dialog,
    // renew, set. %mail and %picurl wrap the answer as mailto:new and url(new); the others set it
    // unchanged.
    for (const auto& [placeholder, dialog] : cases) {
        Calls.clear();
        Kvs->RunCommand({AnsiString("TagAttr(X,") + placeholder + ")"});
        ASSERT_EQ(Calls.size(), 5u) << placeholder;
        EXPECT_EQ(Calls[2].substr(0, Calls[2].find(' ')), dialog) << placeholder;
        const AnsiString set = AnsiString(placeholder) == "%mail" ? "mailto:new" : AnsiString(placeholder) == "%picurl" ? "url(new)" : "new";
        EXPECT_EQ(Calls[4], "SetTagAttribute(X=," + set + ",5,3)") << placeholder;
    }
    // The current value is where the dialog starts.
    EXPECT_EQ(Calls[2], "ShowPicPathDlg  画像の指定 []");
    // After the loop, Calls hold the %picurl case, whose dialog starts empty; %color starts from
    // the attribute's current value "old".
    Calls.clear();
    Kvs->RunCommand({"TagAttr(X,%color)"});
    EXPECT_EQ(Calls[2], "ShowClrDlg [old]");
    EXPECT_EQ(Log(), "");
}

// The shipped menu definitions: every block, every section they add and every submenu, opened as
// a user opens them, builds without a fault.
TEST_F(BasicScriptTest, TheShippedMenusBuildWithoutFaultsWhereverTheCaretIs)
{
    const AnsiString shipped = ExtractFilePath(Application->ExeName()) + "kvs/basic.kvm";
    ASSERT_TRUE(FileExists(shipped));
    std::filesystem::copy_file(shipped, Dir.Path() + "kvs/basic.kvm");
    std::vector<AnsiString> lists;
    // Records each list the menus ask for and reports success, so the names can be checked once
    // every place has been opened.
    Kvs->Services.AppendList = [&](const AnsiString& Name, TMenuItem*) {
        lists.push_back(Name);
        return true;
    };
    Fire(Main, 0);
    // Walks a menu depth first, clicking each item that has children before counting them, and
    // returns the count of all items, submenu items included.
    std::function<int(TMenuItem*)> open = [&](TMenuItem* Item) {
        int n = 0;
        for (int i = 0; i < Item->Count(); ++i) {
            TMenuItem* m = Item->Items(i);
            ++n;
            if (m->Count() > 0) {
                m->Click();  // a submenu fills as it opens
                n += open(m);
            }
        }
        return n;
    };
    struct Place {
        const char* InTag;
        const char* InCss;
        const char* TagName;
        const char* First;
    } places[] = {
        {"1", "0", "A", "<A>"},     {"1", "0", "img", "<img>"}, {"1", "0", "FONT", "<FONT>"}, {"1", "0", "BODY", "<BODY>"},
        {"1", "0", "TABLE", "<TABLE>"}, {"1", "0", "TD", "<TD>"}, {"1", "0", "FORM", "<FORM>"},
        {"1", "0", "INPUT", "<INPUT>"}, {"1", "0", "P", "<P>"}, {"0", "1", "", "スタイルルール"},
        {"0", "0", "", "元に戻す(&U)"},
    };
    TKvsScript::EventInfo right;
    right.Button = mbRight;
    // At each caret place the right click must show the script's menu (Fire returns false). The
    // menu must begin with the expected caption, hold over 20 items once every submenu is opened,
    // and leave the log empty.
    for (const Place& p : places) {
        // CaretVars is replaced whole with the variables the menu blocks read: a tag range of 1
        // and 3, and no style range.
        CaretVars = {{"$caret.InTag", p.InTag},     {"$caret.InCss", p.InCss},    {"$caret.InComment", "0"},
                     {"$caret.InCloseTag", "0"},   {"$caret.TagName", p.TagName}, {"$caret.TagRange.x1", "1"},
                     {"$caret.TagRange.x2", "3"},  {"$caret.CssRange.x1", "-1"}, {"$caret.CssRange.x2", "-1"}};
        EXPECT_FALSE(Fire(Memo, 3, right)) << p.TagName;
        TMenuItem* menu = Kvs->PopupMenu()->Items();
        ASSERT_GT(menu->Count(), 0) << p.TagName;
        EXPECT_EQ(menu->Items(0)->Caption(), p.First);
        EXPECT_GT(open(menu), 20) << p.TagName;
        Kvs->PopupMenu()->CloseMenu();
        EXPECT_EQ(Log(), "") << p.TagName;
    }
    // The lists of the main window that the menus name.
    for (const char* name : {"LIST_TAGLOG", "LIST_TEMPLATE", "LIST_RELATIVES", "LIST_FILELOG", "LIST_BROWSER", "HP_SPECIALWORD"})
        EXPECT_NE(std::find(lists.begin(), lists.end(), name), lists.end()) << name;
}

}  // namespace
