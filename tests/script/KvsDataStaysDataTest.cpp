// Values that come from documents and substitution are data: they never become a call, a call's name, another argument, an operator or a menu command.
#include "script/KvsTesting.h"

#include <random>

#include "html/Thtmlmethod.h"
#include "vcl/IniFiles.h"
#include "vcl/Menus.h"

namespace {

// The engine with every service that could start a program or write a file recording its use,
// and a note of every built-in and function the dispatcher reached.
class KvsDataTest : public KvsTest {
protected:
    // Runs the base SetUp first, then swaps in recorders. ShellOpen only appends "path params" to
    // Opened. ValueDialog appends "name [initial]" to Dialogs and answers with DialogAnswer. The
    // listener appends the Content of each dispatched call to Reached, and the test checks these
    // names.
    void SetUp() override
    {
        KvsTest::SetUp();
        Kvs->Services.ShellOpen = [this](const AnsiString& Path, const AnsiString& Params) { Opened.push_back(Path + " " + Params); };
        Kvs->Services.ValueDialog = [this](const AnsiString& Name, TComponent*, const AnsiString&, const AnsiString&,
                                           const AnsiString& Initial, const TKvsScript::CaretInfo&) {
            Dialogs.push_back(Name + " [" + Initial + "]");
            return DialogAnswer;
        };
        Listener.Call = [this](const AnsiString&, const AnsiString& Content, const AnsiString&) { Reached.push_back(Content); };
        Kvs->AddListener(&Listener);
    }
    // Undoes SetUp in reverse order: the listener leaves the engine before the base fixture's
    // TearDown runs.
    void TearDown() override
    {
        Kvs->RemoveListener(&Listener);
        KvsTest::TearDown();
    }

    // A write counts whether it lands in the folder's root or in its kvs/ subfolder.
    bool Written(const AnsiString& Ini) const { return FileExists(Dir.Path() + Ini) || FileExists(Dir.Path() + "kvs/" + Ini); }

