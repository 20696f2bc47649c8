// The document builder: its four pages, the colour and background previews, browsing, the style slot, the built lines and the DOCUMENT settings.
#include "builders/Ubuilddocument.h"

#include <algorithm>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "files/Tanypicture.h"
#include "html/Thtmlmethod.h"
#include "script/Ucommondlg.h"
#include "tags/Utagdlg.h"
#include "vcl/SysUtils.h"

// Set by the constructor to the form just built and cleared by the destructor only while it still
// points at that form.
TBuildDocumentForm* BuildDocumentForm = nullptr;

namespace {

// FormShow reads the saved fields from this file and section, and FormClose writes the same fields
// back.
const char* const kIni = "Kelvadore.ini";
const char* const kSection = "DOCUMENT";
// This is the first item of the Doctype and Charset lists, so index 0 means no DOCTYPE line or no
// charset META. It is also the text read back when nothing was stored.
const char* const kNoChoice = "（無指定）";
// There are five filter pairs. BrowseTo selects one by the dialog's 1-based FilterIndex: 2 gives
// the related files, 3 gives CSS and 4 gives JavaScript, while 0 leaves the index as it is.
const char* const kFilter =
    "画像ファイル(*.jpg;*.jpeg;*.bmp;*.gif;*.png;)|*.jpg;*.jpeg;*.bmp;*.gif;*.png;|関連ファイル(*.htm;*.html;*.shtm;*."
    "shtml;*.pl;*.cgi;*.php;*.asp;*.txt;*.dat;*.ini)|*.htm;*.html;*.shtm;*.shtml;*.pl;*.cgi;*.php;*.asp;*.txt;*.dat;*."
    "ini|CSS(*.css)|*.css|JavaScript(*.js)|*.js|全て(*.*)|*.*";
// Indexed by Doctype's item index. Entry 0 matches kNoChoice and is never read, and 1 to 3 follow
// the list's DTD items in order. Each line is left unclosed so that BuildDocumentLines can append
// the URL and ">".
const char* const kDtd[] = {
    "",
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\"",
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"",
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"",
};
// Runs parallel to kDtd with the same indices, and is appended only when DoctypeUrl is checked.
const char* const kDtdUrl[] = {
    "",
    "http://www.w3.org/TR/html4/frameset.dtd",
    "http://www.w3.org/TR/html4/loose.dtd",
    "http://www.w3.org/TR/html4/strict.dtd",
};

// The preview's colour of a combo box item: a colour name or a colour code.
TColor PreviewColor(const AnsiString& Text)
{
    AnsiString label;
    // Kind 4 is treated as a colour name and looked up after trimming. Every other kind goes to
    // the hex parser with the text untrimmed.
    if (THtmlMethod::ClassifyColorNotation(Text, label) == 4) return THtmlMethod::ColorNameToColor(Trim(Text));
    return THtmlMethod::HexToColor(Text);
}

// A double quote inside a value would end the attribute early.
AnsiString Quote(const AnsiString& Value)
{
    AnsiString out;
    for (char c : Value) {
        if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// Returns -1 when nothing is selected, and callers treat any value up to 0 as unset.
int ItemOf(TComboBox* Box) { return Box->ItemIndex(); }

AnsiString ItemText(TComboBox* Box)
{
    const int i = Box->ItemIndex();
    // An index outside the items gives an empty string. For example, with no selection (-1),
    // FormClose stores "" and SelectByText later maps it back to item 0.
    return i >= 0 && i < Box->Items()->Count() ? Box->Items()->Get(i) : AnsiString();
}

// The comparison ignores case and the first match wins, so a stored "utf-8" selects the "UTF-8"
// item.
void SelectByText(TComboBox* Box, const AnsiString& Text)
{
    int found = 0;  // an unknown stored text falls back to the first item
    for (int i = 0; i < Box->Items()->Count(); ++i)
        if (AnsiSameText(Box->Items()->Get(i), Text)) {
            found = i;
            break;
        }
    Box->SetItemIndex(found);
}

}  // namespace

// Pages get their index in the order of these calls, and the fixed page numbers used throughout
// the form depend on that order.
TTabSheet* TBuildDocumentForm::AddPage(TPageControl* Control, const char* Name, const AnsiString& Caption)
{
    auto* p = new TTabSheet(this);
    p->SetName(Name);
    p->SetCaption(Caption);
    p->SetPageControl(Control);
    return p;
}

TLabel* TBuildDocumentForm::AddLabel(TWinControl* Parent, const AnsiString& Caption, int X, int Y)
{
    auto* l = new TLabel(this);
    l->SetParent(Parent);
    l->SetCaption(Caption);
    l->SetLeft(X);
    // The label sits 4 pixels below Y, while the 22-pixel control beside it starts at Y itself.
    l->SetTop(Y + 4);
    return l;
}

TEdit* TBuildDocumentForm::AddEdit(TWinControl* Parent, const char* Name, const AnsiString& Caption, int Y, int Width)
{
    AddLabel(Parent, Caption, 10, Y);
    auto* e = new TEdit(this);
    e->SetName(Name);
    e->SetParent(Parent);
    // The label goes at x 10 and the edit at x 120, so several rows with different Y values form
    // aligned columns.
    e->SetBounds(120, Y, Width, 22);
    return e;
}

TSpeedButton* TBuildDocumentForm::AddBrowse(TWinControl* Parent, const char* Name, TEdit* Edit, int Filter)
{
    auto* b = new TSpeedButton(this);
    b->SetName(Name);
    b->SetParent(Parent);
    b->SetFlat(true);
    b->SetCaption("参照");
    // The button is placed 4 pixels right of Edit, so Edit must already have its final bounds.
    b->SetBounds(Edit->Left() + Edit->Width() + 4, Edit->Top(), 44, 22);
    // The lambda keeps Edit and Filter, so each button browses into its own edit with its own
    // filter.
    b->OnClick = [this, Edit, Filter](TObject*) { BrowseTo(Edit, Filter); };
    return b;
}

TCheckBox* TBuildDocumentForm::AddCheck(TWinControl* Parent, const char* Name, const AnsiString& Caption, int X, int Y)
{
    auto* c = new TCheckBox(this);
    c->SetName(Name);
    c->SetParent(Parent);
    c->SetCaption(Caption);
    c->SetBounds(X, Y, 180, 20);
    return c;
}

TComboBox* TBuildDocumentForm::AddList(TWinControl* Parent, const char* Name, const AnsiString& Caption, int Y,
                                       std::initializer_list<const char*> Items, TComboBoxStyle Kind)
{
    AddLabel(Parent, Caption, 10, Y);
    auto* c = new TComboBox(this);
    c->SetName(Name);
    c->SetParent(Parent);
    c->SetStyle(Kind);
    c->SetBounds(120, Y, 200, 22);
    // Items are added in list order, so an item's index equals its position in Items. The Doctype
    // and Charset checks in BuildDocumentLines rely on this.
    for (const char* i : Items) c->Items()->Add(i);
    return c;
}

void TBuildDocumentForm::AddColorRow(TTabSheet* Sheet, const char* Name, const char* Button, const AnsiString& Caption,
                                     TComboBox*& Box, TSpeedButton*& Pick)
{
    AddLabel(Sheet, Caption, 4, 4);
    Box = new TComboBox(this);
    Box->SetName(Name);
    Box->SetParent(Sheet);
    Box->SetStyle(csOwnerDrawFixed);
    Box->SetBounds(80, 4, 140, 22);
    // Every colour box shares this handler, which works out which preview element to update by
    // comparing the sender.
    Box->OnChange = [this](TObject* s) { BgcolorListChange(s); };
    Pick = new TSpeedButton(this);
    Pick->SetName(Button);
    Pick->SetParent(Sheet);
    Pick->SetFlat(true);
    Pick->SetCaption("参照");
    Pick->SetBounds(224, 4, 44, 22);
    TComboBox* box = Box;
    Pick->OnClick = [this, box](TObject*) {
        // After a pick, the preview is refreshed here explicitly through the same handler the
        // box's OnChange uses.
        TTagDlgForm::PickColorToBox(box);
        BgcolorListChange(box);
    };
}

TBuildDocumentForm::TBuildDocumentForm(TComponent* AOwner) : TBuilderForm(AOwner)
{
    BuildDocumentForm = this;
    // Created empty. Button1Click fills it only outside BODY-only mode.
    ResultLines = std::make_unique<TStringList>();
    SetName("BuildDocumentForm");
    SetCaption("ドキュメント定義");
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 480, 420);
    PageControl1 = new TPageControl(this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetParent(this);
    PageControl1->SetBounds(8, 8, 464, 366);
    // The order gives PageMain index 0, which FormShow activates on every show.
    PageMain = AddPage(PageControl1, "PageMain", "全体設定");
    PageBase = AddPage(PageControl1, "PageBase", "基本設定");
    PageDetail = AddPage(PageControl1, "PageDetail", "詳細設定");
    PageFile = AddPage(PageControl1, "PageFile", "外部参照");

    // Page "全体設定": the preview with its labels, one colour row at a time, background and style.
    BgcolorPanel = new TPanel(this);
    BgcolorPanel->SetName("BgcolorPanel");
    BgcolorPanel->SetParent(PageMain);
    BgcolorPanel->SetBevelOuter(bvLowered);
    BgcolorPanel->SetColor(clWhite);
    BgcolorPanel->SetBounds(10, 10, 150, 130);
    BackgroundPreview = new TImage(this);
    BackgroundPreview->SetName("BackgroundPreview");
    BackgroundPreview->SetParent(BgcolorPanel);
    BackgroundPreview->SetAlign(alClient);
    // The labels lie on the picture, which takes their clicks as its own: a click shows the row
    // of the label under the pointer, or the background's row.
    BackgroundPreview->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState, int X, int Y) {
        // Only the left button switches rows.
        if (Button != mbLeft) return;
        // Label bounds are in picture coordinates because the labels are children of
        // BackgroundPreview. For example, a click at (20, 45) falls inside LinkLabel's 12..131 by
        // 40..57 and opens page 2.
        const std::pair<TLabel*, int> rows[] = {{TextLabel, 1}, {LinkLabel, 2}, {VlinkLabel, 3}, {AlinkLabel, 4}};
        for (const auto& r : rows) {
            const TRect b = r.first->BoundsRect();
            if (X >= b.Left && X < b.Right && Y >= b.Top && Y < b.Bottom) {
                ColorPageControl->SetActivePageIndex(r.second);
                return;
            }
        }
        // A left click that misses every label opens page 0, the background colour row.
        BackgroundPreviewClick(BackgroundPreview);
    };
    // These start colours are the same values BgcolorListChange restores when a row is unset.
    auto previewLabel = [this](const char* Name, const AnsiString& Caption, int Y, TColor Color) {
        auto* l = new TLabel(this);
        l->SetName(Name);
        l->SetParent(BackgroundPreview);
        l->SetCaption(Caption);
        l->SetBounds(12, Y, 120, 18);
        l->Font()->SetColor(Color);
        return l;
    };
    TextLabel = previewLabel("TextLabel", "テキスト", 14, clBlack);
    LinkLabel = previewLabel("LinkLabel", "リンク", 40, clBlue);
    VlinkLabel = previewLabel("VlinkLabel", "既読リンク", 66, clMaroon);
    AlinkLabel = previewLabel("AlinkLabel", "選択中のリンク", 92, clRed);
    ColorPageControl = new TPageControl(this);
    ColorPageControl->SetName("ColorPageControl");
    ColorPageControl->SetParent(PageMain);
    ColorPageControl->SetBounds(170, 10, 280, 40);
    // The creation order fixes the indices 0 to 4 (background, text, link, visited, active) that
    // the click handlers and FormShow use.
    ColorBgcolor = AddPage(ColorPageControl, "ColorBgcolor", "");
    ColorText = AddPage(ColorPageControl, "ColorText", "");
    ColorLink = AddPage(ColorPageControl, "ColorLink", "");
    ColorVlink = AddPage(ColorPageControl, "ColorVlink", "");
    ColorAlink = AddPage(ColorPageControl, "ColorAlink", "");
    // With the tabs hidden, the colour rows can be switched only through the preview clicks, and
    // FormShow resets them to row 0.
    for (int i = 0; i < ColorPageControl->PageCount(); ++i) ColorPageControl->Pages(i)->SetTabVisible(false);
    AddColorRow(ColorBgcolor, "BgcolorList", "SpeedButton1", "背景色:", BgcolorList, SpeedButton1);
    AddColorRow(ColorText, "TextList", "SpeedButton2", "文字色:", TextList, SpeedButton2);
    AddColorRow(ColorLink, "LinkList", "SpeedButton3", "リンク:", LinkList, SpeedButton3);
    AddColorRow(ColorVlink, "VlinkList", "SpeedButton4", "既読リンク:", VlinkList, SpeedButton4);
    AddColorRow(ColorAlink, "AlinkList", "SpeedButton5", "選択リンク:", AlinkList, SpeedButton5);
    TextLabel->OnClick = [this](TObject*) { ColorPageControl->SetActivePageIndex(1); };
    LinkLabel->OnClick = [this](TObject*) { ColorPageControl->SetActivePageIndex(2); };
    VlinkLabel->OnClick = [this](TObject*) { ColorPageControl->SetActivePageIndex(3); };
    AlinkLabel->OnClick = [this](TObject*) { ColorPageControl->SetActivePageIndex(4); };
    AddLabel(PageMain, "背景画像(&B):", 170, 60);
    Background = new TEdit(this);
    Background->SetName("Background");
    Background->SetParent(PageMain);
    Background->SetBounds(170, 84, 230, 22);
    // Filter 0 keeps the dialog's current filter and starts browsing in the folder of the path
    // already typed. Choosing a file also loads the preview.
    SpeedButton6 = AddBrowse(PageMain, "SpeedButton6", Background, 0);
    Bgpropaties = AddCheck(PageMain, "Bgpropaties", "固定(&F)", 170, 112);
    AddLabel(PageMain, "スタイルシート(&S):", 10, 150);
    Style = new TMemo(this);
    Style->SetName("Style");
    Style->SetParent(PageMain);
    Style->SetBounds(10, 176, 360, 100);
    // Every edit recomputes StyleValue, so text typed here replaces what the style dialog set,
    // while StyleAttribute stays as it was.
    Style->OnChange = [this](TObject* s) { StyleChange(s); };
    Button3 = new TButton(this);
    Button3->SetName("Button3");
    Button3->SetParent(PageMain);
    Button3->SetCaption("作成");
    Button3->SetBounds(380, 176, 60, 24);
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    StyleType = new TLabel(this);
    StyleType->SetName("StyleType");
    StyleType->SetParent(PageMain);
    StyleType->SetCaption("STYLE属性で設定されています。");
    StyleType->SetBounds(10, 282, 360, 18);
    StyleType->SetHint("現在の属性");
    StyleType->SetShowHint(true);

    // Page "基本設定".
    Title = AddEdit(PageBase, "Title", "タイトル(&T):", 10, 300);
    Doctype = AddList(PageBase, "Doctype", "DOCTYPE(&D):", 40,
                      {kNoChoice, "HTML4.01 Frameset DTD", "HTML4.01 Transitional DTD", "HTML4.01 Strict DTD"});
    DoctypeUrl = AddCheck(PageBase, "DoctypeUrl", "URL", 330, 40);
    Charset = AddList(PageBase, "Charset", "文字コード(&C):", 70, {kNoChoice, "Shift_JIS", "iso-2022-jp", "EUC-JP", "UTF-8"});
    CssText = AddCheck(PageBase, "CssText", "CSSを使用(&S)", 120, 100);
    JavaScriptText = AddCheck(PageBase, "JavaScriptText", "JavaScriptを使用(&J)", 120, 124);
    Author = AddEdit(PageBase, "Author", "作成者(&A):", 152, 300);
    Description = AddEdit(PageBase, "Description", "説明(&E):", 182, 300);
    Keyword = AddEdit(PageBase, "Keyword", "キーワード(&K):", 212, 300);
    Keyword->SetHint("キーワードはカンマで区切ってください。");
    Keyword->SetShowHint(true);
    Generator = AddEdit(PageBase, "Generator", "作成ソフト(&G):", 242, 200);
    // The text is fixed and the edit is disabled, so only UseGenerator decides whether the
    // generator META is written.
    Generator->SetText("Kelvadore 4");
    Generator->SetEnabled(false);
    UseGenerator = AddCheck(PageBase, "UseGenerator", "有効(&E)", 330, 242);

    // Page "詳細設定".
    Prev = AddEdit(PageDetail, "Prev", "前のページ(&P):", 10);
    SpeedButton7 = AddBrowse(PageDetail, "SpeedButton7", Prev, 2);
    Next = AddEdit(PageDetail, "Next", "次のページ(&N):", 40);
    SpeedButton8 = AddBrowse(PageDetail, "SpeedButton8", Next, 2);
    Copyright = AddEdit(PageDetail, "Copyright", "著作権(&C):", 70);
    BaseUrl = AddEdit(PageDetail, "BaseUrl", "基準URL(&U):", 110);
    // BuildDocumentLines writes a BASE tag only when this text has been changed from the
    // placeholder.
    BaseUrl->SetText(BaseUrlPlaceholder);
    // As a drop-down, the box also takes typed targets, which is why BuildDocumentLines reads its
    // Text instead of the selected item.
    BaseTarget = AddList(PageDetail, "BaseTarget", "ターゲット(&T):", 140, {"_top", "_parent", "_self", "_blank"},
                         csDropDown);

    // Page "外部参照".
    RefStyle1 = AddEdit(PageFile, "RefStyle1", "スタイルシート1:", 10);
    SpeedButton9 = AddBrowse(PageFile, "SpeedButton9", RefStyle1, 3);
    RefStyle2 = AddEdit(PageFile, "RefStyle2", "スタイルシート2:", 40);
    SpeedButton10 = AddBrowse(PageFile, "SpeedButton10", RefStyle2, 3);
    RefScript1 = AddEdit(PageFile, "RefScript1", "スクリプト1:", 80);
    SpeedButton11 = AddBrowse(PageFile, "SpeedButton11", RefScript1, 4);
    RefScript2 = AddEdit(PageFile, "RefScript2", "スクリプト2:", 110);
    SpeedButton12 = AddBrowse(PageFile, "SpeedButton12", RefScript2, 4);

    Button1 = new TButton(this);
    Button1->SetName("Button1");
    Button1->SetParent(this);
    Button1->SetCaption("OK");
    // Being the default button, OK also answers the Enter key.
    Button1->SetDefault(true);
    Button1->SetBounds(310, 384, 75, 25);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2 = new TButton(this);
    Button2->SetName("Button2");
    Button2->SetParent(this);
    Button2->SetCaption("キャンセル");
    Button2->SetBounds(393, 384, 75, 25);
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };

    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    OpenDialog->SetTitle("KELVA DORE");
    OpenDialog->SetFilter(kFilter);

    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TBuildDocumentForm::~TBuildDocumentForm()
{
    // The global is cleared only if no later form has replaced it.
    if (BuildDocumentForm == this) BuildDocumentForm = nullptr;
}

void TBuildDocumentForm::FormShow(TObject*)
{
    PlaceAgainstOwner();
    PageControl1->SetActivePageIndex(0);
    // Only these nine fields are restored. Description, Keyword, the detail and reference pages,
    // the colours and the style keep whatever they already hold.
    Title->SetText(TMain::ReadIniString(kIni, kSection, "Title", ""));
    SelectByText(Doctype, TMain::ReadIniString(kIni, kSection, "Doctype", kNoChoice));
    DoctypeUrl->SetChecked(TMain::ReadIniInteger(kIni, kSection, "DoctypeUrl", 0) != 0);
    SelectByText(Charset, TMain::ReadIniString(kIni, kSection, "Charset", kNoChoice));
    CssText->SetChecked(TMain::ReadIniInteger(kIni, kSection, "CssText", 0) != 0);
    JavaScriptText->SetChecked(TMain::ReadIniInteger(kIni, kSection, "JavaScriptText", 0) != 0);
    Author->SetText(TMain::ReadIniString(kIni, kSection, "Author", ""));
    UseGenerator->SetChecked(TMain::ReadIniInteger(kIni, kSection, "UseGenerator", 1) != 0);
    Copyright->SetText(TMain::ReadIniString(kIni, kSection, "Copyright", ""));
    ColorPageControl->SetActivePageIndex(0);
    // The colour boxes are refilled on every show.
    for (TComboBox* b : {BgcolorList, TextList, LinkList, VlinkList, AlinkList}) TTagDlgForm::FillColorBox(b);
    // In BODY-only mode every page tab is hidden, so the HEAD pages can't be reached, and OK
    // builds only the BODY tag.
    if (BodyOnly) {
        SetCaption("背景の設定 <BODY>");
        for (TTabSheet* p : {PageBase, PageDetail, PageFile}) p->SetTabVisible(false);
        PageMain->SetTabVisible(false);
    }
}

// Writes the same nine fields FormShow reads. Check boxes are stored as integers, and Doctype and
// Charset are stored as item text, which SelectByText matches again on the next show.
void TBuildDocumentForm::FormClose(TObject*, TCloseAction&)
{
    TMain::WriteIniString(kIni, kSection, "Title", Title->Text());
    TMain::WriteIniString(kIni, kSection, "Doctype", ItemText(Doctype));
    TMain::WriteIniInteger(kIni, kSection, "DoctypeUrl", DoctypeUrl->Checked());
    TMain::WriteIniString(kIni, kSection, "Charset", ItemText(Charset));
    TMain::WriteIniInteger(kIni, kSection, "CssText", CssText->Checked());
    TMain::WriteIniInteger(kIni, kSection, "JavaScriptText", JavaScriptText->Checked());
    TMain::WriteIniString(kIni, kSection, "Author", Author->Text());
    TMain::WriteIniInteger(kIni, kSection, "UseGenerator", UseGenerator->Checked());
    TMain::WriteIniString(kIni, kSection, "Copyright", Copyright->Text());
}

AnsiString TBuildDocumentForm::BuildBodyTag() const
{
    AnsiString tag = "<BODY";
    const std::pair<TComboBox*, const char*> colors[] = {
        {BgcolorList, "BGCOLOR"}, {TextList, "TEXT"}, {LinkList, "LINK"}, {VlinkList, "VLINK"}, {AlinkList, "ALINK"}};
    // An index of 0 or -1 leaves the attribute out. For example, if the selected background item
    // reads #FFFFFF and Fixed is checked, the tag becomes <BODY BGCOLOR="#FFFFFF"
    // BGPROPERTIES="fixed">.
    for (const auto& c : colors)
        if (ItemOf(c.first) > 0) tag += " " + AnsiString(c.second) + "=\"" + Quote(ItemText(c.first)) + "\"";
    if (!Background->Text().empty()) tag += " BACKGROUND=\"" + Quote(Background->Text()) + "\"";
    if (Bgpropaties->Checked()) tag += " BGPROPERTIES=\"fixed\"";
    // The attribute's name comes from the style dialog and is written unquoted. Only its value is
    // escaped.
    if (!StyleValue.empty()) tag += " " + StyleAttribute + "=\"" + Quote(StyleValue) + "\"";
    return tag + ">";
}

void TBuildDocumentForm::BuildDocumentLines(TStrings* Lines) const
{
    // The list is rebuilt from scratch on every call.
    Lines->Clear();
    THtmlMethod::TTagFormat format;
    // Without Main or its HtmlMethod, the tags use a default-constructed format.
    if (Main && Main->HtmlMethod) format = Main->HtmlMethod->ReadTagFormat();
    // Tags go through the tag format, but the DOCTYPE lines, blank lines and the body comment are
    // added raw.
    auto add = [&](const AnsiString& Tag) { Lines->Add(THtmlMethod::ApplyTagFormat(Tag, false, format)); };
    auto meta = [&](const char* Kind, const char* Name, const AnsiString& Content) {
        add("<META " + AnsiString(Kind) + "=\"" + Name + "\" CONTENT=\"" + Quote(Content) + "\">");
    };
    const int doctype = ItemOf(Doctype);
    // An index of 0 or -1 writes no DOCTYPE. For example, index 2 with URL checked gives kDtd[2]
    // followed by a space, the quoted kDtdUrl[2] and ">", then a blank line.
    if (doctype >= 1 && doctype <= 3) {
        AnsiString line = kDtd[doctype];
        if (DoctypeUrl->Checked()) line += " \"" + AnsiString(kDtdUrl[doctype]) + "\"";
        Lines->Add(line + ">");
        Lines->Add("");
    }
    add("<HTML LANG=\"ja\">");
    add("<HEAD>");
    if (CssText->Checked()) meta("HTTP-EQUIV", "Content-Style-Type", "text/css");
    if (JavaScriptText->Checked()) meta("HTTP-EQUIV", "Content-Script-Type", "text/javascript");
    // For example, selecting UTF-8 gives CONTENT="text/html; charset=UTF-8".
    if (ItemOf(Charset) > 0) meta("HTTP-EQUIV", "Content-Type", "text/html; charset=" + ItemText(Charset));
    if (!Author->Text().empty()) meta("NAME", "author", Author->Text());
    if (!Description->Text().empty()) meta("NAME", "description", Description->Text());
    if (!Keyword->Text().empty()) meta("NAME", "keywords", Keyword->Text());
    // The content comes from the disabled Generator edit, never from user input.
    if (UseGenerator->Checked()) meta("NAME", "generator", Generator->Text());
    if (BaseUrl->Text() != BaseUrlPlaceholder) {
        AnsiString base = "<BASE HREF=\"" + Quote(BaseUrl->Text()) + "\"";
        // The target is written only together with a BASE HREF, and only when it is non-empty.
        if (!BaseTarget->Text().empty()) base += " TARGET=\"" + Quote(BaseTarget->Text()) + "\"";
        add(base + ">");
    }
    // Element content is not passed through Quote, and an empty title becomes "Untitled".
    const AnsiString title = Title->Text().empty() ? AnsiString("Untitled") : Title->Text();
    Lines->Add(THtmlMethod::ApplyTagFormat("<TITLE>", false, format) + title +
               THtmlMethod::ApplyTagFormat("</TITLE>", false, format));
    // Empty edits add no LINK tag.
    auto link = [&](const char* Rel, TEdit* Edit) {
        if (!Edit->Text().empty()) add("<LINK REL=\"" + AnsiString(Rel) + "\" HREF=\"" + Quote(Edit->Text()) + "\">");
    };
    link("prev", Prev);
    link("next", Next);
    link("copyright", Copyright);
    // The style sheets come before the scripts, each pair in field order, and empty fields are
    // skipped.
    for (TEdit* e : {RefStyle1, RefStyle2})
        if (!e->Text().empty()) add("<LINK REL=\"stylesheet\" HREF=\"" + Quote(e->Text()) + "\" TYPE=\"text/css\">");
    for (TEdit* e : {RefScript1, RefScript2})
        if (!e->Text().empty()) add("<SCRIPT SRC=\"" + Quote(e->Text()) + "\"></SCRIPT>");
    add("</HEAD>");
    // The same builder supplies the BODY tag in BODY-only mode, so both modes produce identical
    // attributes.
    add(BuildBodyTag());
    Lines->Add("");
    Lines->Add(" <!-- ここに本文を記述してください -->");
    Lines->Add("");
    add("</BODY>");
    add("</HTML>");
}

void TBuildDocumentForm::Button1Click(TObject*)
{
    // In BODY-only mode ResultLines is left untouched, and only BodyTag is set.
    if (BodyOnly) BodyTag = BuildBodyTag();
    else BuildDocumentLines(ResultLines.get());
    SetModalResult(mrOk);
}

// Close runs FormClose, which saves the settings. No modal result is set here.
void TBuildDocumentForm::Button2Click(TObject*) { Close(); }

void TBuildDocumentForm::Button3Click(TObject*)
{
    AnsiString value, name;
    // Without Main, or when the dialog is cancelled, nothing changes.
    if (!Main || !Main->ShowStyleApplyDialog(this, value, name, "BODY")) return;
    // StyleValue is set directly, so it holds the dialog's value whether or not changing the memo
    // runs StyleChange.
    StyleValue = value;
    StyleAttribute = name;
    Style->SetText(value);
    Style->SetHint(name);
    StyleType->SetCaption(name + "属性で設定されています。");
}

void TBuildDocumentForm::StyleChange(TObject*)
{
    // The memo's lines make one attribute value: line breaks become blanks, none is left at the end.
    AnsiString text = Style->Text();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    AnsiString value;
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR directly before an LF is skipped, so each CRLF gives one blank. For example,
        // "color: red;\r\nmargin: 0\r\n" becomes "color: red; margin: 0".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        value += text[i] == '\r' || text[i] == '\n' ? ' ' : text[i];
    }
    StyleValue = value;
}

