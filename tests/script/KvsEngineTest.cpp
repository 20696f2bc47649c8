// Golden scripts: events, statements, variables, calls, user functions and the exact error log they leave.
#include "script/KvsTesting.h"

#include <thread>
#include <climits>

#include "vcl/IniFiles.h"

namespace {

const AnsiString NotFoundMsg = "呼び出されたメソッド、およびユーザー関数は未定義です。呼び出した関数が定義されているファイルが Include() されているか確認してください。";
const AnsiString VarMsg = "呼び出したメソッドの引数が不足、あるいは多すぎます。マニュアルを参照してください。";
const AnsiString FatalMsg = "実行中のスクリプト、あるいは内部システムルーチンに致命的なエラーが発生しました。スクリプトが正しい文法規則に従って書かれているのに、このエラーが発生する場合はケルヴァドールのバグの可能性があります。作者に実行したスクリプトファイル、実行した動作、このエラーログを添えてご連絡ください。";

// Each golden row runs in a fresh engine. Its body becomes the onShow block of a script that also
// defines Twice and Count. The row then compares every user variable and the whole error log. Row
// 'assignment and substitution' shows older names win: $c sees $ab as $a followed by 'b', so it
// becomes "1b and 1". Row 'call errors' shows showMessage(x), which differs in case from the
// built-in, being tried as a user function: it leaves $var0 = x and logs Mthd_NotFound.
TEST_F(KvsTest, GoldenScriptsGiveExactVariablesAndLog)
{
    // Vars lists user variables in the order they were first created, as UserVars() prints them.
    // In 'user functions and include', $var0 therefore comes before $r, because the call to Twice
    // binds it before $r is assigned. Log is the expected log text, newest entry first. That is
    // why the 'call errors' row lists the semicolon warning before the ShowMessage() entry.
    struct Golden {
        const char* Name;
        AnsiString Body, Vars, Log;
    } goldens[] = {
        {"assignment and substitution",
         "$a = 1\n"
         "$ab = 2\n"
         "$c = \"$ab and $a\"\n"       // the older, shorter name wins inside the longer one
         "$d = x=$a\n"                  // only the text after the first '=' is substituted
         "$e = \"  spaced  \"\n"
         "$f =   \"q\"\"\n"             // the last quote is the value's end: one pair removed
         "$t = \"$t\"\n"                // never assigned before: stays as written
         "$u = [$t]\n"                  // a value holding its own name is inserted once
         "not an assignment = 5\n"
         "$a.b.c = Combine(x, y)\n",   // a dotted variable does not make the call a method call
         "$a = 1\n$ab = 2\n$c = 1b and 1\n$d = x=1\n$e =   spaced  \n$f = q\"\n$t = $t\n$u = [$t]\n$a.b.c = xy\n",
         ""},
        {"text built-ins",
         "$n = GetStrLen(\"abc\")\n"
         "$j = Combine(\"a,b\", c)\n"
         "$p = Plus(2, 3)\n"
         "$m = Minus(2, 5)\n"
         "$s = SubString(abcdef, 2, 3)\n"
         "$s0 = SubString(abcdef, 0, 3)\n"
         "$s5 = SubString(abcdef, 5, 10)\n"
         "$g = GetPos(abcabc, c)\n"
         "$g0 = GetPos(abc, \"\")\n"
         "$r = Replace(abcdef, 2, 3, X)\n"
         "$r2 = Replace(abcdef, 10, 3, X)\n"
         "$rs = ReplaceStr(aab, ab, b)\n"     // a shorter text: replaced until none is left
         "$rs2 = ReplaceStr(aaa, a, aa)\n"    // ends although the new text holds the old
         "$rs3 = ReplaceStr(abab, ab, a)\n"
         "$rs4 = ReplaceStr(\x83\x41" "AA, AA, A)\n"  // never from the second byte of a character
         "$rs5 = ReplaceStr(xabab, ab, aab)\n"  // goes on behind the inserted text
         "$up = UpperCase(abc)\n"
         "$low = LowerCase(ABC)\n",
         "$n = 3\n$j = a,bc\n$p = 5\n$m = -3\n$s = bcd\n$s0 = \n$s5 = ef\n$g = 3\n$g0 = 0\n$r = aXef\n$r2 = abcdefX\n"
         "$rs = b\n$rs2 = aaaaaa\n$rs3 = aa\n$rs4 = \x83\x41" "A\n$rs5 = xaabaab\n$up = ABC\n$low = abc\n",
         ""},
        {"number errors",
         "$x = Plus(x, 3)\n"
         "$y = Minus(-999, 1)\n",
         "$x = NULL\n$y = NULL\n",
         Entry("NoInt", "\"NULL\"", "NULL", "数値ではありません。") +
             Entry("NoInt", "\"NULL\"", "NULL", "数値ではありません。")},
        {"control flow",
         "$i = 0\n"
         "$sum = \n"
         "while($i < 5){\n"
         "  $i = Plus($i, 1)\n"
         "  if($i == 2){\n"
         "    $sum = $sum[two]\n"
         "  }else if($i == 4){\n"
         "    if($i != 4){\n"
         "      $sum = never\n"
         "    }else{\n"
         "      $sum = $sum[four]\n"
         "    }if;\n"
         "  }else{\n"
         "    $sum = $sum.\n"
         "  }if;\n"
         "}while;\n"
         "switch($i){\n"
         "case \"4\":\n"
         "  $sw = four\n"
         "break;\n"
         "case \"5\":\n"
         "  $sw = five\n"
         "case \"6\":\n"               // falls through: a case line does nothing
         "  $sw = $sw+six\n"
         "break;\n"
         "}switch;\n"
         "if($i inc 5 && $sum include four){\n"
         "  $both = 1\n"
         "}if;\n"
         "if($i > 10 || $i exc 5){\n"
         "  $either = 1\n"
         "}else{\n"
         "  $either = 0\n"
         "}if;\n"
         "if(5 > 0){\n"                 // 0 is not a number for comparison: compared as text
         "  $text = 1\n"
         "}if;\n"
         "if(-1 < 0){\n"
         "  $minus = 1\n"
         "}if;\n"
         "if($nothing){\n"
         "  $never = 1\n"
         "}if;\n",
         "$i = 5\n$sum = .[two].[four].\n$sw = five+six\n$both = 1\n$either = 0\n$text = 1\n$minus = 1\n",
         ""},
        {"user functions and include",
         "Include(\"basic.kvs\")\n"
         "Include(\"./basic.kvs\")\n"          // the same file once only
         "$r = Twice(ab)\n"
         "$c = Count(\"x,y\", z)\n"
         "$n = Twice()\n"                      // the header with no parameter does not exist
         "$after = $var0\n",
         "$var0 = x,y\n$r = abab\n$var1 = z\n$c = x,y|z\n$n = \n$after = x,y\n",
         Entry("Mthd_NotFound", "Twice()", "NULL", NotFoundMsg)},
        {"call errors",
         "ShowMessage()\n"
         "showMessage(x)\n"
         "OpenFile(\"a\", \"b\", \"c\")\n"
         "$a = 1;\n"
         "$v = ShowVarList(1, 2, 3)\n",
         "$var0 = x\n$a = 1;\n$v = ShowVarList(1, 2, 3)\n",
         Entry("Kvs_Line［警告］", "$a = 1;", "NULL",
               "解析しようとした行は実行されない可能性があります。文末に ; があるとこの警告が表示されます。\r\n"
               "命令の区切りとして ; を記述する必要はありません。\r\n代入文の場合は代入文字列を \"\" でくくるようにしてください。\r\n"
               "命令が実行されたかされていないかは呼び出し履歴を参照してください。") +
             Entry("Mthd_Var", "OpenFile(\"a\", \"b\", \"c\")", "NULL", VarMsg) +
             Entry("Mthd_NotFound", "showMessage(x)", "NULL", NotFoundMsg) +
             Entry("Mthd_Var", "ShowMessage()", "NULL", VarMsg)},
        {"unclosed and broken blocks",
         "if (1 == 1)\n"                    // a blank before the bracket: a call of "if "
         "$a = 1\n"
         "while($a == 1){\n"
         "$a = 2\n",
         "$var0 = 1 == 1\n$a = 1\n",
         Entry("CMP_NoEnd", "$a = 2", "NULL",
               "条件文が正常に終了していません。全ての条件文のネストが正常に閉じられているか確認してください。") +
             Entry("Mthd_NotFound", "if (1 == 1)", "NULL", NotFoundMsg)},
    };
    // Rows share the fixture, so anything a row leaves behind (variables, included files, log
    // lines) must be cleared before the next row runs.
    for (const Golden& g : goldens) {
        SCOPED_TRACE(g.Name);
        // The old engine is destroyed before its log file is removed and a new engine is built on
        // the same folder. Each row therefore starts with no variables, no included files and no
        // log.
        Kvs.reset();
        std::filesystem::remove(Dir.Path() + "kvs/ErrorLog.txt");
        Kvs = std::make_unique<TKvsScript>(Main, Folder());
        // Twice returns its argument written twice, so Twice(ab) gives abab. Count has two Return
        // calls, and the expected $c = x,y|z shows that the body runs past the first Return and
        // the last value returned is the result.
        WriteScript("event Main.onShow()\n{\n" + g.Body + "};\n"
                    "function Twice($var0)\n{\nReturn($var0$var0)\n};\n"
                    "function Count($var0,$var1)\n{\nReturn(ignored)\nReturn(\"$var0|$var1\")\n};\n");
        // Index 0 fires Main's onShow. The body never sets $evt.default to 0, so Fire answers
        // true, meaning the default action should still run.
        EXPECT_TRUE(Fire(Main, 0));
        EXPECT_EQ(UserVars(), g.Vars);
        EXPECT_EQ(Log(), g.Log);
    }
}

TEST_F(KvsTest, EventsFindTheirBlockAndAnswerTheDefaultFlag)
{
    // The second block's header is all capitals yet still answers index 4, so event headers are
    // matched without regard to case.
    WriteScript("event Main.Memo.onMouseDown()\n{\n$evt.default = 0\n};\n"
                "event MAIN.MEMO.ONMOUSEUP()\n{\n$evt.default = abc\n};\n"
                "event Main.onHide()\n{\n$hidden = $this\n};\n");
    // A block that sets $evt.default to 0 makes the event answer false, which tells the caller to
    // skip its default action.
    EXPECT_FALSE(Fire(Memo, 3));
    // $evt.default = abc is not a number, so the event answers true as if the flag had stayed 1.
    EXPECT_TRUE(Fire(Memo, 4));  // not a number: the default runs
    EXPECT_TRUE(Fire(Memo, 5));  // no block
    EXPECT_TRUE(Fire(Main, 1));
    // $this holds the dotted path of the component the event was fired on, here just "Main".
    EXPECT_EQ(Var("$hidden"), "Main");
    EXPECT_EQ(Log(), "");
    // Index 9 names no event. It still answers true, but it logs NoEvent against Main.
    EXPECT_TRUE(Fire(Main, 9));
    EXPECT_EQ(Log(), Entry("NoEvent", "情報はありません。", "Main", "イベント呼び出しエラーです。"));

    // The main script is the one the settings name, read anew at every event.
    WriteScript("event Main.onShow()\n{\n$evt.default = 0\n};\n", "tool.kvs");
    // KVS/FileName in the settings file picks the main script. It takes effect on the next Fire
    // without building a new engine.
    TIniFile(Dir.Path() + "Kelvadore.ini").WriteString("KVS", "FileName", "tool.kvs");
    EXPECT_FALSE(Fire(Main, 0));
    EXPECT_EQ(Var("$file.name"), "tool.kvs");
    std::filesystem::remove(Dir.Path() + "kvs/tool.kvs");
    // Once the named script is deleted, no block can clear the flag, so the event answers true.
    EXPECT_TRUE(Fire(Main, 0));  // a missing script lets the default run
}

TEST_F(KvsTest, ContextVariablesComeFirstTrimmedAndUnquotedButNeverSubstituted)
{
    WriteScript("event Main.Memo.onMouseDown()\n{\n};\n");
    // The handler body is empty, so every variable in the table is one the engine sets before the
    // block runs.
    TKvsScript::EventInfo e;
    e.X = 10;
    e.Y = 20;
    // A key of 0 is reported as $evt.key = -1 in the table below.
    e.Key = 0;
    e.Button = mbMiddle;
    // Each shift flag becomes its own 0/1 variable. Here ssShift and ssDouble are 1 and the other
    // five are 0.
    e.Shift = ssShift | ssDouble;
    // The surrounding blanks and one pair of quotes are removed. The $evt.x inside the path stays
    // as written, because context values are never substituted.
    e.Path = " \"C:/$evt.x =(a).htm\" ";
    Fire(Memo, 3, e);
    const AnsiString f = Folder();
    AnsiString table;
    // Variables() yields context variables first, in the fixed order shown, followed by anything
    // the script created.
    for (const auto& v : Kvs->Variables()) table += v.Name + " = " + v.Value + "\n";
    EXPECT_EQ(table,
              "$evt.x = 10\n$evt.y = 20\n$evt.key = -1\n$evt.btn = mbMiddle\n$evt.ssShift = 1\n$evt.ssCtrl = 0\n"
              "$evt.ssAlt = 0\n$evt.ssDouble = 1\n$evt.ssLeft = 0\n$evt.ssMiddle = 0\n$evt.ssRight = 0\n"
              "$evt.path = C:/$evt.x =(a).htm\n$evt.default = 1\n$this = Main.Memo\n$dir.app = " + f +
              "\n$dir.kvs = " + f + "/kvs\n$file.name = basic.kvs\n$file.dir = " + f + "/kvs\n$file.path = " + f +
              "/kvs/basic.kvs\n$app.major_ver = 414\n$app.minor_ver = 0\n$app.ver = 4.14\n$app.extra_ver = \n"
              "$app.name = Kelvadore 4\n$app.dir = " + f + "\n");
}

// SubString with a non-numeric start is fatal. Only the statement list holding it ends: $c inside
// the if block is skipped, but $d after the block still runs.
TEST_F(KvsTest, FatalErrorEndsOnlyItsOwnStatementList)
{
    Run("$a = 1\n"
        "if($a == 1){\n"
        "  $b = SubString(abc, x, 1)\n"
        "  $c = skipped\n"
        "}if;\n"
        "$d = runs\n");
    EXPECT_EQ(UserVars(), "$a = 1\n$d = runs\n");
    EXPECT_EQ(Log(), Entry("SYS_FatalError", "$b = SubString(abc, x, 1)", "NULL", FatalMsg));
    // A fatal error of this kind also shows exactly one stop-icon box with OK only.
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Caption, "KELVA DORE");
    EXPECT_EQ(Boxes[0].Flags, MB_OK | MB_ICONSTOP);
    // Only the opening part of the box text is compared.
    EXPECT_EQ(Boxes[0].Text.substr(0, 20), AnsiString("スクリプト解析中に致命的なエラーが発生しました。").substr(0, 20));
}

