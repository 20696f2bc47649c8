// The document and tab manager: open documents in file-bar order, their temporary copies, opening and switching, the folder registry, the folder history and the closed-file list.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/FileBarDesign.h"
#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Graphics.h"

class TEditor;
class TEditorStringList;
class TMain;
class TMenuItem;
class TPopupMenu;
class TToolBar;
class TToolButton;
class TTimer;
class TIniFile;

// Paths, ids and folders are byte strings compared byte for byte (case included). Only the active
// document's text is in the main editor; every other one lives in its temporary copy
// Temp/<Id>.tmp or, until its tab is first entered, in its file.
class TAppInfo {
public:
    // One open document.
    class TTabItem {
    public:
        TTabItem() = default;
        ~TTabItem() = default;
        TTabItem(const TTabItem&) = delete;
        TTabItem& operator=(const TTabItem&) = delete;

        int32_t SelStart = 0;   // selection saved when the tab was left (text offset, bytes)
        int32_t SelLength = 0;
        uint8_t Modified = 0;   // unsaved changes
        AnsiString Id;          // time yymmddhhnnss + running number; names the temporary copy
        AnsiString FileName;    // without folder; empty for a new document
        AnsiString Folder;      // without trailing '/'; empty for a new document
        AnsiString FullPath;    // as given when opened; "NewFile <n>" for a new document
        AnsiString Caption;     // the tab's text
        AnsiString Hint;        // the tab's hint: Folder, or the never-saved notice
        // The file that a save of this text was writing in place when it was cut off (in this
        // run or, restored, in an earlier one): the file may be damaged and this text is what it
        // should hold. Kept, and offered at every start, until a save of the text ends whole or
        // the user gives the text up.
        AnsiString CutSave;
        std::unique_ptr<TBitmap> Icon = std::make_unique<TBitmap>();
    };

    explicit TAppInfo(TMain* AOwner);
    ~TAppInfo();
    TAppInfo(const TAppInfo&) = delete;
    TAppInfo& operator=(const TAppInfo&) = delete;

    // State ------------------------------------------------------------------------------------
    uint8_t Ready = 1;       // 0 while a document is being built, opened or switched
    uint8_t Closing = 0;     // re-entry guard of closing a tab
    int32_t NextNumber = 1;  // running number of new ids and new document names
    int32_t HistoryPos = 0;  // steps back in FolderHistory from its newest entry
    AnsiString ActiveId;
    AnsiString Version;
    AnsiString ExtraVersion;
    AnsiString EditorVersion;
    int32_t MajorVersion = 0;
    int32_t MinorVersion = 0;
    AnsiString ProgramFolder;
    AnsiString HelpFolder;
    AnsiString TemplateFolder;
    AnsiString UserTagFolder;
    AnsiString FavoriteFolder;
    AnsiString SdbFolder;
    AnsiString ScriptFolder;
    AnsiString SusieFolder;
    AnsiString InspectorFolder;
    AnsiString ColorsFolder;
    AnsiString CurrentFolder = " ";  // one blank: the first real folder always counts as a change
    std::unique_ptr<TStringList> FolderHistory = std::make_unique<TStringList>();  // newest first
    static constexpr int ClosedFilesKept = 10;
    std::unique_ptr<TStringList> ClosedFiles = std::make_unique<TStringList>();    // newest first, at most ClosedFilesKept
    std::vector<TTabItem*> Tabs;  // owned; file-bar order, index 0 at the left end
    TPopupMenu* BackMenu = nullptr;     // owned by the main window
    TPopupMenu* ForwardMenu = nullptr;

    void SetProgramFolder(const AnsiString& Value) { ProgramFolder = Value; }
    void SetHelpFolder(const AnsiString& Value) { HelpFolder = Value; }
    void SetTemplateFolder(const AnsiString& Value) { TemplateFolder = Value; }
    void SetUserTagFolder(const AnsiString& Value) { UserTagFolder = Value; }
    void SetFavoriteFolder(const AnsiString& Value) { FavoriteFolder = Value; }
    void SetSdbFolder(const AnsiString& Value) { SdbFolder = Value; }
    void SetScriptFolder(const AnsiString& Value) { ScriptFolder = Value; }
    void SetSusieFolder(const AnsiString& Value) { SusieFolder = Value; }
    void SetInspectorFolder(const AnsiString& Value) { InspectorFolder = Value; }
    void SetColorsFolder(const AnsiString& Value) { ColorsFolder = Value; }
    void SetVersion(const AnsiString& Value) { Version = Value; }
    void SetExtraVersion(const AnsiString& Value) { ExtraVersion = Value; }
    void SetEditorVersion(const AnsiString& Value) { EditorVersion = Value; }
    void SetMajorVersion(int32_t Value) { MajorVersion = Value; }
    void SetMinorVersion(int32_t Value) { MinorVersion = Value; }

