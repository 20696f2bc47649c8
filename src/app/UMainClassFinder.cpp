// The main window's class finder: its page with tool bar, preview and splitter, its pop-up menu and tool buttons, its refreshes and its script object.
#include <algorithm>

#include "app/UMain.h"
#include "css/Tclassfinder.h"
#include "files/Tsearch.h"
#include "script/Tkvsscript.h"

namespace {

const char* const kIni = "Kelvadore.ini";

// Pictures of the small icons by their roles.
constexpr int kRefreshImage = 94, kJumpImage = 37, kViewModeImage = 82, kPreviewImage = 100;

// The enabled item of Menu (or of its sub-menus) with the shortcut Key; null without one.
TMenuItem* FindShortCut(TMenuItem* Menu, TShortCut Key)
{
    for (int i = 0; i < Menu->Count(); ++i) {
        TMenuItem* item = Menu->Items(i);
        if (!item->Enabled()) continue;
        if (item->ShortCut() == Key) return item;
        if (TMenuItem* found = FindShortCut(item, Key)) return found;
    }
    return nullptr;
}

}  // namespace

void TMain::BuildClassFinderPage()
{
    ClassFinderToolBar = new TToolBar(this);
    ClassFinderToolBar->SetName("ClassFinderToolBar");
    ClassFinderToolBar->SetParent(ClassFinderBasePanel);
    ClassFinderToolBar->SetAlign(alTop);
    auto button = [this](TToolBar* Bar, const char* Name, const char* Hint, int Image) {
        auto* b = new TToolButton(this);
        b->SetName(Name);
        b->SetHint(Hint);
        b->SetImageIndex(Image);
        b->SetParent(Bar);
        return b;
    };
    RefreshClassFinderButton = button(ClassFinderToolBar, "RefreshClassFinderButton", "最新の情報に更新", kRefreshImage);
    ClassJumpButton = button(ClassFinderToolBar, "ClassJumpButton", "定義箇所にジャンプ", kJumpImage);
    ClassViewModeButton = button(ClassFinderToolBar, "ClassViewModeButton", "表示形式", kViewModeImage);
    ShowClassPreview = button(ClassFinderToolBar, "ShowClassPreview", "プレビューパネル", kPreviewImage);
    ShowClassPreview->SetStyle(tbsCheck);

    // Aligned to the bottom in this order: the preview lowest, its splitter above it.
    PreviewPanel = new TPanel(this);
    PreviewPanel->SetName("PreviewPanel");
    PreviewPanel->SetParent(ClassFinderBasePanel);
    PreviewPanel->SetBevelOuter(bvNone);
    PreviewPanel->SetAlign(alBottom);
    PreviewTitlePanel = new TPanel(this);
    PreviewTitlePanel->SetName("PreviewTitlePanel");
    PreviewTitlePanel->SetParent(PreviewPanel);
    PreviewTitlePanel->SetBevelOuter(bvLowered);
    PreviewTitlePanel->SetAlign(alTop);
    PreviewTitlePanel->SetHeight(22);
    PreviewTitleToolBar = new TToolBar(this);
    PreviewTitleToolBar->SetName("PreviewTitleToolBar");
    PreviewTitleToolBar->SetParent(PreviewTitlePanel);
    PreviewTitleToolBar->SetAlign(alRight);
    PreviewTitleToolBar->SetWidth(24);
    ClosePreviewButton = new TToolButton(this);
    ClosePreviewButton->SetName("ClosePreviewButton");
    ClosePreviewButton->SetCaption("×");
    ClosePreviewButton->SetHint("閉じる");
    ClosePreviewButton->SetParent(PreviewTitleToolBar);
    ClassFinderSplitter = new TSplitter(this);
    ClassFinderSplitter->SetName("ClassFinderSplitter");
    ClassFinderSplitter->SetParent(ClassFinderBasePanel);
    ClassFinderSplitter->SetAlign(alBottom);
    ClassFinderSplitter->SetHeight(3);
}

