// The main window: building its controls, creation, start-up, closing, destruction and its window messages.
#include "app/UMain.h"
#include "stores/Tusertag.h"

#include <algorithm>
#include <utility>

#include "app/Tappinfo.h"
#include "app/UAbout.h"
#include "app/USplash.h"
#include "app/Version.h"
#include "css/Tclassfinder.h"
#include "css/Tkeyassist.h"
#include "css/Tsmartedit.h"
#include "css/Tstyleinspector.h"
#include "css/Ttextnavi.h"
#include "editor/HTMLLexer.h"
#include "editor/EditorEx.h"
#include "editor/veUtils.h"
#include "files/Tsearch.h"
#include "html/Thtmlmethod.h"
#include "script/Tkvsscript.h"
#include "sensors/Tsensor.h"
#include "vcl/Clipbrd.h"
#include "vcl/Mouse.h"
#include "vcl/SysUtils.h"

// Set by the TMain constructor before BuildForm, and cleared by the destructor only when it still
// names that window.
TMain* Main = nullptr;
// Read by FormCloseQuery, which holds back closing while this is set and FVersionCheck is not.
bool VersionCheckRunning = false;

namespace {

// Empty until SetProgramFolder. Once set, it replaces the executable's folder.
AnsiString g_programFolder;

const char* const kTitle = "KELVA DORE";
// Settings file name. It goes through ResolveIniFile, or straight to the ReadIni and WriteIni
// helpers.
const char* const kIni = "Kelvadore.ini";
// File for the tab list: either the ORDER list or the single LAST entry, depending on the BOOT
// settings.
const char* const kTabs = "tabs.dat";

const char* const kStartupWarning =
    "ケルヴァドールのパフォーマンスをフルに発揮するために必要なファイルが見つかりませんでした。\r\n\r\n"
    "＊コアスクリプトファイル（basic.kvs）\r\n＊スタイルインスペクタ定義ファイル\r\n\r\n"
    "詳しくはホームページの Q&A をご覧ください。";
const char* const kVersionCheckNotice =
    "ただいま最新バージョンの問い合わせ中です。正常にネットワークが閉じられるまでしばらくお待ちください。";
// %s takes the path that could not be written.
const char* const kWriteError = "%s に書き込めません";

// The folders of the program folder, as the document manager names them.
AnsiString Folder(const char* Name) { return ProgramFolder() + "/" + Name; }

// The ids of the cool bar's bands in design order.
const char* const kBandTags[] = {"0", "1", "2", "3"};

}  // namespace

// Without an explicit folder, the executable's folder is worked out again on each call, not
// cached. A trailing delimiter is dropped unless it is the only character, so "/opt/kv/" gives
// "/opt/kv" and "/" stays "/". Without Application the empty stored value is returned.
AnsiString ProgramFolder()
{
    if (g_programFolder.empty() && Application) {
        AnsiString f = ExtractFilePath(Application->ExeName());
        if (f.size() > 1 && f.back() == PathDelim) f.pop_back();
        return f;
    }
    return g_programFolder;
}

void SetProgramFolder(const AnsiString& Folder)
{
    // Same trimming as ProgramFolder, so both sources give a folder without a trailing delimiter.
    g_programFolder = Folder;
    if (g_programFolder.size() > 1 && g_programFolder.back() == PathDelim) g_programFolder.pop_back();
}

// Construction ------------------------------------------------------------------------------------

