// The selector-type dialog: its choices, and the rule it builds around the style-sheet builder's declarations.
#include "builders/Ustylesheettype.h"

#include "app/UMain.h"
#include "builders/BuilderControls.h"
#include "builders/Ubuildstylesheet.h"
#include "editor/EditorEx.h"
#include "html/Thtmlmethod.h"
#include "vcl/SysUtils.h"

using namespace BuilderControls;

// The dialog in use; the constructor sets it and the destructor clears it only while it still
// points at this dialog.
TStyleSheetTypeForm* StyleSheetTypeForm = nullptr;

const char* const BuilderResourceMessage =
    "システムリソースが不足しているため、ウインドウの作成に失敗しました。\r\n使用していないアプリケーションを終了してください。";

TStyleSheetTypeForm::TStyleSheetTypeForm(TComponent* AOwner) : TBuilderForm(AOwner)
{
    StyleSheetTypeForm = this;
    SetName("StyleSheetTypeForm");
    SetCaption("セレクタの作成");
    SetBorderStyle(bsDialog);
    SetBounds(0, 0, 380, 250);
    auto* banner = new TPanel(this);
    banner->SetParent(this);
    banner->SetBounds(0, 0, 380, 40);
    banner->SetColor(clWindow);
    Label(this, banner, "CSSスタイルの作成方法を選んでください。", 12, 8);
    auto radio = [this](const char* name, const AnsiString& caption, int y) {
        auto* r = new TRadioButton(this);
        r->SetName(name);
        r->SetParent(this);
        r->SetCaption(caption);
        r->SetBounds(16, y, 300, 20);
        return r;
    };
    Type01 = radio("Type01", "クラスの作成(&C)", 50);
    Type02 = radio("Type02", "疑似クラスと擬似要素の作成(&M)", 74);
    Type03 = radio("Type03", "スタイルのみ作成(&S)", 98);
    Type01->SetChecked(true);
    Label(this, this, "クラス名(&C):", 16, 134);
    ClassName_ = Edit(this, this, "ClassName", "", 110, 134, 120);
    // A drop-down list, so the choice is one of these seven items or none (ItemIndex -1), never
    // free text.
    GiziName = Combo(this, this, "GiziName", "疑似クラスと疑似要素", csDropDownList, 240, 134, 120,
                     {":link", ":visited", ":hover", ":active", ":focus", ":first-line", ":first-letter"});
    Button1 = Button(this, this, "Button1", "OK", 210, 180);
    Button1->SetDefault(true);
    Button2 = Button(this, this, "Button2", "キャンセル", 292, 180);
    Type01->OnClick = [this](TObject* s) { Type01Click(s); };
    Type02->OnClick = [this](TObject* s) { Type02Click(s); };
    Type03->OnClick = [this](TObject* s) { Type03Click(s); };
    GiziName->OnChange = [this](TObject* s) { GiziNameChange(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

TStyleSheetTypeForm::~TStyleSheetTypeForm()
{
    if (StyleSheetTypeForm == this) StyleSheetTypeForm = nullptr;
}

void TStyleSheetTypeForm::FormShow(TObject*)
{
    PlaceAgainstOwner();
    // The pseudo list starts disabled, matching the class choice checked at construction.
    EnableWithColor(GiziName, false);
}

void TStyleSheetTypeForm::Type01Click(TObject*)
{
    EnableWithColor(GiziName, false);
    EnableWithColor(ClassName_, true);
}

void TStyleSheetTypeForm::Type02Click(TObject* Sender)
{
    EnableWithColor(GiziName, true);
    // Runs the pseudo check at once so the class edit fits the current choice: with ":link" or
    // ":visited" chosen the selector becomes "A" and cannot be edited.
    GiziNameChange(Sender);
}

void TStyleSheetTypeForm::Type03Click(TObject*)
{
    EnableWithColor(GiziName, false);
    EnableWithColor(ClassName_, false);
}

void TStyleSheetTypeForm::GiziNameChange(TObject*)
{
    const int i = GiziName->ItemIndex();
    // With nothing chosen, ItemIndex is -1 and pseudo is empty, so the class edit stays enabled.
    const AnsiString pseudo = i >= 0 ? GiziName->Items()->Get(i) : AnsiString();
    // Only links have the link states.
    if (pseudo == ":link" || pseudo == ":visited") {
        ClassName_->SetText("A");
        EnableWithColor(ClassName_, false);
    } else {
        EnableWithColor(ClassName_, true);
    }
}

AnsiString TStyleSheetTypeForm::RuleText(const AnsiString& Style) const
{
    // With class "note", Type02 with ":hover" and Style "color:red;", the result is "note:hover{"
    // plus the block plus "}"; the block is Style formatted by the main window's HTML method, or
    // Style itself without one.
    if (Type03->Checked()) return Style;
    const AnsiString block = Main && Main->HtmlMethod ? Main->HtmlMethod->FormatDeclarationBlock(Style) : Style;
    AnsiString selector = ClassName_->Text();
    // With Type02 checked but no pseudo chosen, the selector is the class name alone.
    if (Type02->Checked() && GiziName->ItemIndex() >= 0) selector += GiziName->Items()->Get(GiziName->ItemIndex());
    return selector + "{" + block + "}";
}

void TStyleSheetTypeForm::Button1Click(TObject*)
{
    // Any exception while building, showing or inserting is reported as the resource message, and
    // the dialog still closes.
    try {
        AnsiString style;
        {
            // The builder takes this dialog's place; the dialog closes after it anyway.
            Hide();
            // The builder lives only in this block, so its StyleText is copied out before it is
            // destroyed.
            TBuildStyleSheetForm builder(this);
            builder.ShowModal();
            style = builder.StyleText;
        }
        // The dialog's own Editor comes first, then the main window's Memo, else null.
        TEditor* editor = Editor ? Editor : (Main ? Main->Memo : nullptr);
        // StyleText is written only by the builder's OK, so a cancelled builder inserts nothing.
        if (!style.empty()) InsertBuilderResult(editor, RuleText(style));
    } catch (...) {
        Application->MessageBox(BuilderResourceMessage, "KELVA DORE", MB_ICONWARNING);
    }
    // Reached on every path, after success, cancel or failure.
    Close();
}

void TStyleSheetTypeForm::Button2Click(TObject*) { Close(); }
