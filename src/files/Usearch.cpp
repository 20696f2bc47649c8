// The find and replace dialog: its two pages, what it reads when shown and writes when it closes, and the replace page's enabling rules.
#include "files/Usearch.h"

#include "app/UMain.h"
#include "html/Thtmlmethod.h"
#include "vcl/IniFiles.h"

namespace {

// The same settings file is read through ResolveIniFile in FormShow and written through the TMain
// helpers in SaveSettings.
const char* const kIni = "Kelvadore.ini";
// This is the limit on entries read for each word list, passed to PushRecent and to every history
// write.
constexpr int kHistory = 30;

// Each check box is owned by the form, so it is freed with it, and parented to its page. It is
// always 190 by 18, and only its place differs.
TCheckBox* Box(TForm* Form, TWinControl* Parent, const char* Name, const char* Caption, int Left, int Top)
{
    auto* b = new TCheckBox(Form);
    b->SetName(Name);
    b->SetCaption(Caption);
    b->SetParent(Parent);
    b->SetBounds(Left, Top, 190, 18);
    return b;
}

// The label is owned by the form but not kept, and only the combo box is returned. The label sits
// 3 pixels lower than the box at left 120, so their texts line up.
TComboBox* Words(TForm* Form, TWinControl* Parent, const char* Name, const char* Caption, int Top)
{
    auto* label = new TLabel(Form);
    label->SetCaption(Caption);
    label->SetParent(Parent);
    label->SetBounds(8, Top + 3, 110, 16);
    auto* c = new TComboBox(Form);
    c->SetName(Name);
    c->SetParent(Parent);
    c->SetBounds(120, Top, 280, 21);
    return c;
}

// Item 0 is the caret position and item 1 the start of the file. SuperFastTail forces item 0 on
// the replace page.
TRadioGroup* StartPos(TForm* Form, TWinControl* Parent, const char* Name, int Top)
{
    auto* g = new TRadioGroup(Form);
    g->SetName(Name);
    g->SetCaption("開始位置");
    g->SetParent(Parent);
    g->SetBounds(8, Top, 140, 66);
    g->Items()->Add("カーソル位置");
    g->Items()->Add("ファイルの先頭");
    return g;
}

// A history list of the settings file; a broken one gives an empty list.
void ReadHistory(const char* Section, TStrings* Items)
{
    try {
        TMain::ReadIniList(kIni, Section, Items, kHistory);
    } catch (const Exception&) {
        // A list left partly read is emptied, so the box never shows half a history.
        Items->Clear();
    }
}

// Any non-zero value counts as ticked. Default applies only when the key is absent.
bool Ticked(TIniFile& Ini, const char* Section, const char* Key, int Default)
{
    return Ini.ReadInteger(Section, Key, Default) != 0;
}

}  // namespace