void TBuildDocumentForm::BgcolorListChange(TObject* Sender)
{
    auto* box = dynamic_cast<TComboBox*>(Sender);
    if (!box) return;
    const int i = box->ItemIndex();
    // Index 0, or no selection, counts as unset and restores the element's start colour.
    const bool unset = i <= 0;
    const TColor c = unset ? 0 : PreviewColor(ItemText(box));
    if (box == BgcolorList) {
        // The picture covers the panel: it shows the colour where no tile lies.
        BgcolorPanel->SetColor(unset ? clWhite : c);
        // The picture is given the panel's colour as well.
        BackgroundPreview->SetColor(BgcolorPanel->Color());
        BgcolorPanel->Invalidate();
    } else if (box == TextList) {
        TextLabel->Font()->SetColor(unset ? clBlack : c);
    } else if (box == LinkList) {
        // TColor holds blue in the high byte, so 0xFF0000 is blue, 0x000080 maroon and 0x0000FF
        // red, matching the labels' start colours.
        LinkLabel->Font()->SetColor(unset ? TColor(0xFF0000) : c);
    } else if (box == VlinkList) {
        VlinkLabel->Font()->SetColor(unset ? TColor(0x000080) : c);
    } else if (box == AlinkList) {
        AlinkLabel->Font()->SetColor(unset ? TColor(0x0000FF) : c);
    }
}

