// The kvs script engine: script files and events, statements, variables, calls, built-ins and the error log.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "vcl/Alive.h"
#include "vcl/Classes.h"
#include "vcl/Controls.h"

class TCanvas;
class TEditor;
class THtmlMethod;
class TImageList;
class TMenuItem;
class TPopupMenu;
class TScriptAssistForm;

// Positions that the engine's text helpers return are 1-based, 0 meaning "not found", like the
// script language's own positions; lengths count bytes of code page 932 text.
//
// The engine runs on the user-interface thread only. A run (an event or a menu command) ends
// within bounded time: a while loop has an iteration budget, the run a time budget that starts
// on when a built-in has waited for the user (the wait does not count; statements that fail do
// not start it again), Escape stops it, and so does Cancel on its message boxes from its second
// box on, and blocks, user functions and events nest at most MaxNesting deep.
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
        // The main window's own lists for script menus by their DefaultMenu name (LIST_TAGLOG,
        // LIST_TEMPLATE, LIST_RELATIVES, LIST_BROWSER, LIST_FILELOG, LIST_USERTAG with its
        // folder, HP_SPECIALWORD), appended to Parent; false when that list is not there.
        std::function<bool(const AnsiString& Name, TMenuItem* Parent)> AppendList;
        // The favourite colours of the current colour file for the colour lists: at most Max
        // entries "code,comment" (0: all); answers their swatches, one per entry (not owned).
        std::function<TImageList*(std::vector<AnsiString>& Entries, int Max)> FavoriteColors;
        // The favourite colours' display style (0 one line, 1 two lines).
        std::function<int()> ColorDrawStyle;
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

    // A statement after substitution, knowing which of its bytes a value put in. Only the bytes
    // written in the script are syntax: brackets, quotes, separators, operators, call names and
    // menu structure are looked for among them alone. A value (a document's text, a context
    // variable, a menu argument taken from a document) therefore stays data: it never becomes a
    // call, a call's name, another argument, an operator or an assignment. The characters looked
    // for by byte here are all below 0x40, which is never the second byte of a character.
    class TScriptText {
    public:
        static constexpr size_t npos = AnsiString::npos;
        TScriptText() = default;
        // A text as written: every byte is syntax.
        explicit TScriptText(std::string_view Written) { AppendWritten(Written); }
        const AnsiString& Text() const { return FText; }
        size_t size() const { return FText.size(); }
        bool empty() const { return FText.empty(); }
        bool IsValue(size_t I) const { return FValue[I]; }
        // Whether a byte of [Pos, Pos + Count) came from a value.
        bool HasValue(size_t Pos = 0, size_t Count = npos) const;
        void AppendWritten(std::string_view S);
        void AppendValue(std::string_view S);
        void Append(const TScriptText& T);
        // The first written C at or after From, the last written C; npos when none.
        size_t Find(char C, size_t From = 0) const;
        size_t RFind(char C, size_t Before = npos) const;
        // The first written occurrence of S at or after From that begins on a character start.
        size_t Find(std::string_view S, size_t From = 0) const;
        TScriptText Sub(size_t Pos, size_t Count = npos) const;
        // Without the written blanks and control characters at both ends.
        TScriptText Trimmed() const;
        // Without one enclosing pair of written double quotes.
        TScriptText Unquoted() const;

    private:
        AnsiString FText;
        std::vector<bool> FValue;  // per byte: put in by a value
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
    void RunSubstituted(const std::vector<TScriptText>& Statements);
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
    // Colour-list items: caption "code,comment", the picture the swatch of the parent's
    // SubMenuImages; laid out by the favourite colours' display style (Services.ColorDrawStyle).
    void ColorItemMeasure(TObject* Sender, TCanvas* Canvas, int& Width, int& Height);
    void ColorItemDraw(TObject* Sender, TCanvas* Canvas, const TRect& Rect, bool Selected);

    // Script menus ----------------------------------------------------------------------------
    // Menu-definition files lie in the script folder: sections "[NAME]" hold blocks between
    // "#!START" and "#!END" (the first whose "#&" condition holds is taken), whose lines are
    // items, separators ("#!") and control functions ("#="), one "#" more per submenu level.
    // Every fault is written to the error log and, for most, shown as a red disabled item.
    struct TMenuInfo {
        bool MenuInitFull = false;  // [KVS] MenuInitFull: submenus built at once, not as they open
    };
    // What an item runs. Command items: Statements, each one call, substituted when the menu was
    // built and kept with the knowledge of which bytes came from values, so that running them
    // parses only what the definition wrote. Items of the built-in lists whose arguments come
    // from documents or stores: Function with Args, called with the arguments as they stand.
    // The program's own command items: Lines, statements as written, substituted when they run. Submenus filled as they open: the section to build. Text is the
    // command as written ("TagAttr(ALIGN,center)"; "file,section,index,depth" for a submenu).
    struct TMenuCommand {
        AnsiString Text;
        std::vector<TScriptText> Statements;
        std::vector<AnsiString> Lines;
        AnsiString Function;
        std::vector<AnsiString> Args;
        AnsiString File, Section;
        int Index = 0, Depth = 0;
    };
    // Menu-section nesting through AddMenu and AddMenuIf, and submenu levels built at once, stop
    // at this depth (error -33).
    static constexpr int MaxMenuNesting = 16;
    // One build (a CreateMenu, or a submenu opening) adds at most this many items and reports
    // at most MaxMenuReports faults; beyond either it stops with a "Menu_Err" entry.
    int MaxMenuItems = 10000;
    int MaxMenuReports = 100;

    // The engine's own pop-up menu (its pictures: SmallImages), made on first use.
    TPopupMenu* PopupMenu();
    TMenuInfo MenuInfo;
    // Appends the section's items to a main menu, a menu item or a pop-up menu; any other
    // component gets them in the engine's pop-up menu, popped up at the caret of an editor whose
    // caret is in a tag or a style block, else at the pointer.
    void CreateMenu(TComponent* Component, const AnsiString& File, const AnsiString& Section);
    void BuildMenuSection(TMenuItem* Parent, const AnsiString& File, const AnsiString& Section, int Index, int Depth);
    // The lines of the section's chosen block; 1, or a negative error code.
    int LoadMenuSection(std::vector<AnsiString>& Lines, const AnsiString& File, const AnsiString& Section);
    // Builds Lines from Index at Depth into Parent; the index of the last line it consumed.
    int BuildMenuLevel(const AnsiString& File, const AnsiString& Section, TMenuItem* Parent,
                       const std::vector<AnsiString>& Lines, int Index, int Depth);
    // Fields as written: the function and its arguments are read from them; targets and list
    // names are substituted as values, conditions as they are evaluated.
    int RunMenuFunction(const AnsiString& File, TMenuItem* Parent, const std::vector<AnsiString>& Fields, int Depth);
    int RunReservedWord(TMenuItem* Parent, const std::vector<AnsiString>& Fields, int Depth);
    // Applies and removes the option fields (as written; their arguments are substituted as
    // values); the rest is the command.
    void ApplyMenuOptions(TMenuItem* Item, const AnsiString& File, std::vector<AnsiString>& Fields);
    static void ParseMenuTarget(const AnsiString& Text, const AnsiString& CurrentFile, AnsiString& File, AnsiString& Section);
    // The lines of structure NAME of kind KIND in the file, each "key=value"; 1 or an error code.
    int ReadMenuStructure(const AnsiString& File, const AnsiString& Kind, const AnsiString& Name, std::vector<AnsiString>& Out);
    // Logs a fault and, unless it is a warning, appends the error item; the code unchanged.
    int ReportMenuError(TMenuItem* Parent, int Code, const AnsiString& File, const AnsiString& Text);
    // Fields at Separator; a separator between the first "(" and the first ")" does not split.
    static void SplitMenuFields(const AnsiString& Text, char Separator, std::vector<AnsiString>& Out);
    // Joined with Separator; with Quote every field holding the separator is put in quotes.
    static AnsiString JoinMenuFields(const std::vector<AnsiString>& Fields, char Separator, bool Quote);
    TMenuItem* AddMenuSeparator(TMenuItem* Parent);
    // An item that runs Command (statements written by the program, separated by ",") when chosen.
    TMenuItem* AddCommandItem(TMenuItem* Parent, const AnsiString& Caption, const AnsiString& Command, int ImageIndex,
                              bool Enabled);
    // An item that calls Function with Args as they stand when chosen; Text is what it shows in
    // the command store.
    TMenuItem* AddCallItem(TMenuItem* Parent, const AnsiString& Caption, const AnsiString& Function,
                           std::vector<AnsiString> Args, int ImageIndex, bool Enabled);
    void MenuCommandClick(TObject* Sender);
    void SubMenuClick(TObject* Sender);
    static void ClearMenu(TMenuItem* Item);

    // The built-in lists of menu definitions ------------------------------------------------------
    void BuildEditTagMenu(TMenuItem* Parent);
    void BuildAttributeLogMenu(TMenuItem* Parent);
    void BuildUserTagMenu(TMenuItem* Parent, const AnsiString& Folder);
    void BuildColorList(TMenuItem* Parent, bool Css, const AnsiString& Arg);
    void BuildTargetList(TMenuItem* Parent, const AnsiString& Arg);
    // The HTML palette of that name (HP_FONT ...) appended to Parent; false for another name.
    bool BuildPalette(TMenuItem* Parent, const AnsiString& Name);
    // Calls Function (a built-in or a user function) with Args as values, as one run.
    void RunCall(const AnsiString& Function, const std::vector<AnsiString>& Args);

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
    // Substitutes every variable name written in Text by its value, which goes in as it stands
    // and is not searched for names again. In an assignment (a "=" outside brackets, no "==" or
    // "#=") only the text after the "=" is substituted, unless Whole.
    TScriptText Expand(const AnsiString& Text, bool Whole = false) const;
    AnsiString ExpandVariables(const AnsiString& Text) const { return Expand(Text).Text(); }
    // A written statement: substituted, then run as an assignment.
    void AssignVariable(const AnsiString& Statement);
    // A written statement: substituted, then run as a call when it is one; Statement becomes the
    // substituted text with the call replaced by its quoted result.
    bool DispatchCall(AnsiString& Statement);
    // The same on a statement already substituted.
    bool DispatchCall(TScriptText& Statement);
    void AssignVariable(const TScriptText& Statement);
    // Runs a substituted statement: its call, then its assignment.
    void RunStatement(TScriptText& Statement);
    // Splits at each written separator outside written double quotes; pieces trimmed and
    // unquoted once (written blanks and quotes only).
    static void SplitArguments(const TScriptText& Text, std::string_view Separator, std::vector<AnsiString>& Out);
    static int PosOutsideBrackets(const TScriptText& Text, char Target, char Open = '(', char Close = ')');
    static int LastDotBeforeBracket(const TScriptText& Text);
    bool CallBuiltin(AnsiString& CallText, const AnsiString& Name, const std::vector<AnsiString>& Args);
    bool CallHostMethod(AnsiString& CallText, const AnsiString& Path, const AnsiString& Method, const std::vector<AnsiString>& Args);
    void RunUserFunction(const AnsiString& CallText);
    // The user function Name; with AsValues $var0 ... take the arguments as they stand, else as
    // assigned. False when no included file defines it.
    bool RunUserFunctionWith(const AnsiString& Name, const std::vector<AnsiString>& Args, bool AsValues);
    bool EvaluateCondition(const AnsiString& Condition, bool AsWritten);
    static void PutResult(AnsiString& CallText, const AnsiString& Name, const AnsiString& Result);

    const std::vector<TVarInfo>& Variables() const { return FVariables; }
    // The value of a variable; Found tells whether it exists.
    AnsiString VariableValue(const AnsiString& Name, bool* Found = nullptr) const;
    // Sets a variable to a value as it stands (no trimming, unquoting or substitution).
    void SetVariable(const AnsiString& Name, const AnsiString& Value);
    void SetContextVariables(TObject* Sender);
    // A variable the engine sets itself: the value trimmed and without one enclosing pair of
    // double quotes, as an assignment takes it, but never substituted (it is data).
    void SetContextVariable(const AnsiString& Name, const AnsiString& Value);

    // The caret context of an editor: computed, and published as the $caret. variables.
    void RenewCaretInfo(TEditor* Editor);
    void ReadCaretContext(TEditor* Editor, CaretInfo& Info);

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
    // menu item. Opened by an error, it leaves the keys where the user is typing.
    void ShowScriptAssist(bool TakeKeys = true);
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
    // Every command and on-demand submenu of the built menus; an item's Tag is its index
    // negated. The place of an item that is gone (a menu built again) serves the next one.
    std::vector<TMenuCommand> MenuCommands;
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
    static AnsiString TooLargeText();
    void WarnTrailingSemicolon(const AnsiString& Statement);
    // A statement threw: its list ends, logged, with the fatal-error box once per run.
    void StatementFailed(const AnsiString& Statement);
    // A call whose name came from a value: reported, never run; it yields an empty value.
    void RefuseCall(AnsiString& CallText, const AnsiString& Object, int Kind);
    // The earliest variable at or after table index Min whose name stands at byte P of S.
    const TVarInfo* VariableAt(std::string_view S, size_t P, size_t Min) const;
    // Starts a run when none is going on; false for a nested one.
    bool BeginRun();
    // Runs Body as a run of its own (nested in the run going on, if any); What names it in a
    // fatal error's entry.
    void RunGuarded(const std::function<void()>& Body, const AnsiString& What);
    void EndRun(bool Outer);
    void HandleAbort(const EKvsAbort& E, bool Outer);
    void RestartClock();
    // The time the user takes over a box or dialog of a run is not the run's: the run's budget
    // goes on from where it was when the wait began (Start, from BeginUserWait).
    int64_t BeginUserWait() const;
    void EndUserWait(int64_t Start);
    // A message box of the script. From the second box of one run on, a box with the OK button
    // alone also offers Cancel, which (as Escape does) stops the run, so that a script that
    // keeps showing boxes can always be stopped; its script still sees OK. Boxes with other
    // buttons ask at every fifth box of a run whether to go on. The script's answer.
    int ScriptBox(const AnsiString& Text, const AnsiString& Caption, int Flags);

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

    // Script menus.
    TMenuItem* NewMenuItem(TMenuItem* Parent, const AnsiString& Caption, int ImageIndex);
    // Keeps Command for Item and answers its place in MenuCommands.
    int StoreMenuCommand(TMenuItem* Item, TMenuCommand Command);
    // The statements joined with ",", as the command store shows them.
    static AnsiString CommandText(const std::vector<TScriptText>& Statements);
    void ShowMenuAt(TComponent* Component);
    void AppendDefaultList(TMenuItem* Parent, const AnsiString& Name, int& Code);
    void StartMenuBuild();
    bool MenuBuildStopped(TMenuItem* Parent, const AnsiString& Line);
    std::unique_ptr<TPopupMenu> FPopupMenu;
    int FMenuNesting = 0;   // sections and submenu levels being built, one inside the other
    int FMenuItems = 0;     // items and reports of the build going on
    // Beside MenuCommands: the item each command is for, null once that item is gone.
    std::vector<std::unique_ptr<TAlive>> FMenuCommandItems;
    std::vector<size_t> FFreeMenuCommands;  // places whose items were gone at the last look
    size_t FMenuCommandsStored = 0;         // commands stored since the last look
    int FMenuReports = 0;
    bool FMenuStopped = false;

    // State of the run going on.
    int FDepth = 0;
    int FRuns = 0;
    bool FAborting = false;
    bool FFatalShown = false;  // the fatal-error box has been shown in this run
    int FRunBoxes = 0;         // script boxes shown in this run
    mutable bool FTooLarge = false;  // a text would have passed MaxTextSize
    int64_t FDeadline = 0;  // monotonic milliseconds
    mutable int64_t FNextPoll = 0;
};

// The decimal text of an integer.
AnsiString IntToText(long long Value);