TMain::TMain(TComponent* AOwner) : TForm(AOwner), PreviewBitmap(std::make_unique<TBitmap>())
{
    // Code that runs while the window is being created reaches it through Main already.
    Main = this;
    SetName("Main");
    // Controls come first, because every handler wired below and everything FormCreate does refers
    // to them.
    BuildForm();
    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnResize = [this](TObject* s) { FormResize(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    // Called straight from the constructor, once the controls and the form's own handlers exist.
    FormCreate(this);
}

TMain::~TMain()
{
    // Runs while the child controls still exist, so companions given Memo, SensorView or the
    // panels are deleted before those go.
    FormDestroy(this);
    if (Main == this) Main = nullptr;
}

void TMain::BuildForm()
{
    SetCaption("KELVA DORE - 新規");
    SetBounds(100, 100, 600, 600);
    // Key preview lets FormKeyDown see Escape before the focused control does.
    SetKeyPreview(true);

    MainMenu = new TMainMenu(this);
    MainMenu->SetName("MainMenu");
    auto item = [this](TMenuItem* Parent, const char* Name, const char* Caption) {
        auto* m = new TMenuItem(this);
        m->SetName(Name);
        m->SetCaption(Caption);
        Parent->Add(m);
        return m;
    };
    FileMenu = item(MainMenu->Items(), "FileMenu", "ファイル(&F)");
    Exit1 = item(FileMenu, "Exit1", "終了(&X)");
    Exit1->OnClick = [this](TObject* s) { Exit1Click(s); };
    HelpMenu = item(MainMenu->Items(), "HelpMenu", "ヘルプ(&H)");
    About1 = item(HelpMenu, "About1", "情報(&A)");
    About1->OnClick = [this](TObject* s) { About1Click(s); };
    SetMenu(MainMenu);

    // Bottom first: the status bar is the lowest of the bottom-aligned controls.
    StatusBar = new TStatusBar(this);
    StatusBar->SetName("StatusBar");
    StatusBar->SetParent(this);
    StatusBar->Font()->SetName("MS UI Gothic");
    // Ten panels. Panel 0's width is recomputed on every resize from the other nine.
    static const struct {
        const char* Text;
        int Width;
    } panels[] = {{"", 111}, {"プロファイル", 100}, {"センサ", 60}, {"NUM", 40}, {"CAPS", 40},
                  {"上書", 40}, {"編集", 40}, {"行 桁", 120}, {"DOCTYPE", 22}, {"", 26}};
    for (const auto& p : panels) {
        TStatusPanel* sp = StatusBar->AddPanel();
        sp->SetText(p.Text);
        sp->SetWidth(p.Width);
    }
    StatusBar->OnResize = [this](TObject*) {
        // Panel 0 takes what the others leave. Their widths add up to 488, so on a 600-wide window
        // it gets 600 - 488 - 1 = 111, the width it starts with.
        int rest = 0;
        for (int i = 1; i < StatusBar->PanelCount(); ++i) rest += StatusBar->Panels(i)->Width();
        StatusBar->Panels(0)->SetWidth(Width() - rest - 1);
    };

    MainCoolBar = new TCoolBar(this);
    MainCoolBar->SetName("MainCoolBar");
    MainCoolBar->SetParent(this);
    MainCoolBar->SetAlign(alTop);
    auto bar = [this](const char* Name) {
        auto* t = new TToolBar(this);
        t->SetName(Name);
        t->SetParent(MainCoolBar);
        // One band per toolbar. ReadSettings and WriteSettings key each band's index, break and
        // width by its ID.
        TCoolBand* b = MainCoolBar->AddBand(t);
        b->SetWidth(894);
        return t;
    };
    MainToolBar = bar("MainToolBar");
    HtmlToolBar = bar("HtmlToolBar");
    ScriptToolBar = bar("ScriptToolBar");
    SearchToolBar = bar("SearchToolBar");
    SearchBox = new TComboBox(this);
    SearchBox->SetName("SearchBox");
    SearchBox->SetParent(SearchToolBar);
    SearchBox->SetBounds(2, 2, 200, 22);
    // Right of the box: the search button.
    SearchSideToolBar = new TToolBar(this);
    SearchSideToolBar->SetName("SearchSideToolBar");
    SearchSideToolBar->SetParent(SearchToolBar);
    // Starts at x 202, just right of the 200-wide box placed at x 2.
    SearchSideToolBar->SetBounds(202, 0, 40, 26);
    ExecuteSearchSensor = new TToolButton(this);
    ExecuteSearchSensor->SetName("ExecuteSearchSensor");
    ExecuteSearchSensor->SetCaption("検索");
    ExecuteSearchSensor->SetHint("検索　Enter");
    ExecuteSearchSensor->OnClick = [this](TObject* s) { ExecuteSearchSensorClick(s); };
    ExecuteSearchSensor->SetParent(SearchSideToolBar);

    FileBarPanel = new TPanel(this);
    FileBarPanel->SetName("FileBarPanel");
    FileBarPanel->SetParent(this);
    FileBarPanel->SetBevelOuter(bvNone);
    FileBarPanel->SetHeight(26);
    FileBarPanel->SetAlign(alTop);
    FileBarSideToolBar = new TToolBar(this);
    FileBarSideToolBar->SetName("FileBarSideToolBar");
    FileBarSideToolBar->SetParent(FileBarPanel);
    FileBarSideToolBar->SetWidth(150);
    FileBarSideToolBar->SetAlign(alRight);
    auto side = [this](const char* Name, const char* Caption, const char* Hint, void (TMain::*Click)(TObject*)) {
        auto* b = new TToolButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetHint(Hint);
        // A null Click leaves the button without OnClick, as for the tab-list button.
        if (Click) b->OnClick = [this, Click](TObject* s) { (this->*Click)(s); };
        b->SetParent(FileBarSideToolBar);
        return b;
    };
    // The list of open tabs drops down from its button (its menu is made with the others).
    FileBarTabListButton = side("FileBarTabListButton", "▼", "タブの一覧", nullptr);
    ActiveLeftSideTab2 = side("ActiveLeftSideTab2", "<", "左のタブ", &TMain::ActiveLeftSideTabClick);
    ActiveRightSideTab2 = side("ActiveRightSideTab2", ">", "右のタブ", &TMain::ActiveRightSideTabClick);
    CloseCurrentFile2 = side("CloseCurrentFile2", "×", "閉じる", &TMain::CloseCurrentFileClick);
    ToolButton9 = side("ToolButton9", "全", "すべて閉じる", &TMain::CloseAllFilesClick);
    FileBarScroller = new TPageScroller(this);
    FileBarScroller->SetName("FileBarScroller");
    FileBarScroller->SetParent(FileBarPanel);
    FileBarScroller->SetAlign(alClient);
    FileBarScroller->OnScroll = [this](TObject* s, TShiftState sh, int x, int y, TPageScrollerOrientation o, int& d) {
        FileBarScrollerScroll(s, sh, x, y, o, d);
    };
    FileBarScroller->OnContextPopup = [this](TObject* s, TPoint p, bool& h) { FileBarScrollerContextPopup(s, p, h); };
    FileBar = new TToolBar(this);
    FileBar->SetName("FileBar");
    FileBar->SetShowCaptions(true);
    // FileBar is the scroller's control rather than a child set with SetParent.
    FileBarScroller->SetControl(FileBar);

    SensorPanel = new TPanel(this);
    SensorPanel->SetName("SensorPanel");
    SensorPanel->SetParent(this);
    SensorPanel->SetBevelOuter(bvNone);
    SensorPanel->SetHeight(122);
    SensorPanel->SetAlign(alBottom);
    // Hidden until ReadSettings applies SENSORPANEL Visible, which shows or hides the panel and
    // BottomSplitter together.
    SensorPanel->Hide();
    SensorView = new TListView(this);
    SensorView->SetName("SensorView");
    SensorView->SetParent(SensorPanel);
    SensorView->SetAlign(alClient);
    for (const auto& [caption, width] : {std::pair{"検出値", 300}, {"状況", 200}, {"属性", 100}, {"行", 50},
                                         {"処理値", 300}})
        SensorView->AddColumn(caption, width);
    // Column 3 holds row numbers, so it is right-aligned.
    SensorView->SetColumnAlignment(3, taRightJustify);
    SensorView->SetColumnClick(false);
    SensorView->Font()->SetName("ＭＳ ゴシック");
    SensorView->Font()->SetHeight(-12);
    SensorView->SetHint("Shift + ダブルクリックで項目の修正");
    SensorView->SetShowHint(true);
    BottomSplitter = new TSplitter(this);
    BottomSplitter->SetName("BottomSplitter");
    BottomSplitter->SetAlign(alBottom);
    BottomSplitter->SetHeight(3);
    BottomSplitter->SetParent(this);
    BottomSplitter->Hide();

    // Page 0 is files and page 1 user tags. LEFTPANEL LastPage stores this index.
    LeftPanel = new TPageControl(this);
    LeftPanel->SetName("LeftPanel");
    LeftPanel->SetParent(this);
    LeftPanel->SetWidth(201);
    LeftPanel->SetAlign(alLeft);
    FileSelectorSheet = new TTabSheet(this);
    FileSelectorSheet->SetName("FileSelectorSheet");
    FileSelectorSheet->SetCaption("ファイル");
    FileSelectorSheet->SetPageControl(LeftPanel);
    FileSelector = NewFileSelectorBox(this);
    FileSelector->SetName("FileSelector");
    FileSelector->SetParent(FileSelectorSheet);
    FileSelector->SetAlign(alClient);
    FileSelector->SetItemHeight(20);
    FileSelector->OnDrawItem = [this](TListBox* c, int i, const TRect& r, TOwnerDrawState st) { FileSelectorDrawItem(c, i, r, st); };
    FileSelector->OnClick = [this](TObject* s) { FileSelectorClick(s); };
    FileSelector->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FileSelectorMouseDown(s, b, sh, x, y); };
    FileSelector->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { FileSelectorMouseUp(s, b, sh, x, y); };
    FileSelector->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { FileSelectorMouseMove(s, sh, x, y); };
    FileSelector->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FileSelectorKeyDown(s, k, sh); };
    UserTagSheet = new TTabSheet(this);
    UserTagSheet->SetName("UserTagSheet");
    UserTagSheet->SetCaption("ユーザータグ");
    UserTagSheet->SetPageControl(LeftPanel);
    UserTagPanel = new TPanel(this);
    UserTagPanel->SetName("UserTagPanel");
    UserTagPanel->SetParent(UserTagSheet);
    UserTagPanel->SetBevelOuter(bvNone);
    UserTagPanel->SetAlign(alClient);
    LeftSplitter = new TSplitter(this);
    LeftSplitter->SetName("LeftSplitter");
    LeftSplitter->SetParent(this);
    LeftSplitter->SetAlign(alLeft);

    ExpansionPanel = new TPanel(this);
    ExpansionPanel->SetName("ExpansionPanel");
    ExpansionPanel->SetParent(this);
    ExpansionPanel->SetBevelOuter(bvNone);
    ExpansionPanel->SetWidth(178);
    ExpansionPanel->SetAlign(alRight);
    ExpansionPanel->Hide();
    ExpansionToolBar = new TToolBar(this);
    ExpansionToolBar->SetName("ExpansionToolBar");
    ExpansionToolBar->SetParent(ExpansionPanel);
    ExpansionToolBar->SetAlign(alTop);
    auto button = [this](const char* Name, const char* Caption) {
        auto* b = new TToolButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetParent(ExpansionToolBar);
        return b;
    };
    StyleInspectorSwitch = button("StyleInspectorSwitch", "インスペクタ");
    ClassFinderSwitch = button("ClassFinderSwitch", "クラス");
    ExpansionPanelOff = button("ExpansionPanelOff", "×");
    auto page = [this](const char* Name, TWinControl* Parent) {
        auto* p = new TPanel(this);
        p->SetName(Name);
        p->SetParent(Parent);
        p->SetBevelOuter(bvNone);
        p->SetAlign(alClient);
        return p;
    };
    // The inspector page and the class-finder page both fill ExpansionPanel. Only one is shown at
    // a time; ExpansionPage reports which.
    StyleInspectorPanel = page("StyleInspectorPanel", ExpansionPanel);
    StyleInspectorTitlePanel = page("StyleInspectorTitlePanel", StyleInspectorPanel);
    StyleInspectorTitlePanel->SetAlign(alTop);
    StyleInspectorTitlePanel->SetHeight(20);
    StyleInspectorTitlePanel->SetBevelOuter(bvLowered);
    InspectorPanel = page("InspectorPanel", StyleInspectorPanel);
    ClassFinderBasePanel = page("ClassFinderBasePanel", ExpansionPanel);
    ClassFinderBasePanel->Hide();
    ClassFinderPanel = page("ClassFinderPanel", ClassFinderBasePanel);
    BuildClassFinderPage();
    RightSplitter = new TSplitter(this);
    RightSplitter->SetName("RightSplitter");
    RightSplitter->SetParent(this);
    RightSplitter->SetAlign(alRight);
    RightSplitter->Hide();

    // The lexer is made before Memo so SetLexer has it to hand.
    HTMLLexer = NewObject<THTMLLexer>(this);
    HTMLLexer->SetName("HTMLLexer");
    ConfigureMainHTMLLexer(HTMLLexer);
    Memo = NewObject<TEditorEx>(this);
    Memo->SetName("Memo");
    Memo->SetParent(this);
    Memo->SetAlign(alClient);
    Memo->SetScrollBars(ssBoth);
    Memo->SetLexer(HTMLLexer);
    // The sensors' row marks (11 pixels wide) get a column of their own in the image bar.
    Memo->Imagebar()->SetMarkWidth(11);
    // Files dropped on the editor follow the same WM_DROPFILES path as those dropped on the
    // window.
    Memo->OnDropFiles = [this](TObject* Sender, HDROP Drop, int KeyState, TPoint Point) {
        MemoDropFiles(Sender, Drop, KeyState, Point);
    };
    BuildShellCommands();
    // The command menus, the sensor and class-finder menus and the editor's event handlers.
    BuildCommandMenus();
    BuildMakeMenu();
    BuildStoreCommands();
    BuildValueCommands();
}

