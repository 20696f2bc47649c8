// The file-search dialog: its pages, the list of documents, the line-by-line search with its counters and progress, stopping, and its histories.
#include "files/Ufilesearch.h"

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "editor/EditorEx.h"
#include "sensors/SensorRows.h"
#include "sensors/Tsearchsensor.h"
#include "sensors/Tsensor.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace {

const char* const kIni = "Kelvadore.ini";
constexpr int kHistory = 30;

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
    // PENDING(panel alignment): p->SetAlignment(taRightJustify);
    p->SetCaption("0");
    p->SetBounds(120, Top, 120, 21);
    return p;
}

void ReadHistory(const char* Section, TStrings* Items)
{
    try {
        TMain::ReadIniList(kIni, Section, Items);
    } catch (const Exception&) {
        Items->Clear();
    }
}

// Calls Line with each line of Text and its 0-based number; CR LF, a lone CR and a lone LF end
// a line, and a line end at the very end gives no empty line after it. False when Line asked
// to stop.
template <class F>
bool ForEachLine(const AnsiString& Text, F&& Line)
{
    const char* p = Text.data();
    const char* const end = p + Text.size();
    int number = 0;
    while (p < end) {
        const char* e = p;
        while (e < end && *e != '\r' && *e != '\n') ++e;
        if (!Line(std::string_view(p, static_cast<size_t>(e - p)), number++)) return false;
        if (e < end && *e == '\r' && e + 1 < end && e[1] == '\n') ++e;
        p = e + 1;
    }
    return true;
}