void TBuildDocumentForm::BackgroundPreviewClick(TObject*) { ColorPageControl->SetActivePageIndex(0); }

void TBuildDocumentForm::BrowseTo(TEdit* Edit, int Filter)
{
    // Without Main, the start folder is empty.
    AnsiString start = Main ? Main->CurrentFolder() : AnsiString();
    const AnsiString folder = TCommonPathDlgForm::DocumentFolder();
    // A positive Filter only selects the dialog's filter. The start folder taken from the typed
    // path is used only with Filter 0, the background field.
    if (Filter > 0) {
        OpenDialog->SetFilterIndex(Filter);
    } else if (!Edit->Text().empty()) {
        // A relative entry is resolved against the document folder before its directory is taken.
        const AnsiString absolute = THtmlMethod::MakeAbsolutePath(Edit->Text(), folder);
        AnsiString dir = ExtractFilePath(absolute);
        // A trailing slash is dropped unless the directory is that slash alone. For example,
        // "/site/img/" becomes "/site/img".
        if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        // A directory that doesn't exist leaves the start at Main's current folder.
        if (!dir.empty() && DirectoryExists(dir)) start = dir;
    }
    OpenDialog->SetInitialDir(start);
    if (!OpenDialog->Execute()) return;
    const AnsiString chosen = OpenDialog->FileName();
    // The path is stored relative to the document folder when HtmlMethod is available, and as
    // chosen otherwise.
    Edit->SetText(Main && Main->HtmlMethod ? Main->HtmlMethod->MakeRelativePath(folder, chosen, false) : chosen);
    // The preview loads the chosen full path, not the relative text now in the edit.
    if (Edit == Background) LoadBackgroundPreview(chosen);
}

