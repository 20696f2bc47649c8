// The link sensor's options dialog: its controls read from and written to [LINKSENSOR], the enabling rules, the sound file's choice and test.
#include "sensors/Ulinksensoroption.h"

#include <algorithm>

#include "app/UMain.h"
#include "sensors/SensorOptionControls.h"
#include "sensors/Tsensor.h"
#include "vcl/SysUtils.h"

namespace {

// Every key this dialog reads and writes is stored in this settings file under this section.
const char* const kIni = "Kelvadore.ini";
const char* const kSection = "LINKSENSOR";

// Each entry is one check-list item: its caption, its settings key and its default. FormShow and
// ApplyOptionClick pair the lists with these tables by position, so a table's order and its list's
// order must stay the same.
struct TListDef {
    const char* Caption;
    const char* Key;
    int Default;  // the dialog's own: BACKGROUND shown checked and DYNSRC not while both keys are absent
};
// Table order is screen order: the even indexes fill the left column and the odd ones the right.
const TListDef kHtml[] = {{"SRC", "TagSrc", 1}, {"DYNSRC", "TagDynsrc", 0}, {"BACKGROUND", "TagBackGround", 1},
                          {"HREF", "TagHref", 1}, {"ACTION", "TagAction", 1}};
const TListDef kCss[] = {{"background-image", "CssBackGroundImage", 0}, {"list-style-image", "CssListStyleImage", 0},
                         {"cursor", "CssCursor", 0},         {"content", "CssContent", 0},
                         {"behavior", "CssBehavior", 0},     {"cue-after", "CssCueAfter", 0},
                         {"cue-before", "CssCueBefore", 0},  {"play-during", "CssPlayDuring", 0}};
// Every result is shown by default. The first caption names four kinds of result in one box, which
// makes it the widest caption in the dialog.
const TListDef kResults[] = {{"正常／正常(Anchor)／正常(Meaningless Anchor)／正常(要確認)", "VisibleNormal", 1},
                             {"ファイルが存在しません", "VisibleNoFile", 1},
                             {"アンカーが存在しません", "VisibleNoAnchor", 1},
                             {"このパスは検査不可", "VisibleCantCheck", 1},
                             {"ウェブサイト", "VisibleUrl", 1},
                             {"メール", "VisibleMail", 1},
                             {"ジャバスクリプト", "VisibleJavaScript", 1},
                             {"空白／空リンク", "VisibleEmpty", 1}};
// The result picture before each of kResults, as the sensor's rows show it.
const int kResultPictures[] = {14, 15, 18, 22, 17, 16, 21, 40};

// The single boxes, in the order they are read and written, with the dialog's defaults.
struct TBoxDef {
    TCheckBox* TLinkSensorOptionForm::*Box;
    const char* Key;
    int Default;
};
// The boxes are split into two tables only so that SoundFilePath is read and written between them.
// Each box is still read and written exactly once.
const TBoxDef kBoxesBeforeSound[] = {
    {&TLinkSensorOptionForm::MissPath, "MissPath", 1},
    {&TLinkSensorOptionForm::MissPathAsError, "MissPathAsError", 0},
    {&TLinkSensorOptionForm::AutoRecheck, "AutoRecheck", 1},
    {&TLinkSensorOptionForm::AutoRecheckLimited, "AutoRecheckLimited", 1},
    {&TLinkSensorOptionForm::AutoRecheckAfter, "AutoRecheckAfter", 1},
    {&TLinkSensorOptionForm::AutoSwitch, "AutoSwitch", 0},
    {&TLinkSensorOptionForm::SoundNotify, "SoundNotify", 0}};
const TBoxDef kBoxesAfterSound[] = {{&TLinkSensorOptionForm::ClearEscape, "ClearEscape", 0},
                                    {&TLinkSensorOptionForm::ClearSingleQuote, "ClearSingleQuote", 0},
                                    {&TLinkSensorOptionForm::SkipDollar, "SkipDollar", 0},
                                    {&TLinkSensorOptionForm::DblClickToModify, "DblClickToModify", 1},
                                    {&TLinkSensorOptionForm::UseLeftBar, "UseLeftBar", 0}};

}  // namespace

