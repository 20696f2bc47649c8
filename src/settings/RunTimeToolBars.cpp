// The main window's run-time tool bars: the main and HTML bars built from their entry lists, the script bar from the user scripts, the panel toggles, showing and hiding the bars, and their context menus.
#include <memory>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "script/Tkvsscript.h"
#include "script/Uscripteditor.h"
#include "settings/ScriptToolBarFiles.h"
#include "settings/ToolBarEntry.h"
#include "vcl/ImgList.h"
#include "vcl/SysUtils.h"

namespace {

// Settings file that LoadToolBarItems reads a bar's entry list from; the section name passed with
// it picks the bar.
const char* const kIni = "Kelvadore.ini";

// Entries "caption,menu item name,picture" of the bars when their section lists none.
const char* const kMainToolBar[] = {
    "戻る(B),BackDir,2",
    "進む(N),NextDir,3",
    "フォルダの変更(F),ChangeCurrentDir,1",
    "ファイル名を指定して開く(D),DirectFileOpen,4",
    "-,-,-",
    "新規作成(N),CreateNewFile,7",
    "上書き保存(A),AddSave,8",
    "すべて保存(V),SaveAll,10",
    "最近閉じたファイル(L),ClosedFileLog,61",
    "-,-,-",
    "検索(S),FindWords,67",
    "置換(R),ReplaceWords,68",
    "ファイル検索(F),FileSearch,71",
    "指定行(L),LineJump,83",
    "-,-,-",
    "元に戻す(U),EditUndo,17",
    "やり直し(R),EditRedo,18",
    "切り取り(T),EditCut,19",
    "コピー(C),EditCopy,20",
    "貼り付け(P),EditPaste,21",
    "-,-,-",
    "定型文の編集(E),ShowTemplate,33",
    "-,-,-",
    "カラーコードの取得(C),GetColorCode,36",
    "-,-,-",
    "レフトパネル,LeftPanelButton,44",
    "センサーパネル,SensorPanelButton,45",
    "エクスパンションパネル,ExpansionPanelButton,46",
    "ピクチャーブラウザ(P),ShowPictureBrowser,47",
    "-,-,-",
    "デフォルトブラウザで閲覧(D),BrowseCurrentFile,31",
    "-,-,-",
    "ボックス選択(S),BoxSelectionMode,63",
    "ワードラップ(F),EnableWordWrap,64",
};

// Built-in entries for section "HTMLTOOLBAR", which BuildToolBar uses for a bar whose Tag is 1; as
// in the main list, "-,-,-" marks a separator.
const char* const kHtmlToolBar[] = {
    "ユーザータグ(U),UserTagMainMenu,1",
    "最近挿入したタグ(R),InsertTagLogMenu,2",
    "-,-,-",
    "ドキュメントタイプスイッチ <!DOCTYPE>,TagDoctype,40",
    "-,-,-",
    "ドキュメント定義(D),BuildDocument,13",
    "文字コード <META>,TagMetaChar,18",
    "メタ情報 <META>,TagMetaInfo,19",
    "-,-,-",
    "セレクタの作成(M),BuildStyle,7",
    "スタイル要素 <STYLE>,TagStyleCss,4",
    "外部スタイルの参照 <LINK>,TagLinkCss,3",
    "-,-,-",
    "スクリプト要素 <SCRIPT>,TagScript,54",
    "スクリプト無効時の対応 <NOSCRIPT>,TagNoscript,55",
    "-,-,-",
    "左寄せ(L),TagDivLeft,68",
    "センタリング(T),TagCenter,69",
    "右寄せ(R),TagDivRight,70",
    "-,-,-",
    "文字の変更 <FONT>,SetFont,23",
    "見出し文字 <H>,SetHeading,24",
    "強調 <B>,TagB,25",
    "斜体 <I>,TagI,26",
    "-,-,-",
    "リンクの作成(F),TagA,77",
    "-,-,-",
    "画像 <IMG>,TagImg,79",
    "クリッカブルマップの作成(C),BuildMap,80",
    "-,-,-",
    "テーブルの簡単作成(T),BuildTable,85",
    "テーブル領域の宣言 <TABLE>,TagTable,86",
    "行の定義 <TR>,TagTr,87",
    "行の定義 <TH>,TagTh,88",
    "セルの定義 <TD>,TagTd,89",
    "-,-,-",
    "コメント文(J),TagComment,76",
};

void RemoveButtons(TToolBar* Bar)
{
    // Runs from the highest index down, so removing a button never shifts one that is still to be
    // visited.
    for (int i = Bar->ButtonCount() - 1; i >= 0; --i) delete Bar->Buttons(i);
}

}  // namespace

