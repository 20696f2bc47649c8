// The per-frame dialog: size controls, the file chooser, the style slot and OK.
#include "builders/Ubuildframeunit.h"

#include "app/UMain.h"
#include "builders/BuilderControls.h"
#include "tags/Utagdlg.h"
#include "vcl/Dialogs.h"

using namespace BuilderControls;

TBuildFrameUnitForm* BuildFrameUnitForm = nullptr;

// Lays out two pages: the base page holds the size group (radio buttons, width value and unit) and
// the file and name group, and the detail page holds the border and resize checks and the style
// slot. The handlers are wired only after every control exists.
TBuildFrameUnitForm::TBuildFrameUnitForm(TComponent* AOwner) : TBuilderForm(AOwner)
{
    // The global points at the newest form; the destructor clears it only while it still points
    // here.
    BuildFrameUnitForm = this;
    SetName("BuildFrameUnitForm");
    SetCaption("フレーム設定");
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 420, 330);
    PageControl1 = new TPageControl(this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetParent(this);
    PageControl1->SetBounds(8, 8, 404, 270);
    BaseSheet = PageControl1->AddPage(this, "BaseSheet", "基本設定");
    TabSheet2 = PageControl1->AddPage(this, "TabSheet2", "詳細設定");

    TGroupBox* size = Group(this, BaseSheet, "フレームのサイズ", 8, 6, 384, 110);
    // Builds a radio button with its hint shown, at a fixed left edge and width inside the given
    // group.
    auto radio = [this](TWinControl* parent, const char* name, const AnsiString& caption, const AnsiString& hint,
                        int y) {
        auto* r = new TRadioButton(this);
        r->SetName(name);
        r->SetParent(parent);
        r->SetCaption(caption);
        r->SetHint(hint);
        r->SetShowHint(true);
        r->SetBounds(12, y, 360, 20);
        return r;
    };
    FixedSize = radio(size, "FixedSize", "ウインドウの残りサイズに依存するフレーム(&R)", "*", 20);
    FlexSize = radio(size, "FlexSize", "サイズが固定されるフレーム(&F)", "任意の数値", 44);
    // Only the starting radio state is set here; FormShow sets which size controls are enabled.
    FixedSize->SetChecked(true);
    Label(this, size, "幅(&W):", 30, 72);
    // SizeList takes typed text and starts with no items. UnitList can only pick from its list, so
    // index 0 is "px" and index 1 is "%", which SizeText relies on.
    SizeList = Combo(this, size, "SizeList", "", csDropDown, 90, 72, 100, {});
    UnitList = Combo(this, size, "UnitList", "", csDropDownList, 196, 72, 60, {"px", "%"});

    TGroupBox* frame = Group(this, BaseSheet, "フレームの設定", 8, 122, 384, 86);
    Label(this, frame, "表示ファイル(&H):", 12, 22);
    Src = Edit(this, frame, "Src", "", 120, 22, 200);
    SpeedButton2 = BrowseButton(this, frame, "SpeedButton2", 326, 22);
    SpeedButton2->SetHint("ファイル取得");
    SpeedButton2->SetShowHint(true);
    Label(this, frame, "フレーム名(&N):", 12, 52);
    Name_ = Edit(this, frame, "Name", "", 120, 52, 200);

    TGroupBox* detail = Group(this, TabSheet2, "詳細設定", 8, 6, 384, 76);
    FrameBorder = Check(this, detail, "FrameBorder", "枠を表示しない(&N)", "FRAMEBORDER", 12, 22, 300);
    Noresize = Check(this, detail, "Noresize", "サイズ変更不可(&R)", "NORESIZE", 12, 46, 300);
    TGroupBox* sheet = Group(this, TabSheet2, "スタイルシート", 8, 90, 384, 80);
    Style = Edit(this, sheet, "Style", "STYLE", 12, 22, 290);
    Button3 = Button(this, sheet, "Button3", "作成", 308, 21, 64, 24);
    StyleType = new TLabel(this);
    StyleType->SetName("StyleType");
    StyleType->SetParent(sheet);
    StyleType->SetCaption("STYLE属性で設定されています。");
    StyleType->SetBounds(12, 52, 300, 18);
    StyleType->SetHint("現在の属性");
    StyleType->SetShowHint(true);
    StyleType->Font()->SetStyle(fsUnderline);

    // Button1 is the default button, so Enter runs Button1Click.
    Button1 = Button(this, this, "Button1", "OK", 256, 290);
    Button1->SetDefault(true);
    Button2 = Button(this, this, "Button2", "キャンセル", 338, 290);
    FixedSize->OnClick = [this](TObject* s) { FixedSizeClick(s); };
    FlexSize->OnClick = [this](TObject* s) { FlexSizeClick(s); };
    SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    Style->OnChange = [this](TObject* s) { StyleChange(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

TBuildFrameUnitForm::~TBuildFrameUnitForm()
{
    // Clears the global only if no newer form has replaced it.
    if (BuildFrameUnitForm == this) BuildFrameUnitForm = nullptr;
}

// The value and unit combos are always switched together, so a frame sized "*" never shows a live
// width.
void TBuildFrameUnitForm::EnableSize(bool Enabled)
{
    EnableWithColor(SizeList, Enabled);
    EnableWithColor(UnitList, Enabled);
}

void TBuildFrameUnitForm::FormShow(TObject*)
{
    PlaceAgainstOwner();
    // Reset on every show, so an OK from an earlier showing does not carry over to this one.
    Accepted = false;
    PageControl1->SetActivePageIndex(0);
    // For a new frame (any Mode but 1) the unit goes back to "px" and the size controls are
    // disabled. The style slot keeps whatever AttrName and AttrValue hold.
    if (Mode != 1) {
        UnitList->SetItemIndex(0);
        EnableSize(false);
        return;
    }
    // In edit mode the caller has already filled SizeList, AttrName and AttrValue, so the style
    // slot is shown from them.
    Style->SetText(AttrValue);
    Style->SetHint(AttrName);
    StyleType->SetCaption(AttrName + "属性で設定されています。");
    // Splits the caller's size into value, unit and radio. "50%" becomes "50", unit "%" and
    // FlexSize. "*" becomes empty, "px" and FixedSize. "120" becomes unit "px" and FlexSize. An
    // empty size only disables the controls and leaves the radio as it is.
    AnsiString size = SizeList->Text();
    if (size.empty()) {
        EnableSize(false);
    } else if (size.find('%') != AnsiString::npos) {
        // Only the first '%' is removed, so "50%" leaves "50".
        size.erase(size.find('%'), 1);
        SizeList->SetText(size);
        UnitList->SetItemIndex(1);
        FlexSize->SetChecked(true);
        EnableSize(true);
    } else if (size == "*") {
        SizeList->SetText("");
        UnitList->SetItemIndex(0);
        FixedSize->SetChecked(true);
        EnableSize(false);
    } else {
        UnitList->SetItemIndex(0);
        FlexSize->SetChecked(true);
        EnableSize(true);
    }
}

void TBuildFrameUnitForm::FixedSizeClick(TObject*) { EnableSize(false); }

void TBuildFrameUnitForm::FlexSizeClick(TObject*) { EnableSize(true); }

// The filter index is 1-based, so 1 picks the related-files entry. Cancelling leaves Src
// unchanged. A chosen path is made relative through TTagDlgForm::RelativeToDocument before it is
// shown.
void TBuildFrameUnitForm::SpeedButton2Click(TObject*)
{
    TOpenDialog dialog(this);
    dialog.SetFilter("関連ファイル|*.html;*.shtml;*.htm;*.shtm;*.css;*.cgi;*.pl;*.php;*.asp|全てのファイル(*.*)|*.*");
    dialog.SetFilterIndex(1);
    if (Main) dialog.SetInitialDir(Main->CurrentFolder());
    if (!dialog.Execute()) return;
    Src->SetText(TTagDlgForm::RelativeToDocument(dialog.FileName()));
}

// Without Main, or when the style dialog is cancelled, the slot keeps its name and value.
// Otherwise the dialog's attribute name and value replace both, and the edit, its hint and the
// label are refreshed together.
void TBuildFrameUnitForm::Button3Click(TObject*)
{
    AnsiString value, name;
    if (!Main || !Main->ShowStyleApplyDialog(this, value, name, "FRAME")) return;
    AttrValue = value;
    AttrName = name;
    Style->SetText(AttrValue);
    Style->SetHint(AttrName);
    StyleType->SetCaption(AttrName + "属性で設定されています。");
}

// Keeps AttrValue in step with typed text, so the caller can read the value from AttrValue.
// AttrName is not changed by typing.
void TBuildFrameUnitForm::StyleChange(TObject*) { AttrValue = Style->Text(); }

void TBuildFrameUnitForm::Button1Click(TObject*)
{
    // Accepted is set before the modal result closes the form, so the caller can tell OK from any
    // other way out.
    Accepted = true;
    SetModalResult(mrOk);
}

// Closing this way leaves Accepted false, as FormShow set it.
void TBuildFrameUnitForm::Button2Click(TObject*) { Close(); }

// Examples: FixedSize gives "*". FlexSize with "50" and unit "%" gives "50%". With unit "px" or no
// unit selected it gives "50", since no "px" suffix is ever added.
AnsiString TBuildFrameUnitForm::SizeText() const
{
    if (FixedSize->Checked()) return "*";
    return UnitList->ItemIndex() > 0 ? SizeList->Text() + "%" : SizeList->Text();
}