TLinkSensorOptionForm::TLinkSensorOptionForm(TComponent* AOwner)
    : TSensorOptionForm(AOwner, "LinkSensorOptionForm", "リンクセンサの設定", 442, 423)
{
    PageControl = new TPageControl(this);
    PageControl->SetName("PageControl");
    PageControl->SetParent(this);
    PageControl->SetBounds(6, 6, 430, 372);
    // Pages appear in the order they are added: targets, visible results, checks, then actions.
    auto page = [this](const char* Name, const char* Caption) { return PageControl->AddPage(this, Name, Caption); };
    TargetPage = page("TargetPage", "検査属性");
    VisiblePage = page("VisiblePage", "表示設定");
    CheckPage = page("CheckPage", "検査設定");
    ActionPage = page("ActionPage", "動作設定");
    auto group = [this](TWinControl* Parent, const char* Caption, int Top, int Height) {
        return sensoroption::Group(this, Parent, Caption, Top, Height);
    };
    auto box = [this](TWinControl* Parent, const char* Name, const AnsiString& Caption, const char* Hint, int Left,
                      int Top, int Width = 380) {
        return sensoroption::Box(this, Parent, Name, Caption, Hint, Left, Top, Width);
    };
    // Two columns, as the check lists show them.
    auto list = [&](TWinControl* Parent, const TListDef* Defs, size_t Count, std::vector<TCheckBox*>& Boxes) {
        // Row i / 2 sits at top 22 plus 24 per row, column i % 2 at left 14 or 204. For example,
        // "cursor" (i = 2) lands at left 14, top 46.
        for (size_t i = 0; i < Count; ++i)
            Boxes.push_back(box(Parent, Defs[i].Key, Defs[i].Caption, "", 14 + static_cast<int>(i % 2) * 190,
                                22 + static_cast<int>(i / 2) * 24, 180));
    };
    // The five HTML items fill three rows: 22 + 2 × 24 + 18 = 88 pixels, within the group's height
    // of 100.
    list(group(TargetPage, "HTML", 8, 100), kHtml, std::size(kHtml), HtmlAttrList);
    list(group(TargetPage, "CSS", 116, 124), kCss, std::size(kCss), CssAttrList);
    auto* note = new TLabel(this);
    note->SetName("Label1");
    note->SetCaption("※検査属性が少ないほどセンサは高速に動作します。");
    note->SetParent(TargetPage);
    note->SetBounds(12, 250, 400, 18);
    // One result per row, 25 pixels apart. The eighth result sits at top 197, inside the 230-pixel
    // group.
    TGroupBox* results = group(VisiblePage, "表示する結果", 8, 230);
    for (size_t i = 0; i < std::size(kResults); ++i) {
        ResultList.push_back(box(results, kResults[i].Key, kResults[i].Caption, "", 14, 22 + static_cast<int>(i) * 25));
        // Pictures are set only when Main exists; without it the result boxes have no picture.
        if (Main) ResultList.back()->SetPicture(Main->SmallIcons(), kResultPictures[i]);
    }

    TGroupBox* miss = group(CheckPage, "誤記述検査", 8, 72);
    MissPath = box(miss, "MissPath", "誤記述検査機能を有効(&A)", "パスの大文字小文字の誤記述を検査します。", 14, 20);
    // MissPathAsError is indented at left 30 because MissPathClick enables it only while MissPath
    // is checked.
    MissPathAsError = box(miss, "MissPathAsError", "エラーとして扱う(&T)", "誤記述パスをエラーとして扱います。", 30, 44);
    TGroupBox* auto_ = group(CheckPage, "自動再検査", 86, 120);
    AutoRecheckAfter = box(auto_, "AutoRecheckAfter", "エラー修正後に再検査(&A)",
                           "リンクセンサからエラーを修正した後に自動的に再検査を行います。", 14, 20);
    AutoRecheck = box(auto_, "AutoRecheck", "ファイルが更新されたら自動的に再検査(&R)",
                      "ファイルが保存／切り替えられたら自動的に再検査を行います。", 14, 44);
    AutoRecheckLimited = box(auto_, "AutoRecheckLimited", "HTMLファイルの時のみ再検査(&L)",
                             "HTMLファイルの時のみ保存後再検査を実行します。", 30, 68);
    AutoSwitch = box(auto_, "AutoSwitch", "エラー自動開閉(&O)", "エラーを検出した時にリンクセンサを自動的に表示", 30, 92);
    TGroupBox* detail = group(CheckPage, "詳細設定", 212, 96);
    ClearEscape = box(detail, "ClearEscape", "パスは \\\" で囲まれる可能性がある(&E)",
                      "\\\" で囲まれたパスも正常に認識するようにします。", 14, 20);
    ClearSingleQuote = box(detail, "ClearSingleQuote", "パスは ' 記号で囲まれる可能性がある(&Q)",
                           "シングルクォーテーションで囲まれたパスも正常に認識するようにします。", 14, 44);
    SkipDollar = box(detail, "SkipDollar", "パスの中に $ 記号が含まれる場合は検査しない(&P)",
                     "変数記号 $ を含むパスは検査不可として処理", 14, 68);

    // The base form's notify group comes first. This detail group is placed at top 94, between it
    // and the editor group at 150.
    AddNotifyGroup(ActionPage);
    TGroupBox* more = group(ActionPage, "詳細設定", 94, 50);
    DblClickToModify = box(more, "DblClickToModify", "エラー項目のダブルクリックで修正ダイアログを表示(&S)",
                           "off にするとダブルクリックで選択のみ実行", 14, 20);
    AddEditorGroup(ActionPage, 150);

    AddButtons(164, 388);
    // Must run after every page is filled and the buttons are added, because it measures every box
    // and moves Button1, Button2 and ApplyOption.
    FitToCaptions();
    MissPath->OnClick = [this](TObject* s) { MissPathClick(s); };
    AutoRecheck->OnClick = [this](TObject* s) { AutoRecheckClick(s); };
}

