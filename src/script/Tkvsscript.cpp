// The script engine object: events, runs and their limits, the statement executor and the error log.
#include "script/Tkvsscript.h"

#include <algorithm>
#include <ctime>

#include "script/KvsText.h"
#include "script/Uscriptassist.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/IniFiles.h"
#include "win/Windows.h"

using kvs::Contains;
using kvs::StartsWith;
using kvs::Trim;

// Ends the whole run; Reason is logged once (empty when it has been logged already).
class TKvsScript::EKvsAbort {
public:
    // Reason is logged only by HandleAbort, and only when it is not empty and no stop is already
    // under way. CheckBudget throws with an empty Reason to pass on a stop whose reason was logged
    // in a nested run.
    explicit EKvsAbort(AnsiString AReason) : Reason(std::move(AReason)) {}
    AnsiString Reason;
};

namespace {

// Indexed by the event Kind in FireEventIn. A Kind of 8 or more has no name: an error is logged
// and the body is still looked for under an empty event name.
const char* const EventNames[] = {"onShow", "onHide", "onClick", "onMouseDown", "onMouseUp", "onDblClick", "onOpened", "onClosed"};

// StatementFailed shows this box at most once per outer run, because BeginRun clears FFatalShown.
const char* const FatalBoxText =
    "スクリプト解析中に致命的なエラーが発生しました。このエラーは現在使用中の定義ファイルに対するエラーです。\r\n"
    "次の原因が考えられます。\r\n\r\n"
    "１．使用している定義ファイルにバグがある。\r\n"
    "２．ケルヴァドールスクリプトの実行エンジンに致命的なエラーが潜在する。\r\n\r\n"
    "定義ファイルが正常な記述に従っているのにこのエラーが表示される場合は、後者の可能性があります。\r\n"
    "実行した定義ファイル名とエラーの表示される手順、エラーログを添えて作者までご連絡くださいますよう、お願い致します。\r\n\r\n"
    "定義ファイル作者の方へ：\r\n"
    "エラーログに「SYS_FatalError」が書き込まれました。\r\n"
    "「SYS_FatalError」とほぼ同時に発生した別のエラーログが記述されていれば、まずはその箇所を修正してみてください。";

// Code goes on the log's kind line and Message below it. Warning is what ErrorIsWarning answers.
struct TErrorText {
    const char* Code;
    const char* Message;
    bool Warning;
};

// ErrorCodeName, ErrorMessage and ErrorIsWarning index this table directly by error kind, so its
// rows follow the kind constants. ErrorMessage builds the text for ekNoObject and ekMthdMNotFound
// itself, before it looks at the table.
const TErrorText ErrorTable[TKvsScript::ekCount] = {
    {"NoObject", nullptr, false},
    {"NoEvent", "イベント呼び出しエラーです。", false},
    {"CMP_NoEnd", "条件文が正常に終了していません。全ての条件文のネストが正常に閉じられているか確認してください。", false},
    {"SYS_FatalError", "実行中のスクリプト、あるいは内部システムルーチンに致命的なエラーが発生しました。スクリプトが正しい文法規則に従って書かれているのに、このエラーが発生する場合はケルヴァドールのバグの可能性があります。作者に実行したスクリプトファイル、実行した動作、このエラーログを添えてご連絡ください。", false},
    {"Mthd_NotFound", "呼び出されたメソッド、およびユーザー関数は未定義です。呼び出した関数が定義されているファイルが Include() されているか確認してください。", false},
    {"Mthd_MNotFound", nullptr, false},
    {"Mthd_Var", "呼び出したメソッドの引数が不足、あるいは多すぎます。マニュアルを参照してください。", false},
    {"Menu_Err", "メニュー構築中にエラーを検出しました。", false},
    {"File_NoExists［警告］", "読み込もうとしたファイルが見つかりませんでした。", true},
    {"NoInt", "数値ではありません。", false},
    {"InvalidFlag", "無効なフラグが渡されました。", false},
    {"SYS_Error", "文法エラー。実行したコードを確認してください。", false},
    {"Kvs_Line［警告］", "解析しようとした行は実行されない可能性があります。文末に ; があるとこの警告が表示されます。\r\n命令の区切りとして ; を記述する必要はありません。\r\n代入文の場合は代入文字列を \"\" でくくるようにしてください。\r\n命令が実行されたかされていないかは呼び出し履歴を参照してください。", true},
    {"Menu(-10)［警告］", "表示しようとしたメニューターゲットが見つかりませんでした。一部で適切なメニューを表示出来ませんでした。", true},
    {"Menu(-11)", "メニュー制御文 #!START が見つかりません。構築を中止しました。", false},
    {"Menu(-12)", "メニュー制御文 #& の偽となった時の処理が述されていません。", false},
    {"Menu(-13)", "メニュー制御文 #!END が見つかりません。構築を中止しました。", false},
    {"Menu(-14)", "メニューが定義されているファイルが見つかりませんでした。", false},
    {"Menu(-20)［警告］", "空白行の検出。メニューを構築する制御文の中には空白行を含めないようにしてください。", true},
    {"Menu(-21)", "引数の不足。正しい記述順序に従って記述してあるか確認して下さい。", false},
    {"Menu(-30)", "メニュー制御関数が正しく記述されていません。", false},
    {"Menu(-31)", "未定義のメニュー制御関数。スペルを確認して下さい。", false},
    {"Menu(-32)", "メニュー制御関数 DefaultMenu() の引数にその値は取れない。引数のスペルを確認して下さい。", false},
    {"Menu(-33)", "メニュー制御関数の引数が不正、あるいは数が一致しません。", false},
    {"Menu(-40)", "未定義の予約語。スペルを確認して下さい。", false},
    {"Menu(-50)", "未定義の構造体。宣言してあるか、スペルが正しいか確認して下さい。", false},
    {"Menu(-51)", "構造体の終了宣言が見つからない。", false},
    {"Menu(-52)", "構造体の読込先ファイルが見当たらない。", false},
};

// Ends each log entry. WriteLogEntry looks for it, with CR LF on both sides, to find where whole
// entries end.
const AnsiString LogSeparator(64, '-');

const char* const BoxStopText = "メッセージのキャンセルでスクリプトを中止しました。";

// Local time as hour:minute:second, then two-digit year/month/day. The entries of the log and of
// the assist window are stamped with it.
AnsiString NowText()
{
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%H:%M:%S %y/%m/%d", &tm);
    return buf;
}

// The executable's folder with its trailing delimiters removed; a lone root delimiter is kept
// because size must stay above 1. Empty when there is no Application.
AnsiString DefaultProgramFolder()
{
    AnsiString dir = Application ? ExtractFilePath(Application->ExeName()) : AnsiString();
    while (dir.size() > 1 && dir.back() == PathDelim) dir.pop_back();
    return dir;
}

}  // namespace

