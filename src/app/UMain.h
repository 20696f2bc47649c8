// The main window: its controls, its life from creation to destruction, its settings and its window messages, and the services every window of the program reaches through Main.
#pragma once

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "editor/EditorEx.h"
#include "files/Tanypicture.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/IniFiles.h"
#include "vcl/Lists.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/Timers.h"

class THTMLLexer;
class TImage;
class TImageList;
class TPrintDialog;
class TThread;
class TPrinterSetupDialog;
class TSaveDialog;

// Companions of subsystems that are wired in as they are built; until then their members stay
// null and the calls into them are skipped.
class TAppInfo;
class THtmlMethod;
class TKvsScript;
class TSensor;
class TStyleInspector;
class TUserTag;
class TSearch;
class TClassFinder;
class TSmartEdit;
class TKeyAssist;
class TTextNavi;

// The program folder: where the executable lies, without a trailing '/'. Settings files, the
// Temp folder and the data folders live in it. Tests point it at a folder of their own.
AnsiString ProgramFolder();
void SetProgramFolder(const AnsiString& Folder);

// Window messages the main window takes from other programs and from a second instance.
constexpr UINT WM_CLOSEACTIVEDOCUMENT = WM_USER + 100;
constexpr UINT WM_OPENPARAMLIST = WM_USER + 101;

// True from the start of the update check until its result has arrived; the main window does
// not close meanwhile.
extern bool VersionCheckRunning;
// The server the update check asks: the maker's host (tests point it at a loopback server).
extern AnsiString VersionCheckHost;

// The file selector's list box: a right press leaves the selection to the handler.
TListBox* NewFileSelectorBox(TComponent* Owner);

class TMain : public TForm {
public:
    explicit TMain(TComponent* AOwner);
    ~TMain() override;

    // Form components -----------------------------------------------------------------------
    TMainMenu* MainMenu = nullptr;
    TMenuItem* FileMenu = nullptr;
    TMenuItem* Exit1 = nullptr;
    TMenuItem* HelpMenu = nullptr;
    TMenuItem* About1 = nullptr;
    TCoolBar* MainCoolBar = nullptr;
    TToolBar* MainToolBar = nullptr;
    TToolBar* HtmlToolBar = nullptr;
    TToolBar* ScriptToolBar = nullptr;
    TToolBar* SearchToolBar = nullptr;
    // The search sensor's keyword; its list is the keyword history, newest first.
    TComboBox* SearchBox = nullptr;
    TToolBar* SearchSideToolBar = nullptr;
    TToolButton* ExecuteSearchSensor = nullptr;
    TPanel* FileBarPanel = nullptr;
    TPageScroller* FileBarScroller = nullptr;  // scrolls FileBar when its tabs do not fit
    TToolBar* FileBar = nullptr;
    TToolBar* FileBarSideToolBar = nullptr;
    TToolButton* ActiveLeftSideTab2 = nullptr;
    TToolButton* ActiveRightSideTab2 = nullptr;
    TToolButton* FileBarTabListButton = nullptr;
    TToolButton* CloseCurrentFile2 = nullptr;
    TToolButton* ToolButton9 = nullptr;  // closes every document
    TPageControl* LeftPanel = nullptr;
    TTabSheet* FileSelectorSheet = nullptr;
    TListBox* FileSelector = nullptr;
    TTabSheet* UserTagSheet = nullptr;
    TPanel* UserTagPanel = nullptr;
    TSplitter* LeftSplitter = nullptr;
    TPanel* ExpansionPanel = nullptr;
    TToolBar* ExpansionToolBar = nullptr;
    TToolButton* StyleInspectorSwitch = nullptr;
    TToolButton* ClassFinderSwitch = nullptr;
    TToolButton* ExpansionPanelOff = nullptr;
    TPanel* StyleInspectorPanel = nullptr;
    TPanel* InspectorPanel = nullptr;
    TPanel* StyleInspectorTitlePanel = nullptr;  // the definition set's name and status
    TPanel* ClassFinderBasePanel = nullptr;
    TPanel* ClassFinderPanel = nullptr;
    TSplitter* RightSplitter = nullptr;
    TPanel* SensorPanel = nullptr;
    TListView* SensorView = nullptr;
    TSplitter* BottomSplitter = nullptr;
    TStatusBar* StatusBar = nullptr;
    TEditorEx* Memo = nullptr;
    THTMLLexer* HTMLLexer = nullptr;
    TSaveDialog* SaveDialog = nullptr;
    // The file bar's menus: of a tab's right button, and of a click on a tab's icon; Tag holds
    // the index of the tab they were opened on.
    TPopupMenu* FileBarMenu = nullptr;
    TPopupMenu* FileTabMenu = nullptr;
    TPrintDialog* PrintDialog = nullptr;
    TPrinterSetupDialog* PrinterSetupDialog = nullptr;
    // Saving, closing, printing, browsing and help commands (the File, Browse and Help menus).
    TMenuItem* AddSave1 = nullptr;
    TMenuItem* SaveAs1 = nullptr;
    TMenuItem* SaveAll1 = nullptr;
    TMenuItem* CloseCurrentFile1 = nullptr;
    TMenuItem* CloseAllFiles1 = nullptr;
    TMenuItem* PrintOut1 = nullptr;
    TMenuItem* PrintOption1 = nullptr;
    TMenuItem* BrowseMenu = nullptr;
    TMenuItem* BrowseCurrentFile1 = nullptr;
    TMenuItem* BrowseIndexFile1 = nullptr;
    TMenuItem* ShowKeybordMap1 = nullptr;
    TMenuItem* OpenReadmeText1 = nullptr;
    TMenuItem* OpenInfoText1 = nullptr;
    TMenuItem* OpenHomepage1 = nullptr;
    TMenuItem* SendMail1 = nullptr;
    TTimer* BackUpTimer = nullptr;
    // The mini icons of the small tool bars (UMainIcons.cpp).
    TImageList* MiniIconList = nullptr;
    TMenuItem* GetLatestInfo = nullptr;

    // Members ---------------------------------------------------------------------------------
    TPopupMenu* SubFolderMenu = nullptr;
    TPopupMenu* QuickFavoriteMenu = nullptr;
    TPopupMenu* InspectorFileMenu = nullptr;
    TPopupMenu* EditorProfileMenu = nullptr;
    TSmartEdit* SmartEdit = nullptr;
    TKeyAssist* KeyAssist = nullptr;
    TTextNavi* TextNavi = nullptr;
    TShiftState LastKeyShift = 0;
    std::unique_ptr<TBitmap> PreviewBitmap;
    TAppInfo* AppInfo = nullptr;
    THtmlMethod* HtmlMethod = nullptr;
    TKvsScript* Script = nullptr;
    TSensor* Sensor = nullptr;
    TStyleInspector* Inspector = nullptr;
    TUserTag* UserTag = nullptr;
    TSearch* Search = nullptr;
    TClassFinder* ClassFinder = nullptr;
    AnsiString HtmlExtensions = "*.htm;*.html;*.shtml;*.shtm;";
    AnsiString PictureExtensions = "*.gif;*.bmp;*.jpg;*.jpeg;*.png;*.wmf;*.tif;";

    // The files named on the command line, opened at the end of start-up.
    std::vector<AnsiString> CommandLinePaths;

