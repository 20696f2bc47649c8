// The search sensor: the rows of the active document that hold the search tool bar's keyword, listed and marked, and the jump to a listed hit.
#pragma once

#include "vcl/System.h"

class TEditorEx;
class TListItem;
class TListView;

class TSearchSensor {
public:
    // The keywords the search box keeps, newest first.
    static constexpr int KeywordsKept = 30;
    // Appends the keyword history SEARCHBOXLOG to the search box's items, at most KeywordsKept.
    TSearchSensor(TEditorEx* AEditor, TListView* AListView);
    // Writes the search box's items back as SEARCHBOXLOG.
    ~TSearchSensor();
    TSearchSensor(const TSearchSensor&) = delete;
    TSearchSensor& operator=(const TSearchSensor&) = delete;

    TEditorEx* Editor;
    TListView* ListView;
    bool Busy = false;            // a selection is activating a document; checks do nothing
    bool AutoRecheck = false;     // automatic checks run
    bool UpperLowerChar = false;  // the keyword is matched with letter case

    void SetupView();
    // Forced: asked for by the user; otherwise the automatic check after a document event.
    void Check(bool Forced, const AnsiString& Keyword);
    void LoadOptions();
    // Shows the selected row's hit in the editor; false (after a message) when it is gone.
    bool SelectItem();
    void Search(const AnsiString& Keyword);
    void ClearRowMarks();
    // Row counts from 1; Kind 0 to 4 gives mark 10 + Kind.
    void SetRowMark(int Row, int Kind);

    // The image of a hit row.
    static constexpr int kHitImage = 63;
    // Adds a hit row in the layout that the file search shares: the row's text, the document's
    // file name, the keyword, the row or line number and the document's folder.
    static TListItem* AddHitRow(TListView* View, const AnsiString& Text, const AnsiString& Path,
                                const AnsiString& Keyword, int Number);
    // Marks a row of the file search: its number counts the file's lines, not screen rows.
    static void MarkFileLine(TListItem* Row);
};