// Creation ----------------------------------------------------------------------------------------

void TMain::FormCreate(TObject*)
{
    auto popup = [this](const char* Name) {
        auto* m = new TPopupMenu(this);
        m->SetName(Name);
        return m;
    };
    // The run-time pop-up menus; BuildRunTimeMenus gives them their pop-up events.
    SubFolderMenu = popup("SubFolderMenu");
    QuickFavoriteMenu = popup("QuickFavoriteMenu");
    EditorProfileMenu = popup("EditorProfileMenu");
    InspectorFileMenu = popup("InspectorFileMenu");
    for (TPopupMenu* m : {SubFolderMenu, QuickFavoriteMenu, EditorProfileMenu, InspectorFileMenu}) {
        m->SetImages(SmallIcons());
        m->SetAutoHotkeys(maManual);
    }
    // These two menus never open by themselves, only when code pops them up.
    EditorProfileMenu->SetAutoPopup(false);
    InspectorFileMenu->SetAutoPopup(false);
    // Looked up by name. The cast gives null, and nothing is set, when no tool button of that name
    // exists.
    if (auto* down = dynamic_cast<TToolButton*>(FindComponent("DownDir"))) down->SetDropdownMenu(SubFolderMenu);
    if (auto* favourites = dynamic_cast<TToolButton*>(FindComponent("QuickFavoriteButton")))
        favourites->SetDropdownMenu(QuickFavoriteMenu);

    // The companions are created here, in this order, once their subsystems exist:
    // AppInfo (TAppInfo, given this window), HtmlMethod (THtmlMethod), Sensor (TSensor, given
    // Memo and SensorView), SmartEdit, KeyAssist and TextNavi (each given this window and
    // Memo), UserTag (TUserTag, given UserTagPanel), Script (TKvsScript, given this window),
    // ClassFinder (TClassFinder, given this window and ClassFinderPanel), Inspector
    // (TStyleInspector, given this window, InspectorPanel and Memo), Search (TSearch, given
    // this window and Memo). Each then binds its menus and drawing here (the file bar's tab
    // drawing is TAppInfo::DrawTab).
    BuildIconLists();
    // AppInfo comes first, because the tab drawing and HtmlMethod's folder callback go through it.
    AppInfo = new TAppInfo(this);
    FileBar->OnCustomDrawButton = [this](TToolBar* Bar, TToolButton* Button, TCustomDrawState State, bool& Default) {
        AppInfo->DrawTab(Bar, Button, State, Default);
    };
    // HtmlMethod gets callbacks rather than the window: the ini path, the active path, the current
    // folder, the editor, and error reporting through ReportWriteError.
    HtmlMethod = new THtmlMethod({ResolveIniFile(kIni), [this] { return ActivePath(); },
                                  [this] { return AppInfo->CurrentFolder; }, [this] { return Memo; },
                                  [this](const Exception& E) { ReportWriteError(E); }});
    SmartEdit = new TSmartEdit(this, Memo);
    KeyAssist = new TKeyAssist(this, Memo);
    TextNavi = new TTextNavi(this, Memo);
    Sensor = new TSensor(Memo, SensorView);
    UserTag = new TUserTag(UserTagPanel);
    BindUserTagMenu();
    // The version fields are copied in right after construction.
    Script = new TKvsScript(this, ProgramFolder());
    Script->MajorVersion = kvversion::MajorVersion;
    Script->MinorVersion = kvversion::MinorVersion;
    Script->Version = kvversion::Version;
    Script->ExtraVersion = kvversion::ExtraVersion;
    Search = new TSearch(this, Memo);
    Script->Services.ActivePath = [this] { return ActivePath(); };
    Script->Services.SpecialFolder = [](int Index) { return GetSpecialFolder(Index); };
    Script->Services.PictureSize = [this](const AnsiString& Path, int& Width, int& Height) {
        return AnyPicture->GetPictureSize(Path, Width, Height);
    };
    Script->HtmlMethod = HtmlMethod;
    BindScriptServices();
    // Answers only the seven names below and returns true. Any other name returns false with
    // Result untouched.
    Script->Services.TextService = [this](const AnsiString& Name, const AnsiString& Text, AnsiString& Result) {
        if (Name == "ZenToHan") Result = THtmlMethod::ToHalfWidth(Text);
        else if (Name == "HanToZen") Result = THtmlMethod::ToFullWidth(Text);
        else if (Name == "HiraToKata") Result = THtmlMethod::ToKatakana(Text);
        else if (Name == "KataToHira") Result = THtmlMethod::ToHiragana(Text);
        else if (Name == "NormalToSpecial") Result = HtmlMethod->EncodeSpecialWords(Text);
        else if (Name == "SpecialToNormal") Result = HtmlMethod->DecodeSpecialWords(Text);
        else if (Name == "RefreshTagFormat") Result = HtmlMethod->ApplyTagFormat(Text, false);
        else return false;
        return true;
    };
    ConnectStoreServices();
    Script->Services.ValueDialog = [this](const AnsiString& Name, TComponent* Anchor, const AnsiString& Explanation,
                                          const AnsiString& Caption, const AnsiString& Initial,
                                          const TKvsScript::CaretInfo& Caret) {
        return RunValueDialog(Name, Anchor, Explanation, Caption, Initial, Caret.TagName);
    };
    Script->Services.PickColor = [this](const AnsiString& Initial, AnsiString& Result) {
        TColor color = 0;
        // When PickColorFromCode returns false, so does this, and Result stays as it was.
        if (!PickColorFromCode(this, Initial, color)) return false;
        Result = HtmlMethod->ColorToHex(color);
        return true;
    };
    CreateClassFinder();

    SetAcceptDrops(true);
    UrlChars.Include('@');

    const AnsiString scripts = Folder("kvs");
    // One warning if the kvs or Inspector folder, or basic.kvs, is missing. Start-up carries on
    // either way.
    if (!DirectoryExists(scripts) || !DirectoryExists(Folder("Inspector")) || !FileExists(scripts + "/basic.kvs"))
        Application->MessageBox(kStartupWarning, kTitle, MB_ICONWARNING | MB_OK);

    // Failures show up later where the folder is used; the palette below reports an unwritable
    // program folder once.
    for (const char* name : {"Temp", "kvs", "kvs/user", "Sdb", "UserTag", "Favorite", "Template", "Inspector",
                             "Colors", "newsbox"})
        ForceDirectory(Folder(name));
    const AnsiString palette = Folder("Colors") + "/default.clr";
    if (!FileExists(palette)) {
        try {
            // fmCreate makes an empty palette file. The stream closes as the try block ends.
            TFileStream f(palette, fmCreate);
        } catch (const EStreamError&) {
            // Only an EStreamError is caught here. The message names the palette path.
            Application->MessageBox(Format(kWriteError, palette.c_str()), kTitle, MB_ICONWARNING | MB_OK);
        }
    }

    CreateStyleInspector();

    // Dragging starts only after the mouse moves 5 pixels, not on the press.
    Mouse->SetDragImmediate(false);
    Mouse->SetDragThreshold(5);

    // The active document's temporary copy is written every three minutes, changed or not.
    BackUpTimer = new TTimer(this);
    BackUpTimer->SetName("BackUpTimer");
    // 180000 ms is 3 minutes.
    BackUpTimer->SetInterval(180000);
    BackUpTimer->OnTimer = [this](TObject* s) { BackUpTimerTimer(s); };
    SetUpStatusBar();
    WatchClipboard();
    StyleInspectorSwitch->OnClick = [this](TObject* s) { StyleInspectorSwitchClick(s); };
    ClassFinderSwitch->OnClick = [this](TObject* s) { ClassFinderSwitchClick(s); };
    ExpansionPanelOff->OnClick = [this](TObject* s) { ExpansionPanelOffClick(s); };
    ExpansionPanel->OnResize = [this](TObject* s) { ExpansionPanelResize(s); };
    LeftPanel->OnResize = [this](TObject* s) { LeftPanelResize(s); };
    LeftPanel->OnChange = [this](TObject* s) { LeftPanelChange(s); };
    // Last, once the pop-up menus and the companions these events reach exist.
    BuildRunTimeMenus();
}

