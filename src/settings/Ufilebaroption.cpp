// The file bar settings dialog: its pages, the colour panels with their right-button drag, the tab previews and Apply, which moves and repaints the live file bar.
#include "settings/Ufilebaroption.h"

#include <cstdlib>
#include <memory>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "builders/BuilderControls.h"
#include "files/Tanypicture.h"
#include "vcl/Cursors.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/Windows.h"

// Points at the dialog while ShowFileBarOption holds it open; the destructor clears it, so it is
// null whenever no dialog exists.
TFileBarOptionForm* FileBarOptionForm = nullptr;

namespace {

constexpr const char* kIni = "Kelvadore.ini";
constexpr int kPreviewWidth = 75, kPreviewHeight = 22;

// The five states: key prefix, design-tab caption, preview caption and the FBDI defaults of
// font, back, border and gradation.
struct TStateDef {
    // Section key prefix, joined with each kParts entry to form FBDI keys such as "ATfont" or
    // "HLTgradation"; the colour panels get the same names.
    const char* Prefix;
    const char* Tab;
    const char* Preview;
    // Indexed like kParts: font, back, border, gradation. FormShow uses these when a key is
    // absent, and Button3Click resets to them.
    TColor Defaults[4];
};
// Row order fixes each state's number: preview image Tag, TabSet and design-page index, and the
// FPanels block at State * 4 all follow it.
const TStateDef kStates[5] = {
    {"AT", "アクティブ", "アクティブ", {0, clWindow, clAppWorkSpace, 0xFFFFFF}},
    {"NAT", "非アクティブ", "非アクティブ", {clAppWorkSpace, clBtnFace, clBtnFace, 0xFFFFFF}},
    {"MO", "マウスオーバー", "マウスオーバー", {0, 0xE1CAC1, clAppWorkSpace, 0xFFFFFF}},
    {"GRP", "グループ化", "グループ", {0, 0xDBE3EB, clBtnFace, 0xFFFFFF}},
    {"HLT", "強調", "強調", {clHighlightText, clHighlight, clAppWorkSpace, 0xFFFFFF}},
};
const char* const kParts[4] = {"font", "back", "border", "gradation"};
const char* const kPartLabels[4] = {"文字色:", "背景色:", "枠色:", "終了色:"};
constexpr TColor kModDefault = 0xFF0000;

}  // namespace

