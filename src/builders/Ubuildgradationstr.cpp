// The gradation-text builder's window: tool bar, colour and font controls, preview, commands and settings.
#include "builders/Ubuildgradationstr.h"

#include <algorithm>

#include "app/UAbout.h"
#include "app/UMain.h"
#include "html/Thtmlmethod.h"
#include "tags/Utagdlg.h"
#include "vcl/Clipbrd.h"
#include "vcl/SysUtils.h"

// Set by the constructor and cleared by the destructor only while it still points at that form.
TBuildGradationStrForm* BuildGradationStrForm = nullptr;

namespace {

// The settings section used by every key that FormShow reads and FormClose writes.
const char* const kSection = "GRADATION";
// The stored value for a start, middle or end colour left unset. FormShow does not add it as an
// item, and FormClose writes it back when index 0 or nothing is selected.
const char* const kUnset = "未指定";
const char* const kLabelHint = "このラベルを別の選択ボックスにドラッグ＆ドロップして色をコピーできます。";
const char* const kBoxHint = "ラベルのＤ＆Ｄで色を取得することができます。";
const char* const kSample = "グラデーション文字のサンプル";
// The colour a box item names: a colour name or a colour code.
int32_t ItemColor(const AnsiString& Text)
{
    AnsiString label;
    if (THtmlMethod::ClassifyColorNotation(Text, label) == 4) return THtmlMethod::ColorNameToColor(Trim(Text));
    return THtmlMethod::HexToColor(Text);
}

// Grouped buttons are check-style, so they stay down. ColorType01Click still sets the down state
// of each group itself, because all eight grouped buttons sit next to each other on one bar.
TToolButton* AddTool(TForm* Owner, TToolBar* Bar, const char* Name, const AnsiString& Caption,
                     const AnsiString& Hint, bool Grouped)
{
    auto* b = new TToolButton(Owner);
    b->SetName(Name);
    b->SetCaption(Caption);
    b->SetHint(Hint);
    b->SetAutoSize(true);
    if (Grouped) {
        b->SetStyle(tbsCheck);
        b->SetGrouped(true);
    }
    b->SetParent(Bar);
    return b;
}

TMenuItem* AddItem(TForm* Owner, TMenuItem* Parent, const char* Name, const AnsiString& Caption)
{
    auto* m = new TMenuItem(Owner);
    // An empty Name leaves the item unnamed, so several items can be made without clashing names.
    if (*Name) m->SetName(Name);
    m->SetCaption(Caption);
    Parent->Add(m);
    return m;
}

}  // namespace

// Builds one colour row: a label panel at X, an owner-drawn colour box at X+58 and a pick button
// at X+190, all on one line. Every change in the box redraws the preview through TextChange. The
// mouse handlers set up the label-to-box colour drag.
void TBuildGradationStrForm::AddColorRow(TWinControl* Parent, const char* Name, const char* LabelName,
                                         const char* GetName, const AnsiString& Caption, int X, int Y,
                                         TComboBox*& Box, TPanel*& Label, TSpeedButton*& Get)
{
    Label = new TPanel(this);
    Label->SetBevelOuter(bvNone);
    Label->SetName(LabelName);
    Label->SetParent(Parent);
    Label->SetCaption(Caption);
    Label->SetBounds(X, Y + 4, 56, 16);
    Label->SetHint(kLabelHint);
    Label->SetShowHint(true);
    Box = new TComboBox(this);
    Box->SetName(Name);
    Box->SetParent(Parent);
    Box->SetStyle(csOwnerDrawFixed);
    Box->SetBounds(X + 58, Y, 130, 22);
    Box->SetHint(kBoxHint);
    Box->SetShowHint(true);
    Box->OnChange = [this](TObject* s) { TextChange(s); };
    Get = new TSpeedButton(this);
    Get->SetName(GetName);
    Get->SetParent(Parent);
    Get->SetFlat(true);
    Get->SetCaption("参照");
    Get->SetBounds(X + 190, Y, 40, 22);
    // Label is a reference to the caller's field, so a plain pointer copy is captured to fix which
    // label each handler belongs to.
    TPanel* label = Label;
    // A label is dragged with the left button held and dropped where the button comes up.
    // The label under way is remembered from the press; the release comes to the label itself or
    // to the control under the pointer, and either drops the colour on the box there.
    Label->OnMouseDown = [this, label](TObject*, TMouseButton Button, TShiftState, int, int) {
        if (Button == mbLeft) FDragLabel = label;
    };
    Label->OnMouseUp = [this, label](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
        // When the release comes back to the label itself, the point is turned into screen
        // coordinates so DropLabelAt can find the box under it. The drag state is cleared on every
        // release.
        if (Button == mbLeft && FDragLabel == label) DropLabelAt(label, label->ClientToScreen(Point(X, Y)));
        FDragLabel = nullptr;
    };
    Box->OnMouseUp = [this, box = Box](TObject*, TMouseButton Button, TShiftState, int, int) {
        // The drag label is taken and cleared before dropping, so one press gives at most one
        // drop.
        TPanel* dragged = FDragLabel;
        FDragLabel = nullptr;
        if (Button == mbLeft && dragged) StartColorListDragDrop(box, dragged);
    };
    Label->SetCursor(crDrag);
}