// Any kind outside the table is logged as "SYS_Error".
const char* TKvsScript::ErrorCodeName(int Kind)
{
    return Kind >= 0 && Kind < ekCount ? ErrorTable[Kind].Code : "SYS_Error";
}

// The two kinds whose message names the object are built here. Any other kind in range reads the
// table; a kind out of range gets the general syntax-error message.
AnsiString TKvsScript::ErrorMessage(int Kind, const AnsiString& Object)
{
    if (Kind == ekNoObject) return "参照しようとしたオブジェクト " + Object + " が見つかりませんでした。";
    if (Kind == ekMthdMNotFound) return "呼び出されたメソッドは " + Object + " のメンバーではありません。";
    return Kind >= 0 && Kind < ekCount ? ErrorTable[Kind].Message : ErrorTable[ekSysError].Message;
}

// A kind out of range is never a warning.
bool TKvsScript::ErrorIsWarning(int Kind) { return Kind >= 0 && Kind < ekCount && ErrorTable[Kind].Warning; }

// The folder is stripped of trailing delimiters so that appending "/kvs" gives one delimiter:
// "/opt/app/" becomes "/opt/app" and then "/opt/app/kvs".
TKvsScript::TKvsScript(TComponent* AOwner, const AnsiString& AProgramFolder)
    : FOwner(AOwner), FProgramFolder(AProgramFolder.empty() ? DefaultProgramFolder() : AProgramFolder)
{
    while (FProgramFolder.size() > 1 && FProgramFolder.back() == PathDelim) FProgramFolder.pop_back();
    FScriptFolder = FProgramFolder + "/kvs";
    // The default stop test. It returns false until the application is initialized. Otherwise it
    // pumps messages so that the key state is current; a negative GetKeyState means Escape is
    // down. CheckBudget calls it at most once per PollIntervalMs.
    AbortRequested = [] {
        if (!Application || !Application->Initialized()) return false;
        Application->ProcessMessages();
        return GetKeyState(VK_ESCAPE) < 0;
    };
    // Calls on the host object "Memo" go to EditorMethod.
    RegisterHostObject("Memo", [this](TComponent* Object, const AnsiString& Method, const std::vector<AnsiString>& Args,
                                      AnsiString& Value) { return EditorMethod(Object, Method, Args, Value); });
    // The error log starts empty with every run of the program unless the settings say not to;
    // the key's older misspelt name still counts when the proper one is absent.
    try {
        // Any Exception raised while reading the settings or deleting the log is swallowed, so a
        // bad settings file never stops the engine from being built.
        TIniFile ini(FProgramFolder + "/Kelvadore.ini");
        int reset = ini.ValueExists("KVS", "ResetErrorLog") ? ini.ReadInteger("KVS", "ResetErrorLog", 1)
                                                             : ini.ReadInteger("KVS", "ResertErrorLog", 1);
        if (reset != 0 && FileExists(ErrorLogPath())) DeleteFile(ErrorLogPath());
    } catch (const Exception&) {
    }
}

