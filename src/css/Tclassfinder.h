// The class finder: a tree of the CSS selectors of the active document and of the style sheets it links, its commands on a selected rule and its preview.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"

class TMain;
class TPanel;

// Positions are 1-based byte positions in a source's whole text in which every line break counts
// as the two bytes CR LF, so that for the active document they are the main editor's selection
// offsets plus one. The tree holds only what the last refresh found; nothing follows the user's
// edits until the next refresh.
class TClassFinder {
public:
    // One selector found in a source: the text before its rule's "{" and the rule's position.
    struct TNameItem {
        AnsiString Selector;
        int Position = 0;
    };
    // The data of every tree node, owned by the node.
    struct TNodeInfo {
        AnsiString Path;      // the source's full path
        AnsiString Selector;  // the rule's whole text before "{"; empty for other nodes
        int ImageIndex = 0;
        int Kind = 0;         // nkFile, nkCategory, nkRule or nkGroup
        int Position = 0;     // the rule's position; 0 for other nodes
    };
    enum TNodeKind { nkFile = 0, nkCategory = 1, nkRule = 2, nkGroup = 3 };
    static constexpr int kFileImage = 62, kCategoryImage = 63, kGroupImage = 6, kRuleImage = 42;

    // Builds the tree (named "ClassFinder", owned by Owner) in Parent and the preview in
    // Owner's PreviewPanel, and reads the preview settings.
    TClassFinder(TMain* Owner, TPanel* Parent);
    virtual ~TClassFinder();
    TClassFinder(const TClassFinder&) = delete;
    TClassFinder& operator=(const TClassFinder&) = delete;

    TTreeView* Tree = nullptr;
    TImage* Preview = nullptr;
    std::unique_ptr<TStringList> PreviewText;

    // Empties the tree and builds it again from the active document and its linked sheets.
    void Refresh();
    void Clear();
    void RepaintTree();
    // Writes [CLASSFINDER] PreviewHeight and PreviewPanel; raises the settings file's error.
    void SaveSettings();

    // Commands on the selected node; those that need a rule do nothing without one.
    void JumpToRule();
    void OpenSelectionFile();
    void EditRule();
    void RenameSelector();
    void CopySelectorName();
    void CopyDeclarations();
    void CopyRule();
    bool IsRuleSelected() const;
    void ShowPreview(bool Show);
    // Draws the preview while the class finder's page and the preview show; otherwise the
    // picture waits for CatchUpPreview, called when they come into view.
    void DrawPreview(bool NewText);
    void CatchUpPreview();

    // The selectors of Text's CSS, appended to Items in text order. A style sheet (StyleSheet) is
    // CSS throughout; in a page only the content of a style element is, as the markup reader reads
    // the text (none in page text, a script, a comment or a value). Each line of that CSS, a line
    // of its own where a style element begins or ends within it, counts when it holds a "{"
    // outside quoted strings and comments (the first such), no "){" once blanks are removed, no
    // "function" in any letter case from that "{" on and no such "}" before it; its selector is
    // the trimmed text before the "{" from the line's first character outside comments and past
    // any style tag or "<!--" before it. A line break of any kind counts as two bytes.
    static void ScanText(std::string_view Text, std::vector<TNameItem>& Items, bool StyleSheet);
    // The node's record; null for a node without one.
    static TNodeInfo* Info(const TTreeNode* Node);

protected:
    // Puts one node in the tree; the building goes through here so that a failure part-way
    // leaves the nodes added before it.
    virtual TTreeNode* AddNode(TTreeNode* Parent, const AnsiString& Text, std::unique_ptr<TNodeInfo> Data);

private:
    class TRuleText;
    TMain* FOwner;
    // The current text of a source with CR LF line breaks: the main editor's for the active
    // document, a modified background tab's temporary copy, else the file (regular files
    // within THtmlMethod::MaxScanFileSize only); false when there is none.
    bool ReadSource(const AnsiString& Path, AnsiString& Text) const;
    // The source of an existing file for reading rules: the main editor for the active document
    // (read in pieces), else the whole text; null when there is none.
    std::unique_ptr<TRuleText> SourceText(const AnsiString& Path) const;
    bool ScanSelectors(std::vector<TNameItem>& Items, const AnsiString& Path);
    void BuildTree(const std::vector<TNameItem>& Items, const AnsiString& Path);
    bool GetRuleText(const TTreeNode* Node, TStringList* List, bool Whole);
    // Selects the rule of Info in the main editor, switching to its document first.
    void Jump(const TNodeInfo& Info);
    // The selected rule's record, copied (commands may rebuild the tree); false without one.
    bool SelectedRule(TNodeInfo& Info) const;
    // The rule's source, ready to be changed: a background tab that holds it is activated
    // first. Null when the file is gone, or when the selector no longer stands at the rule's
    // position (then the tree is rebuilt and the user asked to try again).
    std::unique_ptr<TRuleText> OpenRuleSource(const TNodeInfo& Info);
    // Replaces Length bytes at 0-based Start of the source by Replacement: in the main editor
    // as one undo step, or in the file through the document save path; false when the write
    // failed (reported, nothing changed).
    bool WriteSource(const TNodeInfo& Info, const TRuleText& Source, size_t Start, size_t Length,
                     const AnsiString& Replacement);
    void FocusEditor();
    void TreeMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void TreeCustomDrawItem(TTreeNode* Node, TTreeCellStyle& Style);
    bool FClearing = false;
    bool FPreviewStale = false;
};