TFileBarOptionForm::TFileBarOptionForm(TComponent* AOwner)
    : TSettingsOptionForm(AOwner, "FileBarOptionForm", "ファイルバーの設定", 540, 400)
{
    TabSheet1 = PageControl->AddPage(this, "TabSheet1", "動作設定");
    TabSheet2 = PageControl->AddPage(this, "TabSheet2", "デザイン");

    // Shorthands for the shared builders. Check boxes get width 468 - X, so every box ends at the
    // same right edge.
    auto label = [this](TWinControl* Parent, const char* Name, const char* Caption, int X, int Y) {
        return BuilderControls::PlacedLabel(this, Parent, Name, Caption, X, Y);
    };
    auto check = [this](TWinControl* Parent, const char* Name, const char* Caption, const char* Hint, int X, int Y) {
        return BuilderControls::Check(this, Parent, Name, Caption, Hint ? Hint : "", X, Y, 468 - X);
    };

    // 動作設定
    LayoutType = new TRadioGroup(this);
    LayoutType->SetName("LayoutType");
    LayoutType->SetCaption("レイアウト");
    LayoutType->SetParent(TabSheet1);
    LayoutType->SetBounds(8, 8, 180, 64);
    LayoutType->Items()->Add("上部(&T)");
    LayoutType->Items()->Add("下部(&B)");
    LayoutType->SetHint("ファイルバーの表示位置");
    LayoutType->SetShowHint(true);
    label(TabSheet1, nullptr, "タブの丸み(&R):", 200, 20);
    Round = new TEdit(this);
    Round->SetName("Round");
    Round->SetParent(TabSheet1);
    Round->SetBounds(290, 16, 36, 21);
    Round->SetMaxLength(2);
    Round->SetHint("デフォルトは 10 です。");
    Round->SetShowHint(true);
    LaWarn = label(TabSheet1, "LaWarn", "※グラデーション描画時は無効", 200, 44);
    LaWarn->Font()->SetColor(clRed);
    AutoHide = check(TabSheet1, "AutoHide", "ファイルバーは必要な時のみ表示(&V)",
                     "開かれているタブの数が１つの時はファイルバーを隠します。", 8, 84);
    SideToolBar = check(TabSheet1, "SideToolBar", "サイドツールバーを表示(&S)", "ファイルバー右のツールバーを表示", 8, 108);
    ShowIcon = check(TabSheet1, "ShowIcon", "アイコンを表示(&I)", "タブにアイコンを表示します。", 8, 132);
    FolderFollowing = check(TabSheet1, "FolderFollowing", "ファイルセレクタと連動(&L)",
                            "タブの切替によるファイルセレクタの自動更新を行う（アクティブファイルのフォルダを常に表示する）", 8, 156);
    SaveCursorPos = check(TabSheet1, "SaveCursorPos", "タブを切り替えたときに前回のカーソル位置（選択範囲）を復元(&C)",
                          "タブの切替時とファイルを開いたときにカーソル位置と選択範囲を復元します。", 8, 180);

    // デザイン: previews along the top, the state pages chosen by the tab set below them.
    TImage** previews[5] = {&ActiveImage, &DeactiveImage, &MouseoverImage, &GroupImage, &HighlightImage};
    const char* previewNames[5] = {"ActiveImage", "DeactiveImage", "MouseoverImage", "GroupImage", "HighlightImage"};
    const char* previewHints[5] = {"アクティブタブ", "非アクティブタブ", "マウスオーバータブ", "グループ化タブ",
                                   "強調タブ(右クリックした時のタブ)"};
    // Previews sit 78 pixels apart with 75-pixel images, leaving a 3-pixel gap; for example, i = 4
    // starts at x 316 and ends at 391. Tag holds the state number, which ActiveImageClick uses to
    // pick the design page.
    for (int i = 0; i < 5; ++i) {
        auto* img = new TImage(this);
        img->SetName(previewNames[i]);
        img->SetParent(TabSheet2);
        img->SetBounds(4 + i * 78, 6, kPreviewWidth, kPreviewHeight);
        img->SetHint(previewHints[i]);
        img->SetCursor(crHandPoint);
        img->Tag = i;
        img->Picture()->SetSize(kPreviewWidth, kPreviewHeight);
        img->OnClick = [this](TObject* s) { ActiveImageClick(s); };
        *previews[i] = img;
    }
    // The tab set is the only visible page switch. The sixth tab has no preview and leads to the
    // edited-file page.
    TabSet = new TTabSet(this);
    TabSet->SetName("TabSet");
    TabSet->SetParent(TabSheet2);
    TabSet->SetBounds(4, 36, 510, 24);
    for (const char* t : {"アクティブ", "非アクティブ", "マウスオーバー", "グループ化", "強調", "編集済"}) TabSet->Tabs()->Add(t);
    TabSet->SetTabIndex(0);
    TabSet->OnClick = [this](TObject* s) { TabSetChange(s); };
    PageControlDesign = new TPageControl(this);
    PageControlDesign->SetName("PageControlDesign");
    PageControlDesign->SetParent(TabSheet2);
    PageControlDesign->SetBounds(4, 60, 510, 120);
    TTabSheet** pages[6] = {&ActiveTab, &DeactiveTab, &MouseOverTab, &GroupTab, &HighlightTab, &ModifiedTab};
    const char* pageNames[6] = {"ActiveTab", "DeactiveTab", "MouseOverTab", "GroupTab", "HighlightTab", "ModifiedTab"};
    // Each page takes its caption from the tab with the same index. Its own tab is hidden, so the
    // tab set and the previews are the only ways to change pages.
    for (int i = 0; i < 6; ++i) {
        *pages[i] = PageControlDesign->AddPage(this, pageNames[i], TabSet->Tabs()->Get(i));
        (*pages[i])->SetTabVisible(false);
    }
    // Panel fields by state and part; the loop below fills them in the same order as kStates and
    // kParts.
    TPanel** panels[5][4] = {{&ATfont, &ATback, &ATborder, &ATgradation},
                             {&NATfont, &NATback, &NATborder, &NATgradation},
                             {&MOfont, &MOback, &MOborder, &MOgradation},
                             {&GRPfont, &GRPback, &GRPborder, &GRPgradation},
                             {&HLTfont, &HLTback, &HLTborder, &HLTgradation}};
    TLabel** gradLabels[5] = {&la1, &la2, &la3, &la4, &la5};
    // All colour panels share one set of handlers: a left click opens the colour picker, and a
    // right-button drag copies a colour. Panels are pushed in build order, so FPanels[s * 4 + k]
    // is state s, part k, and MODcolor ends up at index 20.
    auto colorPanel = [this](TWinControl* Parent, const AnsiString& Name, const char* Hint, int X, int Y) {
        TPanel* p = ColorPanel(Parent, Name, Hint, X, Y);
        p->OnClick = [this](TObject* s) { HLTfontClick(s); };
        p->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { ATfontMouseDown(s, b, sh, x, y); };
        p->OnMouseMove = [this, p](TObject*, TShiftState, int x, int y) { PanelMouseMove(p, x, y); };
        p->OnMouseUp = [this, p](TObject*, TMouseButton, TShiftState, int x, int y) { PanelMouseUp(p, x, y); };
        FPanels.push_back(p);
        return p;
    };
    for (int s = 0; s < 5; ++s) {
        TTabSheet* pg = *pages[s];
        for (int k = 0; k < 4; ++k) {
            // Parts go in a two-by-two grid per page. k = 0 is at (8, 12), 1 at (158, 12), 2 at
            // (8, 44) and 3 at (158, 44), with each panel 56 pixels to the right of its label.
            // Only the gradation label is named (la1 to la5), because UseGradationClick hides it.
            TLabel* l = label(pg, k == 3 ? (AnsiString("la") + IntToStr(s + 1)).c_str() : nullptr, kPartLabels[k],
                              8 + (k % 2) * 150, 12 + (k / 2) * 32);
            if (k == 3) *gradLabels[s] = l;
            *panels[s][k] = colorPanel(pg, AnsiString(kStates[s].Prefix) + kParts[k], "右ボタンでＤ＆Ｄが可能",
                                       64 + (k % 2) * 150, 8 + (k / 2) * 32);
        }
    }
    label(ModifiedTab, nullptr, "文字色;", 8, 12);
    MODcolor = colorPanel(ModifiedTab, "MODcolor", "編集が加えられていることを示す下線の色", 64, 8);
    MODunderlineF = check(ModifiedTab, "MODunderlineF", "文字下線(&U)", "ファイル名に下線を表示", 8, 40);
    MODunderlineT = check(ModifiedTab, "MODunderlineT", "タブ下線(&T)", "タブの下部に下線を表示", 8, 64);
    // Both underline boxes only redraw the previews.
    for (TCheckBox* c : {MODunderlineF, MODunderlineT}) c->OnClick = [this](TObject* s) { MODunderlineFClick(s); };
    PageControlDesign->SetActivePageIndex(0);

    UseGradation = check(TabSheet2, "UseGradation", "グラデーション描画(&G)",
                         "グラデーション描画を行うとタブの丸みのの設定は無視されます。", 8, 190);
    GradationDestination = new TRadioGroup(this);
    GradationDestination->SetName("GradationDestination");
    GradationDestination->SetCaption("描画方向");
    GradationDestination->SetParent(TabSheet2);
    GradationDestination->SetBounds(8, 214, 200, 48);
    GradationDestination->SetColumns(4);
    for (const char* d : {"→", "←", "↓", "↑"}) GradationDestination->Items()->Add(d);
    Button3 = new TButton(this);
    Button3->SetName("Button3");
    Button3->SetCaption("デザインの初期化");
    Button3->SetHint("カラー設定の初期化");
    Button3->SetShowHint(true);
    Button3->Font()->SetColor(clBlue);
    Button3->SetParent(TabSheet2);
    Button3->SetBounds(260, 230, 130, 25);
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };

    // Bottom row of buttons, positioned by the base class.
    AddButtons(296, 364, "OK", Button1, "Button2", Button2, "Apply", Apply);
    // Bound last: the handlers draw with every control in place.
    Round->OnChange = [this](TObject* s) { RoundChange(s); };
    UseGradation->OnClick = [this](TObject* s) { UseGradationClick(s); };
    GradationDestination->OnClick = [this](TObject* s) { GradationDestinationClick(s); };
}