TKvsScript::~TKvsScript()
{
    // The window belongs to the main window and may outlive the engine by a moment.
    if (FAssistForm) FAssistForm->DetachEngine();
}

// The Script Assist window -------------------------------------------------------------------------

bool TKvsScript::AssistShowing() const { return AssistMenuItem ? AssistMenuItem->Checked() : FAssistForm != nullptr; }

// The window is made only once: a later call either brings it to the front, which takes the keys,
// or shows it without activating it. The new window is owned by FOwner.
void TKvsScript::ShowScriptAssist(bool TakeKeys)
{
    if (FAssistForm) {
        if (TakeKeys) FAssistForm->BringToFront();
        else FAssistForm->ShowNoActivate();
        return;
    }
    FAssistForm = new TScriptAssistForm(FOwner, this);
    if (TakeKeys) FAssistForm->Show();
    else FAssistForm->ShowNoActivate();
    if (AssistMenuItem) AssistMenuItem->SetChecked(true);
}

// FAssistForm is not cleared here; it is cleared only in AssistClosed.
void TKvsScript::HideScriptAssist()
{
    if (FAssistForm) FAssistForm->Close();
    if (AssistMenuItem) AssistMenuItem->SetChecked(false);
}

// A window that is no longer the current one is ignored, so a late close of an older window leaves
// the current pointer alone.
void TKvsScript::AssistClosed(TScriptAssistForm* Form)
{
    if (Form != FAssistForm) return;
    FAssistForm = nullptr;
    if (AssistMenuItem) AssistMenuItem->SetChecked(false);
}

// Each read and write opens the settings file anew, so a change made on disk is seen by the next
// call.
AnsiString TKvsScript::ReadSetting(const AnsiString& Section, const AnsiString& Key, const AnsiString& Default) const
{
    TIniFile ini(FProgramFolder + "/Kelvadore.ini");
    return ini.ReadString(Section, Key, Default);
}

int TKvsScript::ReadSettingInt(const AnsiString& Section, const AnsiString& Key, int Default) const
{
    TIniFile ini(FProgramFolder + "/Kelvadore.ini");
    return ini.ReadInteger(Section, Key, Default);
}

void TKvsScript::WriteSetting(const AnsiString& Section, const AnsiString& Key, const AnsiString& Value) const
{
    TIniFile ini(FProgramFolder + "/Kelvadore.ini");
    ini.WriteString(Section, Key, Value);
}

// Events and runs ------------------------------------------------------------------------------

bool TKvsScript::FireEvent(TObject* Sender, uint8_t Kind, EventInfo Info)
{
    // The script file is the setting KVS/FileName, by default "basic.kvs", inside the script
    // folder.
    return FireEventIn(FScriptFolder + "/" + ReadSetting("KVS", "FileName", "basic.kvs"), Sender, Kind, Info);
}

bool TKvsScript::FireEventIn(const AnsiString& ScriptFile, TObject* Sender, uint8_t Kind, EventInfo Info)
{
    // Each event has a body of its own, so an event fired from inside another one cannot
    // disturb the outer body while it is being stepped through.
    std::vector<AnsiString> body;
    // Only the outermost run resets the flags and the clock. A nested event shares the outer run's
    // time budget and box count.
    const bool outer = BeginRun();
    try {
        // ScriptPath and LastEvent are fields shared by all runs: a nested event overwrites them
        // and does not put them back.
        ScriptPath = ScriptFile;
        LastEvent = Info;
        const AnsiString path = ComponentPath(Sender);
        SetContextVariables(Sender);
        AnsiString name;
        if (Kind < std::size(EventNames)) name = EventNames[Kind];
        else ReportError(path, ekNoEvent, "情報はありません。");
        LogCall("event", path + "." + name, "<変数テーブルを参照>");
        if (LoadBody(body, "event " + path + "." + name + "()", ScriptPath)) RunStatements(body);
    } catch (const EKvsAbort& e) {
        // Other exceptions are logged as fatal, with the exception's text when there is one. None
        // of them escapes, so EndRun always balances BeginRun.
        HandleAbort(e, outer);
    } catch (const std::exception& e) {
        ReportError("NULL", ekSysFatalError, e.what());
    } catch (...) {
        ReportError("NULL", ekSysFatalError, AnsiString());
    }
    EndRun(outer);
    // SetContextVariables set $evt.default to "1" before the body ran. The result is false only
    // when the script left it as a number other than 0; text that is not a number gives 1.
    return StrToIntDef(ExpandVariables("$evt.default"), 1) != 0;
}

