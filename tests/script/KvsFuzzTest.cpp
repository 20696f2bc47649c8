// Random statement soup (unbalanced brackets, quotes and blocks) run through the engine: it must neither crash nor hang.
#include "script/KvsTesting.h"

#include <map>
#include <random>

namespace {

const char* const Fragments[] = {
    "$a", "$b", "$var0", "$var1", " = ", "=", "==", "!=", "(", ")", "\"", ",", "&&", "||", " ", "{", "}", ";",
    "if(", "}if;", "}else{", "}else if(", "while(", "}while;", "switch(", "}switch;", "case \"1\":", "break;",
    "Plus(", "Minus(", "Combine(", "SubString(", "Replace(", "ReplaceStr(", "GetPos(", "GetStrLen(", "Return(",
    "UpperCase(", "Include(basic.kvs)", "F(", "G(", "F($a)", "G()", "Main.Memo.", "Main.", "Main.FileBar.", ".",
    "inc", "exc", "include", ">", "<", "1", "0", "-999", "x", "#\"", "$evt.default", "//", "://",
    "WriteIniFile(f.ini,S,K,", "ReadIniFile(f.ini,S,K,", "MessageBox(", "ShowStrDlg(", "ShowVarList(",
    "\x83\x41", "\x83", "\x82\xa0", "\t",
    "Main.Memo.Insert(", "Main.Memo.SetSelLength(", "Main.Memo.SetSelStart(", "Main.Memo.List(0,", "Main.Memo.ExpandSelection()",
    "Main.Memo.RenewCaretInfo()", "Main.Memo.GetTagAttribute(A=,", "Main.Memo.SetCssAttribute(a,b,", "$caret.TagRange.x1",
    "Main.Memo.Left(", "Main.Memo.Delete()", "Main.Memo.SelectAll()", "Main.Memo.Undo()", "-2147483648", "99999999999",
};

AnsiString RandomLine(std::mt19937& rng)
{
    std::uniform_int_distribution<int> count(1, 7);
    std::uniform_int_distribution<size_t> pick(0, std::size(Fragments) - 1);
    AnsiString line;
    for (int n = count(rng); n > 0; --n) line += Fragments[pick(rng)];
    return line;
}

AnsiString RandomBlock(std::mt19937& rng, const AnsiString& Header)
{
    std::uniform_int_distribution<int> lines(0, 25);
    std::uniform_int_distribution<int> coin(0, 9);
    AnsiString text = Header + "\n";
    if (coin(rng) != 0) text += "{\n";
    for (int n = lines(rng); n > 0; --n) text += RandomLine(rng) + "\n";
    if (coin(rng) != 0) text += "};\n";  // sometimes the block never ends
    return text;
}

TEST_F(KvsTest, RandomStatementSoupNeitherCrashesNorHangs)
{
    // Every run ends by the limits other than time, however slowly the machine runs it: the time
    // budget is the safety net, and a run that reaches it hangs.
    Kvs->TimeBudgetMs = SafetyNetMs;
    Kvs->MaxLoopIterations = 50;
    Kvs->ErrorLogLimit = 16 * 1024;
    auto* bar = new TComponent(Main);
    bar->SetName("FileBar");
    // A host object that fires a nested event, as the file bar does when it opens a document.
    Kvs->RegisterHostObject("FileBar", [&](TComponent* obj, const AnsiString&, const std::vector<AnsiString>& args, AnsiString& value) {
        TKvsScript::EventInfo e;
        e.Path = args.empty() ? AnsiString() : args[0];
        value = Kvs->FireEvent(obj, 6, e) ? "1" : "0";
        return TKvsScript::hrValue;
    });
    Memo->Lines()->SetTextStr("<p class=\"a\">x</p>\r\n<style>\r\np { color: red }\r\n</style>\r\n");
    std::map<int, int> kinds;
    TKvsScript::TListener counter;
    int hung = 0;
    counter.Error = [&](int kind, const AnsiString&, const AnsiString& Line, const AnsiString&) {
        ++kinds[kind];
        if (Line.find("スクリプトの実行時間が") != AnsiString::npos) ++hung;
    };
    Kvs->AddListener(&counter);
    std::mt19937 rng(20261212);
    for (int round = 0; round < 1000; ++round) {
        WriteScript(RandomBlock(rng, "event Main.onShow()") + RandomBlock(rng, "function F($var0)") +
                    RandomBlock(rng, "function G()") + RandomBlock(rng, "event Main.FileBar.onOpened()") +
                    RandomBlock(rng, "event Main.Memo.onMouseDown()"));
        for (TObject* sender : {static_cast<TObject*>(Main), static_cast<TObject*>(Memo)}) Fire(sender, sender == Main ? 0 : 3);
    }
    EXPECT_EQ(hung, 0);
    EXPECT_LE(Log().size(), 16u * 1024u + 4096u);
    // The soup reaches the failure paths it is meant to shake.
    for (int kind : {TKvsScript::ekCmpNoEnd, TKvsScript::ekSysFatalError, TKvsScript::ekMthdNotFound, TKvsScript::ekMthdVar,
                     TKvsScript::ekKvsLine, TKvsScript::ekNoInt})
        EXPECT_GT(kinds[kind], 0) << TKvsScript::ErrorCodeName(kind);
    Kvs->RemoveListener(&counter);
}

}  // namespace
