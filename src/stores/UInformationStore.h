// The information store: a window that downloads the maker's information file and shows it as a tree of clickable news entries.
#pragma once

#include <memory>
#include <vector>

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Timers.h"

class TGetHttpThread;

// Made by its opener (the Help menu, the script's Newsbox), which sets Host and Path and shows it
// modelessly. It downloads at once when shown. A download can always be abandoned: 中止, Escape
// and closing the window end it, so that the window never holds the program open.
class TInformationStoreForm : public TForm {
public:
    // The data of one tree node: what a double click opens (empty for a group or a heading).
    struct TNodeActions {
        AnsiString Text;
    };
    // The deepest level of the tree: deeper node lines are left out.
    static constexpr int MaxDepth = 16;

    explicit TInformationStoreForm(TComponent* AOwner);
    ~TInformationStoreForm() override;

    AnsiString Host;
    AnsiString Path;

    TToolBar* ToolBar1 = nullptr;
    TToolButton* Refresh = nullptr;
    TToolButton* Reload = nullptr;
    TToolButton* Stop = nullptr;  // enabled while this window downloads
    TToolButton* ToolButton3 = nullptr;  // separator
    TToolButton* Detail = nullptr;
    TPanel* BasePanel = nullptr;
    TTreeView* TreeView1 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    TTimer* CloseTimer = nullptr;

    // Starts a download of Path from Host; false, doing nothing, while this window's download
    // runs, and false with a word in the status bar while another download runs.
    bool StartDownload();
    void DownloadFinished(TObject* Sender);
    // Abandons this window's download, if one runs: the thread stops without reporting to the
    // window again, and the cache file stays as it was.
    void AbandonDownload();
    // Fills the tree from the cache file of Path (an empty tree when it has no such section).
    void LoadTree(const AnsiString& Section);
    // The node lines of Section of the information file FileName into Lines; false when the file
    // is missing or a marker line is not found.
    static bool ReadSection(const AnsiString& FileName, const AnsiString& Section, TStrings* Lines);
    // Adds the nodes of depth Depth from line Index on under Parent (the top level when null);
    // answers the index of the last line it took.
    int AddNodes(TTreeNode* Parent, TStrings* Lines, int Index, int Depth);
    // Splits Line into trimmed fields at every Separator that is not inside parentheses.
    static void SplitFields(const AnsiString& Line, char Separator, TStrings* Fields);
    static AnsiString JoinFields(TStrings* Fields, const AnsiString& Separator);
    // The action of a node; empty for none.
    static AnsiString ActionOf(const TTreeNode* Node);

    void Dispatch(TMessage& Message) override;
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormActivate(TObject* Sender);
    void FormDeactivate(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void CloseTimerTimer(TObject* Sender);
    void RefreshClick(TObject* Sender);
    void ReloadClick(TObject* Sender);
    void StopClick(TObject* Sender);
    void DetailClick(TObject* Sender);
    void TreeView1Change(TObject* Sender, TTreeNode* Node);
    void TreeView1DblClick(TObject* Sender);
    void TreeView1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void TreeView1CustomDrawItem(TTreeView* Sender, TTreeNode* Node, TTreeCellStyle& Style);
    AnsiString ClassName() const override { return "TInformationStoreForm"; }

private:
    // Opens the node's action with the desktop (web and mail addresses only).
    void OpenAction(TTreeNode* Node);
    void ClearTree();
    void SetDownloading(bool Value);
    TGetHttpThread* FThread = nullptr;  // this window's download while it runs
    TPoint FLastPress;                  // where the mouse last went down on the tree
    std::vector<std::unique_ptr<TNodeActions>> FActions;
};

// The information store window opened last.
extern TInformationStoreForm* InformationStoreForm;