void TKvsScript::RunCommand(const std::vector<AnsiString>& Lines)
{
    // The What passed is empty, so a fatal error logs an empty line.
    RunGuarded([&] { RunStatements(Lines); }, AnsiString());
}

void TKvsScript::RunCall(const AnsiString& Function, const std::vector<AnsiString>& Args)
{
    RunGuarded(
        [&] {
            const auto& table = BuiltinTable();
            // A built-in is matched by its exact name. Only a name that is not a built-in is tried
            // as a user function.
            const bool builtin = std::any_of(table.begin(), table.end(), [&](const TBuiltin& b) { return Function == b.Name; });
            const AnsiString args = JoinMenuFields(Args, ',', true);
            if (builtin) {
                AnsiString call = Function + "(" + args + ")";
                CallBuiltin(call, Function, Args);
            } else if (!RunUserFunctionWith(Function, Args, true)) {
                // The log shows the call as it was written, with its arguments joined by commas.
                ReportError("NULL", ekMthdNotFound, Function + "(" + args + ")");
            }
            // The call is logged even when it failed.
            LogCall("function", Function, args);
        },
        Function);
}

// Every exception other than an abort is logged as fatal, with What as its line. Nothing escapes,
// so EndRun always runs.
void TKvsScript::RunGuarded(const std::function<void()>& Body, const AnsiString& What)
{
    const bool outer = BeginRun();
    try {
        Body();
    } catch (const EKvsAbort& e) {
        HandleAbort(e, outer);
    } catch (...) {
        ReportError("NULL", ekSysFatalError, What);
    }
    EndRun(outer);
}

bool TKvsScript::BeginRun()
{
    // FRuns counts the runs in progress. Only the first one resets the flags and starts the clock,
    // so the time budget covers an outer run together with everything nested in it.
    const bool outer = FRuns++ == 0;
    if (outer) {
        FAborting = false;
        FFatalShown = false;
        FRunBoxes = 0;
        FTooLarge = false;
        RestartClock();
    }
    return outer;
}

void TKvsScript::EndRun(bool Outer)
{
    --FRuns;
    // Only the outer run clears FAborting; a nested run leaves it as HandleAbort set it.
    if (Outer) FAborting = false;
    // The variable page shows the table as the run left it.
    if (Outer && FAssistForm && AssistShowing()) FAssistForm->FlushVariables();
}

// Time spent waiting on the user does not count against the budget.
int64_t TKvsScript::BeginUserWait() const { return static_cast<int64_t>(GetTickCount64()); }

void TKvsScript::EndUserWait(int64_t Start)
{
    const auto now = static_cast<int64_t>(GetTickCount64());
    // The deadline moves by the length of the wait. For example, with a deadline of 10000, a box
    // open from 4000 to 7000 moves it to 13000. The poll is put off by a full interval.
    FDeadline += std::max<int64_t>(0, now - Start);
    FNextPoll = now + PollIntervalMs;
}

int TKvsScript::ScriptBox(const AnsiString& Text, const AnsiString& Caption, int Flags)
{
    if (!Application) return IDCANCEL;
    // The low four bits of Flags are the button set. Whenever a run is in progress the count grows
    // with each box, whatever its buttons. From the second box of a run on, a box with OK alone
    // becomes OK/Cancel, and Cancel stops the script.
    const bool offerStop = FRuns > 0 && ++FRunBoxes >= 2 && (Flags & 0x0F) == MB_OK;
    const int64_t start = BeginUserWait();
    const int answer = offerStop ? Application->MessageBox(Text + "\r\n\r\n（キャンセルでスクリプトを中止します）", Caption,
                                                           (Flags & ~0x0F) | MB_OKCANCEL)
                                 : Application->MessageBox(Text, Caption, Flags);
    if (offerStop) {
        EndUserWait(start);
        if (answer == IDCANCEL) Abort(BoxStopText);
        // An OK-only box always answers OK to the script.
        return IDOK;
    }
    // Boxes whose buttons are the script's own answers: every fifth of a run asks whether to go
    // on (No, as Escape, stops it).
    if (FRuns > 0 && FRunBoxes % 5 == 0 &&
        Application->MessageBox("このスクリプトはメッセージを続けて表示しています。スクリプトを続けますか？", Caption,
                                MB_YESNO | MB_ICONQUESTION) != IDYES) {
        // This question comes on every fifth box of a run. Because OK-only boxes return earlier,
        // it appears only when that box has other buttons. Abort throws, so the wait is closed
        // first.
        EndUserWait(start);
        Abort(BoxStopText);
    }
    EndUserWait(start);
    // Escape on a yes/no box gives no answer of its own; a script knows only yes and no there.
    if ((Flags & 0x0F) == MB_YESNO && answer == IDCANCEL) return IDNO;
    return answer;
}

