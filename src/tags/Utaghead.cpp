// The head dialogs and the APPLET dialog.
#include "tags/Utaghead.h"

#include "app/UMain.h"
#include "tags/Utagframe.h"
#include "vcl/SysUtils.h"

// Each global follows the same pattern as the frame dialogs: set in the constructor, cleared in
// the destructor only while it still points at that object.
TTagMetaCharsetForm* TagMetaCharsetForm = nullptr;
TTagMetaForm* TagMetaForm = nullptr;
TTagMetaReloadForm* TagMetaReloadForm = nullptr;
TTagBaseForm* TagBaseForm = nullptr;
TTagLinkForm* TagLinkForm = nullptr;
TTagAppletForm* TagAppletForm = nullptr;

namespace {

// Always names the box GroupBox1 and places it 10 in, with its width taken from Parent, or 300
// when the parent is 40 or narrower. Every caller here then sets the width again.
TGroupBox* Group(TComponent* Owner, TWinControl* Parent, const AnsiString& Caption, int Y, int H)
{
    auto* g = new TGroupBox(Owner);
    g->SetName("GroupBox1");
    g->SetParent(Parent);
    g->SetCaption(Caption);
    g->SetBounds(10, Y, Parent->Width() > 40 ? Parent->Width() - 20 : 300, H);
    return g;
}

// A value as the tag dialogs write it (a double quote as &quot;), without the quotes around it.
AnsiString Escaped(const AnsiString& Value)
{
    // Removes the four leading characters (space, X, =, quote) and the trailing quote. For
    // example, a"b gives ' X="a&quot;b"', which becomes a&quot;b.
    const AnsiString piece = TTagDlgForm::AttrPiece("X", Value);  // ' X="value"'
    return piece.substr(4, piece.size() - 5);
}

// Wraps the escaped value in double quotes, so CONTENT and NAME values are written with the same
// escaping as AttrPiece.
AnsiString Quoted(const AnsiString& Value) { return "\"" + Escaped(Value) + "\""; }

}  // namespace

// META character set ------------------------------------------------------------------------------------