TEST_F(KvsTest, RunawayScriptsEndWithALoggedFatalError)
{
    // Each case runs Body inside onShow and applies Limit to the fresh engine. It then expects one
    // SYS_FatalError entry whose detail field is Line.
    struct Case {
        const char* Name;
        AnsiString Body;
        std::function<void(TKvsScript&)> Limit;
        AnsiString Line;
        // When DefaultPoll is false the test clears AbortRequested, so no escape poll can end the
        // run before the limit under test does. The last case keeps the engine's own poll.
        bool DefaultPoll = false;
    } cases[] = {
        // The limits other than time are reached however slowly the machine runs: the time budget
        // is lifted out of their way.
        {"size", "$a = x\nwhile(1 == 1){\n$a = $a$a\n}while;\n",
         [](TKvsScript& k) { k.MaxLoopIterations = 1 << 30; k.TimeBudgetMs = INT_MAX; },
         "文字列が 16 MB を超えたため、スクリプトを中止しました。"},
        {"replaced size", "$a = Combine(aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa, aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa)\nwhile(1 == 1){\n$a = ReplaceStr($a, a, $a)\n}while;\n",
         [](TKvsScript& k) { k.MaxLoopIterations = 1 << 30; k.TimeBudgetMs = INT_MAX; },
         "文字列が 16 MB を超えたため、スクリプトを中止しました。"},
        {"iterations", "while(1 == 1){\n$x = 1\n}while;\n",
         [](TKvsScript& k) { k.MaxLoopIterations = 1000; k.TimeBudgetMs = INT_MAX; },
         "while(1 == 1){ : 繰り返しが 1000 回を超えたため、スクリプトを中止しました。"},
        {"nesting", "Include(basic.kvs)\nDeep()\n", [](TKvsScript& k) { k.TimeBudgetMs = INT_MAX; },
         "ブロック、ユーザー関数、イベントの入れ子が 256 段を超えたため、スクリプトを中止しました。"},
        {"time", "while(1 == 1){\n$x = 1\n}while;\n",
         [](TKvsScript& k) { k.MaxLoopIterations = 1 << 30; k.TimeBudgetMs = 50; },
         "スクリプトの実行時間が 50 ミリ秒を超えたため、スクリプトを中止しました。"},
        {"escape", "while(1 == 1){\n$x = 1\n}while;\n",
         [](TKvsScript& k) { k.MaxLoopIterations = 1 << 30; k.AbortRequested = [] { return true; }; },
         "Esc キーでスクリプトを中止しました。"},
        // The engine's own poll lets pending input through while the loop runs on.
        {"time with input let through", "while(1 == 1){\n$x = 1\n}while;\n",
         [](TKvsScript& k) { k.MaxLoopIterations = 1 << 30; k.TimeBudgetMs = 400; }, "スクリプトの実行時間が 400 ミリ秒を超えたため、スクリプトを中止しました。",
         true},
    };
    // In the 'size' case $a doubles each pass, so its length is 2^n after n passes and reaches the
    // 16 MB limit within about two dozen passes. In 'replaced size', ReplaceStr puts all of $a in
    // place of each 'a', squaring the length: 64, then 4096, then 16,777,216 characters.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Kvs.reset();
        std::filesystem::remove(Dir.Path() + "kvs/ErrorLog.txt");
        Kvs = std::make_unique<TKvsScript>(Main, Folder());
        // The order matters: the poll is cleared first, so a Limit such as the 'escape' case can
        // install its own AbortRequested afterwards.
        if (!c.DefaultPoll) Kvs->AbortRequested = nullptr;
        if (c.Limit) c.Limit(*Kvs);
        // Deep calls itself from inside an if block with no end. Each call adds function and block
        // levels until the 256-level nesting limit is reached.
        WriteScript("event Main.onShow()\n{\n" + c.Body + "$after = 1\n};\n"
                    "function Deep()\n{\nif(1){\nDeep()\n}if;\n};\n");
        // Even a runaway event answers true, so the default action still runs.
        EXPECT_TRUE(Fire(Main, 0));
        // Unlike the SubString failure above, a limit ends the whole run, so the line after the
        // body never executes.
        EXPECT_EQ(Var("$after"), "");  // the whole run ended
        EXPECT_EQ(Log(), Entry("SYS_FatalError", c.Line, "NULL", FatalMsg));
        // Limit aborts are logged but show no message box.
        EXPECT_TRUE(Boxes.empty());
        // The engine runs the next event normally.
        Run("$next = 1\n");
        EXPECT_EQ(Var("$next"), "1");
    }
}