void TKvsScript::RestartClock()
{
    const auto now = static_cast<int64_t>(GetTickCount64());
    // Each outer run gets TimeBudgetMs from now, and its first stop check is PollIntervalMs from
    // now.
    FDeadline = now + TimeBudgetMs;
    FNextPoll = now + PollIntervalMs;
}

void TKvsScript::HandleAbort(const EKvsAbort& E, bool Outer)
{
    // The reason is logged once. When FAborting is already set, an inner run has logged it and
    // this is only the stop passing outward.
    if (!FAborting && !E.Reason.empty()) ReportError("NULL", ekSysFatalError, E.Reason);
    // A nested run that stopped leaves the flag, so the run around it stops at its next statement.
    FAborting = !Outer;
}

// Never returns; the stop unwinds to the nearest RunGuarded or FireEventIn.
void TKvsScript::Abort(const AnsiString& Reason) { throw EKvsAbort(Reason); }

AnsiString TKvsScript::TooLargeText()
{
    // The limit is shown in whole megabytes, rounded down: 67108864 bytes shows as 64.
    return "文字列が " + IntToText(static_cast<long long>(MaxTextSize >> 20)) + " MB を超えたため、スクリプトを中止しました。";
}

void TKvsScript::CheckBudget() const
{
    // Outside any run the checks do nothing.
    if (FRuns == 0) return;
    if (FAborting) throw EKvsAbort(AnsiString());
    if (FTooLarge) {
        // The flag is cleared before the throw, so this stop is reported only once.
        FTooLarge = false;
        Abort(TooLargeText());
    }
    const auto now = static_cast<int64_t>(GetTickCount64());
    // The deadline includes the time added back by EndUserWait for boxes.
    if (now > FDeadline)
        Abort("スクリプトの実行時間が " + IntToText(TimeBudgetMs) + " ミリ秒を超えたため、スクリプトを中止しました。");
    // AbortRequested pumps messages, so it is called at most once per interval rather than before
    // every statement.
    if (now >= FNextPoll) {
        FNextPoll = now + PollIntervalMs;
        if (AbortRequested && AbortRequested()) Abort("Esc キーでスクリプトを中止しました。");
    }
}

void TKvsScript::SetContextVariable(const AnsiString& Name, const AnsiString& Value)
{
    // The value is trimmed and passed through StripQuotes before it is stored.
    SetVariable(Name, StripQuotes(Trim(Value)));
}

void TKvsScript::SetContextVariables(TObject* Sender)
{
    const EventInfo& e = LastEvent;
    SetContextVariable("$evt.x", IntToText(e.X));
    SetContextVariable("$evt.y", IntToText(e.Y));
    // A key of 0 is stored as -1.
    SetContextVariable("$evt.key", IntToText(e.Key == 0 ? -1 : e.Key));
    // Any other button is stored as "mbNone".
    SetContextVariable("$evt.btn", e.Button == mbLeft ? "mbLeft" : e.Button == mbRight ? "mbRight" : e.Button == mbMiddle ? "mbMiddle" : "mbNone");
    SetContextVariable("$evt.ssShift", (e.Shift & ssShift) ? "1" : "0");
    SetContextVariable("$evt.ssCtrl", (e.Shift & ssCtrl) ? "1" : "0");
    SetContextVariable("$evt.ssAlt", (e.Shift & ssAlt) ? "1" : "0");
    SetContextVariable("$evt.ssDouble", (e.Shift & ssDouble) ? "1" : "0");
    SetContextVariable("$evt.ssLeft", (e.Shift & ssLeft) ? "1" : "0");
    SetContextVariable("$evt.ssMiddle", (e.Shift & ssMiddle) ? "1" : "0");
    SetContextVariable("$evt.ssRight", (e.Shift & ssRight) ? "1" : "0");
    SetContextVariable("$evt.path", e.Path);
    // Reset for every event; FireEventIn reads it back once the event is done.
    SetContextVariable("$evt.default", "1");
    SetContextVariable("$this", ComponentPath(Sender));
    SetContextVariable("$dir.app", FProgramFolder);
    SetContextVariable("$dir.kvs", FScriptFolder);
    SetContextVariable("$file.name", ExtractFileName(ScriptPath));
    AnsiString dir = ExtractFilePath(ScriptPath);
    // A trailing delimiter is dropped, but a lone root delimiter is kept.
    if (dir.size() > 1 && dir.back() == PathDelim) dir.pop_back();
    SetContextVariable("$file.dir", dir);
    SetContextVariable("$file.path", ScriptPath);
    SetContextVariable("$app.major_ver", IntToText(MajorVersion));
    SetContextVariable("$app.minor_ver", IntToText(MinorVersion));
    SetContextVariable("$app.ver", Version);
    SetContextVariable("$app.extra_ver", ExtraVersion);
    SetContextVariable("$app.name", "Kelvadore 4");
    SetContextVariable("$app.dir", FProgramFolder);
}