TFileBarOptionForm::~TFileBarOptionForm()
{
    // Only clears the global if it still points here, so deleting an unregistered dialog leaves it
    // alone.
    if (FileBarOptionForm == this) FileBarOptionForm = nullptr;
}

void TFileBarOptionForm::FormShow(TObject*)
{
    // Reads every control from the ini file each time the dialog shows, so edits left by a
    // cancelled visit are discarded.
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    auto ri = [](const char* Section, const AnsiString& Key, int Default) {
        return TMain::ReadIniInteger(kIni, Section, Key, Default);
    };
    LayoutType->SetItemIndex(ri("FILEBAR", "LayoutType", 0));
    Round->SetText(IntToStr(ri("FILEBAR", "ButtonRound", 0)));
    AutoHide->SetChecked(ri("FILEBAR", "AutoHide", 0) != 0);
    SideToolBar->SetChecked(ri("FILEBAR", "SideToolBar", 1) != 0);
    ShowIcon->SetChecked(ri("FILEBAR", "ShowIcon", 1) != 0);
    FolderFollowing->SetChecked(ri("FILEBAR", "FolderFollowing", 1) != 0);
    SaveCursorPos->SetChecked(ri("CARET", "SaveCursorPos", 1) != 0);
    // FPanels index s * 4 + k matches the key built from kStates[s].Prefix and kParts[k].
    for (int s = 0; s < 5; ++s)
        for (int k = 0; k < 4; ++k)
            FPanels[static_cast<size_t>(s * 4 + k)]->SetColor(
                ri("FBDI", AnsiString(kStates[s].Prefix) + kParts[k], kStates[s].Defaults[k]));
    MODcolor->SetColor(ri("FBDI", "MODcolor", kModDefault));
    UseGradation->SetChecked(ri("FBDI", "UseGradation", 0) != 0);
    GradationDestination->SetItemIndex(ri("FBDI", "GradationDestination", 0));
    MODunderlineF->SetChecked(ri("FBDI", "MODunderlineF", 1) != 0);
    MODunderlineT->SetChecked(ri("FBDI", "MODunderlineT", 0) != 0);
    // Run after every control holds its stored value, so the enabled state of the round edit and
    // the gradation controls, the chosen design page and the previews all match what was loaded.
    RoundChange(Round);
    UseGradationClick(UseGradation);
    PageControl->SetActivePageIndex(0);
    TabSet->SetTabIndex(0);
    TabSetChange(TabSet);
    DrawPreviews();
}