// Entry lists ----------------------------------------------------------------------------------------

void TMain::LoadToolBarItems(TStrings* List, const AnsiString& Section, bool Reset)
{
    // With Reset the stored section is never read and the built-in list is always used; otherwise
    // the ini section is tried first.
    if (!Reset) {
        try {
            ReadIniList(kIni, Section, List);
        } catch (const EConvertError&) {
            // A broken total lists nothing: the built-in list stands in.
        }
    }
    // A non-empty stored list wins; an empty section, a conversion error or a Reset falls through
    // to the built-in list.
    if (List->Count() > 0 && !Reset) return;
    // Clearing matters on Reset, where the caller may pass a filled list; a section other than the
    // two known names leaves the list empty.
    List->Clear();
    if (Section == "MAINTOOLBAR")
        for (const char* e : kMainToolBar) List->Add(e);
    else if (Section == "HTMLTOOLBAR")
        for (const char* e : kHtmlToolBar) List->Add(e);
}

// Gives null when no component has that name or the component is not a menu item, which
// BuildToolBar checks before taking its OnClick.
TMenuItem* TMain::FindMenuItem(const AnsiString& Name) const { return dynamic_cast<TMenuItem*>(FindComponent(Name)); }

// The main and HTML bars -------------------------------------------------------------------------------

void TMain::BuildToolBar(TToolBar* Bar)
{
    MainCoolBar->BeginUpdate();
    // Pairs BeginUpdate with EndUpdate on scope exit, so the coolbar leaves update mode even if
    // building a button throws.
    TScopeExit done([this] { MainCoolBar->EndUpdate(); });
    // Tag 0 is the main bar and 1 the HTML bar, as set in BuildToolBarMenus; any other Tag gives
    // no section, so the bar is only emptied.
    const char* section = Bar->Tag == 0 ? "MAINTOOLBAR" : Bar->Tag == 1 ? "HTMLTOOLBAR" : nullptr;
    TStringList entries;
    if (section) LoadToolBarItems(&entries, section, false);
    RemoveButtons(Bar);
    // Walks the entries last to first and inserts each at position 0, so the bar keeps list order:
    // for A,B,C it inserts C, then B before it, then A in front.
    for (int i = entries.Count() - 1; i >= 0; --i) {
        const TToolBarEntry e = ParseToolBarEntry(entries[i]);
        auto* b = new TToolButton(this);
        b->SetImageIndex(e.Image);
        b->SetHint(e.Caption);
        b->SetShowHint(true);
        Bar->InsertButton(b, 0);
        // The button runs the menu item's own command, with the button as its sender.
        if (TMenuItem* item = FindMenuItem(e.Name); item && item->OnClick) {
            b->OnClick = item->OnClick;
            SetButtonCommand(b, item->Name() + "Click");
        }
        // Turns the button into a check button whose click calls the given panel toggle instead of
        // any menu command found above.
        auto toggle = [&](void (TMain::*Toggle)(TObject*), const char* Command) {
            b->SetStyle(tbsCheck);
            b->OnClick = [this, Toggle](TObject* s) { (this->*Toggle)(s); };
            SetButtonCommand(b, Command);
        };
        // Used for menus with no command of their own: any menu command is replaced, and the face
        // itself opens the menu.
        auto withMenu = [&](TPopupMenu* Menu) {
            // A press on the face drops the menu down; the button has no command of its own.
            b->SetDropdownMenu(Menu);
            b->OnClick = [b](TObject*) { b->CheckMenuDropdown(); };
            SetButtonCommand(b, "");
        };
        // Unlike withMenu, keeps the menu item's command on the face and adds a drop-down arrow
        // that opens the menu.
        auto dropDown = [&](TPopupMenu* Menu) {
            b->SetDropdownMenu(Menu);
            b->SetStyle(tbsDropDown);
        };
        const AnsiString& n = e.Name;
        // A separator drops any command the lookup may have attached and becomes a 4-pixel gap.
        if (e.Separator()) {
            b->OnClick = nullptr;
            SetButtonCommand(b, "");
            b->SetWidth(4);
            b->SetStyle(tbsSeparator);
        } else if (n == "ShowTemplate") dropDown(TemplateDropdownMenu);
        else if (n == "BrowseCurrentFile") dropDown(BrowseDropdownMenu);
        else if (n == "BackDir") dropDown(AppInfo->BackMenu);
        else if (n == "NextDir") dropDown(AppInfo->ForwardMenu);
        else if (n == "UserTagMainMenu") withMenu(UserTagDropdownMenu);
        else if (n == "InsertTagLogMenu") withMenu(TagLogDropdownMenu);
        else if (n == "ClosedFileLog") withMenu(ClosedFileLogDropdownMenu);
        else if (n == "LeftPanelButton") toggle(&TMain::ToggleLeftPanel, "ToggleLeftPanel");
        else if (n == "SensorPanelButton") toggle(&TMain::ToggleSensorPanel, "ToggleSensorPanel");
        else if (n == "ExpansionPanelButton") toggle(&TMain::ToggleExpansionPanel, "ToggleExpansionPanel");
        else if (n == "ShowPictureBrowser" || n == "BoxSelectionMode" || n == "EnableWordWrap") b->SetStyle(tbsCheck);
    }
}

