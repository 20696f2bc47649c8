// The file search: a keyword searched line by line through the files of a folder or the open documents, its hits listed in the search sensor's layout.
#pragma once

#include <functional>
#include <string_view>

#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"

// The lines of Text that hold Keyword, one call of Hit for each such line in order: the line
// (without its end), its 0-based number and the offset of its start. Lines end at CR LF, a lone
// CR or a lone LF; a hit starts on a character start of its line (the line read from its
// start) and lies within the line; without MatchCase the line and the keyword are compared
// upper-cased, second bytes of characters left as they are. An empty keyword is in no line.
// False when Hit asked to stop.
using TLineHit = std::function<bool(std::string_view Line, int Number, size_t Offset)>;
bool ScanLines(std::string_view Text, std::string_view Keyword, bool MatchCase, const TLineHit& Hit);

class TFileSearchForm : public TForm {
public:
    explicit TFileSearchForm(TComponent* AOwner);

    TPageControl* PageControl = nullptr;
    TTabSheet* SearchPage = nullptr;
    TTabSheet* ProcessPage = nullptr;
    TComboBox* SearchWord = nullptr;
    TComboBox* SearchDir = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;  // "参照"
    TCheckBox* WithinTabs = nullptr;
    TCheckBox* MatchCase = nullptr;
    TLabel* InfoPanel = nullptr;
    TProgressBar* FileProcess = nullptr;
    TProgressBar* LineProcess = nullptr;
    TPanel* FoundCount = nullptr;
    TPanel* FileCount = nullptr;
    TPanel* SkipCount = nullptr;
    TButton* Next = nullptr;    // "実行", then "閉じる(&C)"
    TButton* Cancel = nullptr;
    TButton* Stop = nullptr;    // "中止"

    bool StopRequested = false;

    // Only regular files of at most this size are read; the rest count as skipped.
    static constexpr long long kMaxFileSize = 256LL * 1024 * 1024;
    // The entry that stands for the active document, searched in the editor's text.
    static constexpr const char* kCurrent = "<CURRENT>";

    void FormShow(TObject* Sender);
    void NextClick(TObject* Sender);
    void StopClick(TObject* Sender);
    void CancelClick(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void RunSearch();
    // One document to search: its path (kCurrent for the active document) and the file its text
    // is read from when that is not the path itself (the temporary copy of unsaved changes).
    struct TEntry {
        AnsiString Path, Source;
    };
    // The documents to search, sorted by path without regard to letter case: the folder's files,
    // or the open documents (the active one as kCurrent); new documents are left out.
    std::vector<TEntry> ListEntries();
    AnsiString ClassName() const override { return "TFileSearchForm"; }
    // The least time between two looks of a run at pending messages, in milliseconds. 0 looks at
    // every file: a test's stop then comes at the same file however fast the files are read.
    static inline unsigned TurnMs = 20;

private:
    // The counters' captions from the counts of the run.
    void ShowCounters();
    // Shows the counters and lets pending messages through when TurnMs have passed since the
    // last time.
    void KeepResponsive();
    unsigned long long FLastTurn = 0;
    int FFound = 0, FFiles = 0, FSkipped = 0;
};