void TFileBarOptionForm::ApplyClick(TObject*)
{
    // An empty or non-numeric round entry is stored as 0.
    const int stored = StrToIntDef(Round->Text(), 0);
    {
        // The ini object lives only in this block, so it is destroyed before the main window is
        // touched below.
        TIniFile ini(TMain::ResolveIniFile(kIni));
        auto b = [](TCheckBox* C) { return C->Checked() ? 1 : 0; };
        ini.WriteInteger("FILEBAR", "LayoutType", LayoutType->ItemIndex());
        ini.WriteInteger("FILEBAR", "ButtonRound", stored);
        ini.WriteInteger("FILEBAR", "AutoHide", b(AutoHide));
        ini.WriteInteger("FILEBAR", "SideToolBar", b(SideToolBar));
        ini.WriteInteger("FILEBAR", "ShowIcon", b(ShowIcon));
        ini.WriteInteger("FILEBAR", "FolderFollowing", b(FolderFollowing));
        for (int s = 0; s < 5; ++s)
            for (int k = 0; k < 4; ++k)
                ini.WriteInteger("FBDI", AnsiString(kStates[s].Prefix) + kParts[k],
                                 FPanels[static_cast<size_t>(s * 4 + k)]->Color());
        ini.WriteInteger("FBDI", "MODunderlineF", b(MODunderlineF));
        ini.WriteInteger("FBDI", "MODunderlineT", b(MODunderlineT));
        ini.WriteInteger("FBDI", "MODcolor", MODcolor->Color());
        ini.WriteInteger("FBDI", "UseGradation", b(UseGradation));
        ini.WriteInteger("FBDI", "GradationDestination", GradationDestination->ItemIndex());
        ini.WriteInteger("CARET", "SaveCursorPos", b(SaveCursorPos));
    }
    // With no main window the settings are only written; nothing live changes.
    if (!Main) return;
    // Item 0 docks the file bar panel at the top; any other index docks it at the bottom.
    if (Main->FileBarPanel) Main->FileBarPanel->SetAlign(LayoutType->ItemIndex() == 0 ? alTop : alBottom);
    // The live file bar gets the round value in its Tag, falling back to 10 on text that is not a
    // number.
    if (Main->FileBar) Main->FileBar->Tag = StrToIntDef(Round->Text(), 10);
    if (Main->FileBarSideToolBar) Main->FileBarSideToolBar->SetVisible(SideToolBar->Checked());
    if (Main->AppInfo) Main->AppInfo->LoadFileBarDesign();
}