void TMain::CreateClassFinder()
{
    ClassFinderToolBar->SetImages(SmallIconList);
    ClassFinder = new TClassFinder(this, ClassFinderPanel);
    // Every binding reaches the finder through the member, which may be replaced or gone.
    const struct {
        const char* Name;
        void (*Run)(TClassFinder*);
    } commands[] = {
        {"ClassJump", [](TClassFinder* F) { F->JumpToRule(); }},
        {"OpenClassFile", [](TClassFinder* F) { F->OpenSelectionFile(); }},
        {"EditSelector", [](TClassFinder* F) { F->EditRule(); }},
        {"RenameSelector", [](TClassFinder* F) { F->RenameSelector(); }},
        {"CopySelector", [](TClassFinder* F) { F->CopyRule(); }},
        {"CopyBody", [](TClassFinder* F) { F->CopyDeclarations(); }},
        {"CopyName", [](TClassFinder* F) { F->CopySelectorName(); }},
    };
    for (const auto& c : commands) {
        auto run = c.Run;
        Item(c.Name)->OnClick = [this, run](TObject*) {
            if (ClassFinder) run(ClassFinder);
        };
    }
    Item("RefreshClassFinder")->OnClick = [this](TObject*) { RefreshClassFinder(); };
    ClassFinderMenu->OnPopup = [this](TObject* s) { ClassFinderMenuPopup(s); };
    // The tree's menu answers its shortcuts (F5, Ctrl+E) while the tree has the keyboard, with
    // the enabling it shows when it opens.
    ClassFinder->Tree->OnKeyDown = [this](TObject*, WORD& Key, TShiftState Shift) {
        ClassFinderMenuPopup(nullptr);
        if (TMenuItem* item = FindShortCut(ClassFinderMenu->Items(), ShortCut(Key, Shift))) {
            Key = 0;
            item->Click();
        }
    };
    RefreshClassFinderButton->OnClick = [this](TObject*) { RefreshClassFinder(); };
    ClassJumpButton->OnClick = [this](TObject*) {
        if (ClassFinder) ClassFinder->JumpToRule();
    };
    ClassViewModeButton->SetDropdownMenu(ClassFinderViewMode);
    ClassViewModeButton->OnClick = [this](TObject*) {
        const TPoint p = ClassViewModeButton->ClientToScreen({0, ClassViewModeButton->Height()});
        ClassFinderViewMode->Popup(p.x, p.y);
    };
    ShowClassPreview->OnClick = [this](TObject*) {
        if (ClassFinder) ClassFinder->ShowPreview(!PreviewPanel->Visible());
    };
    ClosePreviewButton->OnClick = [this](TObject*) {
        if (ClassFinder) ClassFinder->ShowPreview(false);
    };
    auto redraw = [this](TObject*) {
        if (ClassFinder) ClassFinder->DrawPreview(false);
    };
    ClassFinderSplitter->OnMoved = redraw;
    PreviewPanel->OnResize = redraw;
    RightSplitter->OnPaint = [this](TObject* s) { RightSplitterPaint(s); };
    if (!Script) return;
    // The script object: the commands on the selected rule, whether one is selected, the refresh.
    Script->RegisterHostObject("ClassFinder", [this](TComponent*, const AnsiString& Method,
                                                     const std::vector<AnsiString>&, AnsiString& Value) {
        static const char* const Methods[] = {"Show", "SetFocus", "Edit", "Rename", "GetSelector", "Jump", "Refresh", "IsSelected"};
        if (std::none_of(std::begin(Methods), std::end(Methods), [&](const char* m) { return Method == m; }))
            return TKvsScript::hrNoMethod;
        if (!ClassFinder) return TKvsScript::hrDone;
        // A script that runs while the window starts sees the tree of the open page; its own
        // refresh is made at once.
        if (Method == "Refresh") FClassFinderStale = true;
        CatchUpClassFinder();
        if (Method == "Show") {
            ShowExpansionPage(1);
        } else if (Method == "SetFocus") {
            if (ClassFinder->Tree && ClassFinder->Tree->CanFocus()) ClassFinder->Tree->SetFocus();
        } else if (Method == "Edit") {
            ClassFinder->EditRule();
            Script->NoteUserWait();
        } else if (Method == "Rename") {
            ClassFinder->RenameSelector();
            Script->NoteUserWait();
        } else if (Method == "GetSelector") {
            ClassFinder->CopyDeclarations();
        } else if (Method == "Jump") {
            ClassFinder->JumpToRule();
        } else if (Method == "IsSelected") {
            Value = ClassFinder->IsRuleSelected() ? "1" : "0";
            return TKvsScript::hrValue;
        }
        return TKvsScript::hrDone;
    });
}

void TMain::RefreshClassFinder()
{
    if (FHoldClassFinder) {
        FClassFinderStale = true;
        return;
    }
    FClassFinderStale = false;
    if (ClassFinder) ClassFinder->Refresh();
}

void TMain::CatchUpClassFinder()
{
    if (!FClassFinderStale) return;
    TValueRestore<bool> scan(FHoldClassFinder, false);
    RefreshClassFinder();
}

void TMain::ClassFinderMenuPopup(TObject*)
{
    const bool rule = ClassFinder && ClassFinder->IsRuleSelected();
    for (const char* name : {"ClassJump", "EditSelector", "RenameSelector", "CopySelector", "CopyBody", "CopyName"})
        if (TMenuItem* item = Item(name)) item->SetEnabled(rule);
}

void TMain::RecheckClassFinderAfterReload()
{
    // Not while the fast replace-all runs: it would refresh after every replacement.
    if (ReadIniInteger(kIni, "CLASSFINDER", "AutoRecheckOnChange", 0) != 0 && ExpansionPanel->Visible() &&
        ExpansionPage() == 1 && !(Search && Search->Option.Fast))
        RefreshClassFinder();
}