TEST_F(KvsTest, NestedEventKeepsTheOuterBodyAndAbortsReachTheOuterRun)
{
    // The component is owned by Main and named FileBar. This lets script paths such as
    // Main.FileBar reach it and the host handler registered for that name.
    auto* bar = new TComponent(Main);
    bar->SetName("FileBar");
    // hrDone means the method ran with no result, and hrValue means value holds the result.
    // hrNoMethod makes the engine log Mthd_MNotFound against the object's path.
    Kvs->RegisterHostObject("FileBar", [&](TComponent* obj, const AnsiString& method, const std::vector<AnsiString>& args, AnsiString& value) {
        if (method == "NewTab") {
            TKvsScript::EventInfo e;
            e.Path = args[0];
            // Index 6 fires onOpened on FileBar from inside the outer onShow. The outer body must
            // pick up again at the statement after the NewTab call.
            Kvs->FireEvent(obj, 6, e);
            return TKvsScript::hrDone;
        }
        if (method == "GetFilePath") {
            value = "a.htm";
            return TKvsScript::hrValue;
        }
        return TKvsScript::hrNoMethod;
    });
    // $order shows the sequence: the outer body starts, the nested event appends "opened x.htm",
    // then the outer body appends "back". The all-lowercase main.filebar still reaches the host
    // object.
    WriteScript("event Main.onShow()\n{\n$order = start\nMain.FileBar.NewTab(x.htm)\n$order = $order,back\n"
                "$p = main.filebar.GetFilePath()\nMain.FileBar.Nothing()\nMain.Missing.Insert(1)\n};\n"
                "event Main.FileBar.onOpened()\n{\n$order = $order,opened $evt.path\n$line2 = 1\n$line3 = 1\n};\n");
    Fire(Main, 0);
    EXPECT_EQ(Var("$order"), "start,opened x.htm,back");
    EXPECT_EQ(Var("$p"), "a.htm");
    // Newest first: Main.Missing was called last, so its NoObject entry comes before the Nothing
    // entry.
    EXPECT_EQ(Log(), Entry("NoObject", "Main.Missing.Insert(1)", "Main.Missing", "参照しようとしたオブジェクト Main.Missing が見つかりませんでした。") +
                         Entry("Mthd_MNotFound", "Main.FileBar.Nothing()", "Main.FileBar", "呼び出されたメソッドは Main.FileBar のメンバーではありません。"));

    // A runaway nested event stops the event around it too, logged once.
    std::filesystem::remove(Dir.Path() + "kvs/ErrorLog.txt");
    // With only 10 passes allowed, the nested event's endless while trips the limit. The abort
    // propagates out through the host call, so the outer body stops as well.
    Kvs->MaxLoopIterations = 10;
    WriteScript("event Main.onShow()\n{\nMain.FileBar.NewTab(x)\n$outer = continued\n};\n"
                "event Main.FileBar.onOpened()\n{\nwhile(1){\n}while;\n};\n");
    Fire(Main, 0);
    EXPECT_EQ(Var("$outer"), "");
    // The abort is logged once, by the nested run, and not again by the outer event.
    EXPECT_EQ(Log(), Entry("SYS_FatalError", "while(1){ : 繰り返しが 10 回を超えたため、スクリプトを中止しました。", "NULL", FatalMsg));
}