void TFileBarOptionForm::Button3Click(TObject*)
{
    // Resets only the form's controls. The ini file is written only by ApplyClick, so cancelling
    // afterwards keeps the old design.
    const int answer = Application->MessageBox(
        "ファイルバーのカラー設定を初期設定に戻します。現在の設定は上書きされますがよろしいですか？\r\n"
        "（適用したくない場合はその後でキャンセルボタンを押してウインドウを閉じてください。）",
        "KELVA DORE", MB_YESNO | MB_ICONINFORMATION);
    if (answer != IDYES) return;
    // Gradation use and direction are not reset; only the state colours, the underline options,
    // MODcolor and the round text are.
    for (int s = 0; s < 5; ++s)
        for (int k = 0; k < 4; ++k) FPanels[static_cast<size_t>(s * 4 + k)]->SetColor(kStates[s].Defaults[k]);
    MODunderlineT->SetChecked(false);
    MODunderlineF->SetChecked(true);
    MODcolor->SetColor(kModDefault);
    Round->SetText("10");
}

void TFileBarOptionForm::RoundChange(TObject*) { DrawPreviews(); }

void TFileBarOptionForm::UseGradationClick(TObject*)
{
    const bool on = UseGradation->Checked();
    // Gradation end-colour panels and their labels exist only for gradient drawing. The round edit
    // is disabled then, because the gradient branch of DrawTabPreview draws a square frame and
    // never reads it.
    for (TPanel* p : {ATgradation, NATgradation, MOgradation, GRPgradation, HLTgradation}) p->SetVisible(on);
    for (TLabel* l : {la1, la2, la3, la4, la5}) l->SetVisible(on);
    LaWarn->SetEnabled(!on);
    Round->SetEnabled(!on);
    Round->SetColor(on ? clBtnFace : clWindow);
    GradationDestination->SetEnabled(on);
    DrawPreviews();
}

void TFileBarOptionForm::GradationDestinationClick(TObject*) { DrawPreviews(); }

void TFileBarOptionForm::MODunderlineFClick(TObject*) { DrawPreviews(); }

void TFileBarOptionForm::TabSetChange(TObject*)
{
    const int i = TabSet->TabIndex();
    // Guards against a tab index that is -1 or beyond the page count.
    if (i >= 0 && i < PageControlDesign->PageCount()) PageControlDesign->SetActivePageIndex(i);
}

// Used as a hover while a panel is dragged: pointing at another tab switches the page, so panels
// on that page become targets. Accept always stays false, because the tab set itself never
// receives a colour.
void TFileBarOptionForm::TabSetDragOver(TObject*, TObject* Source, int X, int Y, bool& Accept)
{
    Accept = false;
    if (!dynamic_cast<TPanel*>(Source)) return;
    const int i = TabSet->ItemAtPos(TPoint(X, Y));
    if (i >= 0 && i != TabSet->TabIndex()) {
        TabSet->SetTabIndex(i);
        TabSetChange(TabSet);
    }
}