void TBuildDocumentForm::LoadBackgroundPreview(const AnsiString& Path)
{
    TBitmap* canvas = BackgroundPreview->Picture();
    // A missing file empties the picture.
    if (!FileExists(Path)) {
        canvas->SetSize(0, 0);
        BackgroundPreview->PictureChanged();
        return;
    }
    // The bitmap is twice the preview's size, at least 1 pixel each way. For example, a 100x80
    // preview gives a 200x160 bitmap.
    const int w = std::max(BackgroundPreview->Width(), 1) * 2, h = std::max(BackgroundPreview->Height(), 1) * 2;
    canvas->SetSize(w, h);
    TCanvas* c = canvas->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, w, h));
    TBitmap tile;
    TAnyPicture pictures;
    // A picture that can't be loaded is replaced by a 170x35 tile with grey text.
    if (!pictures.LoadPicture(Path, &tile)) {
        tile.SetSize(170, 35);
        TCanvas* t = tile.Canvas();
        t->Brush()->SetStyle(bsSolid);
        t->Brush()->SetColor(clWhite);
        t->FillRect(Rect(0, 0, 170, 35));
        t->Font()->SetSize(8);
        t->Font()->SetColor(TColor(0x808080));
        t->TextOut(15, 10, "読込非対応形式の画像");
    }
    const int tw = tile.Width(), th = tile.Height();
    // A zero-sized tile would divide by zero below, so it draws nothing.
    if (tw > 0 && th > 0) {
        // Only whole tiles are drawn. For example, a 64x64 tile on 200x160 gives 3 columns by 2
        // rows covering 192x128, and the remaining strips stay white.
        for (int row = 0; row < h / th; ++row)
            for (int col = 0; col < w / tw; ++col) c->Draw(col * tw, row * th, &tile);
    }
    BackgroundPreview->PictureChanged();
}
