// The kvs script engine: script files and events, statements, variables, calls, built-ins and the error log.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Controls.h"

class TEditor;
class TCanvas;
class THtmlMethod;
class TImageList;
class TMenuItem;
class TScriptAssistForm;

// Positions that the engine's text helpers return are 1-based, 0 meaning "not found", like the
// script language's own positions; lengths count bytes of code page 932 text.
//
// The engine runs on the user-interface thread only. A run (an event or a menu command) ends
// within bounded time: a while loop has an iteration budget, the run a time budget that starts
// again only after a built-in that waits for the user (statements that fail do not start it
// again), Escape stops it, and blocks, user functions and events nest at most MaxNesting deep.
// Each of these ends the whole run with a logged fatal error. The budget and Escape are looked
// at between statements and inside the long parts of one (substitution, argument lists). A run
// shows the fatal-error box at most once, however many statements fail.
class TKvsScript {
public:
    // What an event source knows about the event; a fresh record knows nothing.
    struct EventInfo {
        int32_t X = -1;
        int32_t Y = -1;
        int32_t Key = -1;  // virtual key code; -1 (or 0) when none
        TMouseButton Button = mbLeft;
        TShiftState Shift = 0;
        AnsiString Path;  // the document of onOpened and onClosed
    };

    // The caret context behind the $caret. variables; ranges are (1-based start, length).
    struct CaretInfo {
        bool InTag = false, InCss = false, InComment = false, InCloseTag = false;
        bool Selected = false, OnMail = false, OnUrl = false;
        int32_t CssRange[2] = {-1, -1};
        int32_t TagRange[2] = {-1, -1};
        AnsiString TagName, TagBody, UnderStr;
    };

    struct TVarInfo {
        AnsiString Name;
        AnsiString Value;
    };

    // Error kinds of the error log, by number.
    enum TErrorKind {
        ekNoObject = 0, ekNoEvent, ekCmpNoEnd, ekSysFatalError, ekMthdNotFound, ekMthdMNotFound,
        ekMthdVar, ekMenuErr, ekFileNoExists, ekNoInt, ekInvalidFlag, ekSysError, ekKvsLine,
        ekMenu10, ekMenu11, ekMenu12, ekMenu13, ekMenu14, ekMenu20, ekMenu21, ekMenu30, ekMenu31,
        ekMenu32, ekMenu33, ekMenu40, ekMenu50, ekMenu51, ekMenu52,
        ekCount
    };
    static const char* ErrorCodeName(int Kind);
    // The message of a kind; kinds 0 and 5 name the object inside it.
    static AnsiString ErrorMessage(int Kind, const AnsiString& Object);
    static bool ErrorIsWarning(int Kind);

    // The services of other subsystems that built-ins and host objects reach. The owner fills
    // in what exists; a built-in whose service is missing reports "Mthd_NotFound" with its own
    // name as the object and yields "NULL" where it has a value.
    struct THostServices {
        // The full path of the active document; empty when none.
        std::function<AnsiString()> ActivePath;
        // Special folder by number (0 Windows ... 7 favourites); empty when the system has none.
        std::function<AnsiString(int Folder)> SpecialFolder;
        std::function<void(const AnsiString& Path, const AnsiString& Params)> ShellOpen;
        // Kind 0: a system sound by name; 1: a wave file.
        std::function<void(int Kind, const AnsiString& Sound)> PlaySound;
        // The pixel size of a picture; false when no loader can read it.
        std::function<bool(const AnsiString& Path, int& Width, int& Height)> PictureSize;
        // Value dialogs by built-in name ("ShowStrDlg" ...), placed against Anchor; answers
        // the dialog's result text, empty when cancelled.
        std::function<AnsiString(const AnsiString& Name, TComponent* Anchor, const AnsiString& Explanation,
                                 const AnsiString& Caption, const AnsiString& Initial, const CaretInfo& Caret)> ValueDialog;
        // The colour picker from a colour text; false when cancelled, else Result = "#RRGGBB".
        std::function<bool(const AnsiString& Initial, AnsiString& Result)> PickColor;
        std::function<void(const AnsiString& Server, const AnsiString& File)> Newsbox;
        std::function<void(TComponent* Target, const AnsiString& File, const AnsiString& Section)> CreateMenu;
        // Text services by built-in name ("ZenToHan", "HanToZen", "HiraToKata", "KataToHira",
        // "NormalToSpecial", "SpecialToNormal", "RefreshTagFormat"); false when the service behind
        // that name does not exist yet.
        std::function<bool(const AnsiString& Name, const AnsiString& Text, AnsiString& Result)> TextService;
        // The kind of the editor's token under a client point (21 URL, 22 mail address) and its text.
        std::function<int(TEditor* Editor, int X, int Y, AnsiString& Text)> TokenAt;
        // Puts an entry "tag|closing tag" at the top of the inserted-tag log, cut to Max entries.
        std::function<void(const AnsiString& Entry, int Max)> PushInsertedTag;
        // Hands a text to the clip log (which ignores an empty one).
        std::function<void(const AnsiString& Text)> AddClip;
    };