// Showing -----------------------------------------------------------------------------------------

template <class F>
void TMain::StartupStep(F&& Step)
{
    // One step's Exception shows its message and start-up goes on to the next step. Exceptions of
    // other types are not caught here.
    try {
        Step();
    } catch (const Exception& e) {
        Application->MessageBox(e.Message(), kTitle, MB_ICONWARNING | MB_OK);
    }
}

void TMain::FormShow(TObject*)
{
    // FormShow may fire more than once, but this start sequence runs only the first time.
    if (FShown) return;
    FShown = true;
    AppInfo->Starting = true;
    // Both holds stay on during start-up. The class finder's is dropped before AfterExposed; the
    // file selector's only as ShowStartDocuments returns.
    FHoldFileSelector = FHoldClassFinder = true;
    // What places the window and frames the page comes before the window is asked to show; the
    // documents and the rest come while the window manager frames and maps it, and are all in
    // the first paint.
    StartupStep([this]() {
        TIniFile ini(ResolveIniFile(kIni));
        ReadSettings(ini);
    });
    StartupStep([this]() { BuildToolBar(MainToolBar); });
    StartupStep([this]() { BuildToolBar(HtmlToolBar); });
    StartupStep([this]() { LoadShortCuts(); });
    // The splash goes before the window is asked to show: it does not stay over the window
    // coming up, nor above the dialogs the start may open (the restore wizard, the start
    // event's).
    StartupStep([this]() {
        if (ReadIniInteger(kIni, "BOOT", "Splash", 1) != 0 && SplashForm) SplashForm->Close();
    });
    AfterShowRequested([this]() { ShowStartDocuments(); });
}

