// The Script Assist window: filled by the engine while it is open, its page and panel height kept in the settings.
#include "script/Uscriptassist.h"

#include "app/UMain.h"
#include "editor/VEditor.h"
#include "script/Tkvsscript.h"
#include "vcl/ImgList.h"
#include "vcl/SysUtils.h"

namespace {

// Added in this order to the variable page's reserved-word list in the constructor, where they are
// drawn in red.
const char* const ReservedWords[] = {
    "app", "btn", "caret", "CssRange", "default", "dir", "evt", "extra_ver", "file", "InCloseTag", "InComment",
    "InCss", "InTag", "key", "major_ver", "minor_ver", "name", "OnMail", "OnUrl", "path", "Selected", "kvs",
    "ssAlt", "ssCtrl", "ssDouble", "ssLeft", "ssMiddle", "ssRight", "ssShift", "TagBody", "TagName", "TagRange",
    "this", "UnderStr", "ver", "x", "x1", "x2", "y",
};

// The detail panel's first height, and the fallback when the settings hold no PanelHeight.
constexpr int DetailHeight = 120;
// Background of the odd-indexed rows in the call log.
constexpr TColor OddRowColor = 0x00FBF1F0;  // red 240, green 241, blue 251

// The page is owned by Form, so the form frees it with itself.
TTabSheet* AddPage(TScriptAssistForm* Form, TPageControl* Pages, const char* Name, const char* Caption)
{
    auto* page = new TTabSheet(Form);
    page->SetName(Name);
    page->SetCaption(Caption);
    page->SetPageControl(Pages);
    return page;
}

TListView* AddList(TScriptAssistForm* Form, TWinControl* Parent, const char* Name)
{
    auto* list = new TListView(Form);
    list->SetName(Name);
    list->SetParent(Parent);
    list->SetAlign(alClient);
    return list;
}

// A new row at the top of a list, the oldest dropped beyond Max.
TListItem* AddTopRow(TListView* List, int Max)
{
    while (List->ItemCount() >= Max) List->DeleteItem(List->ItemCount() - 1);
    // With Max at 10000 and 10000 rows, the loop deletes the bottom row and the new row goes in at
    // index 0, so the count stays at 10000.
    return List->InsertItem(0);
}

}  // namespace