// The statement executor --------------------------------------------------------------------------

void TKvsScript::RunStatements(const std::vector<AnsiString>& Lines)
{
    // The guard raises FDepth for this call and lowers it again even when the call throws. Blocks,
    // loop passes, functions and events all come through here, so they all count toward
    // MaxNesting.
    kvs::TNestingGuard guard(FDepth);
    if (FDepth > MaxNesting)
        Abort("ブロック、ユーザー関数、イベントの入れ子が " + IntToText(MaxNesting) + " 段を超えたため、スクリプトを中止しました。");
    std::vector<AnsiString> block;
    AnsiString stmt;
    try {
        for (size_t i = 0; i < Lines.size(); ++i) {
            // The stop checks run before each statement, including each line of a block.
            CheckBudget();
            block.clear();
            stmt = Lines[i];
            WarnTrailingSemicolon(stmt);
            bool runIt = false;
            // RunBlock moves i to the block's last line; the loop's ++i then steps past it. The
            // chosen body runs one level deeper.
            if (RunBlock(Lines, i, block, runIt)) {
                if (runIt) RunStatements(block);
                continue;
            }
            TScriptText text = Expand(stmt);
            RunStatement(text);
        }
    } catch (const EKvsAbort&) {
        throw;
    } catch (...) {
        StatementFailed(stmt);
    }
}

void TKvsScript::RunSubstituted(const std::vector<TScriptText>& Statements)
{
    RunGuarded(
        [&] {
            // The statements are already expanded, and no block structure is looked for among
            // them.
            kvs::TNestingGuard guard(FDepth);
            AnsiString stmt;
            try {
                for (const TScriptText& s : Statements) {
                    CheckBudget();
                    stmt = s.Text();
                    WarnTrailingSemicolon(stmt);
                    TScriptText text = s;
                    RunStatement(text);
                }
            } catch (const EKvsAbort&) {
                throw;
            } catch (...) {
                StatementFailed(stmt);
            }
        },
        AnsiString());
}

void TKvsScript::WarnTrailingSemicolon(const AnsiString& Statement)
{
    // Only a statement whose first ";" is its last character is warned about: "x = 1;" is, but
    // "a;b;" is not.
    const size_t semi = Statement.find(';');  // ';' is below 0x40
    if (semi != AnsiString::npos && semi + 1 == Statement.size()) ReportError("NULL", ekKvsLine, Statement);
}

void TKvsScript::StatementFailed(const AnsiString& Statement)
{
    // The list ends here; the block, function or event that ran it goes on. A loop whose body
    // keeps failing shows the box once, and its time keeps counting.
    ReportError("NULL", ekSysFatalError, Statement);
    // At most once per outer run, because BeginRun clears FFatalShown; the time the box is open is
    // given back to the budget.
    if (!FFatalShown && Application) {
        FFatalShown = true;
        const int64_t start = BeginUserWait();
        Application->MessageBox(FatalBoxText, "KELVA DORE", MB_OK | MB_ICONSTOP);
        EndUserWait(start);
    }
}

