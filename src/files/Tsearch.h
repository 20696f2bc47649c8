// The search engine of the main window: find and replace runs on the editor, their loops, the super-fast replace and the result message.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/vTSearch.h"
#include "vcl/System.h"

class TEditorEx;
class TMain;

// Replaces the occurrences of Find in Text that begin on a character start, comparing upper-cased
// copies unless MatchCase (upper-casing never touches the second byte of a double-byte
// character, and the text is upper-cased as it stands after each replacement). A Replacement
// shorter than Find gives what searching again from the top after every replacement gives, so
// text that a replacement forms with its neighbours is replaced too ("aaaa", "aa" by "a": "a",
// three replacements); any other Replacement is never searched again: the search goes on after
// it. One pass over the text either way. Count: the replacements made. An empty Find replaces
// nothing.
AnsiString ReplaceEveryOccurrence(std::string_view Text, std::string_view Find, std::string_view Replacement,
                                  bool MatchCase, int& Count);

class TSearch {
public:
    // The options and the state of the last run; every dialog run starts from a default record.
    struct TOption {
        int32_t StartPos = 0;   // 0 from the caret, 1 from the top of the text
        int32_t Direction = 0;  // 0 downward, 1 upward
        AnsiString FindText;
        AnsiString ReplaceText;
        bool MatchCase = false;
        bool ZenkakuHankaku = true;  // full-width and half-width forms differ
        bool WholeWord = false;
        bool IgnoreRet = false;      // a hit may run across a line end
        bool Replace = false;        // the last run replaced
        bool Confirm = true;         // ask before each replacement
        bool ReplaceAll = false;     // go on after a replacement while hits are left
        int32_t Count = 0;           // replacements since the last dialog run
        bool ShowResult = false;
        bool Fast = false;           // the fast replace-all loop is running
        bool Busy = false;           // a run is going on; Escape may stop it
        bool Stop = false;           // Escape asked the running loop to stop
    };

    TSearch(TMain* AMainForm, TEditorEx* AEditor);
    TSearch(const TSearch&) = delete;
    TSearch& operator=(const TSearch&) = delete;

    TEditorEx* Editor;
    TMain* MainForm;  // owner of the dialogs this object opens
    TOption Option;

    // Text "0": the preset is the editor's selection, else the word at the caret; any other text
    // is the preset. An empty preset leaves the remembered text.
    void FindDialog(const AnsiString& Text);
    // From as FindDialog's text; To "0" gives no preset.
    void ReplaceDialog(const AnsiString& From, const AnsiString& To);
    void FindNext();
    void FindPrevious();
    // One search with the stored options (with the replacement or the question when replacing);
    // whether the run may go on.
    bool SearchStep();
    // Replaces every occurrence in the whole text as one edit.
    void SuperFastReplace();
    void ShowReplaceResult();
    // The loop of a replace run that the dialog chose (Option filled, Busy set): the
    // super-fast replace, the fast loop (messages let through, the editor's line store held)
    // or the plain loop (hit by hit while it asks, then as the fast loop).
    void RunReplace(bool FastReplace, bool SuperFastReplace);

    TSearchOptions Flags() const;

private:
    // The fast loop and the repeated searches let pending messages through between steps; only
    // Escape is taken meanwhile, other input is refused.
    void LetMessagesThrough();
    // Replaces hit after hit without asking until the end, a refused step or Stop.
    void ReplaceWithoutAsking();
    void SetCaret(int Offset);
    void FocusEditor();
    // A dialog's preset: Text "0" takes the selection, else the word at the caret.
    AnsiString Preset(const AnsiString& Text) const;
    // Find next (0) or previous (1): the last run again in that direction.
    void Repeat(int32_t Direction);
    // The question before one replacement (TConfirmReplaceForm): 0 replace, 1 skip, 2 replace
    // and go on through the rest, 3 stop; its "do not ask again" box clears Confirm.
    int AskReplace();
};
