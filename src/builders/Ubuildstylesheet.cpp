// The style-sheet builder: its eight pages, the unit rule, the "参照" buttons and the declaration text.
#include "builders/Ubuildstylesheet.h"

#include <cctype>

#include "app/UMain.h"
#include "builders/BuilderControls.h"
#include "script/Ucommonfontdlg.h"
#include "script/Ucommonpicpathdlg.h"
#include "tags/Utagdlg.h"
#include "vcl/SysUtils.h"

using namespace BuilderControls;

// The constructor sets this pointer. The destructor clears it only while it still points at the
// instance being destroyed.
TBuildStyleSheetForm* BuildStyleSheetForm = nullptr;

namespace {

// The categories are listed in the same order the pages are added below. CategoryListClick relies
// on that to turn a category name into a page index. kLabelX and kControlX are the label and
// control columns, and kRow is the row step.
const char* const kCategories[] = {"フォント", "テキスト", "背景", "ボックス", "ボーダー", "リスト", "表示", "その他"};
constexpr int kLabelX = 10, kControlX = 130, kRow = 28;

}  // namespace

// The list is built once and shared by every unit box. Its order matters: FormShow selects index
// 7, which is "px".
const std::vector<AnsiString>& TBuildStyleSheetForm::Units()
{
    static const std::vector<AnsiString> units = {"in", "cm", "mm", "pt", "pc", "em", "ex", "px", "%"};
    return units;
}

// Returns true for "0", or for an optionally signed run of digits with at least one non-zero
// digit. Any keyword, matched without regard to case, gives false. Examples: "12" and "-3" give
// true. "00", "+", "1.5", "" and "Auto" (against the keyword auto) give false.
bool TBuildStyleSheetForm::TakesUnit(const AnsiString& Text, const std::vector<AnsiString>& Keywords)
{
    for (const AnsiString& k : Keywords)
        if (AnsiSameText(k, Text)) return false;
    if (Text == "0") return true;
    // A leading sign is skipped. A text that is only a sign then fails the next check.
    size_t i = (!Text.empty() && (Text[0] == '+' || Text[0] == '-')) ? 1 : 0;
    if (i >= Text.size()) return false;
    bool nonZero = false;
    for (; i < Text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(Text[i]))) return false;
        nonZero = nonZero || Text[i] != '0';
    }
    return nonZero;
}