    // Lookups: linear, first match, exact bytes -------------------------------------------------
    AnsiString GetActivePath() const;  // empty when no tab is active
    TTabItem* GetActiveItem() const;
    TTabItem* FindByPath(const AnsiString& Path) const;
    TTabItem* FindById(const AnsiString& Id) const;
    bool IsOpen(const AnsiString& Path) const;
    int IndexOf(const TTabItem* Item) const;  // by Id; -1 when absent
    TTabItem* GetItem(int Index) const;       // null outside Tabs
    TToolButton* FindButton(const TTabItem* Item) const;
    TToolButton* FindButtonByPath(const AnsiString& Path) const;
    TToolButton* ButtonAt(int Index) const;

    // Opening and switching -------------------------------------------------------------------
    // "/fc/": the blank start-up document; "": a new document; else that file in a tab.
    void Activate(const AnsiString& Path);
    void NewFile();
    void NewBlankFile();
    void AddTabButton(TTabItem* Item);
    void OpenFile(const AnsiString& Path, bool Activate);
    void OpenInCurrentTab(const AnsiString& Path);
    void ReplaceActiveFile(const AnsiString& Path);
    void OpenFileInBackground(const AnsiString& Path);
    void ReloadFile(const AnsiString& Path);
    void RemoveTab(TTabItem* Item, bool ActivateNeighbour);
    void RetargetTab(TTabItem* Item, const AnsiString& Path);
    void LoadTabIcon(TBitmap* Icon, const AnsiString& Path);

    // Whether the editor holds the whole text of Tab. Only then is the editor's text that tab's:
    // saving, parking, backing up and closing take it from the editor for Tab and for no other.
    // While a switch puts a text into the editor, it holds no tab's.
    bool InEditor(const TTabItem* Tab) const { return Tab && !FEditorId.empty() && Tab->Id == FEditorId; }

    // Temporary copies and recovery records ----------------------------------------------------
    AnsiString TempFolder() const { return ProgramFolder + "/Temp"; }
    AnsiString TempPath(const TTabItem* Item) const { return TempFolder() + "/" + Item->Id + ".tmp"; }
    void SaveToTemp(TTabItem* Item);
    void BackupActiveToTemp();
    void LoadIntoEditor(TTabItem* Item);
    // Writes Item's record in Restore.dat when [EDIT] AutoBackup allows. The record of a tab
    // whose file a cut-off save may have damaged (CutSave) is written whatever AutoBackup says,
    // as modified and naming that file (SaveInPlace), and is sent to the disk: the next start
    // offers its copy back however often the program dies before the text is saved whole.
    // Raises the write error.
    void WriteRestoreRecord(const TTabItem* Item, bool Modified);
    // Records that the file Target is about to be written in place with the text of Item's
    // copy (Item's CutSave becomes Target), as WriteRestoreRecord does: should the write be cut
    // off, the next start offers the copy back and says that the file may be damaged. Answers
    // whether Target was marked so already (an earlier write left it damaged). Raises the write
    // error and leaves the mark as it was then.
    bool RecordSaveInPlace(TTabItem* Item, const AnsiString& Target);
    // Item's text is whole in a file again, or the user gave it up: its CutSave mark goes, from
    // the tab and from its record.
    void ClearSaveInPlace(TTabItem* Item);
    // Deletes every file of the Temp folder but the copies a cut-off save still needs: a text
    // whose file may be damaged (an open tab's, or one the restore wizard neither brought back
    // nor was told to give up) stays with its record, for the next start to offer.
    void ClearTempFolder();

    // Start-up template ----------------------------------------------------------------------
    // False when the choice among several templates waits (Starting).
    bool InsertStartupTemplate();
    // True while the main window starts, before it shows. Meanwhile a new document that needs the
    // template chooser gets no template yet: a chooser before the window shows would have nothing
    // above which to appear, and every document the restore makes would ask again for a text it
    // then replaces. The sensors' automatic check waits too: the window shows first.
    bool Starting = false;
    // Once the window is on the screen: asks once for the template of the document that waited,
    // when it is still the one in front and untouched, and runs the check that waited.
    void FinishStart();
    static void ExpandTemplateDate(TStrings* List);
    // A template file's text with its dates expanded: a single line as it stands, more lines
    // each followed by CR LF. Raises EFOpenError when the file cannot be read.
    static AnsiString TemplateText(const AnsiString& Path);