TEST_F(KvsTest, ErrorLogIsNewestFirstCappedToWholeEntriesAndResetAtStart)
{
    // ErrorLogLimit is a size in bytes. Twenty runs each log one Mthd_NotFound entry, which
    // together is more than 1000 bytes.
    Kvs->ErrorLogLimit = 1000;
    for (int i = 0; i < 20; ++i) Run("Undefined" + IntToText(i) + "()\n");
    const AnsiString log = Log();
    EXPECT_LE(log.size(), 1000u);
    // The newest entry, Undefined19, comes first.
    EXPECT_EQ(log.substr(0, Entry("Mthd_NotFound", "Undefined19()", "NULL", NotFoundMsg).size()),
              Entry("Mthd_NotFound", "Undefined19()", "NULL", NotFoundMsg));
    // The log ends with a 64-dash separator plus CRLF (66 bytes), which shows that older entries
    // are dropped whole rather than cut off mid-entry.
    EXPECT_EQ(log.substr(log.size() - 66), AnsiString(64, '-') + "\r\n");

    // A new engine starts a new log, unless the settings keep it; the misspelt key still counts.
    struct Case {
        // Ini is the whole settings file. Kept says whether an old ErrorLog.txt survives a new
        // engine being built.
        const char* Ini;
        // Across the four rows, ResetErrorLog decides whenever it is present. The misspelt
        // ResertErrorLog decides only when it stands alone, as in the second row.
        bool Kept;
    } cases[] = {{"", false}, {"[KVS]\r\nResertErrorLog=0\r\n", true}, {"[KVS]\r\nResetErrorLog=0\r\nResertErrorLog=1\r\n", true},
                 {"[KVS]\r\nResetErrorLog=1\r\nResertErrorLog=0\r\n", false}};
    for (const Case& c : cases) {
        Dir.Write("Kelvadore.ini", c.Ini);
        Dir.Write("kvs/ErrorLog.txt", "old");
        // Building the engine is what resets the log, so assigning the new engine must come after
        // both files are written.
        Kvs = std::make_unique<TKvsScript>(Main, Folder());
        EXPECT_EQ(FileExists(Kvs->ErrorLogPath()), c.Kept) << c.Ini;
    }
}