// Clicking a preview opens that state's design page through the Tag set in the constructor.
void TFileBarOptionForm::ActiveImageClick(TObject* Sender)
{
    auto* img = dynamic_cast<TImage*>(Sender);
    if (!img) return;
    TabSet->SetTabIndex(img->Tag);
    TabSetChange(TabSet);
}

void TFileBarOptionForm::HLTfontClick(TObject* Sender)
{
    auto* panel = dynamic_cast<TPanel*>(Sender);
    // Picks a colour for whichever panel was clicked, then redraws the previews to show it.
    if (!panel || !Main) return;
    PickPanelColor(panel);
    DrawPreviews();
}

// Right-button drag of a colour panel -------------------------------------------------------------

void TFileBarOptionForm::ATfontMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    auto* panel = dynamic_cast<TPanel*>(Sender);
    // Only a single right press starts a drag; double-clicks and other buttons are ignored.
    // Capture keeps move and up events coming to this panel even when the pointer is over other
    // controls.
    if (!panel || Button != mbRight || (Shift & ssDouble)) return;
    FDragSource = panel;
    FDragStart = panel->ClientToScreen(TPoint(X, Y));
    FDragging = false;
    panel->SetMouseCapture(true);
}

void TFileBarOptionForm::PanelMouseMove(TPanel* Panel, int X, int Y)
{
    // Events from a panel other than the drag source are ignored, and so are moves with no right
    // press before them.
    if (Panel != FDragSource) return;
    const TPoint at = Panel->ClientToScreen(TPoint(X, Y));
    if (!FDragging) {
        // The drag starts only once the pointer has moved 5 pixels or more on some axis; a move of
        // (3, 4) from the press still counts as a click.
        if (std::abs(at.x - FDragStart.x) < 5 && std::abs(at.y - FDragStart.y) < 5) return;
        FDragging = true;
        Panel->SetCursor(crDrag);
    }
    // Screen coordinates are mapped into tab-set space to test whether the pointer is over the tab
    // set, which can flip the design page under the drag.
    const TPoint inTabs = TabSet->ScreenToClient(at);
    if (inTabs.x >= 0 && inTabs.y >= 0 && inTabs.x < TabSet->Width() && inTabs.y < TabSet->Height()) {
        bool accept = false;
        TabSetDragOver(TabSet, Panel, inTabs.x, inTabs.y, accept);
    }
}

void TFileBarOptionForm::PanelMouseUp(TPanel* Panel, int X, int Y)
{
    if (Panel != FDragSource) return;
    // Drag state is cleared before any early return, so capture and cursor are restored even when
    // nothing is dropped.
    const bool dragging = FDragging;
    FDragSource = nullptr;
    FDragging = false;
    Panel->SetMouseCapture(false);
    Panel->SetCursor(crDefault);
    if (!dragging) return;
    const TPoint at = Panel->ClientToScreen(TPoint(X, Y));
    // The drop target is whatever visible colour panel lies under the release point, found by
    // screen position because the captured source receives the event.
    if (TPanel* target = PanelAt(at)) {
        const TPoint local = target->ScreenToClient(at);
        bool accept = false;
        ATfontDragOver(target, Panel, local.x, local.y, accept);
        // The source itself is found by PanelAt but refused by ATfontDragOver, so dropping on
        // itself does nothing.
        if (accept) ATfontDragDrop(target, Panel, local.x, local.y);
    }
}

TPanel* TFileBarOptionForm::PanelAt(TPoint Screen) const
{
    for (TPanel* p : FPanels) {
        // Panels on hidden pages and hidden gradation panels cannot be targets.
        if (!p->Showing()) continue;
        const TPoint c = p->ScreenToClient(Screen);
        if (c.x >= 0 && c.y >= 0 && c.x < p->Width() && c.y < p->Height()) return p;
    }
    return nullptr;
}

void TFileBarOptionForm::ATfontDragOver(TObject* Sender, TObject* Source, int, int, bool& Accept)
{
    auto* target = dynamic_cast<TPanel*>(Sender);
    auto* source = dynamic_cast<TPanel*>(Source);
    // Panels are told apart by name, which is unique per panel.
    Accept = target && source && target->Name() != source->Name();
}