    // Folders and history ----------------------------------------------------------------------
    void SetCurrentDir(const AnsiString& Folder, bool AddToHistory);
    void AddFolderHistory(const AnsiString& Folder);
    void FolderBack();
    void FolderForward();
    bool CanFolderBack() const;
    bool CanFolderForward() const;
    void BackMenuPopup(TObject* Sender);
    void ForwardMenuPopup(TObject* Sender);
    void HistoryItemClick(TObject* Sender);
    void BuildClosedFileMenu(TMenuItem* Menu);
    void ClosedFileItemClick(TObject* Sender);

    // File bar (drawing, marks and moves belong to the file bar's own code) --------------------
    bool HasLeftTab(const TTabItem* Item) const;
    bool HasRightTab(const TTabItem* Item) const;
    void ScrollTabIntoView(TTabItem* Item);
    void ApplyFileBarAutoHide();
    void TabButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void TabButtonMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void TabButtonClick(TObject* Sender);

    // Fires the file bar's script event: kind 6 onOpened after a file was read into a tab, 7
    // onClosed after a tab has really closed; Path is the document's.
    void FireFileBarEvent(uint8_t Kind, const AnsiString& Path);
    // The current sensor's automatic check once a document event has put its document in place;
    // an event that runs inside another (a file opened while it is activated) leaves it to the
    // outer one.
    void AutoCheck();

    // Asks whether to save a modified document and saves it; false when the user cancelled or
    // the text could not be written (the caller keeps the document then).
    bool QuerySave(TTabItem* Item);

    // Saving (TappinfoSave.cpp) ----------------------------------------------------------------
    void Save(TTabItem* Tab);
    void SaveAs(TTabItem* Tab);
    void SaveAll();
    // Writes the backup copy by [EDIT] BackUpType before the file at Base is replaced; raises
    // an EStreamError when it cannot.
    void MakeBackup(TTabItem* Tab, const AnsiString& Base);
    static void TrimLineEnds(TStrings* List);
    // Writes Text as the file at Path, which no tab holds, the way a save writes a document:
    // the backup copy by [EDIT] BackUpType, trimmed line ends by [SAVE] Trim, CR LF line ends,
    // the file replaced as one step. A failure is reported and leaves the file as it was (false).
    bool SaveFileText(const AnsiString& Path, const AnsiString& Text);

    // Closing (TappinfoClose.cpp) -------------------------------------------------------------
    bool CloseTab(const AnsiString& Id, bool Force, bool Refresh);
    int CloseAllTabs(bool Force, bool OpenBlank);
    int CloseOtherTabs(const AnsiString& Id, bool Force);
    int CloseTabsInFolder(const AnsiString& Folder, bool Force);
    int CloseTabsOutsideFolder(const AnsiString& Folder, bool Force);
    // After a tab went without a successor: the tab now at Index, else its left neighbour,
    // else a new blank document becomes active.
    void ActivateSuccessor(int Index);

    // Crash restore: the wizard over the last run's copies, at start-up.
    void CheckRestore();

    // File bar design, tab marks, moves and menus (TappinfoFileBar.cpp) ------------------------
    TFileBarDesign Design;
    void LoadFileBarDesign();
    void DrawTab(TToolBar* Sender, TToolButton* Button, unsigned State, bool& DefaultDraw);
    void ActivateLeftTab();
    void ActivateRightTab();
    void MarkLeftTab();
    void MarkRightTab();
    void ActivateMarkedTab();
    TToolButton* MarkedTabButton() const;
    void MoveTabLeft(TTabItem* Item);
    void MoveTabRight(TTabItem* Item);
    void RebuildTabButtons();
    void BuildTabListMenu(TMenuItem* Menu);
    void TabListItemClick(TObject* Sender);
    // Every tab-list item is 100 by 24 pixels, drawn as a tab of the file bar.
    void TabListMeasureItem(TObject* Sender, TCanvas* Canvas, int& Width, int& Height);
    void TabListDrawItem(TObject* Sender, TCanvas* Canvas, const TRect& Rect, bool Selected);
    void BuildLinkedFilesMenu(TMenuItem* Menu, const AnsiString& Path);
    void LinkedFileItemClick(TObject* Sender);

    // The folder part of a path (up to its last '/', without it; "/" for the root) and the name.
    static AnsiString FolderOf(const AnsiString& Path);
    static AnsiString NameOf(const AnsiString& Path);
    static bool IsNewFileName(const AnsiString& Path) { return Path.rfind("NewFile <", 0) == 0; }

