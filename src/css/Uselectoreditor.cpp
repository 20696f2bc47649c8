// The selector editor: its tool bar, its editor of one rule, its questions before it closes or reloads, and its size kept under SELECTOREDITOR.
#include "css/Uselectoreditor.h"

#include <algorithm>

#include "app/UMain.h"
#include "css/Tstyleinspector.h"
#include "editor/HTMLLexer.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

namespace {

// The settings file and section that FormShow reads and FormClose writes the window's width,
// height and inspector panel width under.
const char* const kIni = "Kelvadore.ini";
const char* const kSection = "SELECTOREDITOR";
const char* const kTitle = "KELVA DORE";
// These are the questions FormCloseQuery and ReloadClick ask, each with kTitle as caption and
// Yes/No buttons.
const char* const kCloseQuestion = "セレクタの内容が変更されています。終了してもよろしいですか？";
const char* const kReloadQuestion =
    "セレクタの内容が変更されています。この結果を破棄し、セレクタの内容を読み直してもよろしいですか？";

// Pictures of the main window's small icons by their roles.
constexpr int kApplyImage = 76, kCloseImage = 97, kReloadImage = 94, kUndoImage = 20, kRedoImage = 19,
              kCutImage = 69, kCopyImage = 70, kPasteImage = 32;

}  // namespace