// Only group boxes placed directly on a page are examined, and only check boxes placed directly in
// those groups. For example, a box at left 14 that needs 400 pixels in a 416-pixel group gives 14
// + 400 + 14 − 416 = 12, so every group, the page control and the window widen by 12, and the
// buttons move 12 to the right.
void TLinkSensorOptionForm::FitToCaptions()
{
    // A caption wider than its box (the first result's names four kinds of result) would be cut
    // at the group's edge: the box takes the width it needs, and the groups of every page, the
    // pages and the window grow by as much as the widest such box lacks.
    constexpr int kMargin = 14;
    int grow = 0;
    for (int p = 0; p < PageControl->PageCount(); ++p) {
        TTabSheet* page = PageControl->Pages(p);
        for (int g = 0; g < page->ControlCount(); ++g) {
            auto* group = dynamic_cast<TGroupBox*>(page->Controls(g));
            for (int i = 0; group && i < group->ControlCount(); ++i) {
                auto* box = dynamic_cast<TCheckBox*>(group->Controls(i));
                // A box already as wide as its caption keeps its width.
                if (!box || box->Width() >= box->ContentWidth()) continue;
                box->SetWidth(box->ContentWidth());
                grow = std::max(grow, box->Left() + box->Width() + kMargin - group->Width());
            }
        }
    }
    // A widened box whose right edge still fits inside its group gives a grow of zero or less, and
    // nothing else changes.
    if (grow <= 0) return;
    for (int p = 0; p < PageControl->PageCount(); ++p) {
        TTabSheet* page = PageControl->Pages(p);
        // Every group on every page widens, not only the one holding the wide box, so the groups
        // keep one width across all pages.
        for (int g = 0; g < page->ControlCount(); ++g)
            if (auto* group = dynamic_cast<TGroupBox*>(page->Controls(g))) group->SetWidth(group->Width() + grow);
    }
    PageControl->SetWidth(PageControl->Width() + grow);
    SetWidth(Width() + grow);
    // Moving the buttons by the same amount keeps their distance from the window's right edge.
    for (TButton* b : {Button1, Button2, ApplyOption}) b->SetLeft(b->Left() + grow);
}

