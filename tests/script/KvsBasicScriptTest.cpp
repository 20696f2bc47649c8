// The shipped main script answers the events of the main window, the editor and the file bar.
#include "script/KvsTesting.h"

#include "vcl/IniFiles.h"

namespace {

class BasicScriptTest : public KvsTest {
protected:
    void SetUp() override
    {
        KvsTest::SetUp();
        // The build lays the program's data out beside the executables.
        const AnsiString shipped = ExtractFilePath(Application->ExeName()) + "kvs/basic.kvs";
        ASSERT_TRUE(FileExists(shipped)) << shipped;
        std::filesystem::copy_file(shipped, Dir.Path() + "kvs/basic.kvs");
        FileBar = new TComponent(Main);
        FileBar->SetName("FileBar");
        // An editor object that records its calls and answers with a caret inside a tag.
        Kvs->RegisterHostObject("Memo", [this](TComponent*, const AnsiString& method, const std::vector<AnsiString>& args, AnsiString& value) {
            AnsiString call = method + "(";
            for (size_t i = 0; i < args.size(); ++i) call += (i ? "," : "") + args[i];
            Calls.push_back(call + ")");
            if (method == "RenewCaretInfo") {
                for (const auto& [name, v] : CaretVars) Kvs->SetVariable(name, v);
            } else if (method == "GetSelText") {
                value = "<a href=\"x\">";
                return TKvsScript::hrValue;
            }
            return TKvsScript::hrDone;
        });
        Kvs->Services.CreateMenu = [this](TComponent* target, const AnsiString& file, const AnsiString& section) {
            Calls.push_back("menu " + TKvsScript::ComponentPath(target) + " " + file + " " + section);
        };
        Kvs->Services.ShellOpen = [this](const AnsiString& path, const AnsiString& params) {
            Calls.push_back("open " + path + " " + params);
        };
        Kvs->Services.ValueDialog = [this](const AnsiString& name, TComponent*, const AnsiString& exp, const AnsiString& cap,
                                           const AnsiString&, const TKvsScript::CaretInfo&) {
            Calls.push_back(name + " " + exp + " " + cap);
            return DialogAnswer;
        };
        Kvs->Services.TextService = [](const AnsiString& name, const AnsiString& text, AnsiString& out) {
            out = name + ":" + text;
            return true;
        };
    }

    std::vector<std::pair<AnsiString, AnsiString>> CaretVars = {
        {"$caret.InTag", "1"}, {"$caret.InCss", "0"}, {"$caret.InComment", "0"}, {"$caret.OnUrl", "1"},
        {"$caret.OnMail", "0"}, {"$caret.UnderStr", "http://example.com/"}, {"$caret.TagBody", "<B>"},
        {"$caret.TagRange.x1", "5"}, {"$caret.TagRange.x2", "3"}, {"$caret.CssRange.x1", "-1"}, {"$caret.CssRange.x2", "-1"}};
    std::vector<AnsiString> Calls;
    AnsiString DialogAnswer = "new";
    TComponent* FileBar = nullptr;
};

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

TEST_F(BasicScriptTest, EditorMouseEventsDecideTheDefaultAction)
{
    Fire(Main, 0);
    TKvsScript::EventInfo right;
    right.Button = mbRight;
    EXPECT_TRUE(Fire(Memo, 3, right));  // no menu file: the editor's own menu
    EXPECT_TRUE(Calls.empty());
    Dir.Write("kvs/basic.kvm", "");
    EXPECT_FALSE(Fire(Memo, 3, right));
    TKvsScript::EventInfo key;
    key.Key = 93;  // the context-menu key
    EXPECT_FALSE(Fire(Memo, 3, key));
    EXPECT_EQ(Calls, (std::vector<AnsiString>{"menu Main.Memo basic.kvm EDITOR", "menu Main.Memo basic.kvm EDITOR"}));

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
        {"TagAttr(ALIGN,center)", {"RenewCaretInfo()", "SetTagAttribute(ALIGN=,center,5,3)"}},
        {"TagAttr(TARGET,%str)", {"ShowStrDlg TARGET の値を入力してください。 値の入力", "RenewCaretInfo()",
                                  "SetTagAttribute(TARGET=,new,5,3)"}},
        {"CssAttr(color, %inputcolor)", {"ShowInputClrDlg color の色を入力してください。 色の入力", "RenewCaretInfo()",
                                         "SetStyleAttribute(color,new,5,3)"}},
    };
    for (const Case& c : cases) {
        Calls.clear();
        Kvs->RunCommand({c.Command});
        EXPECT_EQ(Calls, c.Calls) << c.Command;
    }
    // A cancelled dialog changes nothing.
    DialogAnswer = "";
    Calls.clear();
    Kvs->RunCommand({"TagAttr(TARGET,%str)"});
    EXPECT_EQ(Calls.size(), 1u);
    // Outside a tag nothing is selected.
    CaretVars[0].second = "0";
    Calls.clear();
    Kvs->RunCommand({"CopyTag()"});
    EXPECT_EQ(Calls, std::vector<AnsiString>{"RenewCaretInfo()"});
    EXPECT_EQ(Log(), "");
}

}  // namespace
