// Key assist: the word list of assist.dat offered under the caret of the main editor while the user types.
#pragma once

#include <vector>

#include "vcl/Controls.h"
#include "vcl/Lists.h"

class TEditor;
class TPanel;

// Positions: the prefix start is the 1-based byte position in the editor's whole text (CR LF
// counting two bytes) where the characters being completed begin. The pop-up and its list are
// owned by the owner window; the editor is not owned.
class TKeyAssist {
public:
    TKeyAssist(TWinControl* AOwner, TEditor* AEditor);
    ~TKeyAssist();
    TKeyAssist(const TKeyAssist&) = delete;
    TKeyAssist& operator=(const TKeyAssist&) = delete;

    // Reads <program folder>/assist.dat when it is there (the words held stay when it is not)
    // and [KEYASSIST] MatchCount and UseKeyAssist.
    void LoadSettings();
    void Hide(TObject* Sender = nullptr);
    bool Showing() const;
    // The main editor's events; a key or character set to 0 is consumed.
    void KeyDown(WORD& Key, TShiftState Shift);
    void KeyPress(char& Key);
    void KeyUp(WORD Key);
    // The input method's finished text went in: no key release follows it.
    void ImeResult();
    // Puts the selected word in place of the typed characters.
    void Accept();

    // The pop-up and its list, made when first needed.
    TPanel* Popup();
    TListBox* List();
    // The words, sorted without regard to letter case, each once (the first spelling kept).
    const std::vector<AnsiString>& Words() const { return FWords; }
    int MatchCount() const { return FMatchCount; }
    bool Enabled() const { return FEnabled; }
    int PrefixStart() const { return FPrefixStart; }

    // The words of a text (one a line), sorted as Words() keeps them.
    static std::vector<AnsiString> SortWords(TStrings* Lines);

private:
    // Starting: the words that begin with the bytes before the caret; narrowing: the items
    // that still contain the text typed since the prefix start.
    void Update();
    void Place();
    void DrawItem(TListBox* Control, int Index, const TRect& Rect, TOwnerDrawState State);
    // The prefix of a new list (and its start), empty when the caret has too few bytes before it.
    AnsiString StartingPrefix(int Caret, int& Start) const;

    TWinControl* FOwner;
    TPanel* FPopup = nullptr;
    TListBox* FList = nullptr;
    TEditor* FEditor;
    TShiftState FShift = 0;
    std::vector<AnsiString> FWords;
    std::vector<AnsiString> FUpperWords;  // FWords upper-cased, for matching
    size_t FLongest = 0;                  // the longest word's bytes
    int FMatchCount = 2;
    int FPrefixStart = 1;
    bool FEnabled = true;
};