bool TKvsScript::RunBlock(const std::vector<AnsiString>& Lines, size_t& Index, std::vector<AnsiString>& Block, bool& RunIt)
{
    RunIt = false;
    const AnsiString& line = Lines[Index];
    // A block starts only on a line that begins exactly with "switch(", "if(" or "while(", with no
    // space before the bracket.
    TBlockKind kind = StartsWith(line, "switch(") ? bkSwitch : StartsWith(line, "if(") ? bkIf : StartsWith(line, "while(") ? bkWhile : bkNone;
    if (kind == bkNone) return false;
    const char* keyword = kind == bkSwitch ? "switch" : kind == bkIf ? "if" : "while";
    // For example, the head is "while(" and the end line is "}while;".
    AnsiString head = keyword, end = "}";
    head += '(';
    end += keyword;
    end += ';';
    int heads = 0, ends = 0;
    size_t k = Index;
    bool closed = false;
    // Lines are gathered until the heads and ends of this same kind balance. For "if(a){",
    // "if(b){", "}if;", "}if;" that happens on the fourth line. Blocks of other kinds are not
    // counted.
    for (; k < Lines.size(); ++k) {
        Block.push_back(Lines[k]);
        if (StartsWith(Lines[k], head)) ++heads;
        if (StartsWith(Lines[k], end)) ++ends;
        if (heads >= 1 && heads == ends) {
            closed = true;
            break;
        }
    }
    // An unclosed block is logged with the last line gathered, nothing of it runs, and Index moves
    // to the last line, which ends the caller's list.
    if (!closed) {
        ReportError("NULL", ekCmpNoEnd, Block.back());
        Index = Lines.size() - 1;
        Block.clear();
        return true;
    }
    Index = k;
    switch (kind) {
    case bkSwitch: RunIt = RunSwitch(Block); break;
    case bkIf: RunIt = RunIf(Block); break;
    // A while block runs its own passes, so RunIt stays false.
    default: RunWhile(Block); break;
    }
    return true;
}

bool TKvsScript::RunSwitch(std::vector<AnsiString>& Block)
{
    // The bracketed value is expanded, and the first line equal to `case "value":` (ASCII case
    // ignored) is looked for. For the value abc that is `case "abc":`.
    const AnsiString value = Expand(TextInBrackets(Block.front(), "(", ")"), true).Text();
    const AnsiString caseLine = "case \"" + value + "\":";
    auto c = std::find_if(Block.begin(), Block.end(), [&](const AnsiString& l) { return kvs::SameTextDbcs(l, caseLine); });
    if (c == Block.end()) return false;
    Block.erase(Block.begin(), c + 1);
    // The body ends at the first "break;" after the case, even one inside a nested block. With no
    // "break;" nothing runs.
    auto b = std::find_if(Block.begin(), Block.end(), [](const AnsiString& l) { return kvs::SameTextDbcs(l, "break;"); });
    if (b == Block.end()) return false;
    Block.erase(b, Block.end());
    return true;
}

bool TKvsScript::RunIf(std::vector<AnsiString>& Block)
{
    // Branch heads of this block (not of an if nested in it) and the block's end line.
    struct TBranch {
        size_t Head;
        bool Conditional;
    };
    std::vector<TBranch> branches;
    const AnsiString& first = Block.front();
    int heads = 0, ends = 0;
    size_t endLine = 0;
    bool ended = false;
    AnsiString failure;
    // The failure prefix marks the cause in the log: "B:" a first line that is no if, "A:" more
    // ends than heads, "C:" no end.
    if (!StartsWith(first, "if(")) failure = "B:";
    for (size_t k = 0; k < Block.size() && failure.empty(); ++k) {
        const AnsiString& l = Block[k];
        if (StartsWith(l, "if(")) {
            ++heads;
            // Only the first line's head is a branch; nested ifs are counted only to keep the
            // depth.
            if (k == 0) branches.push_back({k, true});
        } else if (StartsWith(l, "}if;")) {
            ++ends;
            if (ends > heads) failure = "A:";
            else if (ends == heads) {
                endLine = k;
                ended = true;
                break;
            }
        } else if (ends + 1 == heads && (StartsWith(l, "}else if(") || StartsWith(l, "}else{"))) {
            branches.push_back({k, StartsWith(l, "}else if(")});
        }
    }
    if (failure.empty() && !ended) failure = "C:";
    if (!failure.empty()) {
        ReportError("NULL", ekCmpNoEnd, failure + first);
        Block.clear();
        return false;
    }
    for (size_t b = 0; b < branches.size(); ++b) {
        const TBranch& br = branches[b];
        const AnsiString cond = br.Conditional ? TextInBrackets(Block[br.Head], "(", ")") : AnsiString("1");
        // The first branch whose condition holds wins. An else branch has the condition "1", so it
        // is taken when it is reached.
        if (EvaluateCondition(cond, true)) {
            const size_t stop = b + 1 < branches.size() ? branches[b + 1].Head : endLine;
            // The chosen lines lie strictly between the branch head and the next head, or the end
            // line.
            std::vector<AnsiString> chosen(Block.begin() + static_cast<std::ptrdiff_t>(br.Head + 1),
                                           Block.begin() + static_cast<std::ptrdiff_t>(stop));
            Block.swap(chosen);
            return true;
        }
    }
    // When no branch holds, nothing runs.
    Block.clear();
    return false;
}