// The script bar ---------------------------------------------------------------------------------------

void TMain::BuildScriptToolBar()
{
    const AnsiString folder = TScriptEditorForm::UserFolder();
    // The saved order decides which scripts get buttons; RemoveButtons then empties the bar before
    // it is refilled.
    const std::vector<AnsiString> order = scripttoolbar::LoadOrder(folder);
    RemoveButtons(ScriptToolBar);
    // Per-script data file, one section per script name, holding its Icon and Title.
    TIniFile data(folder + "/user.dat");
    // Reverse walk plus insertion at position 0 keeps the saved order on the bar, as in
    // BuildToolBar.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const AnsiString& name = *it;
        auto* b = new TToolButton(this);
        // A missing Icon gives kDefaultIcon and a missing Title a fixed placeholder caption.
        b->SetImageIndex(data.ReadInteger(name, "Icon", scripttoolbar::kDefaultIcon));
        b->SetCaption(data.ReadString(name, "Title", "<不明>"));
        // The hint carries the script's file name back to ButtonScript; changing its form stops
        // both handlers from finding the file.
        b->SetHint("user\\" + name);
        b->SetShowHint(true);
        b->SetAutoSize(true);
        // Both handlers resolve the script through ButtonScript before firing anything.
        b->OnClick = [this](TObject* s) { ScriptButtonClick(s); };
        b->OnMouseDown = [this](TObject* s, TMouseButton Button, TShiftState Shift, int X, int Y) {
            ScriptButtonMouseDown(s, Button, Shift, X, Y);
        };
        ScriptToolBar->InsertButton(b, 0);
    }
}

namespace {

// The script file a script button runs: its hint "user\<file name>" names it in the script
// folder; only a plain .kvs name in the user folder counts.
AnsiString ButtonScript(TObject* Sender)
{
    // A sender that is not a tool button yields an empty path.
    auto* b = dynamic_cast<TToolButton*>(Sender);
    if (!b) return AnsiString();
    const AnsiString hint = b->Hint();
    const AnsiString lead = "user\\";
    if (hint.rfind(lead, 0) != 0) return AnsiString();
    const AnsiString name = hint.substr(lead.size());
    // Names IsScriptName rejects give an empty path, so no file outside this check is passed to
    // the script engine.
    if (!scripttoolbar::IsScriptName(name)) return AnsiString();
    return TScriptEditorForm::UserFolder() + PathDelim + name;
}

}  // namespace

