// The file-search dialog: its pages, the list of documents, the line-by-line search with its counters and progress, stopping, and its histories.
#include "files/Ufilesearch.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "sensors/SensorRows.h"
#include "sensors/Tsearchsensor.h"
#include "sensors/Tsensor.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/cp932.h"

namespace {

// One settings file holds the two histories and the two options.
const char* const kIni = "Kelvadore.ini";
// At most this many entries are read and written for each history.
constexpr int kHistory = 30;

// The returned panel is the one ShowCounters rewrites; its label is left unnamed and unreferenced.
// It starts at "0".
TPanel* Counter(TForm* Form, TWinControl* Parent, const char* Name, const char* Caption, int Top)
{
    auto* label = new TLabel(Form);
    label->SetCaption(Caption);
    label->SetParent(Parent);
    label->SetBounds(16, Top + 3, 100, 16);
    auto* p = new TPanel(Form);
    p->SetName(Name);
    p->SetParent(Parent);
    p->SetBevelOuter(bvLowered);
    p->SetAlignment(taRightJustify);
    p->SetCaption("0");
    p->SetBounds(120, Top, 120, 21);
    return p;
}

// A read that throws leaves the list empty, not half filled.
void ReadHistory(const char* Section, TStrings* Items)
{
    try {
        TMain::ReadIniList(kIni, Section, Items, kHistory);
    } catch (const Exception&) {
        Items->Clear();
    }
}

}  // namespace