void TLinkSensorOptionForm::FormShow(TObject*)
{
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    // A missing key gives the table's default. Any nonzero stored value counts as checked.
    auto read = [](const char* Key, int Default) { return TMain::ReadIniInteger(kIni, kSection, Key, Default) != 0; };
    for (const TBoxDef& d : kBoxesBeforeSound) (this->*d.Box)->SetChecked(read(d.Key, d.Default));
    SoundPath->SetText(TMain::ReadIniString(kIni, kSection, "SoundFilePath", ""));
    for (const TBoxDef& d : kBoxesAfterSound) (this->*d.Box)->SetChecked(read(d.Key, d.Default));
    // VisibleType is stored as the combo's raw item index, with 0 used when the key is absent.
    VisibleType->SetItemIndex(TMain::ReadIniInteger(kIni, kSection, "VisibleType", 0));
    for (size_t i = 0; i < HtmlAttrList.size(); ++i) HtmlAttrList[i]->SetChecked(read(kHtml[i].Key, kHtml[i].Default));
    for (size_t i = 0; i < CssAttrList.size(); ++i) CssAttrList[i]->SetChecked(read(kCss[i].Key, kCss[i].Default));
    for (size_t i = 0; i < ResultList.size(); ++i) ResultList[i]->SetChecked(read(kResults[i].Key, kResults[i].Default));
    // The dialog always opens on the target page, whichever page was shown last.
    PageControl->SetActivePageIndex(TargetPage->PageIndex());
    // The enabling rules run only after every value is loaded, so each dependent control matches
    // the loaded state of the box it follows.
    MissPathClick(this);
    AutoRecheckClick(this);
    SoundNotifyClick(this);
    UseLeftBarClick(this);
}

void TLinkSensorOptionForm::ApplyOptionClick(TObject*)
{
    auto write = [](const char* Key, const TCheckBox* Box) { TMain::WriteIniInteger(kIni, kSection, Key, Box->Checked() ? 1 : 0); };
    for (const TBoxDef& d : kBoxesBeforeSound) write(d.Key, this->*d.Box);
    // The sound path is stored as typed, even when it is empty.
    TMain::WriteIniString(kIni, kSection, "SoundFilePath", SoundPath->Text());
    for (const TBoxDef& d : kBoxesAfterSound) write(d.Key, this->*d.Box);
    TMain::WriteIniInteger(kIni, kSection, "VisibleType", VisibleType->ItemIndex());
    for (size_t i = 0; i < HtmlAttrList.size(); ++i) write(kHtml[i].Key, HtmlAttrList[i]);
    for (size_t i = 0; i < CssAttrList.size(); ++i) write(kCss[i].Key, CssAttrList[i]);
    for (size_t i = 0; i < ResultList.size(); ++i) write(kResults[i].Key, ResultList[i]);
    // The sensor is told only after every key is written.
    if (Main && Main->Sensor) Main->Sensor->OptionsApplied();
}

// A disabled MissPathAsError keeps its checked state, and ApplyOptionClick still saves that state.
void TLinkSensorOptionForm::MissPathClick(TObject*) { MissPathAsError->SetEnabled(MissPath->Checked()); }