TSearchForm::TSearchForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("SearchForm");
    SetCaption("検索");
    SetBorderStyle(bsDialog);
    // Key preview lets FormKeyDown see each key before the focused box does, so CloseOnEscape
    // works from any control.
    SetKeyPreview(true);
    SetBounds(0, 0, 416, 307);
    PageControl = new TPageControl(this);
    PageControl->SetName("PageControl");
    PageControl->SetParent(this);
    PageControl->SetBounds(0, 0, 416, 262);
    PageSearch = new TTabSheet(this);
    PageSearch->SetName("PageSearch");
    PageSearch->SetPageControl(PageControl);
    // Both tabs are hidden: FormShow picks the page from Mode, and the user cannot switch pages.
    PageSearch->SetTabVisible(false);
    PageReplace = new TTabSheet(this);
    PageReplace->SetName("PageReplace");
    PageReplace->SetPageControl(PageControl);
    PageReplace->SetTabVisible(false);

    // The find page: the text, the start position on the left, the options on the right.
    sSearchWordList = Words(this, PageSearch, "sSearchWordList", "検索文字列(&S):", 12);
    sStartPos = StartPos(this, PageSearch, "sStartPos", 44);
    sMatchCase = Box(this, PageSearch, "sMatchCase", "大文字小文字の区別(&M)", 170, 44);
    sZenkakuHankaku = Box(this, PageSearch, "sZenkakuHankaku", "全角半角の区別(&Z)", 170, 64);
    sSearchPerWord = Box(this, PageSearch, "sSearchPerWord", "単語単位で検索(&W)", 170, 84);
    sIgnoreRet = Box(this, PageSearch, "sIgnoreRet", "改行文字の無視(&I)", 170, 104);
    sIgnoreSpace = Box(this, PageSearch, "sIgnoreSpace", "空白文字の無視(&T)", 170, 124);
    sIgnoreSpace->SetHint("空白文字が含まれていてもヒット");
    sIgnoreSpace->SetShowHint(true);

    // The replace page: both texts, the start position and the options on the left, the ways
    // of replacing on the right, each under the one it depends on.
    rFromWordList = Words(this, PageReplace, "rFromWordList", "検索文字列(&S):", 12);
    rToWordList = Words(this, PageReplace, "rToWordList", "置換文字列(&P):", 40);
    rStartPos = StartPos(this, PageReplace, "rStartPos", 72);
    rMatchCase = Box(this, PageReplace, "rMatchCase", "大文字小文字の区別(&M)", 8, 146);
    rZenkakuHankaku = Box(this, PageReplace, "rZenkakuHankaku", "全角半角の区別(&Z)", 8, 166);
    rSearchPerWord = Box(this, PageReplace, "rSearchPerWord", "単語単位で検索(&W)", 8, 186);
    rIgnoreRet = Box(this, PageReplace, "rIgnoreRet", "改行文字の無視(&I)", 8, 206);
    rIgnoreSpace = Box(this, PageReplace, "rIgnoreSpace", "空白文字の無視(&T)", 8, 226);
    rIgnoreSpace->SetHint("空白文字が含まれていてもヒット");
    rIgnoreSpace->SetShowHint(true);
    rReplaceAll = Box(this, PageReplace, "rReplaceAll", "すべて置換(&L)", 170, 76);
    rFastReplace = Box(this, PageReplace, "rFastReplace", "高速置換(&F)", 188, 96);
    rSuperFastReplace = Box(this, PageReplace, "rSuperFastReplace", "超高速置換(&H)", 206, 116);
    rShowResult = Box(this, PageReplace, "rShowResult", "置換結果を表示(&R)", 188, 136);
    rConfirmReplace = Box(this, PageReplace, "rConfirmReplace", "置換の確認(&C)", 170, 166);
    rReplaceAll->OnClick = [this](TObject* s) { rReplaceAllClick(s); };
    rFastReplace->OnClick = [this](TObject* s) { rFastReplaceClick(s); };
    rSuperFastReplace->OnClick = [this](TObject* s) { rSuperFastReplaceClick(s); };

    // Buttons are made at top 0; FormShow moves them under the page once its height is known.
    auto button = [this](const char* Name, const char* Caption, int Left) {
        auto* b = new TButton(this);
        b->SetName(Name);
        b->SetCaption(Caption);
        b->SetParent(this);
        b->SetBounds(Left, 0, 100, 25);
        return b;
    };
    GoUp = button("GoUp", "上に検索(&U)", 94);
    GoDown = button("GoDown", "下に検索(&D)", 200);
    // The down button is the default one, so Enter finds or replaces downwards.
    GoDown->SetDefault(true);
    CloseDialog = button("CloseDialog", "キャンセル", 306);
    GoUp->OnClick = [this](TObject* s) { GoUpClick(s); };
    GoDown->OnClick = [this](TObject* s) { GoDownClick(s); };
    CloseDialog->OnClick = [this](TObject* s) { CloseDialogClick(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

TSearchForm::~TSearchForm()
{
    // Direction starts at -1 and only GoDown or GoUp change it. A cancelled form, or one destroyed
    // before either of those buttons was pressed, saves nothing.
    if (Direction == -1) return;
    try {
        SaveSettings();
    } catch (const Exception&) {
        // The settings file took nothing; the search itself has run.
    }
}

void TSearchForm::FormShow(TObject*)
{
    // Each mode's page has its own height; the buttons go below it.
    const int page = Mode == 0 ? 160 : 262;
    PageControl->SetHeight(page);
    for (TButton* b : {GoUp, GoDown, CloseDialog}) b->SetTop(page + 10);
    SetHeight(page + 45);
    // The dialog is placed under the caret only when its owner is a control; otherwise it keeps
    // its position.
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    TIniFile ini(TMain::ResolveIniFile(kIni));
    if (Mode == 0) {
        SetCaption("検索");
        PageControl->SetActivePageIndex(PageSearch->PageIndex());
        ReadHistory("SearchWordList", sSearchWordList->Items());
        // A non-empty preset wins over the last text remembered in the settings file.
        sSearchWordList->SetText(!PresetFrom.empty() ? PresetFrom : ini.ReadString("SearchDialog", "From", ""));
        sStartPos->SetItemIndex(ini.ReadInteger("SearchDialog", "Pos", 0));
        sMatchCase->SetChecked(Ticked(ini, "SearchDialog", "MatchCase", 0));
        sZenkakuHankaku->SetChecked(Ticked(ini, "SearchDialog", "ZenkakuHankaku", 1));
        sSearchPerWord->SetChecked(Ticked(ini, "SearchDialog", "SearchPerWord", 0));
        sIgnoreRet->SetChecked(Ticked(ini, "SearchDialog", "IgnoreRet", 0));
        sIgnoreSpace->SetChecked(Ticked(ini, "SearchDialog", "IgnoreSpace", 0));
        if (sSearchWordList->CanFocus()) sSearchWordList->SetFocus();
        return;
    }
    SetCaption("置換");
    // Only replace mode relabels the buttons; find mode keeps the captions the constructor gave.
    GoDown->SetCaption("下に置換(&D)");
    GoUp->SetCaption("上に置換(&U)");
    PageControl->SetActivePageIndex(PageReplace->PageIndex());
    rFastReplace->SetHint("置換作業を高速に行います。\r\n超高速置換と比べて高速性は劣りますが、ほとんどのオプションが使用できます。");
    rFastReplace->SetShowHint(true);
    rSuperFastReplace->SetHint("置換作業を最も高速に行います。\r\nただしほぼ全てのオプションが無効になります。");
    rSuperFastReplace->SetShowHint(true);
    ReadHistory("ReplaceWordList1", rFromWordList->Items());
    ReadHistory("ReplaceWordList2", rToWordList->Items());
    rFromWordList->SetText(!PresetFrom.empty() ? PresetFrom : ini.ReadString("ReplaceDialog", "From", ""));
    rToWordList->SetText(!PresetTo.empty() ? PresetTo : ini.ReadString("ReplaceDialog", "To", ""));
    rStartPos->SetItemIndex(ini.ReadInteger("ReplaceDialog", "Pos", 0));
    // Setting a box runs its rule; the rules run once more below, in their order.
    const struct {
        TCheckBox* Box;
        const char* Key;
        int Default;
    } boxes[] = {{rMatchCase, "MatchCase", 0},       {rZenkakuHankaku, "ZenkakuHankaku", 1},
                 {rSearchPerWord, "SearchPerWord", 0}, {rIgnoreRet, "IgnoreRet", 0},
                 {rIgnoreSpace, "IgnoreSpace", 0},     {rReplaceAll, "ReplaceAll", 0},
                 {rConfirmReplace, "ConfirmReplace", 1}, {rFastReplace, "FastReplace", 0},
                 {rSuperFastReplace, "SuperFastReplace", 0}, {rShowResult, "ShowResult", 0}};
    for (const auto& b : boxes) b.Box->SetChecked(Ticked(ini, "ReplaceDialog", b.Key, b.Default));
    // The rules run from the bottom box up, so rReplaceAllClick has the last word. Take stored
    // ReplaceAll 0, FastReplace 1, SuperFastReplace 1. The two calls before it leave the options
    // disabled. rReplaceAllClick then disables FastReplace and so SuperFastReplace, enables
    // ConfirmReplace, and calls SuperFastTail(false), which enables the options again.
    rSuperFastReplaceClick(this);
    rFastReplaceClick(this);
    rReplaceAllClick(this);
    if (rFromWordList->CanFocus()) rFromWordList->SetFocus();
}

void TSearchForm::SuperFastTail(bool SuperFast)
{
    // Match case stays usable even in super-fast replace. Only these four boxes and the start
    // position are turned off.
    for (TCheckBox* b : {rZenkakuHankaku, rSearchPerWord, rIgnoreRet, rIgnoreSpace}) b->SetEnabled(!SuperFast);
    // Super-fast replace always starts at the caret position.
    if (SuperFast) rStartPos->SetItemIndex(0);
    rStartPos->SetEnabled(!SuperFast);
}

void TSearchForm::rReplaceAllClick(TObject*)
{
    // Fast replace is usable only with ReplaceAll ticked, and super-fast replace only when fast
    // replace is both usable and ticked. Confirmation is off while fast replace is in effect, and
    // ShowResult follows ReplaceAll. A disabled box keeps its tick, so each effect tests Enabled
    // together with Checked.
    rFastReplace->SetEnabled(rReplaceAll->Checked());
    rSuperFastReplace->SetEnabled(rFastReplace->Enabled() && rFastReplace->Checked());
    rConfirmReplace->SetEnabled(!(rFastReplace->Enabled() && rFastReplace->Checked()));
    rShowResult->SetEnabled(rReplaceAll->Checked());
    SuperFastTail(rSuperFastReplace->Enabled() && rSuperFastReplace->Checked());
}

void TSearchForm::rFastReplaceClick(TObject*)
{
    // This rule tests only the tick of fast replace, not whether it is usable. In FormShow,
    // rReplaceAllClick runs after it and corrects that.
    rConfirmReplace->SetEnabled(!rFastReplace->Checked());
    rSuperFastReplace->SetEnabled(rFastReplace->Checked());
    SuperFastTail(rSuperFastReplace->Enabled() && rSuperFastReplace->Checked());
}

// Only the tick is tested here. FormShow follows this call with the two rules above it.
void TSearchForm::rSuperFastReplaceClick(TObject*) { SuperFastTail(rSuperFastReplace->Checked()); }

void TSearchForm::GoDownClick(TObject*)
{
    Direction = 0;
    // Direction is set before the modal result, so the caller and the destructor both see which
    // button closed the dialog.
    SetModalResult(mrOk);
}

void TSearchForm::GoUpClick(TObject*)
{
    Direction = 1;
    SetModalResult(mrOk);
}

void TSearchForm::CloseDialogClick(TObject*)
{
    // A value of -1 tells the destructor to skip saving.
    Direction = -1;
    SetModalResult(mrCancel);
}

void TSearchForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }

void TSearchForm::SaveSettings()
{
    // Boxes are written as 1 or 0, the values Ticked reads back as ticked and not ticked.
    auto tick = [](TCheckBox* B) { return B->Checked() ? 1 : 0; };
    if (Mode == 0) {
        TMain::WriteIniString(kIni, "SearchDialog", "From", sSearchWordList->Text());
        TMain::WriteIniInteger(kIni, "SearchDialog", "Pos", sStartPos->ItemIndex());
        TMain::WriteIniInteger(kIni, "SearchDialog", "MatchCase", tick(sMatchCase));
        TMain::WriteIniInteger(kIni, "SearchDialog", "ZenkakuHankaku", tick(sZenkakuHankaku));
        TMain::WriteIniInteger(kIni, "SearchDialog", "SearchPerWord", tick(sSearchPerWord));
        TMain::WriteIniInteger(kIni, "SearchDialog", "IgnoreRet", tick(sIgnoreRet));
        TMain::WriteIniInteger(kIni, "SearchDialog", "IgnoreSpace", tick(sIgnoreSpace));
        const AnsiString text = sSearchWordList->Text();
        // PushRecent gets the current text and the limit before the list is written, so the saved
        // history is what PushRecent made of it.
        THtmlMethod::PushRecent(sSearchWordList->Items(), text, kHistory);
        TMain::WriteIniList(kIni, "SearchWordList", sSearchWordList->Items(), kHistory);
        return;
    }
    // Both texts are read once and used for the From and To keys as well as for the two histories.
    const AnsiString from = rFromWordList->Text(), to = rToWordList->Text();
    TMain::WriteIniString(kIni, "ReplaceDialog", "From", from);
    TMain::WriteIniString(kIni, "ReplaceDialog", "To", to);
    TMain::WriteIniInteger(kIni, "ReplaceDialog", "Pos", rStartPos->ItemIndex());
    // These keys match FormShow's table, so each box saved here is read back into the same box.
    // The order of the two tables differs, which matters only for FormShow's rule calls.
    const std::pair<const char*, TCheckBox*> boxes[] = {
        {"MatchCase", rMatchCase},         {"ZenkakuHankaku", rZenkakuHankaku},
        {"SearchPerWord", rSearchPerWord}, {"IgnoreRet", rIgnoreRet},
        {"IgnoreSpace", rIgnoreSpace},     {"ReplaceAll", rReplaceAll},
        {"ConfirmReplace", rConfirmReplace}, {"FastReplace", rFastReplace},
        {"SuperFastReplace", rSuperFastReplace}, {"ShowResult", rShowResult}};
    // A disabled box is still written with its tick, so the tick returns when the box becomes
    // usable again.
    for (const auto& [key, box] : boxes) TMain::WriteIniInteger(kIni, "ReplaceDialog", key, tick(box));
    THtmlMethod::PushRecent(rFromWordList->Items(), from, kHistory);
    THtmlMethod::PushRecent(rToWordList->Items(), to, kHistory);
    TMain::WriteIniList(kIni, "ReplaceWordList1", rFromWordList->Items(), kHistory);
    TMain::WriteIniList(kIni, "ReplaceWordList2", rToWordList->Items(), kHistory);
}