TEST_F(KvsTest, SettingsFilesOfScriptsLiveInTheScriptFolder)
{
    // A bare file name given to ReadIniFile or WriteIniFile resolves inside the kvs folder, as the
    // FileExists check on $dir.kvs/my.ini confirms. temp is not a flag GetSystemDir knows, so it
    // returns NULL and logs InvalidFlag.
    Run("$before = ReadIniFile(my.ini, S, K, none)\n"
        "WriteIniFile(my.ini, S, K, \"v 1\")\n"
        "$after = ReadIniFile(my.ini, S, K, none)\n"
        "$exists = FileExists($dir.kvs/my.ini)\n"
        "$dir = DirectoryExists($dir.kvs)\n"
        "$sys = GetSystemDir(temp)\n");
    EXPECT_EQ(Var("$before"), "none");
    EXPECT_EQ(Var("$after"), "v 1");
    EXPECT_EQ(Var("$exists"), "1");
    EXPECT_EQ(Var("$dir"), "1");
    EXPECT_EQ(Var("$sys"), "NULL");
    EXPECT_TRUE(FileExists(Dir.Path() + "kvs/my.ini"));
    EXPECT_EQ(Log(), Entry("InvalidFlag", "\"NULL\"", "NULL", "無効なフラグが渡されました。"));

    // The service answers only number 2, which is the number GetSystemDir(desktop) asks for; every
    // other number gets an empty text.
    Kvs->Services.SpecialFolder = [](int n) { return n == 2 ? AnsiString("/home/u/Desktop") : AnsiString(); };
    Run("$desk = GetSystemDir(desktop)\n");
    EXPECT_EQ(Var("$desk"), "/home/u/Desktop");
}