    // A host-object method call. A handler answers how the call went; Value is written into
    // the call text for hrValue.
    enum THostResult { hrDone, hrValue, hrNoMethod, hrBadCount };
    using THostHandler = std::function<THostResult(TComponent* Object, const AnsiString& Method,
                                                   const std::vector<AnsiString>& Args, AnsiString& Value)>;

    // Watches the engine's reports (the Script Assist window, tests).
    struct TListener {
        std::function<void(int Kind, const AnsiString& Object, const AnsiString& Line, const AnsiString& Time)> Error;
        std::function<void(const AnsiString& Kind, const AnsiString& Content, const AnsiString& Args)> Call;
        std::function<void()> VariablesChanged;
        std::function<void()> IncludesChanged;
    };

    // AOwner is the main window: owner of the windows scripts open. ProgramFolder is where
    // Kelvadore.ini and the kvs folder lie (default: the executable's folder); no trailing '/'.
    explicit TKvsScript(TComponent* AOwner, const AnsiString& AProgramFolder = AnsiString());
    ~TKvsScript();
    TKvsScript(const TKvsScript&) = delete;
    TKvsScript& operator=(const TKvsScript&) = delete;

    TComponent* Owner() const { return FOwner; }
    const AnsiString& ProgramFolder() const { return FProgramFolder; }
    const AnsiString& ScriptFolder() const { return FScriptFolder; }

    // Runs the event body of the sender's path in the main script; true when the caller's
    // default action may run ($evt.default is not 0).
    bool FireEvent(TObject* Sender, uint8_t Kind, EventInfo Info);
    // Runs a list of statements as a run of its own (script menu commands).
    void RunCommand(const std::vector<AnsiString>& Lines);
    // FireEvent on the script file at ScriptFile (a path in the script folder) in place of the
    // main script named by [KVS] FileName, which is neither read nor changed (the tool-bar
    // script buttons).
    bool FireEventIn(const AnsiString& ScriptFile, TObject* Sender, uint8_t Kind, EventInfo Info);

    // Owner-drawn menu items ------------------------------------------------------------------
    // The item's look is its Hint, a style text of pairs "key=value" separated by "," (colours,
    // border, font, offsets, size). OnMeasureItem and OnDrawItem of such an item (the Sender);
    // an item whose parent has no SubMenuImages takes its picture from SmallImages.
    void MenuMeasureItem(TObject* Sender, TCanvas* Canvas, int& Width, int& Height);
    void MenuDrawItem(TObject* Sender, TCanvas* Canvas, const TRect& Rect, bool Selected);
    // A colour of a style text: a colour identifier of the class library (letter case ignored),
    // "NULL" for Current, else "#RRGGBB" or "RRGGBB"; -1 for anything else.
    static TColor StyleColor(const AnsiString& Value, TColor Current);

    // Script files ------------------------------------------------------------------------
    // Cuts the cleaned body of the block whose header line equals Header out of the file.
    static bool LoadBody(std::vector<AnsiString>& Out, const AnsiString& Header, const AnsiString& FilePath);
    // Cuts the body out of text already read.
    static bool LoadBodyFromText(std::vector<AnsiString>& Out, const AnsiString& Header, const AnsiString& Text);
    // Splits at each separator outside double quotes; pieces trimmed and unquoted once.
    static void SplitArguments(const AnsiString& Text, const AnsiString& Separator, std::vector<AnsiString>& Out);
    static AnsiString TextInBrackets(const AnsiString& Text, const AnsiString& Open, const AnsiString& Close);
    static int PosOutsideBrackets(const AnsiString& Text, char Target, char Open = '(', char Close = ')');
    static int LastDotBeforeBracket(const AnsiString& Text);
    static AnsiString StripQuotes(const AnsiString& Text);