void TMain::ShowStartDocuments()
{
    // The scope guards reset Starting and release the holds on every way out, including an
    // exception StartupStep does not catch.
    TScopeExit started([this] { AppInfo->Starting = false; });
    TScopeExit released([this] { FHoldFileSelector = FHoldClassFinder = false; });
    StartupStep([this]() {
        // With no entry selected, the selector is pointed at "/fc/" first.
        if (FileSelector->ItemIndex() < 0) AppInfo->Activate("/fc/");
    });
    // The restore wizard runs before the tab list and the command-line paths, so restored
    // documents open first.
    StartupStep([this]() { AppInfo->CheckRestore(); });
    StartupStep([this]() { RestoreTabs(); });
    // The lambda runs at once inside StartupStep, so capturing path by reference reads the current
    // element.
    for (const AnsiString& path : CommandLinePaths) StartupStep([&]() { AppInfo->Activate(path); });
    // The folder the documents left is listed once, before the window shows it.
    StartupStep([this]() { ReleaseFileSelector(); });
    StartupStep([this]() { UpdateToolButtons(); });
    StartupStep([this]() { AppInfo->LoadFileBarDesign(); });
    StartupStep([this]() { Script->FireEvent(this, 0, TKvsScript::EventInfo()); });
    // The editor is the window's active control: typing goes to the document at once.
    StartupStep([this]() {
        if (Memo->CanFocus()) Memo->SetFocus();
    });
    // The class finder scans the page once the window is seen; the template chooser of the blank
    // document asks once, above the window the user sees; the sensors check what the window shows
    // once it shows. The version check's download thread loads the network module, which the
    // window does not need to show.
    FHoldClassFinder = false;
    AfterExposed([this]() {
        StartupStep([this]() { CatchUpClassFinder(); });
        StartupStep([this]() { AppInfo->FinishStart(); });
        StartupStep([this]() { StartVersionCheck(); });
    });
}