TEST_F(KvsTest, MessageBoxesAndServicesThatAreNotThere)
{
    // IDNO is 7, and that value is what lands in $a.
    BoxAnswer = IDNO;
    Run("$a = MessageBox(\" one \\r\\ntwo\\r\\n \", Title, MB_ERROR, MB_YESNO)\n"
        "$b = MessageBox(x, y, MB_WHAT, MB_NONE)\n"
        "ShowMessage(hello)\n"
        "$s = ShowStrDlg(Main.Memo, exp, cap, init)\n"
        "$z = ShowStrDlg(Main.Nothing, exp, cap, init)\n"
        "$h = HanToZen(abc)\n");
    ASSERT_EQ(Boxes.size(), 3u);
    EXPECT_EQ(Boxes[0].Text, "one\r\ntwo\r\n\r\n");
    EXPECT_EQ(Boxes[0].Caption, "Title");
    // MB_ERROR comes out as a warning icon, and MB_YESNO is passed through as the buttons.
    EXPECT_EQ(Boxes[0].Flags, MB_YESNO | MB_ICONWARNING);
    // From the run's second box on, a box with OK alone also offers to stop the script.
    EXPECT_EQ(Boxes[1].Flags, MB_OKCANCEL | MB_ICONINFORMATION);
    // ShowMessage is the run's third box, so it also has Cancel, and its text gains a blank line
    // plus a note saying Cancel stops the script.
    EXPECT_EQ(Boxes[2].Text, "hello\r\n\r\n（キャンセルでスクリプトを中止します）");
    EXPECT_EQ(Var("$a"), "7");
    // Without a ValueDialog service, ShowStrDlg returns NULL and logs Mthd_NotFound with
    // ShowStrDlg as the object. For Main.Nothing the missing anchor is reported as NoObject
    // instead, so the anchor is resolved before the service is looked for.
    EXPECT_EQ(Var("$s"), "NULL");
    EXPECT_EQ(Var("$z"), "NULL");
    EXPECT_EQ(Log(), Entry("Mthd_NotFound", "\"NULL\"", "HanToZen", NotFoundMsg) +
                         Entry("NoObject", "\"NULL\"", "Main.Nothing", "参照しようとしたオブジェクト Main.Nothing が見つかりませんでした。") +
                         Entry("Mthd_NotFound", "\"NULL\"", "ShowStrDlg", NotFoundMsg));

    // Once the services exist the same built-ins reach them.
    Kvs->Services.ValueDialog = [&](const AnsiString& name, TComponent* anchor, const AnsiString& e, const AnsiString& c,
                                    const AnsiString& i, const TKvsScript::CaretInfo&) {
        // main.memo in lowercase still resolves to the Memo component passed as the anchor.
        EXPECT_EQ(anchor, Memo);
        return name + ":" + e + ":" + c + ":" + i;
    };
    Kvs->Services.TextService = [](const AnsiString& name, const AnsiString& t, AnsiString& out) {
        out = name + "(" + t + ")";
        return true;
    };
    AnsiString tagLog;
    // Each inserted tag reaches the service as "open|close" with a list size of 10. A comment has
    // an empty close part.
    Kvs->Services.PushInsertedTag = [&](const AnsiString& entry, int max) { tagLog += entry + ";" + IntToText(max); };
    Run("$s = ShowStrDlg(main.memo, exp, cap, init)\n$h = HanToZen(abc)\n"
        "AddToInsertedLogList(<A HREF=\"x\">)\nAddToInsertedLogList(<B>)\nAddToInsertedLogList(<!-- c -->)\n"
        // The element's name ends at any white space; a value holding "</" makes no end tag of it.
        "AddToInsertedLogList(<FONT\tCOLOR=\"red\">)\nAddToInsertedLogList(<A TITLE=\"</B>\">)\n");
    EXPECT_EQ(Var("$s"), "ShowStrDlg:exp:cap:init");
    EXPECT_EQ(Var("$h"), "HanToZen(abc)");
    // The name of FONT ends at the tab, so its close tag is </FONT>. The </B> inside A's TITLE
    // value does not become the close tag, which stays </A>.
    EXPECT_EQ(tagLog, "<A HREF=\"x\">|</A>;10<B>|</B>;10<!-- c -->|;10<FONT\tCOLOR=\"red\">|</FONT>;10<A TITLE=\"</B>\">|</A>;10");
}

TEST_F(KvsTest, IncludeResolvesAgainstTheRunningScript)
{
    std::filesystem::create_directories(Dir.Path() + "kvs/lib");
    WriteScript("function Lib()\n{\nReturn(from lib)\n};\n", "lib/lib.kvs");
    // Relative includes resolve against the running script's folder, kvs. The backslash form and
    // the absolute form name the same text, so only the first of them is added.
    Run("Include(lib\\lib.kvs)\nInclude(lib/../lib/lib.kvs)\n$r = Lib()\nInclude(missing.kvs)\n"
        "Include(" + Folder() + "/kvs/lib/lib.kvs)\n");
    EXPECT_EQ(Var("$r"), "from lib");
    // The three successful includes leave two entries: the absolute-looking one and the ".." one.
    ASSERT_EQ(Kvs->IncludeFiles.size(), 2u);  // the ".." form names another text of the same file
    EXPECT_EQ(Kvs->IncludeFiles[0], Folder() + "/kvs/lib/lib.kvs");
    // The missing file is reported as a warning carrying its resolved path.
    EXPECT_EQ(Log(), Entry("File_NoExists［警告］", Folder() + "/kvs/missing.kvs", "NULL", "読み込もうとしたファイルが見つかりませんでした。"));
}

}  // namespace