TTagMetaCharsetForm::TTagMetaCharsetForm(TComponent* AOwner)
    : TTagDlgForm(AOwner, "TagMetaCharsetForm", "文字コード <META>", 320, 160)
{
    TagMetaCharsetForm = this;
    // The page control is widened to the form width minus 16 before the group box takes its width
    // from it.
    PageControl1->SetWidth(Width() - 16);
    TGroupBox* g = Group(this, BasePage, "文字コード", 6, 52);
    g->SetWidth(PageControl1->Width() - 30);
    Charset = AddCombo(g, "Charset", "CHARSET", csDropDown, 10, 20, g->Width() - 20,
                       {"Shift_JIS", "iso-2022-jp", "EUC-JP", "UTF-8"});
    OnShow = [this](TObject* s) { FormShow(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagMetaCharsetForm::~TTagMetaCharsetForm()
{
    if (TagMetaCharsetForm == this) TagMetaCharsetForm = nullptr;
}

void TTagMetaCharsetForm::FormShow(TObject*)
{
    ShowFirstPage();
    // Item 0, Shift_JIS, is selected on every show, so a value typed during the last use is
    // replaced.
    Charset->SetItemIndex(0);
    Charset->SetFocus();
}

void TTagMetaCharsetForm::Button1Click(TObject*)
{
    // An empty charset returns without calling Finish.
    if (Charset->Text().empty()) return;
    // For example, UTF-8 gives <META HTTP-EQUIV="Content-Type" CONTENT="text/html;charset=UTF-8">.
    Finish("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=" + Escaped(Charset->Text()) + "\">");
}

// META name and content ---------------------------------------------------------------------------------

TTagMetaForm::TTagMetaForm(TComponent* AOwner) : TTagDlgForm(AOwner, "TagMetaForm", "メタ情報 <META>", 380, 190)
{
    TagMetaForm = this;
    TGroupBox* g = Group(this, BasePage, "設定", 6, 84);
    g->SetWidth(PageControl1->Width() - 30);
    AddLabel(g, "種類(&N):", 10, 20);
    Name = AddCombo(g, "Name", "NAME", csDropDown, 80, 20, g->Width() - 90,
                    {"author", "description", "keywords", "generator"});
    AddLabel(g, "内容(&C):", 10, 50);
    Content = AddEdit(g, "Content", "CONTENT", 80, 50, g->Width() - 90);
    OnShow = [this](TObject* s) { FormShow(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagMetaForm::~TTagMetaForm()
{
    if (TagMetaForm == this) TagMetaForm = nullptr;
}

void TTagMetaForm::FormShow(TObject*)
{
    ShowFirstPage();
    Name->SetFocus();
}

void TTagMetaForm::Button1Click(TObject*)
{
    // Both fields must hold text, or nothing is written.
    if (Name->Text().empty() || Content->Text().empty()) return;
    // For example, keywords with a,b gives <META NAME="keywords" CONTENT="a,b">.
    Finish("<META NAME=" + Quoted(Name->Text()) + " CONTENT=" + Quoted(Content->Text()) + ">");
}

// META refresh ------------------------------------------------------------------------------------------

TTagMetaReloadForm::TTagMetaReloadForm(TComponent* AOwner)
    : TTagDlgForm(AOwner, "TagMetaReloadForm", "自動再読込", 420, 250)
{
    TagMetaReloadForm = this;
    const int w = PageControl1->Width() - 30;
    // Built by hand, since this file has no radio-group helper. Two columns put both choices on
    // one row, and item 0, same page, starts selected.
    Style = new TRadioGroup(this);
    Style->SetName("Style");
    Style->SetParent(BasePage);
    Style->SetCaption("読込タイプ");
    Style->SetBounds(10, 6, w, 46);
    Style->SetColumns(2);
    Style->Items()->Add("同じファイルを再読込(&S)");
    Style->Items()->Add("別のファイルを読込(&O)");
    Style->SetItemIndex(0);
    TGroupBox* g = Group(this, BasePage, "設定", 58, 84);
    g->SetWidth(w);
    AddLabel(g, "ファイルパス(&P):", 10, 20);
    // Its attribute name is URL, matching the ;URL= part that Button1Click writes.
    Href = AddEdit(g, "Href", "URL", 120, 20, w - 190);
    SpeedButton1 = AddBrowseButton(g, "SpeedButton1", w - 60, 20);
    AddLabel(g, "読込待機秒数(&S):", 10, 50);
    WaitTime = AddCombo(g, "WaitTime", "CONTENT", csDropDown, 120, 50, 80, {});
    // The list is empty, so 5 is only the starting text; any number can be typed.
    WaitTime->SetText("5");
    OpenDialog = AddOpenDialog(tagfilters::LinkTargets());
    OnShow = [this](TObject* s) { FormShow(s); };
    Style->OnClick = [this](TObject* s) { StyleClick(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagMetaReloadForm::~TTagMetaReloadForm()
{
    if (TagMetaReloadForm == this) TagMetaReloadForm = nullptr;
}

void TTagMetaReloadForm::FormShow(TObject*)
{
    ShowFirstPage();
    Href->SetEnabled(false);
    Href->SetColor(clBtnFace);
}

void TTagMetaReloadForm::StyleClick(TObject*)
{
    const bool other = Style->ItemIndex() == 1;
    Href->SetEnabled(other);
    Href->SetColor(other ? clWindow : clBtnFace);
    // The enabled state and colour change even while the form is hidden, but focus moves only once
    // it is visible, because VCL raises an error when focusing a control on a hidden form.
    if (!Visible()) return;
    if (other) Href->SetFocus();
    else WaitTime->SetFocus();
}

void TTagMetaReloadForm::SpeedButton1Click(TObject*) { tagfilters::BrowseInto(OpenDialog, Href); }

void TTagMetaReloadForm::Button1Click(TObject*)
{
    if (WaitTime->Text().empty()) return;
    AnsiString content = WaitTime->Text();
    // For example, wait 5 with another file a.html gives CONTENT="5;URL=a.html". The whole content
    // is escaped once, by Quoted.
    if (Style->ItemIndex() == 1) content += ";URL=" + Href->Text();
    Finish("<META HTTP-EQUIV=\"refresh\" CONTENT=" + Quoted(content) + ">");
}

// BASE --------------------------------------------------------------------------------------------------

TTagBaseForm::TTagBaseForm(TComponent* AOwner) : TTagDlgForm(AOwner, "TagBaseForm", "基準URL <BASE>", 380, 190)
{
    TagBaseForm = this;
    TGroupBox* g = Group(this, BasePage, "設定", 6, 84);
    g->SetWidth(PageControl1->Width() - 30);
    AddLabel(g, "ターゲット(&N):", 10, 20);
    Target = AddCombo(g, "Target", "TARGET", csDropDown, 100, 20, g->Width() - 110,
                      {"_blank", "_self", "_parent", "_top"});
    AddLabel(g, "基準URL(&C):", 10, 50);
    Href = AddEdit(g, "Href", "HREF", 100, 50, g->Width() - 110);
    // Set once here; FormShow does not reset it, so later shows keep the last value.
    Href->SetText("http://");
    OnShow = [this](TObject* s) { FormShow(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagBaseForm::~TTagBaseForm()
{
    if (TagBaseForm == this) TagBaseForm = nullptr;
}

void TTagBaseForm::FormShow(TObject*)
{
    ShowFirstPage();
    Target->SetFocus();
}

void TTagBaseForm::Button1Click(TObject*)
{
    // No field is checked before writing, so the tag is written even with both fields empty.
    Finish("<BASE" + AttrPieceIfAny("HREF", Href->Text()) + AttrPieceIfAny("TARGET", Target->Text()) + ">");
}

// LINK --------------------------------------------------------------------------------------------------

TTagLinkForm::TTagLinkForm(TComponent* AOwner)
    : TTagDlgForm(AOwner, "TagLinkForm", "関係定義 <LINK>", 420, 230)
{
    TagLinkForm = this;
    const int w = PageControl1->Width() - 30;
    TGroupBox* g = Group(this, BasePage, "設定", 6, 124);
    g->SetWidth(w);
    AddLabel(g, "関係方向(&R)", 10, 20);
    // Captures by reference and is used only inside the constructor. Each caption is the control's
    // name. Both buttons share parent g, so VCL keeps exactly one of them checked.
    auto radio = [&](const char* Name, const char* Hint, int X) {
        auto* r = new TRadioButton(this);
        r->SetName(Name);
        r->SetParent(g);
        r->SetCaption(Name);
        r->SetHint(Hint);
        r->SetShowHint(true);
        r->SetBounds(X, 22, 60, 20);
        return r;
    };
    Rel = radio("Rel", "このファイルから見た URL で示したファイルとの関係", 120);
    Rev = radio("Rev", "URL で示したファイルから見た、このファイルとの関係", 190);
    Rel->SetChecked(true);
    AddLabel(g, "関係の内容(&C):", 10, 50);
    // Gets a blank attribute name because Button1Click writes the chosen word as REL or REV.
    RelRev = AddCombo(g, "RelRev", "", csDropDownList, 120, 50, 160,
                      {"alternate", "stylesheet", "start", "next", "prev", "contents", "index", "glossary",
                       "copyright", "chapter", "section", "subsection", "appendix", "help", "bookmark"});
    AddLabel(g, "ファイルパス(&P):", 10, 82);
    Href = AddEdit(g, "Href", "HREF", 120, 82, w - 190);
    SpeedButton1 = AddBrowseButton(g, "SpeedButton1", w - 60, 82);
    OpenDialog = AddOpenDialog(tagfilters::LinkTargets());
    OnShow = [this](TObject* s) { FormShow(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagLinkForm::~TTagLinkForm()
{
    if (TagLinkForm == this) TagLinkForm = nullptr;
}

void TTagLinkForm::FormShow(TObject*)
{
    ShowFirstPage();
    RelRev->SetItemIndex(0);
}

void TTagLinkForm::SpeedButton1Click(TObject*) { tagfilters::BrowseInto(OpenDialog, Href); }

void TTagLinkForm::Button1Click(TObject*)
{
    if (Href->Text().empty()) return;
    const int i = RelRev->ItemIndex();
    // A ticked Rev writes REV, otherwise REL; no selection (-1) gives an empty value. For example,
    // Rel with stylesheet and a.css gives <LINK REL="stylesheet" HREF="a.css">.
    Finish("<LINK" + AttrPiece(Rev->Checked() ? "REV" : "REL", i >= 0 ? RelRev->Items()->Get(i) : AnsiString()) +
           AttrPiece("HREF", Href->Text()) + ">");
}

// APPLET ------------------------------------------------------------------------------------------------

TTagAppletForm::TTagAppletForm(TComponent* AOwner)
    : TTagDlgForm(AOwner, "TagAppletForm", "ジャバアプレット <APPLET>", 400, 200)
{
    TagAppletForm = this;
    const int w = PageControl1->Width() - 30;
    TGroupBox* g = Group(this, BasePage, "基本情報", 6, 96);
    g->SetWidth(w);
    AddLabel(g, "クラスファイル(&C):", 10, 20);
    Code = AddEdit(g, "Code", "CODE", 120, 20, w - 190);
    SpeedButton1 = AddBrowseButton(g, "SpeedButton1", w - 60, 20);
    AddLabel(g, "横幅(&W):", 10, 56);
    Width = AddEdit(g, "Width", "WIDTH", 120, 56, 70);
    AddLabel(g, "縦幅(&H):", 210, 56);
    Height = AddEdit(g, "Height", "HEIGHT", 270, 56, 70);
    // This picker offers only class files, not the shared link filters.
    OpenDialog = AddOpenDialog("クラスファイル(*.class)|*.class");
    OnShow = [this](TObject* s) { FormShow(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagAppletForm::~TTagAppletForm()
{
    if (TagAppletForm == this) TagAppletForm = nullptr;
}

void TTagAppletForm::FormShow(TObject*)
{
    ShowFirstPage();
    Code->SetFocus();
}

void TTagAppletForm::SpeedButton1Click(TObject*) { tagfilters::BrowseInto(OpenDialog, Code); }

void TTagAppletForm::Button1Click(TObject*)
{
    // Code, Width and Height are all optional, so a bare <APPLET> can be written.
    Finish("<APPLET" + AttrPieceIfAny("CODE", Code->Text()) + AttrPieceIfAny("WIDTH", Width->Text()) +
           AttrPieceIfAny("HEIGHT", Height->Text()) + ">");
}