TFileSearchForm::TFileSearchForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("FileSearchForm");
    SetCaption("ファイル検索");
    SetBorderStyle(bsDialog);
    SetKeyPreview(true);
    SetBounds(0, 0, 430, 250);
    PageControl = new TPageControl(this);
    PageControl->SetName("PageControl");
    PageControl->SetParent(this);
    PageControl->SetBounds(6, 6, 418, 200);
    SearchPage = new TTabSheet(this);
    SearchPage->SetName("SearchPage");
    SearchPage->SetCaption("検索");
    SearchPage->SetPageControl(PageControl);
    ProcessPage = new TTabSheet(this);
    ProcessPage->SetName("ProcessPage");
    ProcessPage->SetCaption("実行中...");
    ProcessPage->SetPageControl(PageControl);
    // The run page stays hidden until NextClick switches to it.
    ProcessPage->SetTabVisible(false);

    auto label = [this](const char* Caption, int Top) {
        auto* l = new TLabel(this);
        l->SetCaption(Caption);
        l->SetParent(SearchPage);
        l->SetBounds(10, Top + 3, 110, 16);
    };
    label("検索文字(&S):", 14);
    SearchWord = new TComboBox(this);
    SearchWord->SetName("SearchWord");
    SearchWord->SetParent(SearchPage);
    SearchWord->SetBounds(120, 14, 280, 21);
    label("検索フォルダ(&F):", 44);
    SearchDir = new TComboBox(this);
    SearchDir->SetName("SearchDir");
    SearchDir->SetParent(SearchPage);
    SearchDir->SetBounds(120, 44, 230, 21);
    SpeedButton1 = new TSpeedButton(this);
    SpeedButton1->SetName("SpeedButton1");
    SpeedButton1->SetCaption("参照");
    SpeedButton1->SetFlat(true);
    SpeedButton1->SetParent(SearchPage);
    SpeedButton1->SetBounds(354, 43, 46, 23);
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    WithinTabs = new TCheckBox(this);
    WithinTabs->SetName("WithinTabs");
    WithinTabs->SetCaption("タブで開かれたファイルから検索(&T)");
    WithinTabs->SetParent(SearchPage);
    WithinTabs->SetBounds(120, 80, 280, 18);
    MatchCase = new TCheckBox(this);
    MatchCase->SetName("MatchCase");
    MatchCase->SetCaption("大文字小文字を区別(&C)");
    MatchCase->SetParent(SearchPage);
    MatchCase->SetBounds(120, 104, 280, 18);

    InfoPanel = new TLabel(this);
    InfoPanel->SetName("InfoPanel");
    InfoPanel->SetCaption("検索中...");
    InfoPanel->SetParent(ProcessPage);
    InfoPanel->SetBounds(16, 10, 380, 16);
    FileProcess = new TProgressBar(this);
    FileProcess->SetName("FileProcess");
    FileProcess->SetParent(ProcessPage);
    FileProcess->SetBounds(16, 32, 380, 14);
    LineProcess = new TProgressBar(this);
    LineProcess->SetName("LineProcess");
    LineProcess->SetParent(ProcessPage);
    LineProcess->SetBounds(16, 52, 380, 14);
    FoundCount = Counter(this, ProcessPage, "FoundCount", "発見数:", 78);
    FileCount = Counter(this, ProcessPage, "FileCount", "総ファイル数:", 104);
    SkipCount = Counter(this, ProcessPage, "SkipCount", "スキップ数:", 130);

    auto button = [this](const char* Name, const char* Caption, int Left) {
        auto* b = new TButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetParent(this);
        b->SetBounds(Left, 214, 90, 25);
        return b;
    };
    Next = button("Next", "実行", 142);
    Next->SetDefault(true);
    Cancel = button("Cancel", "キャンセル", 238);
    Stop = button("Stop", "中止", 334);
    // Stop is enabled only while RunSearch runs.
    Stop->SetEnabled(false);
    Next->OnClick = [this](TObject* s) { NextClick(s); };
    Cancel->OnClick = [this](TObject* s) { CancelClick(s); };
    Stop->OnClick = [this](TObject* s) { StopClick(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

// The options and histories are read again on every showing.
void TFileSearchForm::FormShow(TObject*)
{
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    MatchCase->SetChecked(TMain::ReadIniInteger(kIni, "FILESEARCH", "MatchCase", 0) != 0);
    WithinTabs->SetChecked(TMain::ReadIniInteger(kIni, "FILESEARCH", "WithinTabs", 0) != 0);
    PageControl->SetActivePageIndex(SearchPage->PageIndex());
    ReadHistory("FileSearchSearchWords", SearchWord->Items());
    ReadHistory("FileSearchSearchDir", SearchDir->Items());
    // The folder box shows the current folder, not the first history entry. Without Main it is
    // empty.
    SearchDir->SetText(Main ? Main->CurrentFolder() : AnsiString());
    if (SearchWord->CanFocus()) SearchWord->SetFocus();
}

void TFileSearchForm::SpeedButton1Click(TObject*)
{
    AnsiString folder;
    if (TMain::BrowseForFolder(Handle(), folder, Main ? Main->CurrentFolder() : AnsiString())) SearchDir->SetText(folder);
}

// Next has two roles. On the search page it starts the run. Once the run page is active, where it
// reads "閉じる", it saves both histories and closes.
void TFileSearchForm::NextClick(TObject*)
{
    if (PageControl->ActivePage() == ProcessPage) {
        // Every text goes in on top, equal older ones stay.
        SearchWord->Items()->Insert(0, SearchWord->Text());
        SearchDir->Items()->Insert(0, SearchDir->Text());
        try {
            // Each history is written with at most kHistory entries. A failed write is reported,
            // and the dialog still closes.
            TMain::WriteIniList(kIni, "FileSearchSearchWords", SearchWord->Items(), kHistory);
            TMain::WriteIniList(kIni, "FileSearchSearchDir", SearchDir->Items(), kHistory);
        } catch (const Exception& e) {
            Application->MessageBox(e.Message(), "KELVA DORE", MB_ICONWARNING | MB_OK);
        }
        Close();
        return;
    }
    // The search page's tab is hidden, so each showing of the dialog runs one search.
    SearchPage->SetTabVisible(false);
    ProcessPage->SetTabVisible(true);
    PageControl->SetActivePageIndex(ProcessPage->PageIndex());
    Next->SetCaption("閉じる(&C)");
    // While the run lasts, Stop and Escape are the only ways to act on it.
    Next->SetEnabled(false);
    Cancel->SetEnabled(false);
    Stop->SetEnabled(true);
    {
        // The guard turns Stop off and Next on even when RunSearch throws.
        TScopeExit done([this] {
            Stop->SetEnabled(false);
            Next->SetEnabled(true);
        });
        RunSearch();
    }
    if (Next->CanFocus()) Next->SetFocus();
}

// Only sets the flag. RunSearch reads it after each file and ScanLines' callback reads it after
// each hit, so the run ends at the next such point.
void TFileSearchForm::StopClick(TObject*)
{
    Stop->SetEnabled(false);
    StopRequested = true;
}

void TFileSearchForm::CancelClick(TObject*) { Close(); }

// Runs on every close, Cancel included, so the checked options are saved even without a search.
void TFileSearchForm::FormClose(TObject*, TCloseAction&)
{
    try {
        TMain::WriteIniInteger(kIni, "FILESEARCH", "MatchCase", MatchCase->Checked() ? 1 : 0);
        TMain::WriteIniInteger(kIni, "FILESEARCH", "WithinTabs", WithinTabs->Checked() ? 1 : 0);
    } catch (const Exception&) {
        // The options stay as they were in the settings file.
    }
}

void TFileSearchForm::FormKeyDown(TObject*, WORD& Key, TShiftState)
{
    // The dialog can only go once the run is over: Escape ends the run too, as "中止" does.
    if (Key == VK_ESCAPE && Stop->Enabled()) StopClick(this);
    TMain::CloseOnEscape(this, Key);
}

void TFileSearchForm::ShowCounters()
{
    FoundCount->SetCaption(IntToStr(FFound));
    FileCount->SetCaption(IntToStr(FFiles));
    SkipCount->SetCaption(IntToStr(FSkipped));
}

// With TurnMs 20, a call 15 ms after the last turn returns at once, while one 25 ms after it
// updates the counters and lets messages, the Stop click among them, be handled.
void TFileSearchForm::KeepResponsive()
{
    const unsigned long long now = GetTickCount64();
    if (now - FLastTurn < TurnMs) return;
    FLastTurn = now;
    ShowCounters();
    Application->ProcessMessages();
}

// stable_sort keeps paths that differ only in letter case in the order they were listed.
std::vector<TFileSearchForm::TEntry> TFileSearchForm::ListEntries()
{
    std::vector<TEntry> list;
    if (WithinTabs->Checked()) {
        TAppInfo* info = Main->AppInfo;
        const AnsiString active = info->GetActivePath();
        for (const TAppInfo::TTabItem* tab : info->Tabs) {
            if (TAppInfo::IsNewFileName(tab->FullPath)) continue;
            // The active tab is searched in the editor's text, not in its file.
            if (tab->FullPath == active) list.push_back({kCurrent, ""});
            // A document left with unsaved changes is searched in its text as it stands.
            else if (tab->Modified && FileExists(info->TempPath(tab))) list.push_back({tab->FullPath, info->TempPath(tab)});
            else list.push_back({tab->FullPath, ""});
        }
    } else {
        const AnsiString folder = SearchDir->Text();
        TStringList names;
        TMain::ListFiles(&names, folder, "*.*;");
        // "C:\d" becomes "C:\d\", and "C:\d\" is kept as it is, before each listed name is added.
        const AnsiString base = !folder.empty() && folder.back() == PathDelim ? folder : folder + PathDelim;
        for (int i = 0; i < names.Count(); ++i) list.push_back({base + names[i], ""});
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const TEntry& A, const TEntry& B) { return AnsiCompareText(A.Path, B.Path) < 0; });
    return list;
}

// Rather than testing every byte, the scan jumps to the next byte equal to the keyword's first
// byte in either case. It finds line ends only up to that candidate, and walks character starts
// from the line start to tell whether the candidate begins a character. Each TNext keeps its last
// find, so the text is searched about once per byte value.
bool ScanLines(std::string_view Text, std::string_view Keyword, bool MatchCase, const TLineHit& Hit)
{
    const size_t m = Keyword.size();
    // An empty keyword returns true without calling Hit.
    if (m == 0) return true;
    // Without MatchCase only the keyword is upper-cased here, and the text's bytes are folded one
    // by one while comparing.
    const AnsiString key = MatchCase ? AnsiString(Keyword) : AnsiUpperCase(AnsiString(Keyword));
    const char* const text = Text.data();
    const size_t size = Text.size();
    const unsigned char first = static_cast<unsigned char>(key[0]);
    // For a keyword starting with 'A' (0x41), firstLower is 'a' (0x61). With MatchCase, or a first
    // byte outside A to Z, both searches look for the same byte.
    const unsigned char firstLower = !MatchCase && first >= 'A' && first <= 'Z' ? first + 32 : first;

    // Where the next of each byte is at or after a position (size: nowhere), found again only
    // once the position has passed it.
    struct TNext {
        const char* Text;
        size_t Size;
        unsigned char Byte;
        size_t At = 0;
        bool Known = false;
        // If the first 'x' is at 10, then From(3) and From(7) both return the kept 10, and only
        // From(11) searches again from 11. Size means the byte does not occur there.
        size_t From(size_t Pos)
        {
            if (!Known || At < Pos) {
                const void* p = Pos < Size ? std::memchr(Text + Pos, Byte, Size - Pos) : nullptr;  // bytes: a candidate, taken only at a character start
                At = p ? static_cast<size_t>(static_cast<const char*>(p) - Text) : Size;
                Known = true;
            }
            return At;
        }
    };
    TNext upper{text, size, first}, lower{text, size, firstLower}, cr{text, size, '\r'}, lf{text, size, '\n'};
    // The nearer of the next CR and the next LF, or size when neither follows.
    auto lineEnd = [&](size_t Pos) { return std::min(cr.From(Pos), lf.From(Pos)); };

    size_t lineStart = 0;  // the line the scan is in, and its number
    int line = 0;
    size_t walk = 0;       // a character start of that line, at or before the position
    size_t pos = 0;
    while (pos < size) {
        // The earlier of the next upper-case and next lower-case candidate.
        const size_t c = std::min(upper.From(pos), lower.From(pos));
        // With no candidate left, no later line can hold a hit.
        if (c >= size) break;
        // Up to the line that holds the candidate: CR LF, a lone CR and a lone LF each end one.
        for (size_t e = lineEnd(lineStart); e < c; e = lineEnd(lineStart)) {
            // In "ab\r\ncd", the end at 2 is CR followed by LF, so the next line starts at 4. A
            // lone CR or LF advances by 1.
            lineStart = e + (text[e] == '\r' && e + 1 < size && text[e + 1] == '\n' ? 2 : 1);
            walk = lineStart;
            ++line;
        }
        // The walk below steps two bytes over a lead byte unless its second byte would reach the
        // line end. It stops at c, or one past it when c is a second byte.
        const size_t end = lineEnd(c);
        while (walk < c) walk += cp932::IsLeadByte(static_cast<unsigned char>(text[walk])) && walk + 1 < end ? 2 : 1;
        bool found = false;
        // A candidate past a character start, or one whose keyword would run past the line end, is
        // no hit.
        if (walk == c && c + m <= end) {
            found = true;
            bool start = true;
            for (size_t j = 0; j < m && found; ++j) {
                unsigned char b = static_cast<unsigned char>(text[c + j]);
                // Only bytes at character starts are folded; a second byte in 'a' to 'z' is
                // compared unchanged.
                if (!MatchCase && start && b >= 'a' && b <= 'z') b -= 32;
                found = b == static_cast<unsigned char>(key[j]);
                // After a lead byte the next byte is a second byte (start false), unless the lead
                // byte is the last one before the line end.
                start = !start || !cp932::IsLeadByte(static_cast<unsigned char>(text[c + j])) || c + j + 1 >= end;
            }
        }
        if (!found) {
            // The next candidate is searched from just after this one. The walk keeps its place in
            // the line.
            pos = c + 1;
            continue;
        }
        // Hit's false ends the scan and is passed back.
        if (!Hit(std::string_view(text + lineStart, end - lineStart), line, lineStart)) return false;
        // One hit a line: on with the next line.
        pos = end;
    }
    return true;
}

// The counters are not reset here; they start at 0 with the form.
void TFileSearchForm::RunSearch()
{
    const AnsiString keyword = SearchWord->Text();
    TMain* main = Main;
    main->SensorPanel->Show();
    main->BottomSplitter->Show();
    main->Sensor->SetMode(3, false);
    main->UpdateToolButtons();
    TListView* view = main->SensorView;

    // The hits go into the list at the end of the run, in one piece: the list would be laid out
    // again at every look the run lets the window take.
    struct THit {
        AnsiString Text, Path;
        int Line;
    };
    std::vector<THit> hits;
    // The guard fills the list when the run ends by stop, by exception or normally, under one
    // update lock. An empty list then gets the "not found" row.
    TScopeExit list([&] {
        TUpdateLock<TListView> rows(view);
        for (const THit& h : hits)
            TSearchSensor::MarkFileLine(TSearchSensor::AddHitRow(view, h.Text, h.Path, keyword, h.Line));
        if (view->ItemCount() == 0) sensorrows::ShowMessage(view, "検出されませんでした。");
    });
    const std::vector<TEntry> entries = ListEntries();
    // One step per document.
    FileProcess->SetMax(static_cast<int>(entries.size()));
    FileProcess->SetPosition(0);
    const bool exact = MatchCase->Checked();
    // The first file already lets the window take a look, so a stop is heard even in a run
    // shorter than one turn.
    FLastTurn = 0;
    for (int n = 0; n < static_cast<int>(entries.size()); ++n) {
        const TEntry& entry = entries[n];
        AnsiString path, text;
        // The active document's text comes from the editor, so unsaved edits are searched.
        if (entry.Path == kCurrent) {
            path = main->AppInfo->GetActivePath();
            text = main->Memo->Lines()->Text();
        } else {
            path = entry.Path;
            // A file gone, unreadable, too large or no regular file at all is skipped.
            if (!FileExists(path) || !ReadRegularFile(entry.Source.empty() ? path : entry.Source, kMaxFileSize, text)) {
                ++FSkipped;
                continue;
            }
        }
        // The editor's text has no size limit, so its length is capped to fit the bar's int range.
        LineProcess->SetMax(static_cast<int>(std::min<size_t>(text.size(), INT_MAX)));
        LineProcess->SetPosition(0);
        InfoPanel->SetCaption(TAppInfo::NameOf(path) + "...");
        KeepResponsive();
        ScanLines(text, keyword, exact, [&](std::string_view Line, int Number, size_t Offset) {
            // Number + 1 gives the rows 1-based line numbers.
            hits.push_back({AnsiString(Line), path, Number + 1});
            ++FFound;
            // The hit that sees the stop is already kept.
            if (StopRequested) return false;
            // FFound counts across all files, so the bar and turn come at the 256th, 512th and
            // later hits of the run.
            if ((FFound & 255) == 0) {
                LineProcess->SetPosition(static_cast<int>(std::min<size_t>(Offset, INT_MAX)));
                KeepResponsive();
            }
            return true;
        });
        // The bar is filled even when the scan was stopped inside the file.
        LineProcess->SetPosition(LineProcess->Max());
        ++FFiles;
        FileProcess->SetPosition(n);
        KeepResponsive();
        // A stopped file still counts in FFiles.
        if (StopRequested) break;
    }
    // A stopped run also shows a full bar.
    FileProcess->SetPosition(FileProcess->Max());
    InfoPanel->SetCaption("完了しました。");
    ShowCounters();
}