namespace {

TEST_F(KvsTest, FilePicturesAndSoundsResolveTheirPathsByTheirOwnRules)
{
    std::vector<AnsiString> calls;
    // Each service records its call, so the expected list shows the order and the exact resolved
    // arguments.
    Kvs->Services.ShellOpen = [&](const AnsiString& p, const AnsiString& params) { calls.push_back("open " + p + " " + params); };
    Kvs->Services.PlaySound = [&](int kind, const AnsiString& s) { calls.push_back("sound " + IntToText(kind) + " " + s); };
    // ActivePath is the document, and pictures resolve against its folder, site.
    Kvs->Services.ActivePath = [&] { return Dir.Path() + "site/index.html"; };
    Kvs->Services.PictureSize = [&](const AnsiString& p, int& w, int& h) {
        calls.push_back("picture " + p);
        w = 640;
        h = 480;
        return true;
    };
    std::filesystem::create_directories(Dir.Path() + "site/img");
    Dir.Write("site/img/a.jpg", "x");
    Dir.Write("kvs/help.txt", "x");
    Dir.Write("kvs/ding.wav", "x");
    // A URL is passed on with its parameter. help.txt resolves in kvs with the parameter "0". SYS
    // and FILE become kinds 0 and 1. Lowercase sys is rejected as an invalid flag.
    Run("OpenFile(http://example.com/a, -new)\n"
        "OpenFile(help.txt)\n"
        "OpenFile(nothing.txt)\n"
        "PlaySound(SYS, SystemAsterisk)\n"
        "PlaySound(FILE, ding.wav)\n"
        "PlaySound(FILE, gone.wav)\n"
        "PlaySound(sys, x)\n"
        "$w = GetPicWidth(img/a.jpg)\n"
        "$h = GetPicHeight(./img/a.jpg)\n"
        "$abs = GetPicWidth(" + Folder() + "/site/img/a.jpg)\n");
    // img/a.jpg and ./img/a.jpg reach the same path. Missing files and the absolute picture path
    // make no service call.
    EXPECT_EQ(calls, (std::vector<AnsiString>{"open http://example.com/a -new", "open " + Folder() + "/kvs/help.txt 0",
                                              "sound 0 SystemAsterisk", "sound 1 " + Folder() + "/kvs/ding.wav",
                                              "picture " + Folder() + "/site/img/a.jpg", "picture " + Folder() + "/site/img/a.jpg"}));
    EXPECT_EQ(Var("$w"), "640");
    EXPECT_EQ(Var("$h"), "480");
    EXPECT_EQ(Var("$abs"), "NULL");  // a picture is always taken relative to the document
    const AnsiString missing = "読み込もうとしたファイルが見つかりませんでした。";
    // The absolute picture path is joined onto the document folder, which names a file that does
    // not exist; the log records that joined path.
    EXPECT_EQ(Log(), Entry("File_NoExists［警告］", "\"NULL\"", Folder() + "/site/" + Folder() + "/site/img/a.jpg", missing) +
                         Entry("InvalidFlag", "sys", "NULL", "無効なフラグが渡されました。") +
                         Entry("File_NoExists［警告］", Folder() + "/kvs/gone.wav", "NULL", missing) +
                         Entry("File_NoExists［警告］", Folder() + "/kvs/nothing.txt", "NULL", missing));
}

TEST_F(KvsTest, HostMethodArgumentCountsAndEmptyBrackets)
{
    std::vector<std::vector<AnsiString>> seen;
    // Only Left counts its arguments: any count other than one answers hrBadCount, and every other
    // method is simply done.
    Kvs->RegisterHostObject("Memo", [&](TComponent* obj, const AnsiString& method, const std::vector<AnsiString>& args, AnsiString&) {
        EXPECT_EQ(obj, Memo);
        seen.push_back(args);
        return method == "Left" && args.size() != 1 ? TKvsScript::hrBadCount : TKvsScript::hrDone;
    });
    auto* bar = new TComponent(Main);
    // ToolBar exists as a component but has no handler, so its call is ignored: it is neither
    // logged nor seen.
    bar->SetName("ToolBar");  // a component that is no host object: nothing happens
    AnsiString call = "Main.Memo.Left(1, 2)";
    // A direct CallHostMethod with two arguments answers false. It logs Mthd_Var against Memo,
    // using the given call text as the statement.
    EXPECT_FALSE(Kvs->CallHostMethod(call, "Main.Memo", "Left", {"1", "2"}));
    Run("main.memo.Left()\nMain.ToolBar.Left(1)\n");
    ASSERT_EQ(seen.size(), 2u);
    // Empty brackets pass one empty argument, so Left() satisfies the one-argument rule.
    EXPECT_EQ(seen[1], std::vector<AnsiString>{""});  // empty brackets hold one empty argument
    EXPECT_EQ(Log(), Entry("Mthd_Var", "Main.Memo.Left(1, 2)", "Memo", VarMsg));
}

TEST_F(KvsTest, ALoopThatKeepsFailingShowsOneBoxAndItsTimeKeepsCounting)
{
    // Each pass fails on SubString, but only the loop body's list ends; the loop itself keeps
    // going until a limit stops the run.
    const AnsiString body = "while(1 == 1){\n$b = SubString(abc, x, 1)\n}while;\n$after = 1\n";
    Kvs->MaxLoopIterations = 200;
    // Two hundred failing passes end at the iteration limit with a single box, so $after is never
    // set.
    Run(body);
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Var("$after"), "");

    // Failing statements do not start the budget again: the run ends on time.
    Boxes.clear();
    Kvs->MaxLoopIterations = 1 << 30;
    Kvs->TimeBudgetMs = 300;
    Run(body);
    EXPECT_EQ(Boxes.size(), 1u);
    // rfind(..., 0) == 0 checks that the log begins with the time-budget entry. The 300 ms kept
    // counting through every failure.
    EXPECT_EQ(Log().rfind(Entry("SYS_FatalError", "スクリプトの実行時間が 300 ミリ秒を超えたため、スクリプトを中止しました。", "NULL", FatalMsg), 0), 0u);
}

TEST_F(KvsTest, AScriptThatKeepsShowingBoxesCanBeStoppedAndItsWaitsDoNotCount)
{
    // Each box sleeps 150 ms, so eleven boxes take about 1650 ms against a 1000 ms budget. Time
    // spent waiting on boxes is not charged, and only Cancel on the eleventh box ends the run.
    const AnsiString stopped = Entry("SYS_FatalError", "メッセージのキャンセルでスクリプトを中止しました。", "NULL", FatalMsg);
    Kvs->MaxLoopIterations = 100;
    Kvs->TimeBudgetMs = 1000;
    // The user reads each box for longer than the whole budget would allow, then cancels the
    // eleventh: the waits did not use the budget up, and Cancel ends the run.
    Application->MessageBoxHandler = [this](const AnsiString& Text, const AnsiString& Caption, int Flags) {
        Boxes.push_back({Text, Caption, Flags});
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        return Boxes.size() == 11 ? IDCANCEL : IDOK;
    };
    Run("while(1 == 1){\nShowMessage(box)\n}while;\n$after = 1\n");
    ASSERT_EQ(Boxes.size(), 11u);
    // The first box of a run offers OK alone; later boxes offer OK and Cancel.
    EXPECT_EQ(Boxes[0].Flags, MB_OK);
    EXPECT_EQ(Boxes[10].Flags, MB_OKCANCEL);
    EXPECT_EQ(Var("$after"), "");
    EXPECT_EQ(Log(), stopped);

    // Boxes whose buttons answer the script ask at every fifth box whether to go on.
    std::filesystem::remove(Dir.Path() + "kvs/ErrorLog.txt");
    Boxes.clear();
    Application->MessageBoxHandler = [this](const AnsiString& Text, const AnsiString& Caption, int Flags) {
        Boxes.push_back({Text, Caption, Flags});
        // Script boxes are always answered Yes. The engine's question box is answered Yes while
        // fewer than ten boxes have been shown, and No after that.
        return Flags == (MB_YESNO | MB_ICONQUESTION) ? (Boxes.size() < 10 ? IDYES : IDNO) : IDYES;
    };
    Run("$n = 0\nwhile(1 == 1){\n$r = MessageBox(q, t, MB_INFO, MB_YESNO)\n$n = Plus($n, 1)\n}while;\n");
    // Trace: five script boxes, question six gets Yes, script boxes seven to eleven, question
    // twelve gets No. Each question comes inside the same MessageBox call as the fifth script box
    // before it, so Plus never counts the tenth box and $n stays 9.
    ASSERT_EQ(Boxes.size(), 12u);  // ten of the script's, two questions
    EXPECT_EQ(Boxes[5].Text, "このスクリプトはメッセージを続けて表示しています。スクリプトを続けますか？");
    EXPECT_EQ(Var("$n"), "9");
    EXPECT_EQ(Log(), stopped);

    // A later run starts with boxes of its own.
    Boxes.clear();
    // Box numbering restarts with each run.
    Run("ShowMessage(one)\n");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Flags, MB_OK);
}