void TMain::ScriptButtonClick(TObject* Sender)
{
    const AnsiString file = ButtonScript(Sender);
    // An empty path means the button could not be resolved, and no script event fires.
    if (file.empty()) return;
    TKvsScript::EventInfo info;
    info.Button = mbLeft;
    // A click fires event 2 into the script with only the left button set; the mouse-down handler
    // below fires event 3 with the real button, shift state and coordinates.
    Script->FireEventIn(file, ScriptToolBar, 2, info);
}

void TMain::ScriptButtonMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const AnsiString file = ButtonScript(Sender);
    if (file.empty()) return;
    TKvsScript::EventInfo info;
    info.X = X;
    info.Y = Y;
    info.Button = Button;
    info.Shift = Shift;
    Script->FireEventIn(file, ScriptToolBar, 3, info);
}

// Panel toggles ---------------------------------------------------------------------------------------

namespace {

// Hides a side panel and its splitter, or shows them, the splitter outside the panel.
void TogglePanel(TControl* Panel, TControl* Splitter)
{
    // Hides the splitter before the panel and shows the panel before the splitter, so the splitter
    // never shows without its panel.
    if (Panel->Visible()) {
        Splitter->Hide();
        Panel->Hide();
    } else {
        Panel->Show();
        Splitter->Show();
    }
}

}  // namespace

void TMain::ToggleLeftPanel(TObject*)
{
    TogglePanel(LeftPanel, LeftSplitter);
    // Called after the panel's visibility changes, so the tool buttons are updated with the new
    // state.
    UpdateToolButtons();
}

void TMain::ToggleExpansionPanel(TObject*)
{
    TogglePanel(ExpansionPanel, RightSplitter);
    UpdateToolButtons();
}

// Showing and hiding the bars --------------------------------------------------------------------------

void TMain::ShowCoolBarByHeight()
{
    // The bar's height follows its visible bands even while it is hidden.
    MainCoolBar->Realign();
    // Realign first so Height reflects the bands now visible; a height of 9 or less hides the
    // coolbar, 10 or more shows it.
    MainCoolBar->SetVisible(MainCoolBar->Height() > 9);
}

void TMain::ShowEditToolBarClick(TObject*)
{
    // Each Show*Click flips one bar and then recomputes whether the coolbar itself shows.
    MainToolBar->SetVisible(!MainToolBar->Visible());
    ShowCoolBarByHeight();
}

void TMain::ShowHtmlToolBarClick(TObject*)
{
    HtmlToolBar->SetVisible(!HtmlToolBar->Visible());
    ShowCoolBarByHeight();
}

void TMain::ShowScriptToolBarClick(TObject*)
{
    ScriptToolBar->SetVisible(!ScriptToolBar->Visible());
    ShowCoolBarByHeight();
}

void TMain::ToolBarMenuPopup(TObject*)
{
    // Menu checks are synced on every popup, so they follow bars shown or hidden by any path.
    Item("ShowEditBar")->SetChecked(MainToolBar->Visible());
    Item("ShowHtmlBar")->SetChecked(HtmlToolBar->Visible());
    Item("FixToolBar")->SetChecked(MainCoolBar->FixedSize());
}

void TMain::ScriptToolBarMenuPopup(TObject*) { Item("ShowScriptBar")->SetChecked(ScriptToolBar->Visible()); }

// Both bars share ToolBarMenu; the option item's Tag records which bar was right-clicked, 0 for
// main and 1 for HTML, matching the bar Tags.
void TMain::MainToolBarContextPopup(TObject*, TPoint, bool&) { Item("ShowToolBarOptionDirect")->Tag = 0; }

void TMain::HtmlToolBarContextPopup(TObject*, TPoint, bool&) { Item("ShowToolBarOptionDirect")->Tag = 1; }