    // Component paths ---------------------------------------------------------------------
    static AnsiString ComponentPath(TObject* Object);
    static TComponent* FindComponentByPath(const AnsiString& Path);

    // Statements, calls, variables --------------------------------------------------------
    void RunStatements(const std::vector<AnsiString>& Lines);
    AnsiString ExpandVariables(const AnsiString& Text) const;
    void AssignVariable(const AnsiString& Statement);
    bool DispatchCall(AnsiString& Statement);
    bool CallBuiltin(AnsiString& CallText, const AnsiString& Name, const std::vector<AnsiString>& Args);
    bool CallHostMethod(AnsiString& CallText, const AnsiString& Path, const AnsiString& Method, const std::vector<AnsiString>& Args);
    void RunUserFunction(const AnsiString& CallText);
    bool EvaluateCondition(const AnsiString& Condition, bool AsWritten);
    static void PutResult(AnsiString& CallText, const AnsiString& Name, const AnsiString& Result);

    const std::vector<TVarInfo>& Variables() const { return FVariables; }
    // The value of a variable; Found tells whether it exists.
    AnsiString VariableValue(const AnsiString& Name, bool* Found = nullptr) const;
    // Sets a variable to a value as it stands (no trimming, unquoting or substitution).
    void SetVariable(const AnsiString& Name, const AnsiString& Value);
    void SetContextVariables(TObject* Sender);

    // The caret context of an editor: computed, and published as the $caret. variables.
    void RenewCaretInfo(TEditor* Editor);
    void ReadCaretContext(TEditor* Editor, CaretInfo& Info);
    // The bracketed text around the caret within 600 bytes each way; Range = (1-based start, length).
    static bool FindBracketRange(TEditor* Editor, int32_t Range[2], AnsiString& Text, char Open, char Close);
    static bool FindBracketRangeIn(const AnsiString& Whole, int Caret, int32_t Range[2], AnsiString& Text, char Open, char Close);

    // The 47 built-in names with their argument counts (-1 any; OpenFile takes 1 or 2).
    struct TBuiltin {
        const char* Name;
        int Args;
    };
    static const std::vector<TBuiltin>& BuiltinTable();

    // Diagnostics -------------------------------------------------------------------------
    void ReportError(const AnsiString& Object, int Kind, const AnsiString& Line);
    void LogCall(const AnsiString& Kind, const AnsiString& Content, const AnsiString& Args);
    AnsiString ErrorLogPath() const { return FScriptFolder + "/ErrorLog.txt"; }
    void AddListener(TListener* Listener);
    void RemoveListener(TListener* Listener);

    // The Script Assist window ------------------------------------------------------------------
    // The main window's menu item whose check mark records whether the window is open; without
    // one (tests) the engine keeps that record itself. Reports, calls and variables reach the
    // window only while it is open.
    TMenuItem* AssistMenuItem = nullptr;
    // The pictures the window shows: the main window's small icons and mini icons.
    TImageList* SmallImages = nullptr;
    TImageList* MiniImages = nullptr;
    bool AssistShowing() const;
    // Creates the window (owned by the engine's owner), shows it without waiting and checks the
    // menu item.
    void ShowScriptAssist();
    // Closes the window and unchecks the menu item.
    void HideScriptAssist();
    TScriptAssistForm* ScriptAssistForm() const { return FAssistForm; }
    // The window tells the engine that it has closed.
    void AssistClosed(TScriptAssistForm* Form);

    // Settings of Kelvadore.ini, read at every use.
    AnsiString ReadSetting(const AnsiString& Section, const AnsiString& Key, const AnsiString& Default) const;
    int ReadSettingInt(const AnsiString& Section, const AnsiString& Key, int Default) const;
    // Raises the settings file's error when it cannot be written.
    void WriteSetting(const AnsiString& Section, const AnsiString& Key, const AnsiString& Value) const;

    // Host objects: handler for the component Name ("Memo", "FileBar", ...).
    void RegisterHostObject(const AnsiString& Name, THostHandler Handler);
    // Starts the run's time budget again; a host method or service that waited for the user
    // (a modal dialog, a question) calls it, so that thinking time does not count.
    void NoteUserWait() { RestartClock(); }