// Builds the whole window in code: the tool bar on top, the inspector panel and splitter at the
// left, and the editor filling the rest. RuleLines starts empty until the caller fills it.
TSelectorEditorForm::TSelectorEditorForm(TComponent* AOwner)
    : TForm(AOwner), RuleLines(std::make_unique<TStringList>())
{
    SetName("SelectorEditorForm");
    SetCaption("セレクタの編集");
    SetBounds(0, 0, 679, 375);
    SetPosition(poOwnerFormCenter);

    ToolBar1 = new TToolBar(this);
    ToolBar1->SetName("ToolBar1");
    ToolBar1->SetParent(this);
    ToolBar1->SetAlign(alTop);
    ToolBar1->SetShowCaptions(true);
    // Buttons of one size, so that the whole row fits the window's width.
    ToolBar1->SetButtonHeight(35);
    // Main may be null; the buttons then show their captions without pictures, and Memo gets no
    // lexer.
    if (Main) ToolBar1->SetImages(Main->SmallIcons());
    // Each button's click calls the given member handler on this form, and its 54 x 35 bounds
    // match the tool bar's button height.
    auto button = [this](const char* Name, const char* Caption, const char* Hint, int Image,
                         void (TSelectorEditorForm::*Handler)(TObject*)) {
        auto* b = new TToolButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetHint(Hint);
        b->SetImageIndex(Image);
        b->OnClick = [this, Handler](TObject* s) { (this->*Handler)(s); };
        b->SetParent(ToolBar1);
        b->SetBounds(0, 0, 54, 35);
        return b;
    };
    // A separator takes no name or handler and only splits the button groups.
    auto separator = [this] {
        auto* b = new TToolButton(this);
        b->SetStyle(tbsSeparator);
        b->SetParent(ToolBar1);
    };
    Save = button("Save", "適用", "編集状態を保存します", kApplyImage, &TSelectorEditorForm::SaveClick);
    ToolButton3 = button("ToolButton3", "終了", "編集結果を保存せずにウインドウを閉じます", kCloseImage,
                         &TSelectorEditorForm::ToolButton3Click);
    separator();
    Reload = button("Reload", "再読込", "編集状態を破棄して最初の状態に戻します", kReloadImage,
                    &TSelectorEditorForm::ReloadClick);
    separator();
    // Only the first three buttons carry hints; the edit buttons have empty ones.
    Undo = button("Undo", "元に戻す", "", kUndoImage, &TSelectorEditorForm::UndoClick);
    Redo = button("Redo", "やり直す", "", kRedoImage, &TSelectorEditorForm::RedoClick);
    separator();
    Cut = button("Cut", "切り取り", "", kCutImage, &TSelectorEditorForm::CutClick);
    Copy = button("Copy", "コピー", "", kCopyImage, &TSelectorEditorForm::CopyClick);
    Paste = button("Paste", "貼り付け", "", kPasteImage, &TSelectorEditorForm::PasteClick);

    InspectorPanel = new TPanel(this);
    InspectorPanel->SetName("InspectorPanel");
    InspectorPanel->SetParent(this);
    InspectorPanel->SetAlign(alLeft);
    InspectorPanel->SetBevelOuter(bvLowered);
    InspectorPanel->SetWidth(171);
    InspectorPanel->OnResize = [this](TObject* s) { InspectorPanelResize(s); };
    Splitter1 = new TSplitter(this);
    Splitter1->SetName("Splitter1");
    Splitter1->SetParent(this);
    Splitter1->SetAlign(alLeft);
    Splitter1->SetWidth(3);

    // The editor keeps up to 64 undo steps and takes tabs and returns into the text rather than
    // moving focus or pressing a button.
    Memo = NewObject<TEditor>(this);
    Memo->SetName("Memo");
    Memo->SetParent(this);
    Memo->SetAlign(alClient);
    if (Main) Memo->SetLexer(Main->HTMLLexer);
    Memo->SetUndoListMax(64);
    Memo->SetWordWrap(false);
    Memo->SetWantTabs(true);
    Memo->SetWantReturns(true);
    Memo->View()->SetUrl(true);
    Memo->OnCaretMoved = [this](TObject* s) { MemoCaretMoved(s); };
    Memo->OnChange = [this](TObject* s) { MemoChange(s); };
    Memo->OnSelectionChange = [this](TObject* s, bool b) { MemoSelectionChange(s, b); };
    // The inspector is made last, once the panel it draws on and the editor it reads both exist.
    Inspector = std::make_unique<TStyleInspector>(this, InspectorPanel, Memo);

    OnShow = [this](TObject* s) { FormShow(s); };
    OnCloseQuery = [this](TObject* s, bool& c) { FormCloseQuery(s, c); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TSelectorEditorForm::~TSelectorEditorForm()
{
    // Before the controls it draws on go; it writes its name-column width as it goes.
    Inspector.reset();
}

// Copies the main editor's settings, then restores the saved sizes. Each default is the current
// size, so a missing key keeps 679 x 375 and a panel 171 wide.
void TSelectorEditorForm::FormShow(TObject*)
{
    if (Main) TMain::CopyEditorSettings(Main->Memo, Memo);
    const int width = TMain::ReadIniInteger(kIni, kSection, "Width", Width());
    const int height = TMain::ReadIniInteger(kIni, kSection, "Height", Height());
    const int panel = TMain::ReadIniInteger(kIni, kSection, "InspectorPanelWidth", InspectorPanel->Width());
    // Sizes from the settings file are held to what the screen can show.
    const int w = std::clamp(width, 100, std::max(Screen->Width(), 100));
    const int h = std::clamp(height, 100, std::max(Screen->Height(), 100));
    // Centred on the owner at the size it opens with.
    int left = Left(), top = Top();
    // Only an owner that is a form is centred on. With an owner at left 100 and width 1000 and w =
    // 679, left becomes 100 + 321 / 2 = 260. Otherwise the current position stays.
    if (auto* owner = dynamic_cast<TForm*>(Owner())) {
        left = owner->Left() + (owner->Width() - w) / 2;
        top = owner->Top() + (owner->Height() - h) / 2;
    }
    SetBounds(left, top, w, h);
    // The panel leaves at least 20 pixels for the editor. At w = 100, a saved 171 becomes 80.
    InspectorPanel->SetWidth(std::clamp(panel, 0, std::max(0, w - 20)));
    // The editor starts from RuleLines, unmodified, so Reload is disabled and closing asks nothing
    // until the text changes.
    Memo->Lines()->SetText(RuleLines->Text());
    Memo->SetModified(false);
    RefreshButtons();
    if (Memo->CanFocus()) Memo->SetFocus();
}

// No question is asked after Save or when the text is unchanged; answering No leaves CanClose
// false and the window open.
void TSelectorEditorForm::FormCloseQuery(TObject*, bool& CanClose)
{
    if (Applied || !Memo->Modified()) return;
    CanClose = Application->MessageBox(kCloseQuestion, kTitle, MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

// Runs on every close path, so the sizes are saved whether or not the rule was applied.
void TSelectorEditorForm::FormClose(TObject*, TCloseAction&)
{
    // The sizes are kept; a settings file that cannot be written keeps the old ones.
    try {
        TMain::WriteIniInteger(kIni, kSection, "Width", Width());
        TMain::WriteIniInteger(kIni, kSection, "Height", Height());
        TMain::WriteIniInteger(kIni, kSection, "InspectorPanelWidth", InspectorPanel->Width());
    } catch (const Exception&) {
    }
}

void TSelectorEditorForm::ReflectCaret()
{
    Inspector->ReflectCaret(1);
}

void TSelectorEditorForm::RefreshButtons()
{
    Undo->SetEnabled(Memo->CanUndo());
    Redo->SetEnabled(Memo->CanRedo());
    const bool selected = Memo->SelLength() > 0;
    Cut->SetEnabled(selected);
    Copy->SetEnabled(selected);
    Paste->SetEnabled(selected);
    Reload->SetEnabled(Memo->Modified());
}

// While Main's HTML method is updating a rule, the inspector is not re-read from the caret, but
// the buttons are still refreshed.
void TSelectorEditorForm::MemoCaretMoved(TObject*)
{
    if (!(Main && Main->HtmlMethod && Main->HtmlMethod->UpdatingRule)) ReflectCaret();
    RefreshButtons();
}

void TSelectorEditorForm::MemoChange(TObject*) { RefreshButtons(); }

void TSelectorEditorForm::MemoSelectionChange(TObject*, bool) { RefreshButtons(); }

void TSelectorEditorForm::InspectorPanelResize(TObject*)
{
    if (!Inspector) return;  // the panel is laid out before the inspector is made
    // Each resize refits the value column first, then moves the drop button and drop list to
    // match.
    Inspector->FitValueColumn();
    Inspector->PlaceDropButton();
    Inspector->PlaceDropList();
}

// Applied is set before Close, so FormCloseQuery lets the window go without asking, and the caller
// takes RuleLines.
void TSelectorEditorForm::SaveClick(TObject*)
{
    RuleLines->SetText(Memo->Lines()->GetTextStr());
    Applied = true;
    Close();
}

// Closes without applying; FormCloseQuery still asks if the text was modified.
void TSelectorEditorForm::ToolButton3Click(TObject*) { Close(); }

// RuleLines changes only in SaveClick, which closes the window, so here it still holds the text
// the window opened with.
void TSelectorEditorForm::ReloadClick(TObject*)
{
    if (!Memo->Modified()) return;
    if (Application->MessageBox(kReloadQuestion, kTitle, MB_YESNO | MB_ICONINFORMATION) != IDYES) return;
    Memo->Lines()->SetText(RuleLines->Text());
    Memo->SetModified(false);
    RefreshButtons();
}

// After undoing, the inspector follows the caret under the same guard as MemoCaretMoved.
void TSelectorEditorForm::UndoClick(TObject*)
{
    Memo->Undo();
    if (!(Main && Main->HtmlMethod && Main->HtmlMethod->UpdatingRule)) ReflectCaret();
    RefreshButtons();
}

// Redo follows the same steps as UndoClick.
void TSelectorEditorForm::RedoClick(TObject*)
{
    Memo->Redo();
    if (!(Main && Main->HtmlMethod && Main->HtmlMethod->UpdatingRule)) ReflectCaret();
    RefreshButtons();
}

void TSelectorEditorForm::CutClick(TObject*) { Memo->CutToClipboard(); }

void TSelectorEditorForm::CopyClick(TObject*) { Memo->CopyToClipboard(); }

void TSelectorEditorForm::PasteClick(TObject*) { Memo->PasteFromClipboard(); }