void TKvsScript::RunWhile(std::vector<AnsiString>& Block)
{
    const AnsiString cond = TextInBrackets(Block.front(), "(", ")");
    const AnsiString headLine = Block.front();
    // The body leaves out the head line and the last line ("}while;"). The condition is evaluated
    // again before each pass.
    std::vector<AnsiString> body(Block.begin() + 1, Block.end() - 1);
    Block.clear();
    int iterations = 0;
    while (EvaluateCondition(cond, true)) {
        // The iteration cap applies on top of the time budget.
        if (++iterations > MaxLoopIterations)
            Abort(headLine + " : 繰り返しが " + IntToText(MaxLoopIterations) + " 回を超えたため、スクリプトを中止しました。");
        CheckBudget();
        RunStatements(body);
    }
}

// Diagnostics ------------------------------------------------------------------------------------------

void TKvsScript::ReportError(const AnsiString& Object, int Kind, const AnsiString& Line)
{
    // An entry holds the kind, the line, the object, the time and the message, and ends with the
    // separator.
    const AnsiString time = NowText();
    AnsiString entry;
    entry.reserve(Line.size() + 512);
    entry += "        種類：" + AnsiString(ErrorCodeName(Kind)) + "\r\n";
    entry += "      対象行：" + Line + "\r\n";
    entry += "オブジェクト：" + Object + "\r\n";
    entry += "        時刻：" + time + "\r\n";
    entry += ErrorMessage(Kind, Object) + "\r\n";
    entry += LogSeparator + "\r\n";
    WriteLogEntry(entry);
    // With the setting BootScriptAssist, the first error opens the assist window without taking
    // the keys.
    if (!AssistShowing() && ReadSettingInt("KVS", "BootScriptAssist", 0) != 0) ShowScriptAssist(false);
    if (FAssistForm && AssistShowing()) FAssistForm->AddError(Kind, Object, Line, time);
    NotifyListeners([&](TListener& l) { if (l.Error) l.Error(Kind, Object, Line, time); });
}

void TKvsScript::WriteLogEntry(const AnsiString& Entry)
{
    // Reporting never fails visibly: a log that cannot be read or written loses the entry.
    try {
        AnsiString old;
        if (FileExists(ErrorLogPath())) old = ReadWholeFile(ErrorLogPath());
        // The new entry goes first, so the log reads newest first.
        AnsiString text = Entry + old;
        if (text.size() > ErrorLogLimit) {
            // Keep whole entries only, the newest always.
            const AnsiString sep = "\r\n" + LogSeparator + "\r\n";
            // Searching back from ErrorLimit minus the separator's length finds the last entry
            // boundary that keeps the text within the limit. For example, with a limit of 1000 and
            // a separator of 68 bytes, the search starts at 932. The cut is never inside the new
            // entry, so an entry longer than the limit is still kept whole.
            size_t cut = text.rfind(sep, ErrorLogLimit - std::min(ErrorLogLimit, sep.size()));  // begins with CR LF: bytes are right
            cut = cut == AnsiString::npos ? Entry.size() : std::max(cut + sep.size(), Entry.size());
            text.resize(cut);
        }
        // fmCreate writes the whole file again from the start.
        TFileStream out(ErrorLogPath(), fmCreate);
        out.WriteBuffer(text.data(), static_cast<long>(text.size()));
    } catch (const Exception&) {
    }
}

void TKvsScript::LogCall(const AnsiString& Kind, const AnsiString& Content, const AnsiString& Args)
{
    if (FAssistForm && AssistShowing()) FAssistForm->AddCall(ExtractFileName(ScriptPath), Kind, Content, Args, NowText());
    NotifyListeners([&](TListener& l) { if (l.Call) l.Call(Kind, Content, Args); });
}

void TKvsScript::NotifyListeners(const std::function<void(TListener&)>& Call)
{
    // A copy is walked so that a listener may add or remove listeners while it is called. One
    // removed during the walk is skipped, and one added during it is not called until the next
    // notice.
    const std::vector<TListener*> listeners = FListeners;
    for (TListener* l : listeners)
        if (std::find(FListeners.begin(), FListeners.end(), l) != FListeners.end()) Call(*l);
}

void TKvsScript::AddListener(TListener* Listener) { FListeners.push_back(Listener); }

void TKvsScript::RemoveListener(TListener* Listener)
{
    // Removes every registration of this listener.
    FListeners.erase(std::remove(FListeners.begin(), FListeners.end(), Listener), FListeners.end());
}

// A second handler registered under the same name replaces the first.
void TKvsScript::RegisterHostObject(const AnsiString& Name, THostHandler Handler) { FHostObjects[Name] = std::move(Handler); }