void TFileBarOptionForm::ATfontDragDrop(TObject* Sender, TObject* Source, int, int)
{
    auto* target = dynamic_cast<TPanel*>(Sender);
    auto* source = dynamic_cast<TPanel*>(Source);
    if (!target || !source) return;
    // Only the target changes; the source keeps its colour.
    target->SetColor(source->Color());
    DrawPreviews();
}

// Previews --------------------------------------------------------------------------------------

void TFileBarOptionForm::DrawPreviews()
{
    // Returns early until the last preview exists, in case a handler fires while the constructor
    // is still building controls.
    if (!HighlightImage) return;
    // One bitmap is reused for all five states; both branches of DrawTabPreview paint its whole
    // area, so nothing from the previous state shows through.
    TBitmap bitmap;
    bitmap.SetSize(kPreviewWidth, kPreviewHeight);
    TImage* images[5] = {ActiveImage, DeactiveImage, MouseoverImage, GroupImage, HighlightImage};
    for (int s = 0; s < 5; ++s) {
        DrawTabPreview(&bitmap, s);
        TCanvas* c = images[s]->Picture()->Canvas();
        c->Draw(0, 0, &bitmap);
        // Tells the image its picture changed so it repaints.
        images[s]->PictureChanged();
    }
}

void TFileBarOptionForm::DrawTabPreview(TBitmap* Bitmap, int State)
{
    TCanvas* c = Bitmap->Canvas();
    const TRect r{0, 0, Bitmap->Width(), Bitmap->Height()};
    c->Font()->SetStyle(0);
    // The state's four panels start at State * 4 in FPanels: font, back, border, gradation.
    const size_t base = static_cast<size_t>(State * 4);
    // Converted with ColorToRGB because defaults such as clWindow are system colours rather than
    // RGB values.
    const TColor font = ColorToRGB(FPanels[base]->Color()), back = ColorToRGB(FPanels[base + 1]->Color());
    const TColor border = ColorToRGB(FPanels[base + 2]->Color()), grad = ColorToRGB(FPanels[base + 3]->Color());
    if (UseGradation->Checked()) {
        TAnyPicture picture;
        // An unselected direction (-1) is clamped to the first one.
        picture.GradientFill(c, r, back, grad, std::max(GradationDestination->ItemIndex(), 0));
        c->Pen()->SetColor(border);
        c->Pen()->SetWidth(1);
        // The frame uses Right - 1 and Bottom - 1 so the last row and column stay inside the
        // bitmap.
        c->Polyline({{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1}, {r.Left, r.Bottom - 1},
                     {r.Left, r.Top}});
    } else {
        // Button-face fill first, so the corners outside the rounded shape show the dialog colour
        // instead of the previous state's drawing.
        c->Brush()->SetStyle(bsSolid);
        c->Brush()->SetColor(ColorToRGB(clBtnFace));
        c->FillRect(r);
        c->Pen()->SetColor(border);
        c->Pen()->SetWidth(1);
        c->Brush()->SetColor(back);
        const int corner = StrToIntDef(Round->Text(), 10);
        c->RoundRect(r.Left, r.Top, r.Right, r.Bottom, corner, corner);
    }
    c->Font()->SetSize(8);
    c->Font()->SetColor(font);
    c->Brush()->SetStyle(bsClear);
    const AnsiString caption = kStates[State].Preview;
    const TSize size = c->TextExtent(caption);
    // Centres the caption; for example, a 40-pixel-wide caption in the 75-pixel preview starts at
    // x = 17.
    c->TextOut((r.Width() - size.cx) / 2, (r.Height() - size.cy) / 2, caption);
    // Restores a solid brush, because the bitmap's canvas carries over to the next state's
    // drawing.
    c->Brush()->SetStyle(bsSolid);
}

void ShowFileBarOption(TMain* Owner)
{
    // The unique_ptr deletes the dialog when ShowModal returns, and its destructor clears the
    // global again.
    std::unique_ptr<TFileBarOptionForm> dialog(new TFileBarOptionForm(Owner));
    FileBarOptionForm = dialog.get();
    dialog->ShowModal();
}