void TMain::ReadSettings(TIniFile& Ini)
{
    // Sizes from the file are held to what the screen can show: a window or panel millions of
    // pixels large would take memory without end and never appear.
    const int screenW = std::max(Screen->Width(), 1), screenH = std::max(Screen->Height(), 1);
    auto width = [&](const char* Section, const char* Key, int Default, int Max) {
        // Example: a stored 5000 on a 1920-pixel screen becomes 1920, and a negative value becomes
        // 0.
        return std::clamp(Ini.ReadInteger(Section, Key, Default), 0, Max);
    };
    // The same lambda under another name, so height limits read as such below.
    auto height = width;
    // Left and Top are taken as stored. Width and Height are clamped to the screen and to at least
    // 1.
    SetBounds(Ini.ReadInteger("MAIN", "Left", 100), Ini.ReadInteger("MAIN", "Top", 100),
              std::max(width("MAIN", "Width", 600, screenW), 1), std::max(height("MAIN", "Height", 600, screenH), 1));
    if (Ini.ReadInteger("MAIN", "Maximized", 0) != 0) SetWindowState(wsMaximized);

    TEditorCaret* caret = Memo->Caret();
    // 0 selects csDefault; any other value selects csBrief.
    caret->SetStyle(Ini.ReadInteger("CARET", "CursorStyle", 0) == 0 ? csDefault : csBrief);
    caret->SetInTab(Ini.ReadBool("CARET", "InTab", false));
    caret->SetFreeRow(Ini.ReadBool("CARET", "FreeRow", false));
    caret->SetFreeCaret(Ini.ReadBool("CARET", "FreeCaret", false));
    caret->SetKeepCaret(Ini.ReadBool("CARET", "KeepCaret", true));
    caret->SetTabSpaceCount(Ini.ReadInteger("CARET", "TabSpaceCount", 4));
    caret->SetAutoIndent(Ini.ReadBool("CARET", "AutoIndent", false));
    caret->SetPrevSpaceIndent(Ini.ReadBool("CARET", "PrebSpaceIndent", false));
    caret->SetBackSpaceUnIndent(Ini.ReadBool("CARET", "BackSpaceUnindent", false));
    caret->SetSoftTab(Ini.ReadBool("CARET", "SoftTab", false));
    caret->SetLockScroll(Ini.ReadBool("CARET", "LockScroll", false));
    caret->SetTabIndent(Ini.ReadBool("CARET", "TabIndent", false));
    // Only 1 selects box selection; any other value selects line selection.
    Memo->SetSelectionMode(Ini.ReadInteger("CARET", "SelectionMode", 0) == 1 ? smBox : smLine);
    Memo->Font()->SetName(Ini.ReadString("EDITOR", "FontName", "ＭＳ ゴシック"));
    Memo->Font()->SetSize(Ini.ReadInteger("EDITOR", "FontSize", 10));
    Memo->SetUndoListMax(Ini.ReadInteger("EDITOR", "UndoListMax", 64));
    TEditorLeftbar* leftbar = Memo->Leftbar();
    leftbar->SetVisible(Ini.ReadBool("LEFTBAR", "Visible", true));
    leftbar->SetZeroLead(Ini.ReadBool("LEFTBAR", "ZeroLead", false));
    leftbar->SetShowNumberMode(Ini.ReadInteger("LEFTBAR", "NumberStyle", 0) == 0 ? nmRow : nmLine);
    leftbar->SetEdge(Ini.ReadBool("LEFTBAR", "Edge", true));
    Memo->Ruler()->SetVisible(Ini.ReadBool("RULER", "Visible", false));
    Memo->Ruler()->SetEdge(Ini.ReadBool("RULER", "Edge", false));
    TEditorMarks* marks = Memo->Marks();
    marks->EofMark()->SetVisible(Ini.ReadBool("MARKS", "Eof", true));
    marks->RetMark()->SetVisible(Ini.ReadBool("MARKS", "Return", false));
    marks->Underline()->SetVisible(Ini.ReadBool("MARKS", "Underline", false));
    TEditorExMarks* exMarks = Memo->ExMarks();
    exMarks->DBSpaceMark()->SetVisible(Ini.ReadBool("MARKS", "DBSpace", false));
    exMarks->SpaceMark()->SetVisible(Ini.ReadBool("MARKS", "Space", false));
    exMarks->TabMark()->SetVisible(Ini.ReadBool("MARKS", "Tab", false));
    Memo->Margin()->SetLine(Ini.ReadInteger("MARGIN", "Line", 0));
    Memo->Margin()->SetCharacter(Ini.ReadInteger("MARGIN", "Character", 0));
    Memo->SetWordWrap(Ini.ReadBool("WRAP", "AutoWrap", false));
    TEditorWrapOption* wrap = Memo->WrapOption();
    wrap->SetWrapByte(Ini.ReadInteger("WRAP", "WordCount", 80));
    wrap->SetWordBreak(Ini.ReadBool("WRAP", "WordBreak", false));
    wrap->SetFollowRetMark(Ini.ReadBool("WRAP", "FollowRetMark", false));
    wrap->SetLeading(Ini.ReadBool("WRAP", "Leading", false));
    wrap->SetFollowStr(Ini.ReadString("WRAP", "FollowStr", TEditorWrapOption::DefaultFollowStr));
    wrap->SetLeadStr(Ini.ReadString("WRAP", "LeadStr", TEditorWrapOption::DefaultLeadStr));
    wrap->SetFollowPunctuation(Ini.ReadBool("WRAP", "FollowPunctuation", false));
    wrap->SetPunctuationStr(Ini.ReadString("WRAP", "PunctuationStr", TEditorWrapOption::DefaultPunctuationStr));
    LoadEditorProfile(Ini.ReadString("EDITOR", "ActiveFile", "標準.editor"));
    BuildScriptToolBar();

    MainToolBar->SetVisible(Ini.ReadBool("MAINTOOLBAR", "Visible", true));
    HtmlToolBar->SetVisible(Ini.ReadBool("HTMLTOOLBAR", "Visible", true));
    ScriptToolBar->SetVisible(Ini.ReadBool("SCRIPTTOOLBAR", "Visible", false));
    SearchToolBar->SetVisible(Ini.ReadBool("SEARCHTOOLBAR", "Visible", false));
    SearchBox->SetText(Ini.ReadString("SEARCHTOOLBAR", "LastKeyWord", ""));
    // Every band goes to its stored position at once: moving them one by one, each past
    // bands not yet placed, does not bring back every order that was stored.
    std::vector<std::pair<int, TCoolBand*>> places;
    for (int i = 0; i < MainCoolBar->BandCount(); ++i) {
        TCoolBand* band = MainCoolBar->Bands(i);
        // Each band's stored index, defaulting to its current position i.
        places.push_back({Ini.ReadInteger("COOLBAR", IntToStr(band->ID()) + "index", i), band});
    }
    // stable_sort keeps bands with equal stored indices in their current order, then gives out
    // indices 0 to n-1. Example: stored 2, 0, 0, 1 for bands A, B, C, D give the order B, C, D, A.
    std::stable_sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 0; i < static_cast<int>(places.size()); ++i) places[static_cast<size_t>(i)].second->SetIndex(i);
    for (int i = 0; i < MainCoolBar->BandCount(); ++i) {
        TCoolBand* band = MainCoolBar->Bands(i);
        const AnsiString id = IntToStr(band->ID());
        // By default only the first band starts a row without a break.
        band->SetBreak(Ini.ReadInteger("COOLBAR", id + "break", i == 0 ? 0 : 1) != 0);
        // Band width defaults to the current width and is capped at the screen width.
        band->SetWidth(width("COOLBAR", (id + "width").c_str(), band->Width(), screenW));
    }
    ShowCoolBarByHeight();

    Sensor->LoadOptions(true);
    const bool sensors = Ini.ReadBool("SENSORPANEL", "Visible", false);
    SensorPanel->SetVisible(sensors);
    BottomSplitter->SetVisible(sensors);
    // The side and bottom panels leave the editor room beside them.
    SensorPanel->SetHeight(height("SENSORPANEL", "Height", SensorPanel->Height(), screenH / 2));
    // Applied only to a shown panel; the kind stays 0 otherwise.
    Sensor->SetMode(Ini.ReadInteger("SENSORPANEL", "Mode", 0), false);
    // At most a third of the screen width, like ExpansionPanel below.
    LeftPanel->SetWidth(width("LEFTPANEL", "Width", LeftPanel->Width(), screenW / 3));
    const int lastPage = Ini.ReadInteger("LEFTPANEL", "LastPage", 0);
    // A stored page index outside the pages that exist is ignored.
    if (lastPage >= 0 && lastPage < LeftPanel->PageCount()) LeftPanel->SetActivePageIndex(lastPage);
    LeftSplitter->SetVisible(Ini.ReadBool("LEFTPANEL", "Visible", true));
    // The panel's visibility follows its splitter's, so both show or hide together.
    LeftPanel->SetVisible(LeftSplitter->Visible());
    LoadFileSelectorOptions();
    AppInfo->SetCurrentDir(Ini.ReadString("FILESELECTOR", "LastDir", ProgramFolder()), true);
    ExpansionPanel->SetWidth(width("EXPANSIONPANEL", "Width", ExpansionPanel->Width(), screenW / 3));
    const bool expansion = Ini.ReadBool("EXPANSIONPANEL", "Visible", false);
    ExpansionPanel->SetVisible(expansion);
    RightSplitter->SetVisible(expansion);
    // 0 means inspector and 1 means class finder. Anything else, such as the 99 ExpansionPage
    // writes, hides the panel.
    switch (Ini.ReadInteger("EXPANSIONPANEL", "LastPage", 0)) {
    case 0:
        StyleInspectorSwitch->SetDown(true);
        ClassFinderBasePanel->Hide();
        StyleInspectorPanel->Show();
        break;
    case 1:
        ClassFinderSwitch->SetDown(true);
        StyleInspectorPanel->Hide();
        ClassFinderBasePanel->Show();
        if (ClassFinder) ClassFinder->CatchUpPreview();
        break;
    default:
        ExpansionPanel->Hide();
        break;
    }
    // 0 puts the file bar at the top; any other value puts it at the bottom.
    FileBarPanel->SetAlign(Ini.ReadInteger("FILEBAR", "LayoutType", 0) == 0 ? alTop : alBottom);
    // The button rounding is kept in FileBar's Tag.
    FileBar->Tag = Ini.ReadInteger("FILEBAR", "ButtonRound", 0);
    FileBarSideToolBar->SetVisible(Ini.ReadBool("FILEBAR", "SideToolBar", true));
    AppInfo->SetSusieFolder(Ini.ReadString("DIRECTORY", "Susie", ProgramFolder()));
}

// Documents ---------------------------------------------------------------------------------------

AnsiString TMain::ActivePath() const { return AppInfo ? AppInfo->GetActivePath() : AnsiString(); }

std::vector<AnsiString> TMain::OpenDocumentPaths() const
{
    std::vector<AnsiString> paths;
    // Walks from the last button to the first, skipping indices with no item, so the last tab's
    // path comes first.
    for (int i = FileBar->ButtonCount() - 1; i >= 0; --i)
        if (const TAppInfo::TTabItem* item = AppInfo->GetItem(i)) paths.push_back(item->FullPath);
    return paths;
}