    THostServices Services;
    // The main window's text services, used by the editor object's attribute and tag methods;
    // null: those methods are not available.
    THtmlMethod* HtmlMethod = nullptr;
    std::vector<AnsiString> IncludeFiles;
    std::vector<AnsiString> MenuCommands;
    AnsiString ReturnValue;
    AnsiString ScriptPath;
    CaretInfo Caret;
    EventInfo LastEvent;

    // Versions published as $app. variables.
    int MajorVersion = 414;
    int MinorVersion = 0;
    AnsiString Version = "4.14";
    AnsiString ExtraVersion;

    // Limits of one run.
    static constexpr int MaxNesting = 256;
    int MaxLoopIterations = 100000;
    int TimeBudgetMs = 5000;
    // Polled while a run goes on for long, at most once every PollIntervalMs; true stops it.
    // Default: lets pending input through and looks at the Escape key.
    std::function<bool()> AbortRequested;
    int PollIntervalMs = 100;
    // Largest text a variable or an expanded statement may grow to; beyond it the run ends.
    static constexpr size_t MaxTextSize = 16u << 20;
    // Largest size of the error log file in bytes; the oldest entries go first.
    size_t ErrorLogLimit = 1024 * 1024;

private:
    class EKvsAbort;
    enum TBlockKind { bkNone, bkSwitch, bkIf, bkWhile };

    bool RunBlock(const std::vector<AnsiString>& Lines, size_t& Index, std::vector<AnsiString>& Block, bool& RunIt);
    bool RunSwitch(std::vector<AnsiString>& Block);
    bool RunIf(std::vector<AnsiString>& Block);
    void RunWhile(std::vector<AnsiString>& Block);
    bool EvaluatePiece(AnsiString Piece, bool AsWritten);
    // Ends the run (EKvsAbort) when it is over its budget, asked to stop or was stopped. Also
    // called inside long statements; outside a run it does nothing.
    void CheckBudget() const;
    [[noreturn]] static void Abort(const AnsiString& Reason);
    // The earliest variable at or after table index Min whose name stands at byte P of S.
    const TVarInfo* VariableAt(std::string_view S, size_t P, size_t Min) const;
    // Starts a run when none is going on; false for a nested one.
    bool BeginRun();
    void EndRun(bool Outer);
    void HandleAbort(const EKvsAbort& E, bool Outer);
    void RestartClock();

    bool RunBuiltin(int Index, AnsiString& CallText, const std::vector<AnsiString>& Args);
    // The methods of the editor object "Memo" on the resolved component.
    THostResult EditorMethod(TComponent* Object, const AnsiString& Method, const std::vector<AnsiString>& Args,
                             AnsiString& Value);
    void ReportUnwired(const AnsiString& Name, AnsiString& CallText, bool HasValue);
    AnsiString ResolveSettingsFile(const AnsiString& Name) const;
    void Include(const AnsiString& Path);
    void WriteLogEntry(const AnsiString& Entry);
    // Calls each listener that is still registered when its turn comes.
    void NotifyListeners(const std::function<void(TListener&)>& Call);

    TComponent* FOwner;
    AnsiString FProgramFolder;
    AnsiString FScriptFolder;
    std::vector<TVarInfo> FVariables;
    struct TNameHash {
        using is_transparent = void;
        size_t operator()(std::string_view S) const { return std::hash<std::string_view>()(S); }
    };
    std::unordered_map<AnsiString, size_t, TNameHash, std::equal_to<>> FVarIndex;
    // The lengths that variable names have, each once, shortest first.
    std::vector<size_t> FNameLengths;
    std::unordered_map<AnsiString, THostHandler> FHostObjects;
    std::vector<TListener*> FListeners;
    TScriptAssistForm* FAssistForm = nullptr;

    // State of the run going on.
    int FDepth = 0;
    int FRuns = 0;
    bool FAborting = false;
    bool FFatalShown = false;  // the fatal-error box has been shown in this run
    mutable bool FTooLarge = false;  // a text would have passed MaxTextSize
    int64_t FDeadline = 0;  // monotonic milliseconds
    mutable int64_t FNextPoll = 0;
};

// The decimal text of an integer.
AnsiString IntToText(long long Value);