    // Settings-file service -------------------------------------------------------------------
    // A file name that does not start with '/' lies in the program folder. Each call reads or
    // writes the file itself. Writes raise EIniFileException ("%s に書き込めません").
    static AnsiString ResolveIniFile(const AnsiString& FileName);
    static AnsiString ReadIniString(const AnsiString& FileName, const AnsiString& Section, const AnsiString& Key,
                                    const AnsiString& Default);
    static int ReadIniInteger(const AnsiString& FileName, const AnsiString& Section, const AnsiString& Key,
                              int Default);
    static void WriteIniString(const AnsiString& FileName, const AnsiString& Section, const AnsiString& Key,
                               const AnsiString& Value);
    static void WriteIniInteger(const AnsiString& FileName, const AnsiString& Section, const AnsiString& Key,
                                int Value);
    // Appends the numbered list of Section to List, at most MaxCount items; true when its total
    // is not 0. A total that is not a decimal integer raises EConvertError.
    static bool ReadIniList(const AnsiString& FileName, const AnsiString& Section, TStrings* List,
                            int MaxCount = INT_MAX);
    // Cuts List to MaxCount items (the caller's list too), then writes total and the items in
    // one write; an item the file cannot carry (a line break) is left out of the file.
    static void WriteIniList(const AnsiString& FileName, const AnsiString& Section, TStrings* List, int MaxCount);
    // Replaces List by the parts of Text between the delimiters (double-byte aware).
    static void SplitText(const AnsiString& Text, const AnsiString& Delimiter, TStrings* List);

    // Dialog and file services ----------------------------------------------------------------
    static void CloseOnEscape(TForm* Form, int Key);
    // A dialog's key-down with the form seeing keys first: Enter runs Ok (the dialog's default
    // button, the key consumed), Escape closes the dialog.
    static void DialogKeyDown(TForm* Form, WORD& Key, const std::function<void()>& Ok);
    static void PlaceUnderCaret(TControl* Dialog, TControl* Reference);
    static bool BrowseForFolder(HWND Owner, AnsiString& Folder, const AnsiString& Initial);
    bool ShowStyleApplyDialog(TComponent* Owner, AnsiString& Value, AnsiString& AttributeName,
                              const AnsiString& ElementName);
    bool ShowStyleSheetBuilder(TComponent* Owner, AnsiString& StyleText);
    bool PickColor(TComponent* Owner, TColor& Color);
    bool PickColorFromCode(TComponent* Owner, const AnsiString& Code, TColor& Color);
    // The colour a text names: "#RRGGBB", "#RGB" (each digit doubled), a colour name (black when
    // unknown); -1 for anything else.
    static TColor ColorFromCode(const AnsiString& Code);
    static AnsiString TreeNodePath(TTreeView* Tree, TTreeNode* Node, const AnsiString& Separator);
    static void AddSubFolderNodes(TTreeView* Tree, TTreeNode* Parent, const AnsiString& Folder, int ImageIndex,
                                  int SelectedIndex);
    static void EnumFonts(TStrings* List, int Filter);
    static AnsiString GetSpecialFolder(int Index);
    static bool IsValidFileName(const AnsiString& Name);
    // Size: bytes (-1 for a folder or a missing path); DateText: the last write, local time.
    static void GetFileDetails(const AnsiString& Path, AnsiString& TypeName, AnsiString& DateText, int64_t& Size);
    // The Japanese name of a file's kind: the program's own for the kinds of the web, else the
    // system's when it has a Japanese one, else the extension's letters and "ファイル".
    static AnsiString FileTypeText(const AnsiString& Path);
    static AnsiString FormatFileSize(int64_t Size);
    // The listings leave out entries whose names have no code page 932 form: no command may
    // reach another file through a damaged name. ListFiles takes a file whose "*" + extension
    // + ";" is one whole item of Masks ("*.*;" takes every file). Both list in name order,
    // letter case ignored.
    static void ListSubFolders(TStrings* List, const AnsiString& Folder);
    static void ListFiles(TStrings* List, const AnsiString& Folder, const AnsiString& Masks);
    static bool HasSubFolders(const AnsiString& Folder);

    // Shell services and browser preview ------------------------------------------------------
    // Window is the owner of what the desktop shows; Parameters, when given, are the arguments
    // of the program Path names (read as a command line is, but never given to a shell).
    void ShellOpen(TWinControl* Window, const AnsiString& Path, const AnsiString& Parameters = "");
    // Browser: a program path, empty for the default browser, "NULL" for the default browser
    // without preview processing.
    void BrowseFile(const AnsiString& Path, const AnsiString& Browser);
    void ShowFileProperties(const AnsiString& Path);
    // Both true when the operation failed.
    bool DeleteToRecycleBin(const AnsiString& Path, HWND Owner);
    // The two halves of DeleteToRecycleBin: the user's yes (true also when Path is gone) and the
    // move (true when done; a failure is reported).
    bool ConfirmRecycle(const AnsiString& Path);
    bool RecycleOrSay(const AnsiString& Path);
    bool MoveWithUndo(const AnsiString& Source, const AnsiString& Target, HWND Owner);
    static void ReplaceInLines(TStrings* List, const AnsiString& Find, const AnsiString& Replacement);
    // Seams into the document manager for the commands above.
    AnsiString CurrentFolder() const;
    AnsiString HelpFolder() const;
    // Runs the save command on the active document.
    void SaveActiveDocument();
    // The full path of the tab at Index, empty when there is none; the tab the file bar's
    // tab menu was opened on.
    AnsiString TabPathAt(int Index) const;
    int FileTabMenuIndex() const;
    // Whether the path's extension is one of HtmlExtensions (letter case counting).
    bool IsHtmlPath(const AnsiString& Path) const;
    void BrowseCurrentFileClick(TObject* Sender);
    void OpenTabByBrowserClick(TObject* Sender);
    void BrowseIndexFileClick(TObject* Sender);
    void OpenFileByBrowserClick(TObject* Sender);
    void OpenLinkByBrowserClick(TObject* Sender);
    void ShowKeybordMapClick(TObject* Sender);
    void OpenReadmeTextClick(TObject* Sender);
    void OpenInfoTextClick(TObject* Sender);
    // The keyboard map page: every menu command that has a key, with its key and menu.
    AnsiString KeyMapPage() const;
    // Opens a file of the help folder (in the browser when Browse); says so when it is missing.
    bool OpenHelpFile(const AnsiString& Name, bool Browse);
    void OpenHomepageClick(TObject* Sender);
    void SendMailClick(TObject* Sender);

    // Pictures and the picture browser (UMainPictures.cpp) ---------------------------------------
    std::unique_ptr<TAnyPicture> AnyPicture = std::make_unique<TAnyPicture>();
    // The small icons (16 by 16) that menus, lists, the picture browser, the sensors and scripts
    // take by index (UMainIcons.cpp); made when the window is created, or on first use.
    TImageList* SmallIconList = nullptr;
    TImageList* SmallIcons();
    // Picture Index of SmallIconList, centred in Image over the image's parent's colour.
    void ShowSmallIcon(TImage* Image, int Index);
    void ShowPictureBrowserClick(TObject* Sender);
    void OpenLinkByPictureBrowserClick(TObject* Sender);
    // Opens the picture browser when it is closed and shows Path there, switching to its folder.
    void ShowPictureInBrowser(const AnsiString& Path);