void TMain::FixToolBarClick(TObject*)
{
    MainCoolBar->BeginUpdate();
    // Every flag is inverted, not set, so two clicks restore the start; a band whose fixed size
    // differs from the coolbar's stays out of step with it.
    MainCoolBar->SetFixedOrder(!MainCoolBar->FixedOrder());
    MainCoolBar->SetFixedSize(!MainCoolBar->FixedSize());
    for (int i = 0; i < MainCoolBar->BandCount(); ++i)
        MainCoolBar->Bands(i)->SetFixedSize(!MainCoolBar->Bands(i)->FixedSize());
    MainCoolBar->EndUpdate();
}

void TMain::BuildToolBarMenus()
{
    // BuildToolBar picks each bar's section from these Tags, so they need to be set before it
    // runs.
    MainToolBar->Tag = 0;
    HtmlToolBar->Tag = 1;
    MainToolBar->SetImages(EditButtons());
    HtmlToolBar->SetImages(HtmlButtonList);
    ScriptToolBar->SetImages(SmallIcons());
    ScriptToolBar->SetShowCaptions(true);
    for (int i = 0; i < MainCoolBar->BandCount(); ++i) MainCoolBar->Bands(i)->SetMinHeight(22);

    auto popup = [this](const char* Name, void (TMain::*Handler)(TObject*)) {
        auto* m = new TPopupMenu(this);
        m->SetName(Name);
        m->OnPopup = [this, Handler](TObject* s) { (this->*Handler)(s); };
        return m;
    };
    auto item = [this](TPopupMenu* Menu, const char* Name, const char* Caption, void (TMain::*Click)(TObject*)) {
        auto* m = new TMenuItem(this);
        // An empty Name leaves the item unnamed, so separators can't be found through Item; a null
        // Click leaves OnClick unset.
        if (*Name) m->SetName(Name);
        m->SetCaption(Caption);
        if (Click) m->OnClick = [this, Click](TObject* s) { (this->*Click)(s); };
        Menu->Items()->Add(m);
        return m;
    };
    ToolBarMenu = popup("ToolBarMenu", &TMain::ToolBarMenuPopup);
    item(ToolBarMenu, "ShowEditBar", "編集ツールバー(&E)", &TMain::ShowEditToolBarClick);
    item(ToolBarMenu, "ShowHtmlBar", "HTMLツールバー(&H)", &TMain::ShowHtmlToolBarClick);
    item(ToolBarMenu, "", "-", nullptr);
    item(ToolBarMenu, "ShowToolBarOptionDirect", "ツールバーの設定(&T)", &TMain::ShowToolBarOptionDirectClick);
    // The fix item is created but hidden, while ToolBarMenuPopup still syncs its check.
    item(ToolBarMenu, "FixToolBar", "ツールバーの固定(&F)", &TMain::FixToolBarClick)->SetVisible(false);
    ScriptToolBarMenu = popup("ScriptToolBarMenu", &TMain::ScriptToolBarMenuPopup);
    item(ScriptToolBarMenu, "ShowScriptBar", "表示(&V)", &TMain::ShowScriptToolBarClick);
    item(ScriptToolBarMenu, "", "-", nullptr);
    item(ScriptToolBarMenu, "ShowScriptBarOption", "スクリプトツールバーの設定(&O)", &TMain::OptionScriptToolBarClick);

    // The main and HTML bars share one menu; the context-popup handlers below mark which bar
    // opened it.
    MainToolBar->SetPopupMenu(ToolBarMenu);
    HtmlToolBar->SetPopupMenu(ToolBarMenu);
    ScriptToolBar->SetPopupMenu(ScriptToolBarMenu);
    MainToolBar->OnContextPopup = [this](TObject* s, TPoint p, bool& h) { MainToolBarContextPopup(s, p, h); };
    HtmlToolBar->OnContextPopup = [this](TObject* s, TPoint p, bool& h) { HtmlToolBarContextPopup(s, p, h); };
}