// AEngine must not be null here: the constructor reads its image lists without a check.
TScriptAssistForm::TScriptAssistForm(TComponent* AOwner, TKvsScript* AEngine) : TForm(AOwner), FEngine(AEngine)
{
    SetName("ScriptAssistForm");
    SetCaption("スクリプトアシスト");
    SetBorderStyle(bsSizeToolWin);
    SetBounds(0, 0, 643, 440);
    SetKeyPreview(true);
    // One image list serves the error list, the call log and the icon page, so the icon indexes
    // below all refer to it.
    TImageList* small = FEngine->SmallImages;

    PageControl = new TPageControl(this);
    PageControl->SetName("PageControl");
    PageControl->SetParent(this);
    PageControl->SetAlign(alClient);
    ErrorLogPage = AddPage(this, PageControl, "ErrorLogPage", "エラーログ");
    CallLogPage = AddPage(this, PageControl, "CallLogPage", "呼び出し履歴");
    VarPage = AddPage(this, PageControl, "VarPage", "変数");
    IncludePage = AddPage(this, PageControl, "IncludePage", "インクルードファイル");
    IconPage = AddPage(this, PageControl, "IconPage", "アイコン");

    DetailPanel = new TPanel(this);
    DetailPanel->SetName("DetailPanel");
    DetailPanel->SetParent(ErrorLogPage);
    DetailPanel->SetBevelOuter(bvNone);
    DetailPanel->SetAlign(alBottom);
    DetailPanel->SetHeight(DetailHeight);
    DetailToolBar = new TToolBar(this);
    DetailToolBar->SetName("DetailToolBar");
    DetailToolBar->SetParent(DetailPanel);
    DetailToolBar->SetAlign(alTop);
    DetailToolBar->SetImages(FEngine->MiniImages);
    OpenPastLog = new TToolButton(this);
    OpenPastLog->SetName("OpenPastLog");
    OpenPastLog->SetCaption("過去ログ");
    OpenPastLog->SetImageIndex(3);
    OpenPastLog->SetParent(DetailToolBar);
    OpenPastLog->OnClick = [this](TObject* s) { OpenPastLogClick(s); };
    Memo = new TMemo(this);
    Memo->SetName("Memo");
    Memo->SetParent(DetailPanel);
    Memo->SetAlign(alClient);
    Memo->SetReadOnly(true);
    DetailSplitter = new TSplitter(this);
    DetailSplitter->SetName("DetailSplitter");
    DetailSplitter->SetParent(ErrorLogPage);
    DetailSplitter->SetAlign(alBottom);
    DetailSplitter->SetHeight(4);
    ErrorLogList = AddList(this, ErrorLogPage, "ErrorLogList");
    ErrorLogList->SetSmallImages(small);
    // The first column is empty and 20 wide and holds only the icon. The sub-items follow in the
    // order kind, message, object, line, time; ErrorLogListChange reads them by index 0 to 4.
    for (auto [caption, width] : {std::pair<const char*, int>{"", 20}, {"種類", 110}, {"解説", 300}, {"オブジェクト", 85},
                                  {"行", 200}, {"検出時刻", 120}})
        ErrorLogList->AddColumn(caption, width);
    ErrorLogList->OnChange = [this](TObject* s) { ErrorLogListChange(s); };

    CallLog = AddList(this, CallLogPage, "CallLog");
    CallLog->SetSmallImages(small);
    for (auto [caption, width] : {std::pair<const char*, int>{"ファイル名", 100}, {"種類", 60}, {"内容", 300},
                                  {"引数", 300}, {"時刻", 120}})
        CallLog->AddColumn(caption, width);
    // Both callbacks use one method, so every cell of an odd row gets the stripe, not only the
    // first.
    CallLog->OnCustomDrawItem = [this](TListView* v, TListItem* i, TListCellStyle& st) { CallLogCustomDrawItem(v, i, st); };
    CallLog->OnCustomDrawSubItem = [this](TListView* v, TListItem* i, int, TListCellStyle& st) { CallLogCustomDrawItem(v, i, st); };

    VarList = NewObject<TEditor>(this);
    VarList->SetName("VarList");
    VarList->SetParent(VarPage);
    VarList->SetAlign(alClient);
    VarList->SetReadOnly(true);
    VarList->Leftbar()->SetVisible(false);
    VarList->Ruler()->SetVisible(false);
    TStringList words;
    for (const char* w : ReservedWords) words.Add(w);
    VarList->SetReserveWordList(&words);
    // If the view has no reserved-word color, the words are not highlighted.
    if (TLexerColor* reserve = VarList->View()->Colors()->Reserve()) reserve->SetColor(clRed);

    IncludeList = new TListBox(this);
    IncludeList->SetName("IncludeList");
    IncludeList->SetParent(IncludePage);
    IncludeList->SetAlign(alClient);
    IconList = AddList(this, IconPage, "IconList");
    IconList->SetViewStyle(vsList);
    IconList->SetSmallImages(small);

    FVarTimer = new TTimer(this);
    FVarTimer->SetName("VarTimer");
    FVarTimer->SetEnabled(false);
    // A 1 ms interval makes the timer fire as soon as the event loop runs. A burst of
    // VariablesChanged calls therefore gives one rewrite.
    FVarTimer->SetInterval(1);
    FVarTimer->OnTimer = [this](TObject*) { FlushVariables(); };

    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

TScriptAssistForm::~TScriptAssistForm()
{
    // The engine is told here too. FormClose sets FEngine to null after telling it, so closing
    // through FormClose does not tell it twice.
    if (FEngine) FEngine->AssistClosed(this);
    // The controls go after this object's own part: their events must not reach it.
    ErrorLogList->OnChange = nullptr;
    CallLog->OnCustomDrawItem = nullptr;
    CallLog->OnCustomDrawSubItem = nullptr;
    FVarTimer->OnTimer = nullptr;
}

void TScriptAssistForm::DetachEngine()
{
    FEngine = nullptr;
    // Stopping the timer keeps a pending tick from starting a rewrite. FlushVariables also checks
    // FEngine before reading.
    FVarTimer->SetEnabled(false);
}

// Empty once the engine is detached.
AnsiString TScriptAssistForm::PastLogPath() const { return FEngine ? FEngine->ErrorLogPath() : AnsiString(); }

void TScriptAssistForm::FormShow(TObject*)
{
    // 50 pixels right of and below the main window's top-left corner.
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    if (!FEngine) return;
    // The saved page is clamped to 0 through PageCount-1, so a stray setting cannot pick a page
    // that does not exist.
    PageControl->SetActivePageIndex(std::clamp(FEngine->ReadSettingInt("ScriptAssist", "Page", 0), 0, PageControl->PageCount() - 1));
    const int height = FEngine->ReadSettingInt("ScriptAssist", "PanelHeight", DetailHeight);
    // On a page 300 pixels high, a saved 500 becomes 280. On a page under 20 pixels, the panel
    // gets 0.
    DetailPanel->SetHeight(std::clamp(height, 0, std::max(0, ErrorLogPage->Height() - 20)));
    // Rebuilt on every show: one row per image, captioned with its index.
    IconList->ClearItems();
    if (TImageList* small = FEngine->SmallImages) {
        for (int i = 0; i < small->Count(); ++i) {
            TListItem* item = IconList->AddItem();
            item->SetCaption(IntToText(i));
            item->SetImageIndex(i);
        }
    }
    // Rebuilt on every show, because the log path comes from the engine.
    OpenPastLog->SetHint("過去ログを開く。\r\n現在のログも含めた過去に検出したエラーログを開きます。\r\nログファイル名：" + PastLogPath());
}

void TScriptAssistForm::FormClose(TObject*, TCloseAction& Action)
{
    if (FEngine) {
        // The window's own settings: a settings file that cannot be written keeps the old ones.
        try {
            FEngine->WriteSetting("ScriptAssist", "PanelHeight", IntToText(DetailPanel->Height()));
            FEngine->WriteSetting("ScriptAssist", "Page", IntToText(PageControl->ActivePageIndex()));
        } catch (const Exception&) {
        }
        // Told before FEngine is set to null, so the destructor's own check skips a second notice.
        FEngine->AssistClosed(this);
        FEngine = nullptr;
    }
    FVarTimer->SetEnabled(false);
    // caFree makes the form delete itself after closing, so the destructor runs.
    Action = caFree;
}

void TScriptAssistForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }

void TScriptAssistForm::AddError(int Kind, const AnsiString& Object, const AnsiString& Line, const AnsiString& Time)
{
    const bool warning = TKvsScript::ErrorIsWarning(Kind);
    TListItem* item = AddTopRow(ErrorLogList, MaxRows);
    item->SubItems()->BeginUpdate();
    item->SubItems()->Add(TKvsScript::ErrorCodeName(Kind));
    item->SubItems()->Add(TKvsScript::ErrorMessage(Kind, Object));
    item->SubItems()->Add(Object);
    item->SubItems()->Add(Line);
    item->SubItems()->Add(Time);
    item->SubItems()->EndUpdate();
    item->SetImageIndex(warning ? 8 : 12);
    ErrorLogList->SetSelected(item);
    // The user is usually typing on while a script reports: the row shows, the keys stay.
    PageControl->SetActivePageIndex(ErrorLogPage->PageIndex());
    item->MakeVisible();
    // Focus is taken only when AssistBringsToTop is set, and a warning is also held back when
    // IgnoreVagueErr is set. With both settings on, an error brings the window forward and a
    // warning does not. A detached engine never takes focus.
    const bool takeFocus = FEngine && FEngine->ReadSettingInt("KVS", "AssistBringsToTop", 0) != 0 &&
                           !(warning && FEngine->ReadSettingInt("KVS", "IgnoreVagueErr", 0) != 0);
    if (!takeFocus) {
        // A window minimised with its owner comes back with it.
        auto* owner = dynamic_cast<TForm*>(Owner());
        // ShowNoActivate shows the window without taking focus from the owner.
        if (!(owner && owner->WindowState() == wsMinimized)) ShowNoActivate();
        return;
    }
    BringToFront();
    if (ErrorLogList->CanFocus()) ErrorLogList->SetFocus();
}