int CountLines(const AnsiString& Text)
{
    int n = 0;
    ForEachLine(Text, [&](std::string_view, int) {
        ++n;
        return true;
    });
    return n;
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
    SpeedButton1 = new TButton(this);
    SpeedButton1->SetName("SpeedButton1");
    SpeedButton1->SetCaption("参照");
    // PENDING(speed buttons): SpeedButton1->SetFlat(true);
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
    // PENDING(default buttons): Next->SetDefault(true);
    Cancel = button("Cancel", "キャンセル", 238);
    Stop = button("Stop", "中止", 334);
    Stop->SetEnabled(false);
    Next->OnClick = [this](TObject* s) { NextClick(s); };
    Cancel->OnClick = [this](TObject* s) { CancelClick(s); };
    Stop->OnClick = [this](TObject* s) { StopClick(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

void TFileSearchForm::FormShow(TObject*)
{
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    MatchCase->SetChecked(TMain::ReadIniInteger(kIni, "FILESEARCH", "MatchCase", 0) != 0);
    WithinTabs->SetChecked(TMain::ReadIniInteger(kIni, "FILESEARCH", "WithinTabs", 0) != 0);
    PageControl->SetActivePageIndex(SearchPage->PageIndex());
    ReadHistory("FileSearchSearchWords", SearchWord->Items());
    ReadHistory("FileSearchSearchDir", SearchDir->Items());
    SearchDir->SetText(Main ? Main->CurrentFolder() : AnsiString());
    if (SearchWord->CanFocus()) SearchWord->SetFocus();
}

void TFileSearchForm::SpeedButton1Click(TObject*)
{
    AnsiString folder;
    if (TMain::BrowseForFolder(Handle(), folder, Main ? Main->CurrentFolder() : AnsiString())) SearchDir->SetText(folder);
}

void TFileSearchForm::NextClick(TObject*)
{
    if (PageControl->ActivePage() == ProcessPage) {
        // Every text goes in on top, equal older ones stay.
        SearchWord->Items()->Insert(0, SearchWord->Text());
        SearchDir->Items()->Insert(0, SearchDir->Text());
        try {
            TMain::WriteIniList(kIni, "FileSearchSearchWords", SearchWord->Items(), kHistory);
            TMain::WriteIniList(kIni, "FileSearchSearchDir", SearchDir->Items(), kHistory);
        } catch (const Exception& e) {
            Application->MessageBox(e.Message(), "KELVA DORE", MB_ICONWARNING | MB_OK);
        }
        Close();
        return;
    }
    SearchPage->SetTabVisible(false);
    ProcessPage->SetTabVisible(true);
    PageControl->SetActivePageIndex(ProcessPage->PageIndex());
    Next->SetCaption("閉じる(&C)");
    Next->SetEnabled(false);
    Cancel->SetEnabled(false);
    Stop->SetEnabled(true);
    {
        TScopeExit done([this] {
            Stop->SetEnabled(false);
            Next->SetEnabled(true);
        });
        RunSearch();
    }
    if (Next->CanFocus()) Next->SetFocus();
}

void TFileSearchForm::StopClick(TObject*)
{
    Stop->SetEnabled(false);
    StopRequested = true;
}

void TFileSearchForm::CancelClick(TObject*) { Close(); }

void TFileSearchForm::FormClose(TObject*, TCloseAction&)
{
    try {
        TMain::WriteIniInteger(kIni, "FILESEARCH", "MatchCase", MatchCase->Checked() ? 1 : 0);
        TMain::WriteIniInteger(kIni, "FILESEARCH", "WithinTabs", WithinTabs->Checked() ? 1 : 0);
    } catch (const Exception&) {
        // The options stay as they were in the settings file.
    }
}

void TFileSearchForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }

void TFileSearchForm::Raise(TPanel* Counter) { Counter->SetCaption(IntToStr(StrToIntDef(Counter->Caption(), 0) + 1)); }

void TFileSearchForm::KeepResponsive(bool Now)
{
    const unsigned long long now = GetTickCount64();
    if (!Now && now - FLastTurn < 20) return;
    FLastTurn = now;
    Application->ProcessMessages();
}

void TFileSearchForm::ListEntries(TStrings* Entries)
{
    auto list = std::make_unique<TStringList>();
    if (WithinTabs->Checked()) {
        TAppInfo* info = Main->AppInfo;
        const AnsiString active = info->GetActivePath();
        for (const TAppInfo::TTabItem* tab : info->Tabs) {
            if (TAppInfo::IsNewFileName(tab->FullPath)) continue;
            if (tab->FullPath == active) list->Add(kCurrent);
            // A document left with unsaved changes is searched in its text as it stands.
            else if (tab->Modified && FileExists(info->TempPath(tab))) list->Add(tab->FullPath + "|" + info->TempPath(tab));
            else list->Add(tab->FullPath);
        }
    } else {
        const AnsiString folder = SearchDir->Text();
        TStringList names;
        TMain::ListFiles(&names, folder, "*.*;");
        const AnsiString base = !folder.empty() && folder.back() == PathDelim ? folder : folder + PathDelim;
        for (int i = 0; i < names.Count(); ++i) list->Add(base + names[i]);
    }
    list->Sort();
    Entries->Assign(list.get());
}

void TFileSearchForm::RunSearch()
{
    const AnsiString keyword = SearchWord->Text();
    TMain* main = Main;
    main->SensorPanel->Show();
    main->BottomSplitter->Show();
    main->Sensor->SetMode(3, false);
    main->UpdateToolButtons();
    TListView* view = main->SensorView;

    TStringList entries;
    ListEntries(&entries);
    FileProcess->SetMax(entries.Count());
    FileProcess->SetPosition(0);
    const bool exact = MatchCase->Checked();
    const AnsiString key = exact ? keyword : AnsiUpperCase(keyword);
    FLastTurn = GetTickCount64();
    for (int n = 0; n < entries.Count(); ++n) {
        const AnsiString entry = entries[n];
        AnsiString path, text;
        if (entry == kCurrent) {
            path = main->AppInfo->GetActivePath();
            text = main->Memo->Lines()->Text();
        } else {
            const size_t bar = entry.find('|');
            path = entry.substr(0, bar);
            // A file gone, unreadable, too large or no regular file at all is skipped.
            if (!FileExists(path) || !ReadRegularFile(bar == AnsiString::npos ? path : entry.substr(bar + 1),
                                                      kMaxFileSize, text)) {
                Raise(SkipCount);
                continue;
            }
        }
        const AnsiString search = exact ? text : AnsiUpperCase(text);
        LineProcess->SetMax(std::max(0, CountLines(text) - 1));
        LineProcess->SetPosition(0);
        InfoPanel->SetCaption(TAppInfo::NameOf(path) + "...");
        // The text and its upper-cased copy have their lines at the same offsets.
        const char* const origin = text.data();
        const char* const upper = search.data();
        int last = 0;
        ForEachLine(search, [&](std::string_view line, int k) {
            last = k;
            if (!key.empty() && AnsiFind(line, key) != AnsiString::npos) {
                const size_t at = static_cast<size_t>(line.data() - upper);
                TListItem* row = TSearchSensor::AddHitRow(view, AnsiString(origin + at, line.size()), path, keyword, k + 1);
                TSearchSensor::MarkFileLine(row);
                Raise(FoundCount);
                if (StopRequested) return false;
            }
            if ((k & 1023) == 0) {
                LineProcess->SetPosition(k);
                KeepResponsive();
            }
            return true;
        });
        LineProcess->SetPosition(last);
        Raise(FileCount);
        FileProcess->SetPosition(n);
        KeepResponsive();
        if (StopRequested) break;
    }
    FileProcess->SetPosition(FileProcess->Max());
    InfoPanel->SetCaption("完了しました。");
    if (view->ItemCount() == 0) sensorrows::ShowMessage(view, "検出されませんでした。");
}