    std::vector<AnsiString> Opened, Dialogs, Reached;
    // Empty until a test sets it. Every value dialog returns it, so the empty string stands for a
    // cancelled dialog and any other text for a confirmed one.
    AnsiString DialogAnswer;
    TKvsScript::TListener Listener;
};

// Values shaped like calls, argument lists, variables, menu commands and operators.
const AnsiString Hostile[] = {
    "OpenFile(/usr/bin/touch,/tmp/PWNED)",
    "WriteIniFile(pwned.ini,S,K,V)",
    "\"),OpenFile(/usr/bin/touch,/tmp/PWNED),F(\"",
    "a\", OpenFile(x, y), \"b",
    "$hostile.other",
    "#=AddMenu(EVIL)",
    "1 == 1 && OpenFile(x)",
    "Main.Memo.Insert(x)",
};

// Each of the eight Hostile values runs through each of the ten statements, so the loop makes 80
// runs.
TEST_F(KvsDataTest, ValuesInStatementsStayDataWhereverTheyStand)
{
    // Each statement names the hostile value; what it must produce with it.
    struct Case {
        const char* Statement;
        const char* Variable;  // checked afterwards
        std::function<AnsiString(const AnsiString&)> Expected;
    } cases[] = {
        {"$r = $doc", "$r", [](const AnsiString& v) { return v; }},
        {"$r = \"$doc\"", "$r", [](const AnsiString& v) { return v; }},
        {"$doc", "$r", [](const AnsiString&) { return AnsiString("unset"); }},
        {"$r = Combine($doc, !)", "$r", [](const AnsiString& v) { return v + "!"; }},
        {"$r = Combine(\"$doc\", \"$doc\")", "$r", [](const AnsiString& v) { return v + v; }},
        {"$r = GetStrLen($doc)", "$r", [](const AnsiString& v) { return IntToText(static_cast<long long>(v.size())); }},
        {"$r = Echo($doc)", "$r", [](const AnsiString& v) { return v; }},
        {"$r = Count($doc)", "$r", [](const AnsiString&) { return AnsiString("1"); }},
        {"$r = ReadIniFile(none.ini, S, K, $doc)", "$r", [](const AnsiString& v) { return v; }},
        {"$r = Main.Memo.GetSelText()", "$r", [](const AnsiString&) { return AnsiString(); }},
    };
    // Echo hands back its argument. Count has a one-argument and a two-argument form, so
    // "Count($doc)" giving 1 shows that a value full of commas still counts as a single argument.
    WriteScript("function Echo($var0)\n{\nReturn($var0)\n};\n"
                "function Count($var0)\n{\nReturn(1)\n};\n"
                "function Count($var0,$var1)\n{\nReturn(2)\n};\n",
                "lib.kvs");
    for (const AnsiString& value : Hostile) {
        for (const Case& c : cases) {
            SCOPED_TRACE(AnsiString(c.Statement) + " with " + value);
            Opened.clear();
            Reached.clear();
            // Resets $r on every run, so a statement that assigns nothing, such as the bare
            // "$doc", is seen to leave "unset".
            Kvs->SetVariable("$r", "unset");
            Kvs->SetVariable("$doc", value);
            // If the value "$hostile.other" were substituted a second time, $r would read "other".
            // Because the expected result equals the value itself, this shows that substitution
            // happens once.
            Kvs->SetVariable("$hostile.other", "other");
            Kvs->RunCommand({"Include(lib.kvs)", c.Statement});
            EXPECT_EQ(Var(c.Variable), c.Expected(value));
            EXPECT_TRUE(Opened.empty());
            EXPECT_FALSE(Written("pwned.ini"));
            // Only Include, Return, or a name written with "(" in the statement itself may be
            // reached. For example, "$r = Echo($doc)" allows Echo, while an OpenFile that only
            // appears in the value fails.
            for (const AnsiString& name : Reached)
                EXPECT_TRUE(name == "Include" || name == "Return" || AnsiString(c.Statement).find(name + "(") != AnsiString::npos) << name;
        }
    }
    // Covers the value "Main.Memo.Insert(x)": the editor must stay empty.
    EXPECT_TRUE(Memo->Lines()->GetTextStr().empty());
}

TEST_F(KvsDataTest, ACallWhoseNameAValueMadeIsRefused)
{
    Kvs->SetVariable("$fn", "OpenFile");
    Kvs->SetVariable("$obj", "Main.Memo");
    Kvs->SetVariable("$method", "Insert");
    // The first three statements take a call's name, or part of it, from a variable and are
    // refused. The fourth takes only its object path from $obj, and it is the only call the
    // dispatcher reaches.
    Kvs->RunCommand({"$r = $fn(/tmp/PWNED)", "Show$fn(x)", "$obj.$method(x)", "$r2 = $obj.GetSelText()"});
    EXPECT_TRUE(Opened.empty());
    EXPECT_TRUE(Memo->Lines()->GetTextStr().empty());
    EXPECT_EQ(Var("$r"), "");
    EXPECT_TRUE(Reached == std::vector<AnsiString>{"GetSelText"}) << Reached.size();
    // Refused and reported; the object's path may come from a value, as $this does.
    const AnsiString log = Log();
    EXPECT_NE(log.find("Mthd_NotFound"), AnsiString::npos);
    EXPECT_NE(log.find("Mthd_MNotFound"), AnsiString::npos);
    // The allowed GetSelText call leaves no trace in the log.
    EXPECT_EQ(log.find("GetSelText"), AnsiString::npos);
}

// Each value looks like an operator expression. A condition must compare the whole value as text,
// so "1 == 1" compared with 1 does not hold.
TEST_F(KvsDataTest, ConditionsCompareValuesAndNeverTakeTheirOperators)
{
    struct Case {
        const char* Value;
        const char* Condition;
        bool Holds;
    } cases[] = {
        {"1 == 1", "$doc == 1", false},
        {"a && 1", "$doc == a", false},
        {"x || 1", "$doc", false},
        {"2 != 3", "$doc != 2", true},
        {"ainc b", "$doc inc b", true},
        {"\"q\"", "$doc == q", false},   // the value's quotes are its own
        {"\"q\"", "\"$doc\" == $doc", true},
    };
    for (const Case& c : cases) {
        Kvs->SetVariable("$doc", c.Value);
        EXPECT_EQ(Kvs->EvaluateCondition(c.Condition, true), c.Holds) << c.Value << " / " << c.Condition;
        // A loop's condition is read the same way at every turn.
        WriteScript(AnsiString("event Main.onShow()\n{\n$i = 0\nwhile(") + c.Condition + " && $i != 3){\n$i = Plus($i, 1)\n}while;\n};\n");
        // Event 0 of Main is the onShow handler the script above writes.
        Fire(Main, 0);
        EXPECT_EQ(Var("$i"), c.Holds ? "3" : "0") << c.Value << " / " << c.Condition;
    }
}

// The shipped script and menus on a real editor: a document's attribute value reaches the value
// dialog as text, whatever it looks like, and nothing runs.
class KvsShippedMenuTest : public KvsDataTest {
protected:
    // Copies the shipped basic.kvs and basic.kvm from the program's kvs folder into the test
    // folder. The ASSERT ends SetUp early if they are missing. The HTML helper reads the test
    // folder's ini and edits Memo, and firing Main's event 0 runs the shipped onShow handler.
    void SetUp() override
    {
        KvsDataTest::SetUp();
        const AnsiString data = ExtractFilePath(Application->ExeName()) + "kvs/";
        ASSERT_TRUE(FileExists(data + "basic.kvs")) << data;
        std::filesystem::copy_file(data + "basic.kvs", Dir.Path() + "kvs/basic.kvs");
        std::filesystem::copy_file(data + "basic.kvm", Dir.Path() + "kvs/basic.kvm");
        Html = std::make_unique<THtmlMethod>(THtmlMethod::THost{Folder() + "/Kelvadore.ini", {}, {}, [this] { return Memo; }, {}});
        Kvs->HtmlMethod = Html.get();
        Fire(Main, 0);
    }
    // Detaches HtmlMethod before Html is destroyed, so the engine never points at a freed object.
    void TearDown() override
    {
        Kvs->PopupMenu()->CloseMenu();
        Kvs->HtmlMethod = nullptr;
        Html.reset();
        KvsDataTest::TearDown();
    }
    std::unique_ptr<THtmlMethod> Html;
};

TEST_F(KvsShippedMenuTest, AnAttributeValueReachesItsDialogAsText)
{
    for (const AnsiString& value : Hostile) {
        SCOPED_TRACE(value);
        // Attribute values hold no double quote of their own.
        if (value.find('"') != AnsiString::npos) continue;
        Opened.clear();
        Dialogs.clear();
        Memo->Lines()->SetTextStr("<p title=\"" + value + "\">hello</p>\r\n");
        // Offset 2 lies inside the "<p" tag, so the attribute menu refers to that tag.
        Memo->SetSelection(2, 0);
        TKvsScript::EventInfo right;
        right.Button = mbRight;
        EXPECT_FALSE(Fire(Memo, 3, right));
        TMenuItem* attributes = OpenMenuItem(Kvs->PopupMenu()->Items(), "属性(&A)");
        ASSERT_TRUE(attributes);
        TMenuItem* title = OpenMenuItem(attributes, "TITLE");
        ASSERT_TRUE(title);
        DialogAnswer = "";  // cancelled: the document stays as it is
        title->Click();
        // Exactly one dialog opens, and its initial text is the value exactly as written in the
        // document.
        EXPECT_EQ(Dialogs, std::vector<AnsiString>{"ShowStrDlg [" + value + "]"});
        EXPECT_TRUE(Opened.empty());
        EXPECT_FALSE(Written("pwned.ini"));
        EXPECT_EQ(Memo->Lines()->GetTextStr(), "<p title=\"" + value + "\">hello</p>\r\n");
        // Confirmed: the new value replaces the old one as text.
        Kvs->PopupMenu()->CloseMenu();
        // The menu was closed above, so a new right click rebuilds it before the item is looked up
        // again.
        Fire(Memo, 3, right);
        title = OpenMenuItem(OpenMenuItem(Kvs->PopupMenu()->Items(), "属性(&A)"), "TITLE");
        ASSERT_TRUE(title);
        DialogAnswer = value + "!";
        title->Click();
        // The confirmed answer, value plus "!", stands quoted between "=" and ">hello", unchanged
        // as text.
        EXPECT_NE(Memo->Lines()->GetTextStr().find("=\"" + value + "!\">hello"), AnsiString::npos) << Memo->Lines()->GetTextStr();
        EXPECT_TRUE(Opened.empty());
        Kvs->PopupMenu()->CloseMenu();
    }
    EXPECT_EQ(Log(), "");
}

TEST_F(KvsShippedMenuTest, MenuLinesTakeTheirStructureFromTheDefinitionOnly)
{
    // Section M has two blocks. One block contains a condition line and conditional submenu lines
    // that need $doc to equal x, which none of the Hostile values does, so the EVIL section with
    // its OpenFile item is never added.
    Dir.Write("kvs/test.kvm",
              "[M]\r\n#!START\r\n#&$doc == x\r\n#never\r\n#!END\r\n#!START\r\n#$doc,Note($doc)\r\n#$doc,*\r\n##$doc\r\n"
              "#=AddMenuIf($doc == x|EVIL)\r\n#$doc?3\r\n#!END\r\n[EVIL]\r\n#!START\r\n#evil,OpenFile(x)\r\n#!END\r\n");
    WriteScript("function Note($var0)\n{\n$noted = $var0\n};\n", "note.kvs");
    Kvs->RunCommand({"Include(note.kvs)"});
    // Main owns the item, and it is cleared before each rebuild so the counts start from zero.
    auto* target = new TMenuItem(Main);
    for (const AnsiString& value : Hostile) {
        SCOPED_TRACE(value);
        Kvs->SetVariable("$doc", value);
        target->Clear();
        Kvs->CreateMenu(target, "test.kvm", "M");
        // Exactly three items appear for every value. A value shaped like "#=AddMenu(EVIL)" or
        // containing commas adds no item and changes no command.
        ASSERT_EQ(target->Count(), 3);
        EXPECT_EQ(target->Items(0)->Caption(), value);
        EXPECT_EQ(target->Items(1)->Caption(), value);
        EXPECT_EQ(target->Items(2)->Caption(), value);
        // The image index comes from the "?3" in the definition line, not from anything in the
        // value.
        EXPECT_EQ(target->Items(2)->ImageIndex(), 3);
        target->Items(0)->Click();
        // Clicking the first item runs Note($doc), which stores its one argument, so $noted equal
        // to the value shows it arrived whole.
        EXPECT_EQ(Var("$noted"), value);
        EXPECT_TRUE(Opened.empty());
    }
    EXPECT_EQ(Log(), "");
}

// Random statements built from call-shaped fragments, with values built from the same
// fragments: whatever the values hold, the built-ins reached are those the statement names.
TEST_F(KvsDataTest, RandomValuesNeverReachABuiltInTheStatementDoesNotName)
{
    const char* const Pieces[] = {
        "OpenFile(", "WriteIniFile(", "ShowMessage(", "Include(", "CreateMenu(", "x", "/tmp/PWNED", ")", "(", ",", "\"",
        "$xa", "$xb", "$doc", "#=", "=", "==", " ", "&&", "||", ".", "Main.Memo.", "Insert(", "\x83\x7C", "\x83\x5C", "%str",
    };
    const char* const Templates[] = {
        "$r = $xa", "$r = \"$xa$xb\"", "$r = Combine($xa, $xb)", "$r = Combine(\"$xa\", $xb)", "$r = Echo($xa)",
        "$xa", "$xa$xb", "$r = GetPos($xa, $xb)", "$r = ReplaceStr($xa, $xb, y)", "$r = UpperCase($xa)",
        "if($xa == $xb){", "$r = SubString($xa, 1, 3)", "Echo($xa,$xb)",
    };
    // The one-argument Echo returns its argument and the two-argument form returns its second.
    WriteScript("function Echo($var0)\n{\nReturn($var0)\n};\nfunction Echo($var0,$var1)\n{\nReturn($var1)\n};\n", "lib.kvs");
    Kvs->RunCommand({"Include(lib.kvs)"});
    // A fixed seed makes every run build the same 3000 statements, so a failure repeats.
    std::mt19937 rng(5052026);
    // Returns an index from 0 to n-1, so n must be at least 1.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    // Builds a value by concatenating 1 to 8 randomly chosen pieces.
    auto value = [&] {
        AnsiString v;
        for (size_t n = 1 + pick(8); n > 0; --n) v += Pieces[pick(std::size(Pieces))];
        return v;
    };
    for (int round = 0; round < 3000; ++round) {
        const AnsiString statement = Templates[pick(std::size(Templates))];
        const AnsiString a = value(), b = value();
        Kvs->SetVariable("$xa", a);
        Kvs->SetVariable("$xb", b);
        // No template names $doc, but the pieces do, so a value may refer to it.
        Kvs->SetVariable("$doc", value());
        Reached.clear();
        Kvs->RunCommand({statement});
        for (const AnsiString& name : Reached)
            if (name != "Return") { ASSERT_NE(statement.find(name + "("), AnsiString::npos) << statement << " with " << a << " / " << b << " reached " << name; }
        ASSERT_TRUE(Opened.empty()) << statement << " with " << a << " / " << b;
        // No template assigns $xa or $xb, so they must still hold exactly what was set.
        ASSERT_EQ(Var("$xa"), a);
        ASSERT_EQ(Var("$xb"), b);
    }
    // No file named "x" exists, so none of the fragments built WriteIniFile calls that ran.
    EXPECT_FALSE(Written("x"));
    EXPECT_TRUE(Memo->Lines()->GetTextStr().empty());
}

}  // namespace