    // Editor colour profiles (the work is the main window's, UMainProfile.cpp) ------------------
    void LoadEditorProfile(const AnsiString& Name);
    static void CopyEditorSettings(TEditor* Source, TEditor* Target);

private:
    // The tab whose whole text the editor holds; empty while the text changes hands.
    AnsiString FEditorId;
    // Runs Put, which puts the text of Item into the editor, as the one step that makes Item the
    // active tab. The editor holds no tab's text while Put runs; when Put fails, the tab that
    // was shown comes back from its temporary copy or file (every switch parks it first), and
    // the error goes on to the caller.
    void ShowInEditor(TTabItem* Item, const std::function<void()>& Put);
    // Shows the stored text of the tab with Id again after a failed switch; with nothing to
    // show, the editor is emptied and holds no tab's text.
    void BringBack(const AnsiString& Id);
    // Reads a tab's stored text whole: its temporary copy, else its file, else nothing for a new
    // document; true when it came from the copy. Nothing changes when the reading fails.
    bool ReadStoredText(const TTabItem* Item, TEditorStringList& Rows) const;
    // Puts read text into the editor with the tab's modified flag, caption and selection.
    void PutStoredText(const TTabItem* Item, TEditorStringList& Rows, bool FromCopy);
    AnsiString NewId();  // time + NextNumber; does not advance NextNumber
    static AnsiString TimeStamp();
    void FillFromPath(TTabItem* Item, const AnsiString& Path);
    // Adds a new document's tab and shows it with the start-up template.
    void ShowNewDocument(const AnsiString& Id, int Number);
    void EnableSideButtons();
    void AfterShow(const AnsiString& Path);
    // The sensors' check and the class finder's refresh of the document just shown; a large one
    // waits until the window has painted it.
    void CheckShownDocument();
    static constexpr int kCheckAfterPaintBytes = 1 << 20;
    // The class finder's refresh after opening, creating, saving and switching, under
    // [CLASSFINDER] AutoRecheck.
    void RecheckClassFinder();
    void ShowCaption(const TTabItem* Item, bool Modified);
    void BuildHistoryMenu(TPopupMenu* Menu, bool Back);
    // Saving and closing helpers (TappinfoSave.cpp).
    enum TSaveKind { skSave, skSaveAs, skClose };
    // The text of a tab: the editor's for the active one, else its temporary copy; false when
    // that copy is missing.
    bool TabText(TTabItem* Tab, AnsiString& Text);
    // The shared write steps; false (after the failure message naming Shown) when one failed.
    bool WriteSteps(TTabItem* Tab, AnsiString Text, const AnsiString& Target, TSaveKind Kind, const AnsiString& Shown);
    // Writes Text as the document file Target. The bytes are first parked as the tab's
    // temporary copy with a recovery record that says modified, so that a crash or a kill in
    // the middle of the write still finds them; the record says unmodified once the file holds
    // them. Raises the write error; Reached tells whether the write got as far as the file.
    void WriteParked(TTabItem* Tab, const AnsiString& Text, const AnsiString& Target, bool& Reached);
    // Writes Bytes as the file at Path, which no tab holds; should it be written in place, the
    // bytes are first parked as a copy of their own with a record, as WriteParked does.
    void WriteUnparked(const AnsiString& Path, const AnsiString& Bytes);
    // The failure message of a save: Shown names the file, and it says whether the file on
    // disk is as it was.
    static void WarnWriteFailed(const AnsiString& Shown, const Exception& E, bool Reached);
    // The backup copy of the file at Path as it is on disk, when there is one.
    static void CopyOldFile(const AnsiString& Path);
    // The save dialog, the default extension and the questions before a file is replaced;
    // false when the user stopped.
    bool ChooseTarget(TTabItem* Tab, bool Proposed, AnsiString& Target);
    void MarkButton(TTabItem* Tab, bool Marked);
    // One tab left (-1) or right (1) of the active or the marked one, wrapping around.
    void ActivateNeighbourTab(int Step);
    void MoveMark(int Step);
    TMain* FOwner;
    int FEventDepth = 0;  // document events running inside another
    AnsiString FPostponedTemplateId;  // the new document whose template choice waits
    bool FCheckWaits = false;         // a sensor check was asked for while Starting
    TTimer* FCheckTimer = nullptr;    // the check of a large document after its paint
    // True when it filled the waiting document (and checked it).
    bool AskPostponedTemplate();
};