// Controls are added top-down: tool bar and text/colour band at the top, the settings pages at the
// bottom, and the preview filling what is left. The handlers mostly end in DrawPreview.
TBuildGradationStrForm::TBuildGradationStrForm(TComponent* AOwner) : TBuilderForm(AOwner, true)
{
    BuildGradationStrForm = this;
    SetName("BuildGradationStrForm");
    SetCaption("グラデーション文字の作成");
    SetBounds(0, 0, 750, 475);
    SetMinSize(650, 475);

    MainMenu1 = new TMainMenu(this);
    MainMenu1->SetName("MainMenu1");
    TMenuItem* file = AddItem(this, MainMenu1->Items(), "File1", "ファイル(&F)");
    InsertTag = AddItem(this, file, "InsertTag", "挿入(&T)");
    Exit1 = AddItem(this, file, "Exit1", "終了(&X)");
    TMenuItem* edit = AddItem(this, MainMenu1->Items(), "Edit1", "編集(&E)");
    Copy1 = AddItem(this, edit, "Copy1", "コピー(&C)");
    TMenuItem* help = AddItem(this, MainMenu1->Items(), "Help1", "ヘルプ(&H)");
    HelpListMenu = AddItem(this, help, "HelpListMenu", "ヘルプ(&H)");
    A1 = AddItem(this, help, "A1", "情報(&A)");
    SetMenu(MainMenu1);
    InsertTag->OnClick = [this](TObject* s) { InsertTagClick(s); };
    Exit1->OnClick = [this](TObject* s) { Exit1Click(s); };
    Copy1->OnClick = [this](TObject* s) { Copy1Click(s); };
    // The help list is rebuilt each time the Help menu opens, not once here.
    help->OnClick = [this](TObject* s) { Help1Click(s); };
    A1->OnClick = [this](TObject* s) { A1Click(s); };

    ToolBar1 = new TToolBar(this);
    ToolBar1->SetName("ToolBar1");
    ToolBar1->SetParent(this);
    ToolBar1->SetAlign(alTop);
    ToolBar1->SetShowCaptions(true);
    ToolBar1->SetHeight(28);
    Insert1 = AddTool(this, ToolBar1, "Insert1", "挿入", "挿入", false);
    ColorType01 = AddTool(this, ToolBar1, "ColorType01", "標準", "開始色と終了色", true);
    ColorType02 = AddTool(this, ToolBar1, "ColorType02", "３色", "開始色と中間色と終了色", true);
    StrType01 = AddTool(this, ToolBar1, "StrType01", "標準", "フラット", true);
    StrType02 = AddTool(this, ToolBar1, "StrType02", "ダウン", "徐々に文字が縮小", true);
    StrType03 = AddTool(this, ToolBar1, "StrType03", "アップ", "徐々に文字が拡大", true);
    StrType04 = AddTool(this, ToolBar1, "StrType04", "トップ", "中央の文字が拡大", true);
    StrType05 = AddTool(this, ToolBar1, "StrType05", "ボトム", "中央の文字が縮小", true);
    StrType06 = AddTool(this, ToolBar1, "StrType06", "スネーク", "拡大と縮小の繰り返し", true);
    Insert1->OnClick = [this](TObject* s) { InsertTagClick(s); };
    // All eight grouped buttons share one handler, which tells them apart by Sender.
    for (TToolButton* b : {ColorType01, ColorType02, StrType01, StrType02, StrType03, StrType04, StrType05, StrType06})
        b->OnClick = [this](TObject* s) { ColorType01Click(s); };

    auto* band = new TPanel(this);
    band->SetParent(this);
    band->SetAlign(alTop);
    band->SetHeight(64);
    band->SetBevelOuter(bvNone);
    auto* textLabel = new TLabel(this);
    textLabel->SetParent(band);
    textLabel->SetCaption("テキスト");
    textLabel->SetBounds(8, 8, 56, 16);
    // The text box is free-typed and also holds earlier texts, loaded in FormShow and saved on
    // Insert.
    Text = new TComboBox(this);
    Text->SetName("Text");
    Text->SetParent(band);
    Text->SetStyle(csDropDown);
    Text->SetBounds(66, 4, 660, 22);
    Text->OnChange = [this](TObject* s) { TextChange(s); };
    AddColorRow(band, "StartColorList", "StartColorLabel", "StartColorGet", "開始色:", 8, 34, StartColorList,
                StartColorLabel, StartColorGet);
    AddColorRow(band, "MiddleColorList", "MiddleColorLabel", "MiddleColorGet", "中間色:", 248, 34, MiddleColorList,
                MiddleColorLabel, MiddleColorGet);
    AddColorRow(band, "EndColorList", "EndColorLabel", "EndColorGet", "終了色:", 488, 34, EndColorList,
                EndColorLabel, EndColorGet);

    PageControl1 = new TPageControl(this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetParent(this);
    PageControl1->SetAlign(alBottom);
    PageControl1->SetHeight(170);
    BasePage = new TTabSheet(this);
    BasePage->SetName("BasePage");
    BasePage->SetCaption("基本設定");
    BasePage->SetPageControl(PageControl1);
    OutputPage = new TTabSheet(this);
    OutputPage->SetName("OutputPage");
    OutputPage->SetCaption("出力設定");
    OutputPage->SetPageControl(PageControl1);

    auto* detail = new TGroupBox(this);
    detail->SetParent(BasePage);
    detail->SetCaption("詳細設定");
    detail->SetBounds(6, 6, 200, 120);
    // Every check box, including the two on the output page, redraws through ColorType01Click. Its
    // Sender is then no tool button, so no group is pressed and the size box is left as it is.
    auto check = [this](TWinControl* Parent, const char* Name, const AnsiString& Caption, int Y) {
        auto* c = new TCheckBox(this);
        c->SetName(Name);
        c->SetParent(Parent);
        c->SetCaption(Caption);
        c->SetBounds(10, Y, 240, 20);
        c->OnClick = [this](TObject* s) { ColorType01Click(s); };
        return c;
    };
    Bold = check(detail, "Bold", "強調", 22);
    Italic = check(detail, "Italic", "斜体", 46);
    UpStart = check(detail, "UpStart", "アップスタート(スネーク用)", 70);

    auto* colors = new TGroupBox(this);
    colors->SetParent(BasePage);
    colors->SetCaption("背景色と基本文字色");
    colors->SetBounds(212, 6, 250, 120);
    AddColorRow(colors, "BgcolorList", "BgcolorLabel", "BgcolorGet", "背景色;", 8, 24, BgcolorList, BgcolorLabel,
                BgcolorGet);
    AddColorRow(colors, "TextColorList", "TextColorLabel", "TextColorGet", "文字色:", 8, 60, TextColorList,
                TextColorLabel, TextColorGet);

    auto* font = new TGroupBox(this);
    font->SetParent(BasePage);
    font->SetCaption("フォント設定");
    font->SetBounds(468, 6, 260, 120);
    auto* faceLabel = new TLabel(this);
    faceLabel->SetParent(font);
    faceLabel->SetCaption("書体:");
    faceLabel->SetBounds(10, 28, 50, 16);
    FaceList = new TComboBox(this);
    FaceList->SetName("FaceList");
    FaceList->SetParent(font);
    FaceList->SetStyle(csDropDownList);
    FaceList->SetBounds(62, 24, 180, 22);
    FaceList->OnChange = [this](TObject* s) { TextChange(s); };
    auto* sizeLabel = new TLabel(this);
    sizeLabel->SetParent(font);
    sizeLabel->SetCaption("サイズ:");
    sizeLabel->SetBounds(10, 64, 50, 16);
    SizeList = new TComboBox(this);
    SizeList->SetName("SizeList");
    SizeList->SetParent(font);
    SizeList->SetStyle(csDropDownList);
    SizeList->SetBounds(62, 60, 80, 22);
    // Items "1" to "7" in order, so item index i is HTML size i+1, which ReadStyle and
    // ColorType01Click rely on.
    for (const char* s : {"1", "2", "3", "4", "5", "6", "7"}) SizeList->Items()->Add(s);
    SizeList->OnChange = [this](TObject* s) { TextChange(s); };

    WithReturn = check(OutputPage, "WithReturn", "複数行生成(&C)", 12);
    WithComment = check(OutputPage, "WithComment", "コメント生成(&C)", 40);

    PreviewPanel = new TPanel(this);
    PreviewPanel->SetName("PreviewPanel");
    PreviewPanel->SetParent(this);
    PreviewPanel->SetAlign(alClient);
    PreviewPanel->SetBevelOuter(bvLowered);
    PreviewImage = new TImage(this);
    PreviewImage->SetName("PreviewImage");
    PreviewImage->SetParent(PreviewPanel);
    PreviewImage->SetAlign(alClient);
    // The preview bitmap follows the panel's size, so any resize redraws it.
    PreviewPanel->OnResize = [this](TObject* s) { PreviewPanelResize(s); };

    StartColorGet->OnClick = [this](TObject* s) { StartColorGetClick(s); };
    MiddleColorGet->OnClick = [this](TObject* s) { MiddleColorGetClick(s); };
    EndColorGet->OnClick = [this](TObject* s) { EndColorGetClick(s); };
    BgcolorGet->OnClick = [this](TObject* s) { BgcolorGetClick(s); };
    TextColorGet->OnClick = [this](TObject* s) { TextColorGetClick(s); };

    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TBuildGradationStrForm::~TBuildGradationStrForm()
{
    if (BuildGradationStrForm == this) BuildGradationStrForm = nullptr;
}

AnsiString TBuildGradationStrForm::SettingsFile() const { return "Kelvadore.ini"; }

void TBuildGradationStrForm::FormShow(TObject*)
{
    // While FShowing is set, DrawPreview and ColorType01Click return at once, so the change events
    // fired while the controls are filled draw nothing. One preview is drawn at the end.
    FShowing = true;
    const AnsiString ini = SettingsFile();
    PageControl1->SetActivePageIndex(0);
    for (TComboBox* b : {StartColorList, MiddleColorList, EndColorList, BgcolorList, TextColorList})
        TTagDlgForm::FillColorBox(b);
    FaceList->Items()->Clear();
    TMain::EnumFonts(FaceList->Items(), 3);
    // Index 0 of FaceList stands for no face. BuildHtml passes ItemIndex() != 0 as WithFace.
    FaceList->Items()->Insert(0, "（なし）");
    // A stored colour is inserted at index 1 and selected, leaving index 0 as the no-colour item
    // that ReadStyle skips. Background and text colours are always inserted, defaulting to black
    // and white. Start, middle and end colours are skipped when they read as unset.
    auto stored = [&](TComboBox* Box, const char* Key, const char* Default, bool Always) {
        const AnsiString v = TMain::ReadIniString(ini, kSection, Key, Default);
        if (!Always && v == kUnset) return;
        Box->Items()->Insert(1, v);
        Box->SetItemIndex(1);
    };
    stored(BgcolorList, "BgColor", "#000000", true);
    stored(TextColorList, "TextColor", "#FFFFFF", true);
    stored(StartColorList, "StartColor", kUnset, false);
    stored(MiddleColorList, "MiddleColor", kUnset, false);
    stored(EndColorList, "EndColor", kUnset, false);
    const int colorType = TMain::ReadIniInteger(ini, kSection, "ColorType", 0);
    const int strType = TMain::ReadIniInteger(ini, kSection, "StrType", 0);
    (colorType == 1 ? ColorType02 : ColorType01)->SetDown(true);
    TToolButton* str[] = {StrType01, StrType02, StrType03, StrType04, StrType05, StrType06};
    // A stored pattern outside 0 to 5 falls back to the first button; for example 9 selects
    // StrType01.
    str[strType >= 0 && strType <= 5 ? strType : 0]->SetDown(true);
    // The snake pattern (StrType06) disables the size box.
    SizeList->SetEnabled(!StrType06->Down());
    // The stored size is applied before PlaceAgainstOwner, so the form is placed with its final
    // width and height.
    SetBounds(Left(), Top(), TMain::ReadIniInteger(ini, kSection, "Width", Width()),
              TMain::ReadIniInteger(ini, kSection, "Height", Height()));
    PlaceAgainstOwner();
    // Matches items without regard to case and selects Otherwise when nothing matches. For sizes,
    // -1 then lets ReadStyle keep or reset its base size.
    auto select = [](TComboBox* Box, const AnsiString& Text, int Otherwise) {
        int found = Otherwise;
        for (int i = 0; i < Box->Items()->Count(); ++i)
            if (AnsiSameText(Box->Items()->Get(i), Text)) {
                found = i;
                break;
            }
        Box->SetItemIndex(found);
    };
    // A face that is not installed here gives way to （なし）: no FACE is written.
    select(FaceList, TMain::ReadIniString(ini, kSection, "FantName", "ＭＳ ゴシック"), 0);
    select(SizeList, TMain::ReadIniString(ini, kSection, "FontSize", "3"), -1);
    Bold->SetChecked(TMain::ReadIniInteger(ini, kSection, "Bold", 0) != 0);
    Italic->SetChecked(TMain::ReadIniInteger(ini, kSection, "Italic", 0) != 0);
    UpStart->SetChecked(TMain::ReadIniInteger(ini, kSection, "UpStart", 1) != 0);
    WithReturn->SetChecked(TMain::ReadIniInteger(ini, kSection, "WithReturn", 1) != 0);
    WithComment->SetChecked(TMain::ReadIniInteger(ini, kSection, "WithComment", 0) != 0);
    Text->SetText(TMain::ReadIniString(ini, kSection, "Text", kSample));
    try {
        TMain::ReadIniList(ini, kSection, Text->Items());
    } catch (const Exception&) {
        // A damaged list of earlier texts is left out; the next Insert writes it anew.
    }
    WithReturn->SetHint(AnsiString("タグ区切り毎に改行を挿入") + "\r\n" +
                        "複数行にするとブラウザで表示した時に文字間隔が広がります。" + "\r\n" +
                        "プレビューで文字間隔が広がるのはそれを再現したものです。");
    WithReturn->SetShowHint(true);
    FShowing = false;
    // The single redraw after all controls hold their stored values.
    DrawPreview();
}

void TBuildGradationStrForm::FormClose(TObject*, TCloseAction&)
{
    const AnsiString ini = SettingsFile();
    // Returns ForUnset when nothing valid is selected, or when index 0 is selected and ForUnset is
    // not empty. Otherwise it returns the item text. For example, BgcolorList at index 0 writes
    // "#000000", while FaceList at index 0 writes its own "（なし）" item, which FormShow finds again
    // on the next show.
    auto item = [](TComboBox* Box, const char* ForUnset) {
        const int i = Box->ItemIndex();
        if (i < 0 || i >= Box->Items()->Count()) return AnsiString(ForUnset);
        return i == 0 && *ForUnset ? AnsiString(ForUnset) : Box->Items()->Get(i);
    };
    TMain::WriteIniString(ini, kSection, "BgColor", item(BgcolorList, "#000000"));
    TMain::WriteIniString(ini, kSection, "TextColor", item(TextColorList, "#FFFFFF"));
    TMain::WriteIniString(ini, kSection, "StartColor", item(StartColorList, kUnset));
    TMain::WriteIniString(ini, kSection, "MiddleColor", item(MiddleColorList, kUnset));
    TMain::WriteIniString(ini, kSection, "EndColor", item(EndColorList, kUnset));
    TMain::WriteIniString(ini, kSection, "Text", Text->Text());
    TMain::WriteIniString(ini, kSection, "FantName", item(FaceList, ""));
    TMain::WriteIniString(ini, kSection, "FontSize", item(SizeList, ""));
    TMain::WriteIniInteger(ini, kSection, "Bold", Bold->Checked());
    TMain::WriteIniInteger(ini, kSection, "Italic", Italic->Checked());
    TMain::WriteIniInteger(ini, kSection, "UpStart", UpStart->Checked());
    TMain::WriteIniInteger(ini, kSection, "WithReturn", WithReturn->Checked());
    TMain::WriteIniInteger(ini, kSection, "WithComment", WithComment->Checked());
    // The style is read from the buttons first, so the stored colour and pattern types match what
    // is down now.
    ReadStyle();
    TMain::WriteIniInteger(ini, kSection, "ColorType", static_cast<int>(Style->ColorType));
    TMain::WriteIniInteger(ini, kSection, "StrType", Style->StrType);
    TMain::WriteIniInteger(ini, kSection, "Width", Width());
    TMain::WriteIniInteger(ini, kSection, "Height", Height());
}

void TBuildGradationStrForm::ReadStyle()
{
    TGradationStyle& s = *Style;
    auto colorOf = [](TComboBox* Box, int32_t& Field) {
        const int i = Box->ItemIndex();
        if (i > 0 && i < Box->Items()->Count()) Field = ItemColor(Box->Items()->Get(i));
    };
    // The text colour is read first, and the three gradient colours start from it. An unset
    // gradient colour therefore takes the text colour: with only a red start chosen, the run goes
    // from red to the text colour. An unset background stays black (0).
    s.TextColor = 0xFFFFFF;
    colorOf(TextColorList, s.TextColor);
    s.StartColor = s.MiddleColor = s.EndColor = s.TextColor;
    s.BgColor = 0;
    s.ColorType = ColorType02->Down() ? 1 : 0;
    TToolButton* str[] = {StrType01, StrType02, StrType03, StrType04, StrType05, StrType06};
    // The last button found down wins. If none is down, StrType keeps its earlier value.
    for (int i = 0; i < 6; ++i)
        if (str[i]->Down()) s.StrType = i;
    colorOf(StartColorList, s.StartColor);
    colorOf(MiddleColorList, s.MiddleColor);
    colorOf(EndColorList, s.EndColor);
    colorOf(BgcolorList, s.BgColor);
    s.Text = Text->Text();
    const int size = SizeList->ItemIndex();
    // Index 0 to 6 gives size 1 to 7. With no selection, an earlier size in range is kept, and
    // anything else falls back to 3 at 12 points.
    if (size >= 0 && size <= 6) {
        s.FontSize = size + 1;
        s.PointSize = PointsOfSize(size + 1);
    } else if (s.FontSize < 1 || s.FontSize > 7) {
        // A stored size outside 1 to 7 selects nothing: the patterns then work from size 3.
        s.FontSize = 3;
        s.PointSize = 12;
    }
    const int face = FaceList->ItemIndex();
    // Index 0 gives the "（なし）" text as the face name. Whether a FACE is written is decided
    // separately in BuildHtml.
    s.FontName = face >= 0 && face < FaceList->Items()->Count() ? FaceList->Items()->Get(face) : AnsiString();
    s.Bold = Bold->Checked();
    s.Italic = Italic->Checked();
    s.UpStart = UpStart->Checked();
    // The middle colour controls are enabled only for three colours. ReadStyle runs before every
    // preview, so they follow the colour-type buttons.
    const bool three = s.ColorType == 1;
    MiddleColorList->SetEnabled(three);
    MiddleColorGet->SetEnabled(three);
    MiddleColorLabel->SetEnabled(three);
}

// Does nothing while FormShow is filling controls. The bitmap is at least 1×1, so a collapsed
// panel still gets a valid size.
void TBuildGradationStrForm::DrawPreview()
{
    if (FShowing) return;
    ReadStyle();
    TBitmap* b = PreviewImage->Picture();
    const int w = std::max(PreviewImage->Width(), 1), h = std::max(PreviewImage->Height(), 1);
    b->SetSize(w, h);
    TCanvas* c = b->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Style->BgColor);
    c->FillRect(Rect(0, 0, w, h));
    // A clear brush draws the characters without a background box over the filled colour.
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetName(Style->FontName);
    c->Font()->SetSize(Style->PointSize);
    c->Font()->SetStyle((Style->Bold ? fsBold : 0) | (Style->Italic ? fsItalic : 0));
    const std::vector<AnsiString> chars = SplitCharacters(Style->Text);
    const int n = static_cast<int>(chars.size());
    const std::vector<int> sizes = MakeSizes(*Style, n);
    const std::vector<int32_t> colors = MakeColors(*Style, n);
    // With multi-line output each character gets 5 pixels extra on both sides, imitating the wider
    // spacing a browser shows for separate lines.
    const int gap = WithReturn->Checked() ? 5 : 0;
    // Each character is drawn with its top at the baseline minus its own ascent, so mixed sizes
    // share one baseline. For example, with h = 100 the baseline is 60, and an ascent of 16 draws
    // from y = 44.
    const int baseline = h / 2 + 10;
    int x = 20;
    // Drawing stops once x passes the right edge; the rest of the text is not measured.
    for (int i = 0; i < n && x < w; ++i) {
        c->Font()->SetSize(PointsOfSize(sizes[size_t(i)]));
        c->Font()->SetColor(colors[size_t(i)]);
        TTextMetric m;
        c->GetTextMetrics(m);
        c->TextOut(x + gap, baseline - m.tmAscent, chars[size_t(i)]);
        x += c->TextWidth(chars[size_t(i)]) + gap;
    }
    PreviewImage->PictureChanged();
}

// The style is read before the checks, so ResultLines keeps its earlier lines when Main or its
// HtmlMethod is missing.
void TBuildGradationStrForm::BuildHtml()
{
    ReadStyle();
    if (!Main || !Main->HtmlMethod) return;
    BuildLines(*Style, WithReturn->Checked(), WithComment->Checked(), FaceList->ItemIndex() != 0, *Main->HtmlMethod,
               ResultLines.get());
}

void TBuildGradationStrForm::InsertTagClick(TObject*)
{
    // The current text is put at the top of the history before the list is written, so it comes
    // back on the next show.
    Text->Items()->Insert(0, Text->Text());
    TMain::WriteIniList(SettingsFile(), kSection, Text->Items(), 30);
    BuildHtml();
    // The caller can read ResultLines once Inserted is set and the modal result closes the form.
    Inserted = true;
    SetModalResult(mrOk);
}

void TBuildGradationStrForm::Copy1Click(TObject*)
{
    BuildHtml();
    AnsiString text;
    // Each line, the last included, ends with CRLF.
    for (int i = 0; i < ResultLines->Count(); ++i) text += ResultLines->Get(i) + "\r\n";
    Clipboard()->SetAsText(text);
}

void TBuildGradationStrForm::Exit1Click(TObject*) { Close(); }

void TBuildGradationStrForm::Help1Click(TObject*)
{
    if (!Main) return;
    TMain::ClearMenuItems(HelpListMenu);
    Main->BuildHelpListMenu(HelpListMenu);
}

void TBuildGradationStrForm::A1Click(TObject*)
{
    TAboutForm about(this);
    about.ShowModal();
}

void TBuildGradationStrForm::ColorType01Click(TObject* Sender)
{
    if (FShowing) return;
    // A pressed button of a group is down and the others of its group up, however it was pressed.
    auto press = [Sender](std::initializer_list<TToolButton*> Group) {
        bool in = false;
        for (TToolButton* b : Group) in = in || b == Sender;
        if (in)
            for (TToolButton* b : Group) b->SetDown(b == Sender);
    };
    press({ColorType01, ColorType02});
    press({StrType01, StrType02, StrType03, StrType04, StrType05, StrType06});
    // Down and top set index 6 (size 7); up and bottom set index 0 (size 1).
    if (Sender == StrType02 || Sender == StrType04) SizeList->SetItemIndex(6);
    if (Sender == StrType03 || Sender == StrType05) SizeList->SetItemIndex(0);
    // Only tool buttons change whether the size box is enabled, so check boxes leave it alone.
    if (dynamic_cast<TToolButton*>(Sender)) SizeList->SetEnabled(!StrType06->Down());
    DrawPreview();
}

void TBuildGradationStrForm::TextChange(TObject*) { DrawPreview(); }

// Picks a colour into the box through TTagDlgForm, then redraws.
void TBuildGradationStrForm::PickTo(TComboBox* Box)
{
    TTagDlgForm::PickColorToBox(Box);
    DrawPreview();
}

void TBuildGradationStrForm::StartColorGetClick(TObject*) { PickTo(StartColorList); }
void TBuildGradationStrForm::MiddleColorGetClick(TObject*) { PickTo(MiddleColorList); }
void TBuildGradationStrForm::EndColorGetClick(TObject*) { PickTo(EndColorList); }
void TBuildGradationStrForm::BgcolorGetClick(TObject*) { PickTo(BgcolorList); }
void TBuildGradationStrForm::TextColorGetClick(TObject*) { PickTo(TextColorList); }

// Maps each colour label to its own box; anything else gives null.
TComboBox* TBuildGradationStrForm::BoxOfLabel(TObject* Label) const
{
    if (Label == StartColorLabel) return StartColorList;
    if (Label == MiddleColorLabel) return MiddleColorList;
    if (Label == EndColorLabel) return EndColorList;
    if (Label == BgcolorLabel) return BgcolorList;
    if (Label == TextColorLabel) return TextColorList;
    return nullptr;
}

bool TBuildGradationStrForm::StartColorListDragOver(TObject* Target, TObject* Source)
{
    TComboBox* from = BoxOfLabel(Source);
    // Refuses sources that are not colour labels, a label dropped on its own box, and a source box
    // at index 0 or with nothing selected.
    return from && from != Target && from->ItemIndex() > 0;
}

void TBuildGradationStrForm::StartColorListDragDrop(TObject* Target, TObject* Source)
{
    auto* to = dynamic_cast<TComboBox*>(Target);
    if (!to || !StartColorListDragOver(Target, Source)) return;
    TComboBox* from = BoxOfLabel(Source);
    // The source's selected text is inserted at index 1 of the target and selected, so each drop
    // adds one item.
    to->Items()->Insert(1, from->Items()->Get(from->ItemIndex()));
    to->SetItemIndex(1);
    DrawPreview();
}

void TBuildGradationStrForm::DropLabelAt(TPanel* Label, TPoint Screen)
{
    // Every box that is showing and holds the point gets the drop; the label's own box is refused
    // by StartColorListDragOver.
    for (TComboBox* box : {StartColorList, MiddleColorList, EndColorList, BgcolorList, TextColorList}) {
        const TPoint p = box->ScreenToClient(Screen);
        if (box->Showing() && p.x >= 0 && p.y >= 0 && p.x < box->Width() && p.y < box->Height())
            StartColorListDragDrop(box, Label);
    }
}

// Keeps the preview bitmap the same size as the image after a resize.
void TBuildGradationStrForm::PreviewPanelResize(TObject*) { DrawPreview(); }