void TScriptAssistForm::AddCall(const AnsiString& FileName, const AnsiString& Kind, const AnsiString& Content,
                                const AnsiString& Args, const AnsiString& Time)
{
    TListItem* item = AddTopRow(CallLog, MaxRows);
    item->SetCaption(FileName);
    item->SubItems()->BeginUpdate();
    item->SubItems()->Add(Kind);
    item->SubItems()->Add(Content);
    item->SubItems()->Add(Args);
    item->SubItems()->Add(Time);
    item->SubItems()->EndUpdate();
    item->SetImageIndex(57);
    CallLog->SetSelected(item);
    // Every event adds a row here: the page shown stays, the row is in view once it shows.
    item->MakeVisible();
}

void TScriptAssistForm::VariablesChanged()
{
    // Only marks the change. The rewrite waits for the timer, so the engine can report often at
    // little cost.
    FVarsDirty = true;
    if (!FVarTimer->Enabled()) FVarTimer->SetEnabled(true);
}

void TScriptAssistForm::FlushVariables()
{
    FVarTimer->SetEnabled(false);
    // A tick with no change does nothing. Without an engine the page keeps its text and the flag
    // stays set.
    if (!FVarsDirty || !FEngine) return;
    FVarsDirty = false;
    AnsiString text;
    // One line per variable, as "name = value".
    for (const TKvsScript::TVarInfo& v : FEngine->Variables()) text += v.Name + " = " + v.Value + "\r\n";
    TStrings* lines = VarList->Lines();
    lines->BeginUpdate();
    lines->SetTextStr(text);
    lines->EndUpdate();
}

void TScriptAssistForm::SetIncludes(const std::vector<AnsiString>& Files)
{
    // The list is replaced as a whole on each call, not merged.
    TStrings* items = IncludeList->Items();
    items->BeginUpdate();
    items->Clear();
    for (const AnsiString& f : Files) items->Add(f);
    items->EndUpdate();
}

void TScriptAssistForm::ErrorLogListChange(TObject*)
{
    TListItem* item = ErrorLogList->Selected();
    // AddError always adds five sub-items. A shorter row leaves the detail memo untouched.
    if (!item || item->SubItems()->Count() < 5) return;
    TStrings* sub = item->SubItems();
    TStrings* lines = Memo->Lines();
    lines->Clear();
    lines->Add("　　　　種類：" + sub->Strings(0));
    lines->Add("　　　対象行：" + sub->Strings(3));
    lines->Add("オブジェクト：" + sub->Strings(2));
    lines->Add("　　　　時刻：" + sub->Strings(4));
    lines->Add(AnsiString(64, '-'));
    lines->Add(sub->Strings(1));
}

void TScriptAssistForm::OpenPastLogClick(TObject*)
{
    if (FEngine && FEngine->Services.ShellOpen) FEngine->Services.ShellOpen(PastLogPath(), "0");
}

void TScriptAssistForm::CallLogCustomDrawItem(TListView*, TListItem* Item, TListCellStyle& Style)
{
    // Indexes 1, 3 and 5 are striped. New rows go in at the top and shift every index, so the
    // stripe follows the position, not the row.
    if (Item->Index() % 2 == 1) Style.Background = OddRowColor;
}