void TMain::WriteTabList()
{
    // Nothing is written unless tab restoring is on in BOOT.
    if (ReadIniInteger(kIni, "BOOT", "RestoreTabs", 0) == 0) return;
    // Last-tab mode writes only LastTab and leaves ORDER as it is.
    if (ReadIniInteger(kIni, "BOOT", "RestoreLastTab", 0) != 0) {
        const AnsiString active = ActivePath();
        // A name with a line break cannot be a value: no last tab rather than no list at all.
        const bool storable = !TAppInfo::IsNewFileName(active) && active.find_first_of("\r\n") == AnsiString::npos;
        WriteIniString(kTabs, "LAST", "LastTab", storable ? active : AnsiString());
        return;
    }
    TStringList order;
    for (const AnsiString& path : OpenDocumentPaths())
        if (!TAppInfo::IsNewFileName(path) && FileExists(path)) order.Add(path);
    WriteIniList(kTabs, "ORDER", &order, order.Count());
}

void TMain::RestoreTabs()
{
    // Reads the same BOOT switches that WriteTabList checks, and in the same order.
    if (ReadIniInteger(kIni, "BOOT", "RestoreTabs", 0) == 0) return;
    if (ReadIniInteger(kIni, "BOOT", "RestoreLastTab", 0) != 0) {
        const AnsiString last = ReadIniString(kTabs, "LAST", "LastTab", "");
        if (!last.empty()) AppInfo->Activate(last);
        return;
    }
    TStringList order;
    try {
        // A count that does not convert gives an EConvertError, which empties the list.
        ReadIniList(kTabs, "ORDER", &order);
    } catch (const EConvertError&) {
        // A broken total restores nothing rather than stopping start-up.
        order.Clear();
    }
    // FileBar is hidden and Memo's lines locked while the tabs open. The guards undo both on any
    // way out.
    FileBar->Hide();
    TScopeExit show([this] { FileBar->Show(); });
    TUpdateLock<TStrings> lock(Memo->Lines());
    if (order.Count() > 0) {
        // Entry 0 is activated. The others are opened with the second argument false.
        AppInfo->Activate(order[0]);
        for (int i = 1; i < order.Count(); ++i) AppInfo->OpenFile(order[i], false);
        FileSelector->Invalidate();
    }
}

// Closing -----------------------------------------------------------------------------------------

void TMain::ReportWriteError(const Exception& E)
{
    // Only the first write error per window is shown; later ones pass silently.
    if (FWriteErrorShown) return;
    FWriteErrorShown = true;
    Application->MessageBox(E.Message(), kTitle, MB_ICONWARNING | MB_OK);
}

void TMain::FormCloseQuery(TObject*, bool& CanClose)
{
    try {
        // The tab list is written before any document closes, so it holds the tabs open when the
        // close was asked for. A write failure does not stop the close.
        WriteTabList();
    } catch (const Exception& e) {
        ReportWriteError(e);
    }
    // Once its download is over the check only waits for the user's answer to its notice.
    if (VersionCheckRunning && !FVersionCheck) {
        Application->MessageBox(kVersionCheckNotice, kTitle, MB_ICONINFORMATION | MB_OK);
        CanClose = false;
        return;
    }
    // Each document may ask whether to save it; the window closes only when none is left open.
    CanClose = AppInfo->CloseAllTabs(false, false) == 0;
    // A server that keeps the update check waiting never keeps the program open.
    if (CanClose) AbandonVersionCheck();
}

void TMain::FormClose(TObject*, TCloseAction&)
{
    // Script event 1 on close, matching event 0 fired at start and event 6 after a drop.
    if (Script) Script->FireEvent(this, 1, TKvsScript::EventInfo());
    try {
        WriteSettings();
    } catch (const Exception& e) {
        ReportWriteError(e);
    }
    DeleteFile(ProgramFolder() + "/cursor.dat");
    // The file selector's entries are emptied here once it exists.
    if (ClassFinder) ClassFinder->Clear();
}

void TMain::WriteSettings()
{
    // Position and size are written only when the window is not maximized, so the normal size from
    // before maximizing is kept.
    const bool maximized = WindowState() == wsMaximized;
    WriteIniInteger(kIni, "MAIN", "maximized", maximized ? 1 : 0);
    if (!maximized) {
        WriteIniInteger(kIni, "MAIN", "Top", Top());
        WriteIniInteger(kIni, "MAIN", "Left", Left());
        WriteIniInteger(kIni, "MAIN", "Width", Width());
        WriteIniInteger(kIni, "MAIN", "Height", Height());
    }
    WriteIniString(kIni, "FILESELECTOR", "LastDir", AppInfo->CurrentFolder);
    WriteIniInteger(kIni, "LEFTPANEL", "Width", LeftPanel->Width());
    WriteIniInteger(kIni, "LEFTPANEL", "Visible", LeftPanel->Visible() ? 1 : 0);
    WriteIniInteger(kIni, "LEFTPANEL", "LastPage", LeftPanel->ActivePageIndex());
    WriteIniInteger(kIni, "EXPANSIONPANEL", "Width", ExpansionPanel->Width());
    WriteIniInteger(kIni, "EXPANSIONPANEL", "Visible", ExpansionPanel->Visible() ? 1 : 0);
    WriteIniInteger(kIni, "EXPANSIONPANEL", "LastPage", ExpansionPage());
    WriteIniInteger(kIni, "SENSORPANEL", "Height", SensorPanel->Height());
    WriteIniInteger(kIni, "SENSORPANEL", "Visible", SensorPanel->Visible() ? 1 : 0);
    WriteIniInteger(kIni, "SENSORPANEL", "Mode", Sensor->Mode);
    WriteIniInteger(kIni, "MAINTOOLBAR", "Visible", MainToolBar->Visible() ? 1 : 0);
    WriteIniInteger(kIni, "HTMLTOOLBAR", "Visible", HtmlToolBar->Visible() ? 1 : 0);
    WriteIniInteger(kIni, "SCRIPTTOOLBAR", "Visible", ScriptToolBar->Visible() ? 1 : 0);
    WriteIniInteger(kIni, "SEARCHTOOLBAR", "Visible", SearchToolBar->Visible() ? 1 : 0);
    WriteIniString(kIni, "SEARCHTOOLBAR", "LastKeyWord", SearchBox->Text());
    WriteIniInteger(kIni, "COOLBAR", "FixedSize", MainCoolBar->FixedSize() ? 1 : 0);
    for (int i = 0; i < MainCoolBar->BandCount(); ++i) {
        TCoolBand* band = MainCoolBar->Bands(i);
        const AnsiString id = IntToStr(band->ID());
        WriteIniInteger(kIni, "COOLBAR", id + "break", band->Break() ? 1 : 0);
        WriteIniInteger(kIni, "COOLBAR", id + "width", band->Width());
        // The band's position i, which ReadSettings reads back as the band's index.
        WriteIniInteger(kIni, "COOLBAR", id + "index", i);
    }
    WriteClipLogSettings();
    WriteFavoriteColorGeometry();
}