TEST_F(KvsTest, LongStatementsLookAtEscapeWhileTheyRun)
{
    // Each poll after the first asks to stop: only a statement that looks inside itself stops
    // before it is done.
    Kvs->PollIntervalMs = 0;
    int polls = 0;
    Kvs->AbortRequested = [&] { return ++polls >= 2; };
    AnsiString many;
    for (int i = 0; i < 5000; ++i) many += "$a";
    // Substituting 5000 copies of $a is a single statement. It stops partway through, so $x is
    // never assigned.
    WriteScript("event Main.onShow()\n{\n$x = " + many + "\n$after = 1\n};\n");
    Kvs->SetVariable("$a", "v");
    Fire(Main, 0);
    EXPECT_EQ(Var("$x"), "");
    EXPECT_EQ(Log(), Entry("SYS_FatalError", "Esc キーでスクリプトを中止しました。", "NULL", FatalMsg));

    // A call with thousands of arguments.
    std::filesystem::remove(Dir.Path() + "kvs/ErrorLog.txt");
    polls = 0;
    AnsiString args;
    for (int i = 0; i < 3000; ++i) args += (i ? ",x" : "x");
    WriteScript("event Main.onShow()\n{\nF(" + args + ")\n$after = 1\n};\n");
    Fire(Main, 0);
    // Binding 3000 arguments stops before the last one: $var2999 stays empty, and the line after
    // the call never runs.
    EXPECT_EQ(Var("$var2999"), "");
    EXPECT_EQ(Var("$after"), "");
}

TEST_F(KvsTest, LargeValuesAreRefusedBeforeTheStatementIsBuiltAndTheirCopyingLooksAtEscape)
{
    // Two hundred arguments of an 8 MB value: the statement would pass the text limit, so it is
    // refused while it is being substituted, before any call or assignment.
    AnsiString args;
    // Two hundred copies of an 8 MB value are about 1600 MB, far over 16 MB. Substitution refuses
    // the statement before any argument is bound, which is why $var0 stays empty.
    for (int i = 0; i < 200; ++i) args += (i ? ",$big" : "$big");
    WriteScript("event Main.onShow()\n{\nF(" + args + ")\n$after = 1\n};\n");
    Kvs->SetVariable("$big", AnsiString(8u << 20, 'x'));
    Fire(Main, 0);
    EXPECT_EQ(Var("$var0"), "");
    EXPECT_EQ(Var("$after"), "");
    EXPECT_EQ(Log(), Entry("SYS_FatalError", "文字列が 16 MB を超えたため、スクリプトを中止しました。", "NULL", FatalMsg));

    // Copying large values in looks at the stop key as it goes.
    std::filesystem::remove(Dir.Path() + "kvs/ErrorLog.txt");
    // Four copies of 3 MB are 12 MB, under the text limit, so only the poll during copying can end
    // this statement.
    Kvs->SetVariable("$big", AnsiString(3u << 20, 'x'));
    Kvs->PollIntervalMs = 0;
    int polls = 0;
    Kvs->AbortRequested = [&] { return ++polls >= 2; };
    WriteScript("event Main.onShow()\n{\n$x = $big$big$big$big\n$after = 1\n};\n");
    Fire(Main, 0);
    EXPECT_EQ(Var("$x"), "");
    EXPECT_EQ(Log(), Entry("SYS_FatalError", "Esc キーでスクリプトを中止しました。", "NULL", FatalMsg));
}

TEST_F(KvsTest, SubstitutionIsOnePassAndValuesGoInAsTheyStand)
{
    Kvs->SetVariable("$p", "P$q");
    Kvs->SetVariable("$q", "Q$p");
    Kvs->SetVariable("$self", "<$self>");
    Kvs->SetVariable("$o", "O");
    Kvs->SetVariable("$ox", "never");
    // A value goes in as it stands, names in it included; a name that begins with an older
    // one takes the older one's value.
    EXPECT_EQ(Kvs->ExpandVariables("$p $q $self $ox"), "P$q Q$p <$self> Ox");
    // Trailing blanks are trimmed from the result. The $q to the right of the '=' is replaced by
    // its value as it stands, Q$p.
    EXPECT_EQ(Kvs->ExpandVariables("$z = $q  "), "$z = Q$p");
}

}  // namespace