    // Clip log, update check and information store (UMainClipNews.cpp) --------------------------
    void ShowClipLogClick(TObject* Sender);
    // The cache name of a server path: every "/" becomes "_", then every "." goes, then every
    // backslash becomes "_".
    static AnsiString CacheNameOfUrl(const AnsiString& Path);
    // Evaluates the downloaded version file and announces a newer version; ends the update check.
    void VersionCheckDone(TObject* Sender);
    void GetLatestInfoClick(TObject* Sender);
    // Opens a new information store window for the information file Path on Host.
    void OpenNewsbox(const AnsiString& Host, const AnsiString& Path);

    // Printing ----------------------------------------------------------------------------------
    void PrintOutClick(TObject* Sender);
    void PrintOptionClick(TObject* Sender);

    // Events ----------------------------------------------------------------------------------
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormDestroy(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void Exit1Click(TObject* Sender);
    void About1Click(TObject* Sender);
    // Files dropped on the editor are opened as files dropped on the window are.
    void MemoDropFiles(TObject* Sender, HDROP Drop, int KeyState, TPoint Point);

    // Window messages -------------------------------------------------------------------------
    // WM_DROPFILES carries in WParam the address of the dropped paths (a
    // std::vector<AnsiString>), the drop handle of this platform.
    void Dispatch(TMessage& Message) override;
    void WMDropFiles(TMessage& Message);
    void WMCloseActiveDocument(TMessage& Message);
    void WMOpenParamList(TMessage& Message);

    // 0 while the style inspector's page is visible, else 1 while the class finder's is, else 99.
    int ExpansionPage() const;

    // Tool buttons, menus, status bar and expansion panel (UMainStatus.cpp) -------------------
    void UpdateToolButtons();
    // The command a button of MainToolBar runs, by the name of its handler ("EditUndoClick",
    // "ToggleLeftPanel", ...): the tool-bar builder records it, the state refresh reads it.
    void SetButtonCommand(TToolButton* Button, const AnsiString& Command);
    AnsiString ButtonCommand(const TToolButton* Button) const;
    // The editor's change while the document manager is ready: the active tab is modified
    // and the caption carries the mark once.
    void MarkActiveModified();
    static void ClearMenuItems(TMenuItem* Item);
    void BuildHelpListMenu(TMenuItem* Item);
    void StatusBarResize(TObject* Sender);
    // The caret panel's font, for drawing it and for sizing it.
    void SetCaretPanelFont(TCanvas* Canvas);
    void StatusBarDrawPanel(TStatusBar* Bar, TStatusPanel* Panel, const TRect& Rect);
    void StatusBarMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The panel under x (client coordinates), -1 on a border or right of the last panel.
    static int StatusBarPanelAt(TStatusBar* Bar, int X);
    // 0 the style inspector, 1 the class finder, any other value hides the panel.
    void ShowExpansionPage(int Page);
    void StyleInspectorSwitchClick(TObject* Sender);
    void ClassFinderSwitchClick(TObject* Sender);
    void ExpansionPanelOffClick(TObject* Sender);
    void ExpansionPanelResize(TObject* Sender);
    void RightSplitterPaint(TObject* Sender);
    void LeftPanelResize(TObject* Sender);
    void LeftPanelChange(TObject* Sender);

    // Editor host, commands and colour profiles (UMainEdit.cpp, UMainCommands.cpp, UMainMenus.cpp,
    // UMainProfile.cpp) ------------------------------------------------------------------------
    // Menu items that the handlers read or mark; every other command item is reached by name.
    TMenuItem* EditMenu = nullptr;
    TMenuItem* FindMenu = nullptr;
    TMenuItem* ShowMenu = nullptr;
    TMenuItem* ToolMenu = nullptr;
    TMenuItem* ConvertionMenu = nullptr;
    TMenuItem* FavoriteMenuItem = nullptr;  // the Favourites menu, named "FavoriteMenu"
    TMenuItem* OptionMenu = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    TPopupMenu* LinkSensorMenu = nullptr;
    TPopupMenu* ColorSensorMenu = nullptr;
    TPopupMenu* ClassSensorMenu = nullptr;
    TPopupMenu* SearchSensorMenu = nullptr;
    TPopupMenu* ClassFinderMenu = nullptr;
    TPopupMenu* ClassFinderViewMode = nullptr;
    TPopupMenu* UserTagMenu = nullptr;
    TMenuItem* Item(const AnsiString& Name) const;  // a menu item of this window by name
    // The closed-file list of the File menu and the help documents of the Help menu, rebuilt
    // each time their menu opens.
    TMenuItem* ClosedFileLog = nullptr;
    TMenuItem* HelpListMenu = nullptr;
    void FileMenuClick(TObject* Sender);
    void HelpMenuClick(TObject* Sender);
    void HelpListItemClick(TObject* Sender);
    void ExecuteLinkByAppClick(TObject* Sender);
    void OpenLinkFolderClick(TObject* Sender);

    // One editor colour profile in memory. Colours are 0x00BBGGRR, clNone for "the editor's own".
    struct TokenStyle {
        TColor Color = clNone;
        TColor BkColor = clNone;
        TFontStyles Style = 0;  // bold 1, italic 2, underline 4, strike-out 8
    };
    struct ColorPair {
        TColor Color = clNone;
        TColor BkColor = clNone;
    };
    struct MemoProfileInfo {
        AnsiString FileName;
        ColorPair Ruler, Leftbar, EofMark, RetMark, Underline, DBSpaceMark, SpaceMark, TabMark, Selection;
        TokenStyle Base, Tag, Element, Attribute, Value, Reserved, Url, Mail, Comment, MKakko, Php, Jsp;
    };
    static void LoadMemoProfile(MemoProfileInfo& Info, TStrings* Words, const AnsiString& Path);
    static void ReadTokenStyle(TIniFile& Ini, const AnsiString& Section, TokenStyle& Style);
    static void SaveMemoProfile(const MemoProfileInfo& Info, TStrings* Words, const AnsiString& Path);
    static void WriteTokenStyle(TIniFile& Ini, const AnsiString& Section, TColor Color, TColor BkColor,
                                TFontStyles Style);
    void ApplyMemoProfile(const MemoProfileInfo& Info, TStrings* Words);
    // Loads, applies and remembers the profile of the program folder named Name; a missing one
    // falls back to "標準.editor", which is written with its defaults when it is missing too.
    void LoadEditorProfile(const AnsiString& Name);
    // The main editor's display settings onto another editor (not its token colours).
    static void CopyEditorSettings(TEditor* Source, TEditor* Target);

    // Editor host
    void MemoChange(TObject* Sender);
    void MemoMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void MemoMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void MemoMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void MemoMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void MemoMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void MemoKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void MemoKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
    void MemoKeyPress(TObject* Sender, char& Key);
    void MemoResize(TObject* Sender);
    void MemoCaretMoved(TObject* Sender);
    void MemoSelectionChange(TObject* Sender, bool Selected);
    void SmartSelect(TEditor* Editor, TShiftState Shift);
    AnsiString TokenAtCaret(TEditor* Editor);
    // The kind of the editor's token under a client point (21 URL, 22 mail address, else other)
    // and its text; 0 until token picking is wired in.
    int TokenKindAt(TEditor* Editor, int X, int Y, AnsiString* Text);
    void OpenLink(const AnsiString& Address);  // a Ctrl+clicked URL or "mailto:" address
    // What every editor of the program does with the mouse and keys, the main editor's and the
    // template window's alike: a press's default action (smart selection on a double click,
    // Ctrl+click on a link), the cursor over the text, Insert, Shift+Insert, Shift+Delete and
    // Ctrl+Alt+Tab (true when Key was one of them), and Tab over a tag or a selection.
    void EditorMouseDownAction(TEditor* Editor, TShiftState Shift, int X, int Y);
    void EditorMouseCursor(TEditor* Editor, TShiftState Shift, int X, int Y);
    bool EditorCommonKey(TEditor* Editor, WORD& Key, TShiftState Shift);
    void EditorTabKey(TEditor* Editor, char& Key, TShiftState Shift);

    // Edit, find and conversion commands
    void SelectLine(TEditor* Editor);
    void SwapClipboard(TEditor* Editor);
    void PasteFromFile(TEditor* Editor, TOpenDialog* Dialog);
    void EditMenuClick(TObject* Sender);
    void EditUndoClick(TObject* Sender);
    void EditRedoClick(TObject* Sender);
    void EditCutClick(TObject* Sender);
    void EditCopyClick(TObject* Sender);
    void EditPasteClick(TObject* Sender);
    void ReplaceClipMenuClick(TObject* Sender);
    void PasteFromFileMenuClick(TObject* Sender);
    void SelectAllTextClick(TObject* Sender);
    void SelectLineUnderPosClick(TObject* Sender);
    void SelectWordUnderPosClick(TObject* Sender);
    void DeleteSelTextClick(TObject* Sender);
    void DeleteWordClick(TObject* Sender);
    void BoxSelectionModeClick(TObject* Sender);
    void EnableWordWrapClick(TObject* Sender);
    void FindMenuClick(TObject* Sender);
    void FindWordsClick(TObject* Sender);
    void ReplaceWordsClick(TObject* Sender);
    void FindToTopClick(TObject* Sender);
    void FindToBottomClick(TObject* Sender);
    void toUpperMenuClick(TObject* Sender);
    void toLowerMenuClick(TObject* Sender);
    void toSpecialMenuClick(TObject* Sender);
    void toNormalMenuClick(TObject* Sender);
    void toHankakuMenuClick(TObject* Sender);
    void toZenkakuMenuClick(TObject* Sender);
    void toZenkakuKataMenuClick(TObject* Sender);
    void toZenkakuHiraMenuClick(TObject* Sender);
    void RefreshTagFormatInSelectionClick(TObject* Sender);
    void DeleteAllTagsInSelectionClick(TObject* Sender);
    void CloseNearTagClick(TObject* Sender);
    void DeleteEndLineSpaceClick(TObject* Sender);
    void AddBrEachEndLineClick(TObject* Sender);

    // The Make menu (UMainMake.cpp): one handler per command, named after its menu item. Each
    // works on Memo at its selection through HtmlMethod; the options of [HTML] are read at every
    // click. A menu item's Tag is its picture in HtmlButtonList.
    TMenuItem* MakeMenu = nullptr;
    TImageList* HtmlButtonList = nullptr;
    // A picture of a short label on a rounded plate of Color, at the size of List, appended to it.
    static void AddLabelPicture(TImageList* List, const AnsiString& Label, TColor Color);
    void TagStyleCssClick(TObject* Sender);
    void TagScriptClick(TObject* Sender);
    void TagNoscriptClick(TObject* Sender);
    void BuildScriptHistoryBackClick(TObject* Sender);
    void BuildScriptHistoryForwardClick(TObject* Sender);
    void TagNoframesClick(TObject* Sender);
    void TagHeadClick(TObject* Sender);
    void TagTitleClick(TObject* Sender);
    void TagBClick(TObject* Sender);
    void TagIClick(TObject* Sender);
    void TagUClick(TObject* Sender);
    void TagTTClick(TObject* Sender);
    void TagBlinkClick(TObject* Sender);
    void TagSClick(TObject* Sender);
    void SetStrikeClick(TObject* Sender);
    void TagEMClick(TObject* Sender);
    void TagStrongClick(TObject* Sender);
    void TagSupClick(TObject* Sender);
    void TagSubClick(TObject* Sender);
    void TagBigClick(TObject* Sender);
    void TagSmallClick(TObject* Sender);
    void TagQClick(TObject* Sender);
    void TagBlockQuoteClick(TObject* Sender);
    void TagAddressClick(TObject* Sender);
    void TagCodeClick(TObject* Sender);
    void TagVarClick(TObject* Sender);
    void TagKBDClick(TObject* Sender);
    void TagSampClick(TObject* Sender);
    void TagCiteClick(TObject* Sender);
    void TagDFNClick(TObject* Sender);
    void TagINSClick(TObject* Sender);
    void TagDELClick(TObject* Sender);
    void TagAbbrClick(TObject* Sender);
    void TagAcronymClick(TObject* Sender);
    void TagULClick(TObject* Sender);
    void TagOLClick(TObject* Sender);
    void TagDLClick(TObject* Sender);
    void TagLIClick(TObject* Sender);
    void TagDTClick(TObject* Sender);
    void TagDDClick(TObject* Sender);
    void BuildListClick(TObject* Sender);
    void TagBRClick(TObject* Sender);
    void TagNoBrClick(TObject* Sender);
    void TagWBRClick(TObject* Sender);
    void TagPClick(TObject* Sender);
    void TagDivLeftClick(TObject* Sender);
    void TagCenterClick(TObject* Sender);
    void TagDivRightClick(TObject* Sender);
    void TagDivClick(TObject* Sender);
    void TagSpanClick(TObject* Sender);
    void TagClearBrClick(TObject* Sender);
    void TagPreClick(TObject* Sender);
    void TagCommentClick(TObject* Sender);
    void TagObjectClick(TObject* Sender);
    void TagEmbedClick(TObject* Sender);
    void BuildTableExClick(TObject* Sender);
    void TagInputFileClick(TObject* Sender);
    void TagFieldsetClick(TObject* Sender);
    void TagLegendClick(TObject* Sender);
    void TagMarqueeClick(TObject* Sender);
    void TagBgsoundClick(TObject* Sender);
    void ClearInsertTagLogClick(TObject* Sender);
    // The Make-menu commands that insert what a tag dialog, a builder or a value dialog makes
    // (UMainTagDialogs.cpp); their items stay disabled until their dialogs exist.
    void BuildStyleClick(TObject* Sender);
    void TagDivCssClick(TObject* Sender);
    void TagSpanCssClick(TObject* Sender);
    void InsertStyledPair(const AnsiString& Element);
    void TagLinkCssClick(TObject* Sender);
    void BuildScriptRoleOverClick(TObject* Sender);
    void BuildScriptOpenWindowClick(TObject* Sender);
    void BuildScriptStatusMsgClick(TObject* Sender);
    void TagFramesetClick(TObject* Sender);
    void TagFrameClick(TObject* Sender);
    void TagIframeClick(TObject* Sender);
    void BuildFrameClick(TObject* Sender);
    void BuildDocumentClick(TObject* Sender);
    void TagBodyClick(TObject* Sender);
    void TagDoctypeClick(TObject* Sender);
    void TagMetaInfoClick(TObject* Sender);
    void TagMetaCharClick(TObject* Sender);
    void TagAutoReloadClick(TObject* Sender);
    void TagBaseClick(TObject* Sender);
    void TagBasefontClick(TObject* Sender);
    void TagLinkClick(TObject* Sender);
    void SetFontClick(TObject* Sender);
    void SetHeadingClick(TObject* Sender);
    void BuildGradationStrClick(TObject* Sender);
    void TagRubyClick(TObject* Sender);
    void TagHrClick(TObject* Sender);
    void TagAClick(TObject* Sender);
    void TagSetAnchorClick(TObject* Sender);
    void TagImgClick(TObject* Sender);
    // The file selector's "挿入(&T)" > "画像 <IMG>": the IMG dialog on the selected file.
    void InsertImgTagClick(TObject* Sender);
    void InsertClickableMapClick(TObject* Sender);
    void BuildMapClick(TObject* Sender);
    void TagAreaClick(TObject* Sender);
    void TagAppletClick(TObject* Sender);
    void BuildTableClick(TObject* Sender);
    void TagTableClick(TObject* Sender);
    void TagTrClick(TObject* Sender);
    void TagTdClick(TObject* Sender);
    void TagThClick(TObject* Sender);
    void TagFormClick(TObject* Sender);
    void TagInputTextClick(TObject* Sender);
    void TagTextareaClick(TObject* Sender);
    void TagInputPasswordClick(TObject* Sender);
    void TagInputCheckboxClick(TObject* Sender);
    void TagInputRadioClick(TObject* Sender);
    void TagLabelClick(TObject* Sender);
    void TagSelectClick(TObject* Sender);
    void TagSelectMultipleClick(TObject* Sender);
    void TagOptionClick(TObject* Sender);
    void TagInputHiddenClick(TObject* Sender);
    void TagButtonClick(TObject* Sender);
    void TagInputImageClick(TObject* Sender);
    void TagInputButtonClick(TObject* Sender);
    void TagInputSubmitClick(TObject* Sender);
    void TagInputResetClick(TObject* Sender);

    // How a Make-menu command puts in what its dialog built (UMainTableDialogs.cpp); an empty
    // result puts in nothing. "Single": Tag in place of the selection; "pair": the selection, read
    // now, between Start and End and selected again; both re-cased and logged. "Lines": each line
    // followed by CR LF in place of the selection, as built and not logged.
    void InsertDialogTag(const AnsiString& Tag);
    void InsertDialogPair(const AnsiString& Start, const AnsiString& End);
    void InsertDialogLines(TStrings* Lines);
    // Whether the status-message wizard may start: the document needs a BODY tag, else a message
    // says so and the answer is false.
    bool StatusMsgWizardCanStart();
    // The colour sensor menu's "カラーコード矯正(&F)": does nothing.
    void ConvertColorCodeClick(TObject* Sender);

    // The Tool menu's insert-value commands, the file selector's relative path and the value
    // dialogs of scripts (UMainValues.cpp). Each puts one value in place of Memo's selection.
    TPopupMenu* FileSelectorMenu = nullptr;
    TMenuItem* Insert1 = nullptr;
    void InsertDateClick(TObject* Sender);
    void InsertTimeClick(TObject* Sender);
    void GetColorCodeClick(TObject* Sender);
    void GetFilePathClick(TObject* Sender);
    void GetPicPathClick(TObject* Sender);
    void S2Click(TObject* Sender);
    void GetMailClick(TObject* Sender);
    void GetUrlClick(TObject* Sender);
    void GetClassClick(TObject* Sender);
    void GetIDClick(TObject* Sender);
    void InsertFilePathClick(TObject* Sender);
    void FileSelectorMenuPopup(TObject* Sender);
    // Runs the value dialog of a script built-in ("ShowStrDlg" ...) placed against Anchor and
    // answers its result text, empty when nothing was chosen.
    AnsiString RunValueDialog(const AnsiString& Name, TComponent* Anchor, const AnsiString& Explanation,
                              const AnsiString& Caption, const AnsiString& Initial, const AnsiString& ElementName);

    // Document, tab, window, option, sensor-panel and class-finder commands
    TPopupMenu* FileBarTabListMenu = nullptr;
    void BackUpTimerTimer(TObject* Sender);
    void CreateNewFileClick(TObject* Sender);
    void ActiveRightSideTabClick(TObject* Sender);
    void ActiveLeftSideTabClick(TObject* Sender);
    void CloseCurrentFileClick(TObject* Sender);
    void CloseAllFilesClick(TObject* Sender);
    void CloseFileClick(TObject* Sender);
    void CloseFilesExceptThisFileClick(TObject* Sender);
    void CloseGroupClick(TObject* Sender);
    void CloseFilesExceptThisGroupClick(TObject* Sender);
    void CloseAllFiles2Click(TObject* Sender);
    void MoveTabToRightClick(TObject* Sender);
    void MoveTabToLeftClick(TObject* Sender);
    void CloseFileFromTabClick(TObject* Sender);
    void ExecuteFileByReffererClick(TObject* Sender);
    void DirectFileOpenClick(TObject* Sender);
    void Reopen2Click(TObject* Sender);
    void ReopenClick(TObject* Sender);
    void SetActiveFolder2Click(TObject* Sender);
    void SetActiveFolderClick(TObject* Sender);
    void FileTabMenuPopup(TObject* Sender);
    void FileBarTabListMenuPopup(TObject* Sender);
    void FileBarScrollerScroll(TObject* Sender, TShiftState Shift, int X, int Y, TPageScrollerOrientation Orientation,
                               int& Delta);
    void FileBarScrollerContextPopup(TObject* Sender, TPoint MousePos, bool& Handled);
    void ShowUserTagClick(TObject* Sender);
    // The Script Assist window shown or hidden; the menu item's check mark follows it.
    void ShowScriptAssistClick(TObject* Sender);
    // The personal stores (UMainStores.cpp): the template window, the favourites' dialogs and
    // the user-tag page's menu.
    void ShowTemplateClick(TObject* Sender);
    void RegNewFavoriteClick(TObject* Sender);
    void EditFavoriteClick(TObject* Sender);
    void UserTagMenuPopup(TObject* Sender);
    void BindUserTagMenu();
    void OptionEditorClick(TObject* Sender);
    void OptionEnvironmentClick(TObject* Sender);
    void ShowLinkSensorClick(TObject* Sender);
    void ShowColorSensorClick(TObject* Sender);
    void ShowClassSensorClick(TObject* Sender);
    void ShowSearchSensorClick(TObject* Sender);
    void ShowSearchToolBarClick(TObject* Sender);
    void SearchToolBarResize(TObject* Sender);
    void SearchBoxKeyPress(TObject* Sender, char& Key);
    void ExecuteSearchSensorClick(TObject* Sender);
    void ShowClassFinderClick(TObject* Sender);
    // Rebuilds the class finder's tree from the active document and its linked style sheets:
    // the one way every command and dialog asks for it.
    void RefreshClassFinder();
    void ShowStyleInspectorClick(TObject* Sender);
    void ModeLinkSensorClick(TObject* Sender);
    void SensorViewCustomDrawItem(TListView* Sender, TListItem* Item, TListCellStyle& Style);
    void SensorViewCustomDrawSubItem(TListView* Sender, TListItem* Item, int SubItem, TListCellStyle& Style);
    void LinkSensorMenuPopup(TObject* Sender);
    void ColorSensorMenuPopup(TObject* Sender);
    void ClassSensorMenuPopup(TObject* Sender);
    void SearchSensorMenuPopup(TObject* Sender);
    void OpenLinkClick(TObject* Sender);
    void OpenLinkAsTabClick(TObject* Sender);
    void OpenSelectorFileClick(TObject* Sender);
    void CopyRelativePathClick(TObject* Sender);
    void CopyAbsolutePathClick(TObject* Sender);
    void CopyColorCodeClick(TObject* Sender);
    void CopySelectorNameClick(TObject* Sender);
    void SearchSensorCopyClick(TObject* Sender);
    void LinkSensorDetailClick(TObject* Sender);
    void LinkSensorSimpleClick(TObject* Sender);
    void ColorSensorDetailClick(TObject* Sender);
    void ColorSensorSimpleClick(TObject* Sender);
    void ClassSensorDetailClick(TObject* Sender);
    void ClassSensorSimpleClick(TObject* Sender);
    void SearchSensorDetailClick(TObject* Sender);
    void SearchSensorSimpleClick(TObject* Sender);
    void ClassFinderViewModePopup(TObject* Sender);
    void ClassDetailViewClick(TObject* Sender);
    void ClassListViewClick(TObject* Sender);
    // Run-time menus, tool bars and keyboard shortcuts (src/settings/) ---------------------------
    // Every designed menu item's Tag is its picture in EditButtonList (the Make menu's in
    // HtmlButtonList); run-time items have Tag 0 or -1, no name and no shortcut.
    TImageList* EditButtonList = nullptr;
    TImageList* EditButtons();  // EditButtonList, made on first use
    TMenuItem* TemplateMenu = nullptr;
    TPopupMenu* TemplateDropdownMenu = nullptr;
    TPopupMenu* BrowseDropdownMenu = nullptr;
    TPopupMenu* UserTagDropdownMenu = nullptr;
    TPopupMenu* TagLogDropdownMenu = nullptr;
    TPopupMenu* ClosedFileLogDropdownMenu = nullptr;
    // The file selector's browse button drops this down: its own item, a separator, the browsers.
    TPopupMenu* BrowseFileMenu = nullptr;
    TPopupMenu* ToolBarMenu = nullptr;
    TPopupMenu* ScriptToolBarMenu = nullptr;
    // The menus the builders fill and the handlers that refill them as they open.
    void BuildRunTimeMenus();
    // Appends the list's items to Item; each that finds nothing appends its disabled placeholder.
    void BuildSpecialWordMenu(TMenuItem* Item);
    void BuildTagLogMenu(TMenuItem* Item);
    void BuildEditorProfileMenu(TMenuItem* Item);
    void BuildInspectorFileMenu(TMenuItem* Item);
    // Kind 0 browses the active document, 1 the current folder's index file, 2 the document of
    // the tab FileTabMenu was opened on.
    void BuildBrowserListMenu(TMenuItem* Item, int Kind);
    void BuildTemplateMenu(TMenuItem* Item);
    void BuildFavoriteMenu(TMenuItem* Item, const AnsiString& Folder, int GroupImage, int EntryImage);
    // The same tree for another window: Click runs for an entry (its Hint is the .dat file).
    static void BuildFavoriteTree(TMenuItem* Item, const AnsiString& Folder, int GroupImage, int EntryImage,
                                  const TNotifyEvent& Click);
    // One program-drawn item per sub-folder of Folder (sorted), caption and hint its name.
    static void BuildSubFolderItems(TMenuItem* Item, const AnsiString& Folder, const TNotifyEvent& Click);
    void SubFolderMenuPopup();
    // Removes and deletes Item's sub-items from Keep on (ClearMenuItems for Keep 0).
    static void ClearMenuItemsFrom(TMenuItem* Item, int Keep);
    // Appends the disabled item that stands for an empty list.
    static TMenuItem* AddPlaceholderItem(TMenuItem* Parent, const AnsiString& Caption, int Tag = 0);
    // The tool bars' context menus and their images (RunTimeToolBars.cpp).
    void BuildToolBarMenus();
    void FavoriteMenuClick(TObject* Sender);
    void BrowseMenuClick(TObject* Sender);
    void ToolMenuClick(TObject* Sender);
    void MakeMenuClick(TObject* Sender);
    void ShowMenuClick(TObject* Sender);
    void BrowseFileMenuPopup(TObject* Sender);
    void TemplateDropdownMenuPopup(TObject* Sender);
    void BrowseDropdownMenuPopup(TObject* Sender);
    void UserTagDropdownMenuPopup(TObject* Sender);
    void TagLogDropdownMenuPopup(TObject* Sender);
    void ClosedFileLogDropdownMenuPopup(TObject* Sender);
    void ShowFartherToolMenuClick(TObject* Sender);
    // Runs the click of a template of the menus (Hint: its file name in the Template folder).
    void TemplateItemClick(TObject* Sender);
    // Reloads the style inspector's definition set (set with the inspector; tests count it).
    std::function<void()> ReloadInspector;

    // Tool bars and the cool bar.
    void BuildToolBar(TToolBar* Bar);
    static void LoadToolBarItems(TStrings* List, const AnsiString& Section, bool Reset);
    TMenuItem* FindMenuItem(const AnsiString& Name) const;
    void BuildScriptToolBar();
    void ScriptButtonClick(TObject* Sender);
    void ScriptButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ToggleLeftPanel(TObject* Sender);
    void ToggleExpansionPanel(TObject* Sender);
    void ToggleSensorPanel(TObject* Sender);
    void ShowEditToolBarClick(TObject* Sender);
    void ShowHtmlToolBarClick(TObject* Sender);
    void ShowScriptToolBarClick(TObject* Sender);
    void ToolBarMenuPopup(TObject* Sender);
    void ScriptToolBarMenuPopup(TObject* Sender);
    void MainToolBarContextPopup(TObject* Sender, TPoint MousePos, bool& Handled);
    void HtmlToolBarContextPopup(TObject* Sender, TPoint MousePos, bool& Handled);
    void FixToolBarClick(TObject* Sender);
    // Shows the cool bar while its bands leave it more than 9 pixels high.
    void ShowCoolBarByHeight();
    void OptionToolBarClick(TObject* Sender);
    void ShowToolBarOptionDirectClick(TObject* Sender);
    void OptionScriptToolBarClick(TObject* Sender);
    void OptionShortCutClick(TObject* Sender);

    // Keyboard shortcuts (scut.dat).
    void LoadShortCuts();
    void LoadMenuShortCuts(TIniFile& Ini, TMenuItem* Item);
    static TShortCut DefaultShortCut(const AnsiString& ItemName);

    // The class-finder page (UMainClassFinder.cpp): its tool bar above the tree, the preview
    // below it with its title and splitter, the tree's menu and the script object.
    TToolBar* ClassFinderToolBar = nullptr;
    TToolButton* RefreshClassFinderButton = nullptr;
    TToolButton* ClassJumpButton = nullptr;
    TToolButton* ClassViewModeButton = nullptr;
    TToolButton* ShowClassPreview = nullptr;
    TSplitter* ClassFinderSplitter = nullptr;
    TPanel* PreviewPanel = nullptr;
    TPanel* PreviewTitlePanel = nullptr;
    TToolBar* PreviewTitleToolBar = nullptr;
    TToolButton* ClosePreviewButton = nullptr;
    void ClassFinderMenuPopup(TObject* Sender);
    // After a document was reloaded from disk: a refresh under [CLASSFINDER] AutoRecheckOnChange
    // while the class-finder page shows.
    void RecheckClassFinderAfterReload();
    // The sensor panel's commands and the search menu's file search and go to line
    // (UMainSearch.cpp).
    void RenewSensorClick(TObject* Sender);
    void SelectItemClick(TObject* Sender);
    void ModifyItemClick(TObject* Sender);
    void ReplaceModifyItemClick(TObject* Sender);
    void SensorViewMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void OptionSearchSensorClick(TObject* Sender);
    void OptionLinkSensorClick(TObject* Sender);
    void O3Click(TObject* Sender);
    void OptionColorSensorClick(TObject* Sender);
    void OptionClassSensorClick(TObject* Sender);
    void FileSearchClick(TObject* Sender);
    void LineJumpClick(TObject* Sender);
    // The one-time question about the search tool bar, when it is hidden and was never asked.
    void ConfirmSearchToolBar();
    // The View menu's sensor items checked from the panel and the current kind.
    void SyncSensorChecks();

    // The file selector's listing and drawing (UMainFileSelector.cpp) ----------------------------
    // One entry. Its full path is the current folder, "/" and Name; a drive's is its Name.
    struct TFileItem {
        AnsiString Name;
        AnsiString Ext;  // sort key: the file's extension from the last dot; ".!!b" folders, ".!!a" drives
        int32_t Kind = 0;  // 0 other file, 1 picture, 2 folder, 3 drive
        std::unique_ptr<TIcon> Icon = std::make_unique<TIcon>();
        uint8_t Backup = 0, Hidden = 0, ReadOnly = 0, System = 0, Folder = 0;
        int32_t Index = 0;  // records before this one at enumeration
    };
    using TFileItems = std::vector<std::unique_ptr<TFileItem>>;
    struct TFileSelectorDrawingInfo {
        int32_t DrawingStyle = 0, ShowStatusIcon = 1, ShowFileIcon = 1;
        TColor NavigatorColor = clHighlight;
        bool IsExceptionDir = false;
        bool OnDir = false, Dir_Underline = false, Dir_Italic = false, Dir_Bold = false;
        TColor Dir_Color_Font = clWindowText, Dir_Color_Back = clWindow;
        bool OnTop = false;
        AnsiString IndexFile;
        bool Top_Underline = false, Top_Italic = false, Top_Bold = false;
        TColor Top_Color_Font = clWindowText, Top_Color_Back = clWindow;
        bool OnHtml = false, Html_Underline = false, Html_Italic = false, Html_Bold = false;
        TColor Html_Color_Font = clWindowText, Html_Color_Back = clWindow;
        bool OnOther = false, Other_Underline = false, Other_Italic = false, Other_Bold = false;
        TColor Other_Color_Font = clWindowText, Other_Color_Back = clWindow;
        bool OnCustom = false;
        AnsiString Custom_FileExt = "*.*;", Custom_FileWord;
        int32_t Custom_FileKind = 0;
        bool Custom_Underline = false, Custom_Italic = false, Custom_Bold = false;
        TColor Custom_Color_Font = clWindowText, Custom_Color_Back = clWindow;
    };
    struct TFileSelectorOptions {
        uint8_t ShowHiddenFile = 0, ShowReadOnly = 0, ShowSystemFile = 0, ShowBackupFile = 0, Unused = 0;
        uint8_t OpenIndexFile = 0, ShowFolder = 1, UpSort = 1;
        AnsiString IndexFile, DefaultExt = "*.*;", VisibleExt;
        int32_t SortStyle = 0;  // 0 by name, 1 by extension
    };
    // The facts of one entry for the detailed view.
    struct TFileInformation {
        AnsiString Name, Date, Unused;
        int64_t Size = 0;  // -1 for a folder
        uint8_t ReadOnly = 0;
    };
    TFileItems FileItems;  // in display order: line i of FileSelector shows FileItems[i]->Name
    TFileSelectorDrawingInfo FileSelectorDrawingInfo;
    TFileSelectorOptions FileSelectorOptions;
    AnsiString HtmlFilePatterns = "*.htm;*.html;*.shtml;*.shtm;";
    int FileSelectorExtent = 0;  // the widest line with its icon and mark, in pixels
    void RefreshFileSelector(bool Reload);
    void LoadFileSelectorOptions();
    void LoadDrawingInfo(TFileSelectorDrawingInfo& Info);
    void SaveDrawingInfo(const TFileSelectorDrawingInfo& Info);
    int EnumerateFolder(TFileItems& Items, const AnsiString& Folder, const AnsiString& Filter);
    static void ClearFileItems(TFileItems& Items);
    static void RemoveFileItem(TFileItems& Items, int Index);
    // Stable; names compare with ASCII letters folded, then byte by byte.
    static void SortFileItemsByName(TFileItems& Items, bool Ascending);
    static void SortFileItemsByExt(TFileItems& Items, bool Ascending);
    static void GroupFolderItems(TFileItems& Items, bool FoldersFirst);
    void LoadFileIcons();
    void UpdateHorizontalExtent();
    void SelectActiveDocument();
    void GetFileInformation(TFileInformation& Info, const AnsiString& Path);
    void FileSelectorDrawItem(TListBox* Control, int Index, const TRect& Rect, TOwnerDrawState State);
    void FileSelectorClick(TObject* Sender);
    void ViewModeMenuSimpleClick(TObject* Sender);
    void QuickChangeViewModeButtonClick(TObject* Sender);
    void ViewModeMenuPopup(TObject* Sender);
    void SortByFileNameClick(TObject* Sender);
    void SortByExtClick(TObject* Sender);
    void UpSortClick(TObject* Sender);
    void DownSortClick(TObject* Sender);
    void SetIndexClick(TObject* Sender);
    // The selected entry, or null.
    TFileItem* SelectedFileItem() const;
    // The full path of an entry: a drive's is its name.
    AnsiString FileItemPath(const TFileItem* Item) const;
    TPopupMenu* ViewModeMenu = nullptr;
    TToolBar* FileSelectorToolBar = nullptr;
    TToolButton* QuickChangeViewModeButton = nullptr;

    // The file selector's commands and navigation (UMainFileCommands.cpp) ------------------------
    void FileSelectorMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FileSelectorMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FileSelectorKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void FileSelectorMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void OpenSelectedFileClick(TObject* Sender);
    void OpenSelectedFileAsTabClick(TObject* Sender);
    void ChangeCurrentDirClick(TObject* Sender);
    void UpDirClick(TObject* Sender);
    void BackDirClick(TObject* Sender);
    void NextDirClick(TObject* Sender);
    void RefreshFileSelectorClick(TObject* Sender);
    void ShowFileSelectorClick(TObject* Sender);
    void ExecuteFileByApp2Click(TObject* Sender);
    void OpenFolderClick(TObject* Sender);
    void ShowSelectedFilePropertyClick(TObject* Sender);
    void DeleteSelectedFileClick(TObject* Sender);
    void RenameSelectedFileClick(TObject* Sender);
    void CreateNewDirectoryClick(TObject* Sender);
    void OpenAllFilesClick(TObject* Sender);
    void CopyDocumentClick(TObject* Sender);
    void CopyFilenameClick(TObject* Sender);
    void CopyFullPathClick(TObject* Sender);
    void CopyFolderPathClick(TObject* Sender);
    void BuildPicturePreviewMenu(TMenuItem* Items);
    void PreviewOpenInPictureBrowserClick(TObject* Sender);
    void PreviewOpenWithAppClick(TObject* Sender);
    void PreviewMakeImgTagClick(TObject* Sender);
    void PreviewInsertRelativePathClick(TObject* Sender);
    void OpenFileByPictureBrowserClick(TObject* Sender);
    // Builds the file selector's pop-up menu and its tool bar.
    void BuildFileSelectorMenu();
    AnsiString ClassName() const override { return "TMain"; }

    // The style inspector and the favourite colours (UMainInspector.cpp) ----------------------
    void CreateStyleInspector();
    void ShowFavoriteColorClick(TObject* Sender);
    void OptionStyleInspectorClick(TObject* Sender);
    void AddColorToFavoriteColorClick(TObject* Sender);
    void StyleInspectorTitlePanelClick(TObject* Sender);

    // Reports the first failed settings write of a close; the rest of the close goes on, and
    // the windows that close with this one report through it too.
    void ReportWriteError(const Exception& E);

protected:
    // Forgets the command of a recorded tool button that goes.
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void OleDragEnter(const TDropData& Data, int KeyState, TPoint Point, int& Effect) override;
    void OleDragOver(const TDropData& Data, int KeyState, TPoint Point, int& Effect) override;
    void OleDrop(const TDropData& Data, int KeyState, TPoint Point, int& Effect) override;

private:
    friend class TAppInfo;  // reports its own write error at close through ReportWriteError
    void BuildForm();
    // The Help menu's information store command and the script's clip-log and news services.
    void BuildStoreCommands();
    void ConnectStoreServices();
    // Starts the update check when [NetWork] VersionCheck asks for it and no download runs.
    void StartVersionCheck();
    // Closing or deleting the window while its update check downloads: the check ends without
    // reporting to it.
    void AbandonVersionCheck();
    TThread* FVersionCheck = nullptr;  // the update check's download while it runs
    void WriteClipLogSettings();
    // The menu items and dialogs of printing, browsing and help.
    void BuildShellCommands();
    // The text of an open document and whether it has unsaved changes (browser preview).
    bool UnsavedText(const AnsiString& Path, AnsiString& Text);
    void ReadSettings(TIniFile& Ini);
    void WriteSettings();
    void WriteFavoriteColorGeometry();
    // The full paths of the open documents, from the rightmost tab to the leftmost, and the
    // active one.
    std::vector<AnsiString> OpenDocumentPaths() const;
    AnsiString ActivePath() const;
    void WriteTabList();
    void RestoreTabs();
    // Runs one step of start-up; an error is shown and start-up goes on.
    template <class F>
    void StartupStep(F&& Step);
    // The start's documents, the file selector's listing, the start event and the rest of the
    // start, run once the window has been asked to show.
    void ShowStartDocuments();
    void BuildCommandMenus();
    void BuildClassFinderPage();
    void CreateClassFinder();
    // Makes SmallIconList and MiniIconList once.
    void BuildIconLists();
    // The script engine's services and host objects of this window (UMainScript.cpp).
    void BindScriptServices();
    void BuildMakeMenu();
    // The Tool menu's value commands and the file selector's menu.
    void BuildValueCommands();
    // The Make menu's ways of inserting at Memo's selection.
    void InsertMakePair(const AnsiString& StartTag, const AnsiString& EndTag);
    void InsertMakeTag(const AnsiString& Tag);
    // The pair with a comment pair inside it, whose markers keep their letters.
    void InsertMakeBlock(const AnsiString& StartTag, const AnsiString& EndTag, const AnsiString& CommentOpen,
                         const AnsiString& CommentClose);
    // Widens Memo's selection to the whole screen rows it touches (the caret's row without one),
    // without the last row's line end.
    void SelectTouchedRows();
    void ConvertSelection(int Conversion);
    void ReplaceTagsInSelection(const std::function<AnsiString(const AnsiString&)>& Replace);
    void ReloadTab(int Index);
    // The selected row of SensorView when it is a finding (its image is not -2), else null.
    TListItem* SelectedFinding() const;
    void SetSensorView(const char* Section, bool Report);
    void SensorMenuStates(TPopupMenu* Menu, const char* ModeItem, const char* Detail, const char* Simple);
    void ShowTabFolder(int Index);
    int FFileTabFixedItems = 0;  // FileTabMenu's own items; the browser list follows them
    void ToggleSensor(int Kind, TMenuItem* Item);
    TMenuItem* FSensorItems[4] = {};  // the View menu's sensor items, found once
    void RepaintStatusBar();
    void SetStatusText(int Panel, const AnsiString& Text);
    bool FShown = false;
    bool FWriteErrorShown = false;
    void SetUpStatusBar();
    void WatchClipboard();
    // The state a recorded tool button follows, decided once from its command.
    enum class TButtonState {
        None, LeftPanel, SensorPanel, ExpansionPanel, PictureBrowser, FolderBack, FolderNext, LinkSensor,
        ColorSensor, ClassSensor, Undo, Redo, NeedsSelection, NeedsNoSelection, WordWrap, Paste, BoxSelection,
        FindText
    };
    struct TButtonCommand {
        AnsiString Command;
        TButtonState State = TButtonState::None;
    };
    static TButtonState ButtonStateOf(const AnsiString& Command);
    std::map<const TToolButton*, TButtonCommand> FButtonCommands;
    // Components the tool-button refresh reads on every keystroke, found by name once and
    // forgotten when they go (found again if made anew).
    enum TStateComponent {
        scDownDir, scUpDir, scFolderBack, scFolderNext, scPictureBrowser, scLinkSensor, scColorSensor,
        scClassSensor, scSearchSensor, scCount
    };
    TComponent* FStateComponents[scCount] = {};
    TComponent* StateComponent(TStateComponent Which);
    bool StateItemChecked(TStateComponent Which);
    // What an owner-drawn status panel shows besides its text (the folder mark, the sensor's
    // name, a lamp), and what it showed when last drawn: a refresh repaints only the panels
    // whose look changed.
    static constexpr int kLookPanels = 9;
    int StatusPanelLook(int Panel) const;
    int FStatusPanelDrawn[kLookPanels] = {INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN,
                                          INT_MIN, INT_MIN, INT_MIN, INT_MIN};
    void InvalidateChangedStatusPanels();
    bool FClipboardHasText = false;  // kept from the clipboard's change notifications
    AnsiString FSubFolderOf = "\x01";  // the folder FHasSubFolders was read for
    bool FHasSubFolders = false;
    // A file selector refresh runs; another one asked for meanwhile (with reload) follows it.
    bool FFileSelectorBusy = false, FFileSelectorAgain = false, FFileSelectorAgainReload = false;
    // While the window starts, the folder may change several times (settings, restored tabs, the
    // command line) before anything is seen: the listings asked for meanwhile become one, made
    // once the documents are open.
    bool FHoldFileSelector = false, FFileSelectorHeld = false, FFileSelectorHeldReload = false;
    void ReleaseFileSelector();
    // While the window starts, the class finder's scans become one, made once the window is on
    // the screen (or as soon as a script reads the tree); Stale says the tree is behind the page.
    bool FHoldClassFinder = false, FClassFinderStale = false;
    void CatchUpClassFinder();
};

extern TMain* Main;