// Each Add helper appends to FDeclarations. The order of construction is therefore the order of
// the declarations in the generated text.
TBuildStyleSheetForm::TBuildStyleSheetForm(TComponent* AOwner) : TBuilderForm(AOwner)
{
    BuildStyleSheetForm = this;
    SetName("BuildStyleSheetForm");
    SetCaption("スタイルシートの作成");
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 620, 450);

    CategoryList = new TListBox(this);
    CategoryList->SetName("CategoryList");
    CategoryList->SetParent(this);
    CategoryList->SetBounds(8, 8, 120, 388);
    CategoryList->SetItemHeight(20);
    for (const char* c : kCategories) CategoryList->Items()->Add(c);
    CategoryList->OnClick = [this](TObject* s) { CategoryListClick(s); };

    PageControl = new TPageControl(this);
    PageControl->SetName("PageControl");
    PageControl->SetParent(this);
    PageControl->SetBounds(136, 8, 476, 388);

    // The font page.
    TTabSheet* p = PageFont = AddPage("PageFont", kCategories[0]);
    int y = 10;
    Label(this, p, "書体(&F):", kLabelX, y);
    FontFamily = Combo(this, p, "FontFamily", "font-family", csDropDown, kControlX, y, 270, {});
    FDeclarations.push_back({TKind::Text, "font-family", FontFamily});
    // The button numbers stored in SpeedButtons are the numbers SpeedButtonClick switches on: 2
    // for the font, 4 and 9 for pictures, and the rest for colours.
    SpeedButtons[2] = BrowseButton(this, p, "SpeedButton2", kControlX + 276, y);
    y += kRow;
    AddValueBox(p, "サイズ(&S):", "FontSize", "font-size",
                {"larger", "smaller", "xx-large", "x-large", "large", "medium", "small", "x-small", "xx-small"},
                kControlX, y);
    y += kRow;
    AddColorBox(p, "色(&C):", "Color", "color", 1, kControlX, y);
    y += kRow;
    AddChoice(p, "文字飾り(&D):", "TextDecoration", "text-decoration",
              {"未指定", "underline", "overline", "line-through", "blink", "none"}, y);

    // The text page.
    p = PageText = AddPage("PageText", kCategories[1]);
    y = 10;
    AddValueBox(p, "行間(&L):", "LineHeight", "line-height", {"normal"}, kControlX, y);
    // The y += kRow inside the argument list is evaluated before the call, so each control lands
    // on the next row.
    AddChoice(p, "行揃え(&A):", "TextAlign", "text-align", {"未指定", "left", "center", "right", "justify"}, y += kRow);
    AddChoice(p, "縦方向の位置(&V):", "VerticalAlign", "vertical-align",
              {"未指定", "baseline", "middle", "sub", "super", "text-top", "text-bottom", "top", "bottom"}, y += kRow);
    AddValueBox(p, "文字間隔(&C):", "LetterSpacing", "letter-spacing", {"normal"}, kControlX, y += kRow);
    AddValueBox(p, "単語間隔(&W):", "WordSpacing", "word-spacing", {"normal"}, kControlX, y += kRow);
    TEdit* indent = AddMeasureEdit(p, "インデント(&F):", "TextIndent", "text-indent", kControlX, y += kRow);
    indent->SetHint("ブロック要素に対して１行目のインデントを設定");
    AddChoice(p, "自動変形(&T):", "TextTransform", "text-transform", {"未指定", "uppercase", "lowercase", "capitalize"},
              y += kRow);

    // The background page.
    p = PageBackground = AddPage("PageBackground", kCategories[2]);
    y = 10;
    AddColorBox(p, "背景色(&C):", "BackgroundColor", "background-color", 3, kControlX, y);
    BackgroundImage = AddPictureEdit(p, "背景画像(&P):", "BackgroundImage", "background-image", 4, y += kRow);
    AddChoice(p, "画像の並び(&R):", "BackgroundRepeat", "background-repeat",
              {"未指定", "repeat", "repeat-x", "repeat-y", "no-repeat"}, y += kRow);
    {
        // One declaration covers both axes. Each axis has its own unit box and keywords, so
        // "center" disables only its own axis's unit.
        TDeclaration pair{TKind::Position, "background-position"};
        Label(this, p, "横位置(&A):", kLabelX, y += kRow);
        pair.Control = Combo(this, p, "BackgroundPositionX", "background-position", csDropDown, kControlX, y, 160,
                             {"left", "right", "center"});
        pair.Unit = AddUnitBox(p, "BackgroundPositionXT", kControlX + 166, y);
        pair.Keywords = {"left", "right", "center"};
        Label(this, p, "縦位置(&V):", kLabelX, y += kRow);
        pair.Control2 = Combo(this, p, "BackgroundPositionY", "background-position", csDropDown, kControlX, y, 160,
                              {"top", "center", "bottom"});
        pair.Unit2 = AddUnitBox(p, "BackgroundPositionYT", kControlX + 166, y);
        pair.Keywords2 = {"top", "center", "bottom"};
        // Both combos share the unit handler. UpdateUnit finds whichever one changed through
        // Control or Control2.
        for (TWinControl* box : {pair.Control, static_cast<TWinControl*>(pair.Control2)})
            static_cast<TComboBox*>(box)->OnChange = [this](TObject* s) { FontSizeChange(s); };
        FDeclarations.push_back(pair);
    }
    AddChoice(p, "アタッチメント(&T):", "BackgroundAttachment", "background-attachment", {"未指定", "fixed", "scroll"},
              y += kRow);

    // The box page: width and height, then margins and paddings side by side.
    p = PageBox = AddPage("PageBox", kCategories[3]);
    y = 10;
    AddValueBox(p, "横幅(&W):", "Width", "width", {"auto"}, kControlX, y);
    AddValueBox(p, "縦幅(&H):", "Height", "height", {"auto"}, kControlX, y += kRow);
    {
        const char* sides[] = {"上(&T):", "右(&R):", "下(&B):", "左(&L):"};
        const char* margins[] = {"MarginTop", "MarginRight", "MarginBottom", "MarginLeft"};
        const char* paddings[] = {"PaddingTop", "PaddingRight", "PaddingBottom", "PaddingLeft"};
        const char* names[] = {"top", "right", "bottom", "left"};
        // The extra 6 pixels separate the groups from the rows above. Each group is four rows tall
        // plus 30 pixels for its caption and border.
        TGroupBox* margin = Group(this, p, "マージン", 8, y += kRow + 6, 226, 4 * kRow + 30);
        TGroupBox* padding = Group(this, p, "パディング", 238, y, 226, 4 * kRow + 30);
        // Inside a group the control column is x=60 and the label width is 50, so each label
        // starts at x=10.
        for (int i = 0; i < 4; ++i)
            AddValueBox(margin, sides[i], margins[i], AnsiString("margin-") + names[i], {"auto"}, 60, 22 + i * kRow,
                        50);
        for (int i = 0; i < 4; ++i)
            AddMeasureEdit(padding, sides[i], paddings[i], AnsiString("padding-") + names[i], 60, 22 + i * kRow, 50);
    }

    // The border page: all four widths come before all four colours.
    p = PageBorder = AddPage("PageBorder", kCategories[4]);
    y = 10;
    AddChoice(p, "スタイル(&S):", "BorderStyle", "border-style",
              {"未指定", "dotted", "dashed", "solid", "double", "groove", "ridge", "inset", "outset"}, y);
    {
        const char* sides[] = {"上(&T):", "右(&R):", "下(&B):", "左(&L):"};
        const char* widths[] = {"BorderTopWidth", "BorderRightWidth", "BorderBottomWidth", "BorderLeftWidth"};
        const char* colors[] = {"BorderTopColor", "BorderRightColor", "BorderBottomColor", "BorderLeftColor"};
        const char* names[] = {"top", "right", "bottom", "left"};
        TGroupBox* g = Group(this, p, "幅と色", 8, y += kRow + 6, 456, 4 * kRow + 30);
        for (int i = 0; i < 4; ++i)
            AddValueBox(g, sides[i], widths[i], AnsiString("border-") + names[i] + "-width", {"auto"}, 60,
                        22 + i * kRow, 50);
        for (int i = 0; i < 4; ++i) {
            // The empty label text creates no label. The box is built 200 wide with its button at
            // 240+206=446. It is then narrowed to 160, and the button is moved to 404, which is
            // 240+160+4.
            TComboBox* c = AddColorBox(g, "", colors[i], AnsiString("border-") + names[i] + "-color", 5 + i, 240,
                                       22 + i * kRow);
            c->SetWidth(160);
            SpeedButtons[5 + i]->SetLeft(404);
        }
    }

    // The list page.
    p = PageList = AddPage("PageList", kCategories[5]);
    y = 10;
    AddChoice(p, "マーク(&R):", "ListStyleType", "list-style-type",
              {"未指定", "none", "disc", "circle", "square", "lower-roman", "upper-roman", "lower-greek", "decimal",
               "decimal-leading-zero", "lower-latin", "lower-alpha", "upper-latin", "upper-alpha", "cjk-ideographic",
               "hiragana", "katakana", "hiragana-iroha", "katakana-iroha", "hebrew", "armenian", "georgian"},
              y);
    ListStyleImage = AddPictureEdit(p, "マーク画像(&P):", "ListStyleImage", "list-style-image", 9, y += kRow);
    AddChoice(p, "マーク位置(&P):", "ListStylePosition", "list-style-position", {"未指定", "outside", "inside"},
              y += kRow);

    // The display page.
    p = PagePosition = AddPage("PagePosition", kCategories[6]);
    y = 10;
    AddChoice(p, "ポジション(&P):", "Position", "position", {"未指定", "absolute", "relative", "fixed"}, y);
    {
        const char* sides[] = {"上(&T):", "右(&R):", "下(&B):", "左(&L):"};
        const char* names[] = {"PTop", "PRight", "PBottom", "PLeft"};
        const char* properties[] = {"top", "right", "bottom", "left"};
        // The four offset edits each get a row of their own, from the row after position onward.
        for (int i = 0; i < 4; ++i) AddMeasureEdit(p, sides[i], names[i], properties[i], kControlX, y += kRow);
    }
    AddChoice(p, "配置(&F):", "Float", "float", {"未指定", "left", "right", "none"}, y += kRow);
    AddChoice(p, "回り込み解除(&C):", "Clear", "clear", {"未指定", "left", "right", "both", "none"}, y += kRow);
    AddChoice(p, "オーバーフロー(&O):", "OverFlow", "overflow", {"未指定", "visible", "hidden", "scroll", "auto"},
              y += kRow);
    Label(this, p, "&Z-Index:", kLabelX, y += kRow);
    // z-index is a Text declaration, so whatever is typed is written verbatim, without a unit.
    FDeclarations.push_back({TKind::Text, "z-index", Edit(this, p, "Zindex", "z-index", kControlX, y, 100)});
    // The Declaration text here is a whole declaration with its semicolon, and it is appended as
    // is when the box is checked.
    AddCheck(p, "非生成(&N)", "Display", "display:none;", kControlX, y += kRow);
    AddCheck(p, "不可視(&V)", "Visibility", "visibility:hidden;", kControlX + 140, y);

    // The page of other properties.
    p = PageExpansion = AddPage("PageExpansion", kCategories[7]);
    y = 10;
    AddChoice(p, "カーソル(&C):", "Cursor", "cursor",
              {"未指定", "all-scroll", "col-resize", "crosshair", "default", "hand", "help", "move", "no-drop",
               "not-allowed", "pointer", "progress", "row-resize", "text", "vertical-text", "wait", "e-resize",
               "ne-resize", "nw-resize", "n-resize", "se-resize", "sw-resize", "s-resize", "w-resize"},
              y);
    {
        const char* labels[] = {"基本色(&B):", "矢印の色(&A):", "表面の色(&S):", "余白部分の色(&M):", "明るい色(&L):",
                                "暗い色(&D):"};
        const char* names[] = {"ScrollbarBaseColor", "ScrollbarArrowColor", "ScrollbarFaceColor",
                               "ScrollbarTrackColor", "Scrollbar3dlightColor", "ScrollbarDarkshadowColor"};
        const char* properties[] = {"scrollbar-base-color", "scrollbar-arrow-color", "scrollbar-face-color",
                                    "scrollbar-track-color", "scrollbar-3dlight-color", "scrollbar-darkshadow-color"};
        TGroupBox* g = Group(this, p, "スクロールバー", 8, y += kRow + 6, 456, 6 * kRow + 30);
        // The scrollbar colours use button numbers 10 to 15. With x=130 and a label width of 120,
        // each label starts at x=10.
        for (int i = 0; i < 6; ++i) AddColorBox(g, labels[i], names[i], properties[i], 10 + i, 130, 22 + i * kRow, 120);
    }

    Button1 = Button(this, this, "Button1", "&OK", 450, 410);
    Button1->SetDefault(true);
    Button2 = Button(this, this, "Button2", "キャンセル", 532, 410);
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    // Only numbers that hold a button get a handler. The captured i tells the shared handler which
    // button was pressed.
    for (int i = 1; i <= 15; ++i)
        if (SpeedButtons[i]) SpeedButtons[i]->OnClick = [this, i](TObject*) { SpeedButtonClick(i); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TBuildStyleSheetForm::~TBuildStyleSheetForm()
{
    if (BuildStyleSheetForm == this) BuildStyleSheetForm = nullptr;
}

// The tab is hidden so that the category list is the only way to change the page.
TTabSheet* TBuildStyleSheetForm::AddPage(const char* Name, const AnsiString& Caption)
{
    TTabSheet* page = PageControl->AddPage(this, Name, Caption);
    page->SetTabVisible(false);
    return page;
}

// A drop-down list lets the user pick only a listed unit. Registering the box in FUnitBoxes lets
// FormShow reset it to px and disable it.
TComboBox* TBuildStyleSheetForm::AddUnitBox(TWinControl* Parent, const AnsiString& Name, int X, int Y)
{
    TComboBox* unit = Combo(this, Parent, Name.c_str(), "", csDropDownList, X, Y, 56, {});
    for (const AnsiString& u : Units()) unit->Items()->Add(u);
    FUnitBoxes.push_back(unit);
    return unit;
}

// The label is placed LabelWidth pixels left of X. The editable combo offers the keywords, and its
// unit box sits at X+94 with the combo's name plus "T"; for example, FontSize gets FontSizeT.
TComboBox* TBuildStyleSheetForm::AddValueBox(TWinControl* Parent, const AnsiString& LabelText, const char* Name,
                                             const AnsiString& Property, std::initializer_list<const char*> Keywords,
                                             int X, int Y, int LabelWidth)
{
    Label(this, Parent, LabelText, X - LabelWidth, Y);
    TComboBox* box = Combo(this, Parent, Name, Property, csDropDown, X, Y, 90, Keywords);
    TDeclaration d{TKind::Value, Property, box, AddUnitBox(Parent, AnsiString(Name) + "T", X + 94, Y)};
    for (const char* k : Keywords) d.Keywords.push_back(k);
    FDeclarations.push_back(d);
    // Every edit re-decides whether the unit applies to the new text.
    box->OnChange = [this](TObject* s) { FontSizeChange(s); };
    return box;
}

// Like AddValueBox, but the field is a plain edit with no keywords. UpdateUnit passes an empty
// keyword list for this Measure kind.
TEdit* TBuildStyleSheetForm::AddMeasureEdit(TWinControl* Parent, const AnsiString& LabelText, const char* Name,
                                            const AnsiString& Property, int X, int Y, int LabelWidth)
{
    Label(this, Parent, LabelText, X - LabelWidth, Y);
    TEdit* edit = Edit(this, Parent, Name, Property, X, Y, 90);
    FDeclarations.push_back({TKind::Measure, Property, edit, AddUnitBox(Parent, AnsiString(Name) + "T", X + 94, Y)});
    edit->OnChange = [this](TObject* s) { PaddingTopChange(s); };
    return edit;
}

// Item 0 is the placeholder "未指定". BuildStyleText writes the property only for later items, so a
// choice left at item 0 is omitted.
TComboBox* TBuildStyleSheetForm::AddChoice(TWinControl* Parent, const AnsiString& LabelText, const char* Name,
                                           const AnsiString& Property, std::initializer_list<const char*> Items, int Y)
{
    Label(this, Parent, LabelText, kLabelX, Y);
    TComboBox* box = Combo(this, Parent, Name, Property, csDropDownList, kControlX, Y, 200, Items);
    FDeclarations.push_back({TKind::Choice, Property, box});
    return box;
}

// Number indexes SpeedButtons and names the button "SpeedButton<Number>". SpeedButtonClick maps
// that same number back to this box's name.
TComboBox* TBuildStyleSheetForm::AddColorBox(TWinControl* Parent, const AnsiString& LabelText, const char* Name,
                                             const AnsiString& Property, int Number, int X, int Y, int LabelWidth)
{
    if (!LabelText.empty()) Label(this, Parent, LabelText, X - LabelWidth, Y);
    TComboBox* box = Combo(this, Parent, Name, Property, csOwnerDrawFixed, X, Y, 200, {});
    FDeclarations.push_back({TKind::Colour, Property, box});
    FColorBoxes.push_back(box);
    SpeedButtons[Number] = BrowseButton(this, Parent, ("SpeedButton" + IntToStr(Number)).c_str(), X + 206, Y);
    return box;
}

TEdit* TBuildStyleSheetForm::AddPictureEdit(TWinControl* Parent, const AnsiString& LabelText, const char* Name,
                                            const AnsiString& Property, int Number, int Y)
{
    Label(this, Parent, LabelText, kLabelX, Y);
    TEdit* edit = Edit(this, Parent, Name, Property, kControlX, Y, 270);
    FDeclarations.push_back({TKind::Picture, Property, edit});
    SpeedButtons[Number] = BrowseButton(this, Parent, ("SpeedButton" + IntToStr(Number)).c_str(), kControlX + 276, Y);
    return edit;
}

void TBuildStyleSheetForm::AddCheck(TWinControl* Parent, const AnsiString& Caption, const char* Name,
                                    const AnsiString& Declaration, int X, int Y)
{
    FDeclarations.push_back({TKind::Check, Declaration, Check(this, Parent, Name, Caption, Declaration, X, Y, 130)});
}

// Each show refills the font list. It sets every unit to px and disables it, since the unit is
// enabled again only by a change. It also fills the colour boxes, opens the first category and
// resets every choice to its placeholder.
void TBuildStyleSheetForm::FormShow(TObject*)
{
    PlaceAgainstOwner();
    FontFamily->Items()->Clear();
    TMain::EnumFonts(FontFamily->Items(), 3);
    for (TComboBox* unit : FUnitBoxes) {
        unit->SetItemIndex(7);
        EnableWithColor(unit, false);
    }
    for (TComboBox* box : FColorBoxes) TTagDlgForm::FillColorBox(box);
    CategoryList->SetItemIndex(0);
    PageControl->SetActivePageIndex(0);
    for (const TDeclaration& d : FDeclarations)
        if (d.Kind == TKind::Choice) static_cast<TComboBox*>(d.Control)->SetItemIndex(0);
}

void TBuildStyleSheetForm::FormClose(TObject*, TCloseAction&) {}

// The page is found by comparing the selected caption with kCategories. A click on no item (index
// -1) is ignored.
void TBuildStyleSheetForm::CategoryListClick(TObject*)
{
    const int i = CategoryList->ItemIndex();
    if (i < 0) return;
    const AnsiString name = CategoryList->Items()->Get(i);
    for (int page = 0; page < 8; ++page)
        if (name == kCategories[page]) PageControl->SetActivePageIndex(page);
}

// All declarations are scanned for the one whose first or second control sent the change. Its
// matching unit box is enabled only when TakesUnit accepts the text.
void TBuildStyleSheetForm::UpdateUnit(TObject* Sender)
{
    for (const TDeclaration& d : FDeclarations) {
        if (d.Control == Sender && d.Unit)
            EnableWithColor(d.Unit, TakesUnit(d.Control->Text(), d.Kind == TKind::Measure ? std::vector<AnsiString>()
                                                                                          : d.Keywords));
        if (d.Control2 == Sender) EnableWithColor(d.Unit2, TakesUnit(d.Control2->Text(), d.Keywords2));
    }
}

void TBuildStyleSheetForm::FontSizeChange(TObject* Sender) { UpdateUnit(Sender); }

void TBuildStyleSheetForm::PaddingTopChange(TObject* Sender) { UpdateUnit(Sender); }

// Example: "12" with px selected and enabled gives "12px". "auto" has its unit disabled, so it
// stays "auto". Empty text, a null unit or no selection returns the text unchanged.
AnsiString TBuildStyleSheetForm::ValueWithUnit(const TComboBox* Unit, const AnsiString& Text)
{
    if (Text.empty() || !Unit || !Unit->Enabled()) return Text;
    const int i = Unit->ItemIndex();
    return i >= 0 && i < Unit->Items()->Count() ? Text + Unit->Items()->Get(i) : Text;
}

// The declarations are concatenated without spaces or line breaks. For example, a 12px font size
// followed by a text-align choice of center gives "font-size:12px;text-align:center;". Empty
// fields add nothing.
AnsiString TBuildStyleSheetForm::BuildStyleText() const
{
    AnsiString text;
    for (const TDeclaration& d : FDeclarations) {
        switch (d.Kind) {
        case TKind::Value:
        case TKind::Measure:
            if (!d.Control->Text().empty()) text += d.Property + ":" + ValueWithUnit(d.Unit, d.Control->Text()) + ";";
            break;
        case TKind::Choice: {
            auto* box = static_cast<TComboBox*>(d.Control);
            if (box->ItemIndex() > 0) text += d.Property + ":" + box->Items()->Get(box->ItemIndex()) + ";";
            break;
        }
        case TKind::Colour: {
            // An empty colour means none was chosen, so the property is skipped.
            const AnsiString color = TTagDlgForm::SelectedColor(static_cast<TComboBox*>(d.Control));
            if (!color.empty()) text += d.Property + ":" + color + ";";
            break;
        }
        case TKind::Text:
            if (!d.Control->Text().empty()) text += d.Property + ":" + d.Control->Text() + ";";
            break;
        case TKind::Picture:
            if (!d.Control->Text().empty()) text += d.Property + ":url(" + d.Control->Text() + ");";
            break;
        case TKind::Check:
            // Property already holds the whole declaration, so nothing is added around it.
            if (static_cast<TCheckBox*>(d.Control)->Checked()) text += d.Property;
            break;
        case TKind::Position: {
            const AnsiString x = ValueWithUnit(d.Unit, d.Control->Text());
            const AnsiString y = ValueWithUnit(d.Unit2, d.Control2->Text());
            // Both axes give "left 10px". One axis alone gives just that value, for example
            // "background-position:left;".
            if (!x.empty() && !y.empty()) text += d.Property + ":" + x + " " + y + ";";
            else if (!x.empty() || !y.empty()) text += d.Property + ":" + x + y + ";";
            break;
        }
        }
    }
    return text;
}

// StyleText is set before the modal result, so the caller can read it once ShowModal returns mrOk.
void TBuildStyleSheetForm::Button1Click(TObject*)
{
    StyleText = BuildStyleText();
    SetModalResult(mrOk);
}

void TBuildStyleSheetForm::Button2Click(TObject*) { Close(); }

// Button 2 opens the font dialog, and buttons 4 and 9 open the picture dialog for their own edit.
// Every other number looks up its colour box by component name and opens the colour picker on it.
void TBuildStyleSheetForm::SpeedButtonClick(int Number)
{
    if (Number == 2) {
        TCommonFontDlgForm dialog(this);
        dialog.CaptionText = "フォントの取得";
        dialog.InitText = FontFamily->Text();
        TMain::PlaceUnderCaret(&dialog, this);
        dialog.ShowModal();
        // An empty result, as after a cancel, leaves the field as it was.
        if (!dialog.ResultText.empty()) FontFamily->SetText(dialog.ResultText);
        return;
    }
    if (Number == 4 || Number == 9) {
        TEdit* edit = Number == 4 ? BackgroundImage : ListStyleImage;
        TCommonPicPathDlgForm dialog(this);
        dialog.CaptionText = Number == 4 ? "背景画像の取得" : "マーク画像の取得";
        dialog.InitText = edit->Text();
        TMain::PlaceUnderCaret(&dialog, this);
        dialog.ShowModal();
        if (!dialog.ResultText.empty()) edit->SetText(dialog.ResultText);
        return;
    }
    // The colour boxes in the order of their buttons' numbers.
    static const char* const boxes[16] = {nullptr,
                                          "Color",
                                          nullptr,
                                          "BackgroundColor",
                                          nullptr,
                                          "BorderTopColor",
                                          "BorderRightColor",
                                          "BorderBottomColor",
                                          "BorderLeftColor",
                                          nullptr,
                                          "ScrollbarBaseColor",
                                          "ScrollbarArrowColor",
                                          "ScrollbarFaceColor",
                                          "ScrollbarTrackColor",
                                          "Scrollbar3dlightColor",
                                          "ScrollbarDarkshadowColor"};
    // Out-of-range numbers and the numbers handled above (null entries) stop here. The
    // dynamic_cast skips a name that does not find a combo box.
    if (Number < 1 || Number > 15 || !boxes[Number]) return;
    if (auto* box = dynamic_cast<TComboBox*>(FindComponent(boxes[Number]))) TTagDlgForm::PickColorToBox(box);
}