void TMain::FormDestroy(TObject*)
{
    // The version check is dropped before any companion goes.
    AbandonVersionCheck();
    // The companions are deleted in this order: Search, Inspector, Script, UserTag, ClassFinder,
    // KeyAssist, TextNavi, SmartEdit, Sensor, HtmlMethod, AppInfo (those that exist).
    delete Search;
    Search = nullptr;
    // The result list may still be drawn while the window's controls go; its rows are drawn
    // by the list's defaults from here on.
    SensorView->OnCustomDrawItem = nullptr;
    SensorView->OnCustomDrawSubItem = nullptr;
    if (Inspector) {
        // Its write failure is the close's one report, like the window's own.
        try {
            // The inspector saves its split width before it is deleted, and a failure goes through
            // the one-report rule.
            Inspector->SaveSplitWidth();
        } catch (const Exception& e) {
            ReportWriteError(e);
        }
    }
    delete Inspector;
    Inspector = nullptr;
    delete Script;
    Script = nullptr;
    delete UserTag;
    UserTag = nullptr;
    // The search sensor writes its keyword history from the search box.
    delete Sensor;
    Sensor = nullptr;
    if (ClassFinder) {
        // Its write failure is the close's one report, like the window's own.
        try {
            // The class finder saves its settings before deletion, and a failure is reported the
            // same way.
            ClassFinder->SaveSettings();
        } catch (const Exception& e) {
            ReportWriteError(e);
        }
    }
    delete ClassFinder;
    ClassFinder = nullptr;
    delete KeyAssist;
    KeyAssist = nullptr;
    delete TextNavi;
    TextNavi = nullptr;
    delete SmartEdit;
    SmartEdit = nullptr;
    delete HtmlMethod;
    HtmlMethod = nullptr;
    delete AppInfo;
    AppInfo = nullptr;
    // Removed after the companions are gone, while the window still exists.
    Clipboard()->RemoveChangeHandler(this);
    // The four run-time menus are deleted here and their pointers nulled, matching their creation
    // in FormCreate.
    for (TPopupMenu** menu : {&EditorProfileMenu, &SubFolderMenu, &QuickFavoriteMenu, &InspectorFileMenu}) {
        delete *menu;
        *menu = nullptr;
    }
}

void TMain::FormResize(TObject*)
{
    // The minimum width fits both side panels plus 14. At the built widths that is 201 + 178 + 14
    // = 393; the minimum height is 200.
    SetMinSize(LeftPanel->Width() + ExpansionPanel->Width() + 14, 200);
}

void TMain::FormKeyDown(TObject*, WORD& Key, TShiftState)
{
    // Escape stops a running search or replace.
    if (Key == VK_ESCAPE && Search && Search->Option.Busy) Search->Option.Stop = true;
}

void TMain::Exit1Click(TObject*) { Close(); }

void TMain::About1Click(TObject*)
{
    // Each click makes a new about window owned by this one.
    AboutForm = new TAboutForm(this);
    AboutForm->Show();
}

int TMain::ExpansionPage() const
{
    if (StyleInspectorPanel->Visible()) return 0;
    if (ClassFinderBasePanel->Visible()) return 1;
    // 99 means neither page. ReadSettings treats it as a hidden panel.
    return 99;
}

// Window messages ---------------------------------------------------------------------------------

void TMain::Dispatch(TMessage& Message)
{
    // Handled messages get Result 0. Other messages go to the base Dispatch and return with its
    // result.
    switch (Message.Msg) {
    case WM_DROPFILES: WMDropFiles(Message); break;
    case WM_CLOSEACTIVEDOCUMENT: WMCloseActiveDocument(Message); break;
    case WM_OPENPARAMLIST: WMOpenParamList(Message); break;
    default: TForm::Dispatch(Message); return;
    }
    Message.Result = 0;
}

void TMain::WMDropFiles(TMessage& Message)
{
    // WParam is read as a pointer to a vector of names. A null pointer or an empty vector does
    // nothing.
    const auto* names = reinterpret_cast<const std::vector<AnsiString>*>(Message.WParam);
    if (!names || names->empty()) return;
    TUpdateLock<TStrings> lock(Memo->Lines());
    FileBar->Hide();
    TScopeExit show([this] { FileBar->Show(); });
    SetFocus();
    BringToFront();
    // Every name but the last is opened with false, and files that do not exist are skipped. The
    // last is activated so it becomes the document shown.
    for (size_t i = 0; i + 1 < names->size(); ++i)
        if (FileExists((*names)[i])) StartupStep([&]() { AppInfo->OpenFile((*names)[i], false); });
    const AnsiString& last = names->back();
    if (FileExists(last)) StartupStep([&]() { AppInfo->Activate(last); });
    FileSelector->Invalidate();
    // Event 6 fires even when no file was opened.
    Script->FireEvent(this, 6, TKvsScript::EventInfo());
}

void TMain::WMCloseActiveDocument(TMessage&)
{
    TAppInfo::TTabItem* active = AppInfo->GetActiveItem();
    if (!active) return;
    // The index is taken before the close, so ActivateSuccessor can pick the tab that takes its
    // place.
    const int index = AppInfo->IndexOf(active);
    // Another program asked: no tab is left without a document shown.
    if (AppInfo->CloseTab(active->Id, false, false)) AppInfo->ActivateSuccessor(index);
}

void TMain::WMOpenParamList(TMessage&)
{
    TStringList list;
    // Reads the ParamList section. Each path is activated on its own, so one failure does not stop
    // the rest.
    ReadIniList(kIni, "ParamList", &list);
    for (int i = 0; i < list.Count(); ++i) {
        const AnsiString path = list[i];
        StartupStep([&]() { AppInfo->Activate(path); });
    }
    // The total is reset to 0 so the same list is not opened again.
    WriteIniInteger(kIni, "ParamList", "total", 0);
}

void TMain::OleDragEnter(const TDropData& Data, int, TPoint, int& Effect)
{
    // Offers a copy only when the data holds files; anything else is refused.
    Effect = Data.HasFiles ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

void TMain::OleDragOver(const TDropData& Data, int, TPoint, int& Effect)
{
    Effect = Data.HasFiles ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

void TMain::OleDrop(const TDropData& Data, int, TPoint, int& Effect)
{
    Effect = Data.HasFiles ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    // Perform handles the message at once, passing the address of Data.Files as WParam.
    if (Data.HasFiles) Perform(WM_DROPFILES, reinterpret_cast<WPARAM>(&Data.Files), 0);
}

void TMain::MemoDropFiles(TObject*, HDROP Drop, int, TPoint)
{
    // Passes the handle as WParam to the same drop handler.
    Perform(WM_DROPFILES, reinterpret_cast<WPARAM>(Drop), 0);
}
