// The special-character entry dialog: three texts, OK only for a row with a name and a reference, no comma in either of those.
#include "tags/UEditSpecialword.h"

#include "app/UMain.h"

TEditSpecialwordForm* EditSpecialwordForm = nullptr;

namespace {

const char* const kTitle = "KELVA DORE";
// The list keeps a row as its texts joined by commas: a comma in the name or the reference would
// shift the fields the conversions read. The character comes last and its readers take all up
// to the row's final comma, so it may hold commas.
const char* const kCommaRefused = "名称と文字参照コードには「,」（カンマ）を使えません。";

}  // namespace

TEditSpecialwordForm::TEditSpecialwordForm(TComponent* AOwner) : TForm(AOwner)
{
    EditSpecialwordForm = this;
    SetName("EditSpecialwordForm");
    SetCaption("特殊文字の追加");
    SetBorderStyle(bsDialog);
    SetKeyPreview(true);
    SetBounds(0, 0, 330, 166);
    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetName("GroupBox1");
    GroupBox1->SetParent(this);
    GroupBox1->SetCaption("設定");
    GroupBox1->SetBounds(8, 8, 314, 114);
    auto row = [this](const char* LabelName, const char* Caption, const char* EditName, int Y) {
        auto* l = new TLabel(this);
        l->SetName(LabelName);
        l->SetParent(GroupBox1);
        l->SetCaption(Caption);
        l->SetBounds(10, Y + 3, 130, 16);
        auto* e = new TEdit(this);
        e->SetName(EditName);
        e->SetParent(GroupBox1);
        e->SetBounds(145, Y, 155, 22);
        e->OnChange = [this](TObject* s) { CodeChange(s); };
        return e;
    };
    Name = row("Label1", "キーワードの名称(&N):", "Name", 22);
    Code = row("Label2", "文字参照コード(&C):", "Code", 52);
    Character = row("Label3", "表示文字(&A):", "Character", 82);
    Code->SetHint("表示文字を特殊文字変換にかけた時に表示される参照コード");
    Code->SetShowHint(true);
    Character->SetHint("文字参照コードを通常文字変換にかけた時に変換される文字");
    Character->SetShowHint(true);
    Ok = new TButton(this);
    Ok->SetName("Ok");
    Ok->SetParent(this);
    Ok->SetCaption("OK");
    Ok->SetBounds(160, 130, 75, 25);
    Ok->SetDefault(true);
    Ok->SetEnabled(false);
    Ok->OnClick = [this](TObject* s) { OkClick(s); };
    Button2 = new TButton(this);
    Button2->SetName("Button2");
    Button2->SetParent(this);
    Button2->SetCaption("キャンセル");
    Button2->SetBounds(245, 130, 75, 25);
    Button2->SetModalResult(mrCancel);
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

TEditSpecialwordForm::~TEditSpecialwordForm()
{
    if (EditSpecialwordForm == this) EditSpecialwordForm = nullptr;
}

bool TEditSpecialwordForm::Complete() const { return !Name->Text().empty() && !Code->Text().empty(); }

void TEditSpecialwordForm::FormShow(TObject*)
{
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    CodeChange(this);
    if (Name->CanFocus()) Name->SetFocus();
}

void TEditSpecialwordForm::FormKeyDown(TObject*, WORD& Key, TShiftState) { TMain::CloseOnEscape(this, Key); }

void TEditSpecialwordForm::CodeChange(TObject*) { Ok->SetEnabled(Complete()); }

void TEditSpecialwordForm::OkClick(TObject*)
{
    if (!Complete()) return;
    for (const TEdit* e : {Name, Code})
        if (e->Text().find(',') != AnsiString::npos) {
            Application->MessageBox(kCommaRefused, kTitle, MB_ICONWARNING | MB_OK);
            return;
        }
    Accepted = true;
    SetModalResult(mrOk);
}
