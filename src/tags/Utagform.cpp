// The form-control dialogs.
#include "tags/Utagform.h"

#include "app/UMain.h"
#include "html/Thtmlmethod.h"
#include "tags/Utagframe.h"
#include "vcl/SysUtils.h"

// Each global is set by its dialog's constructor and cleared by its destructor only while it still
// points at that dialog.
TTagFormForm* TagFormForm = nullptr;
TTagInputTextForm* TagInputTextForm = nullptr;
TTagTextareaForm* TagTextareaForm = nullptr;
TTagInputCheckboxForm* TagInputCheckboxForm = nullptr;
TTagInputButtonsForm* TagInputButtonsForm = nullptr;
TTagButtonForm* TagButtonForm = nullptr;
TTagInputImageForm* TagInputImageForm = nullptr;

namespace {

// Every group gets the same name and sits at (10, 6) on its parent. Only the caption and size
// vary.
TGroupBox* Group(TComponent* Owner, TWinControl* Parent, const AnsiString& Caption, int Width, int Height)
{
    auto* g = new TGroupBox(Owner);
    g->SetName("GroupBox1");
    g->SetParent(Parent);
    g->SetCaption(Caption);
    g->SetBounds(10, 6, Width, Height);
    return g;
}

// The style slot's label, made without a name of its own.
TLabel* StyleSlotLabel(TComponent* Form)
{
    // Finds the style slot's label by its exact caption, since the label has no name of its own.
    // Returns null when no label has that caption, so callers must check.
    for (int i = 0; i < Form->ComponentCount(); ++i)
        if (auto* l = dynamic_cast<TLabel*>(Form->Components(i)); l && l->Caption() == "スタイルシート(&S):") return l;
    return nullptr;
}

// Shown beside the numeric fields to say their value counts characters.
const char* const kNote = "※文字数";

}  // namespace

// FORM --------------------------------------------------------------------------------------------------

TTagFormForm::TTagFormForm(TComponent* AOwner)
    : TTagDlgForm(AOwner, "TagFormForm", "フォーム領域の宣言 <FORM>", 440, 250)
{
    // Repeats the global-pointer pattern used by every dialog in this file.
    TagFormForm = this;
    // Groups are 30 pixels narrower than the page control; edits are w - 140 wide from x 120.
    const int w = PageControl1->Width() - 30;
    TGroupBox* g = Group(this, BasePage, "基本設定", w, 110);
    AddLabel(g, "アクション(&A):", 10, 20);
    Action = AddEdit(g, "Action", "ACTION", 120, 20, w - 190);
    SpeedButton1 = AddBrowseButton(g, "SpeedButton1", w - 60, 20);
    AddLabel(g, "送信形式(&M):", 10, 48);
    // Item 0 is the unspecified entry; Button1Click adds METHOD only for items above it.
    Method = AddCombo(g, "Method", "METHOD", csDropDownList, 120, 48, 100, {"未指定", "get", "post"});
    AddLabel(g, "MIMEタイプ(&T):", 10, 76);
    Mime = AddCombo(g, "Mime", "ENCTYPE", csDropDown, 120, 76, w - 140,
                    {"application/x-www-form-urlencoded", "multipart/form-data", "text/plain"});
    // The style slot goes at y 126, just below the group, which ends at 6 + 110 = 116.
    AddStyleSlot(BasePage, 126);
    Button3->SetName("GetStyle");
    OpenDialog = AddOpenDialog(AnsiString(tagfilters::Related) + "|" + tagfilters::All);
    OnShow = [this](TObject* s) { FormShow(s); };
    // The browse button writes the chosen file into Action.
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagFormForm::~TTagFormForm()
{
    if (TagFormForm == this) TagFormForm = nullptr;
}

void TTagFormForm::FormShow(TObject*)
{
    ShowFirstPage();
    // Each show resets Method to unspecified.
    Method->SetItemIndex(0);
}

void TTagFormForm::SpeedButton1Click(TObject*) { tagfilters::BrowseInto(OpenDialog, Action); }

void TTagFormForm::Button1Click(TObject*)
{
    AnsiString tag = "<FORM" + AttrPieceIfAny("ACTION", Action->Text());
    // Example: item 2 writes METHOD with the value "post".
    if (Method->ItemIndex() > 0) tag += AttrPiece("METHOD", Method->Items()->Get(Method->ItemIndex()));
    // The MIME type of the data sent is the form's ENCTYPE.
    tag += AttrPieceIfAny("ENCTYPE", Mime->Text());
    Finish(tag + StylePiece() + ">");
}

// INPUT text and password -------------------------------------------------------------------------------

TTagInputTextForm::TTagInputTextForm(TComponent* AOwner)
    : TTagDlgForm(AOwner, "TagInputTextForm", "単行入力フィールド", 400, 250)
{
    TagInputTextForm = this;
    const int w = PageControl1->Width() - 30;
    TGroupBox* g = Group(this, BasePage, "基本情報", w, 118);
    AddLabel(g, "名前(&N):", 10, 20);
    Name = AddEdit(g, "Name", "NAME", 120, 20, w - 140);
    AddLabel(g, "デフォルト文字(&L):", 10, 48);
    Value = AddEdit(g, "Value", "VALUE", 120, 48, w - 140);
    AddLabel(g, "入力欄の幅(&S):", 10, 76);
    // SetMaxLength(4) keeps both widths to at most four characters, so values up to 9999.
    Size = AddEdit(g, "Size", "SIZE", 120, 76, 50);
    Size->SetMaxLength(4);
    AddLabel(g, kNote, 176, 76);
    AddLabel(g, "最大文字数(&M):", 10, 100);
    Maxlength = AddEdit(g, "Maxlength", "MAXLENGTH", 120, 100, 50);
    Maxlength->SetMaxLength(4);
    // The group is grown from 118 to 132 so the fourth row at y 100 fits. The style slot follows
    // at 146.
    g->SetHeight(132);
    AddLabel(g, kNote, 176, 100);
    AddStyleSlot(BasePage, 146);
    Button3->SetName("GetStyle");
    OnShow = [this](TObject* s) { FormShow(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagInputTextForm::~TTagInputTextForm()
{
    if (TagInputTextForm == this) TagInputTextForm = nullptr;
}

void TTagInputTextForm::FormShow(TObject*)
{
    ShowFirstPage();
    Name->SetFocus();
    // Modes other than 0 and 1 keep the constructor's caption and build a text field.
    if (Mode == 0) SetCaption("単行入力フィールド <INPUT>");
    if (Mode == 1) SetCaption("パスワード入力フィールド <INPUT>");
}

void TTagInputTextForm::Button1Click(TObject*)
{
    // Mode 1 writes TYPE "password"; every other mode writes "text".
    Finish(AnsiString("<INPUT TYPE=\"") + (Mode == 1 ? "password" : "text") + "\"" +
           AttrPieceIfAny("NAME", Name->Text()) + AttrPieceIfAny("VALUE", Value->Text()) +
           AttrPieceIfAny("SIZE", Size->Text()) + AttrPieceIfAny("MAXLENGTH", Maxlength->Text()) + StylePiece() +
           ">");
}

// TEXTAREA ----------------------------------------------------------------------------------------------

TTagTextareaForm::TTagTextareaForm(TComponent* AOwner)
    : TTagDlgForm(AOwner, "TagTextareaForm", "複数行入力フィールド <TEXTAREA>", 400, 230)
{
    TagTextareaForm = this;
    const int w = PageControl1->Width() - 30;
    TGroupBox* g = Group(this, BasePage, "基本情報", w, 106);
    AddLabel(g, "名前(&N):", 10, 20);
    Name = AddEdit(g, "Name", "NAME", 120, 20, w - 140);
    AddLabel(g, "入力欄の行数(&R):", 10, 48);
    // Only Cols is limited to four characters; Rows has no length limit.
    Rows = AddEdit(g, "Rows", "ROWS", 120, 48, 50);
    AddLabel(g, kNote, 176, 48);
    AddLabel(g, "入力欄の桁数(&C):", 10, 76);
    Cols = AddEdit(g, "Cols", "COLS", 120, 76, 50);
    Cols->SetMaxLength(4);
    AddLabel(g, kNote, 176, 76);
    AddStyleSlot(BasePage, 122);
    Button3->SetName("GetStyle");
    OnShow = [this](TObject* s) { FormShow(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagTextareaForm::~TTagTextareaForm()
{
    if (TagTextareaForm == this) TagTextareaForm = nullptr;
}

void TTagTextareaForm::FormShow(TObject*)
{
    ShowFirstPage();
    Name->SetFocus();
}

void TTagTextareaForm::Button1Click(TObject*)
{
    Finish("<TEXTAREA" + AttrPieceIfAny("NAME", Name->Text()) + AttrPieceIfAny("ROWS", Rows->Text()) +
           AttrPieceIfAny("COLS", Cols->Text()) + StylePiece() + ">");
}

// INPUT checkbox and radio ------------------------------------------------------------------------------

TTagInputCheckboxForm::TTagInputCheckboxForm(TComponent* AOwner)
    : TTagDlgForm(AOwner, "TagInputCheckboxForm", "チェックボックス", 400, 230)
{
    TagInputCheckboxForm = this;
    const int w = PageControl1->Width() - 30;
    TGroupBox* g = Group(this, BasePage, "基本情報", w, 106);
    AddLabel(g, "名前(&N):", 10, 20);
    Name = AddEdit(g, "Name", "NAME", 120, 20, w - 140);
    AddLabel(g, "送信値(&V):", 10, 48);
    Value = AddEdit(g, "Value", "VALUE", 120, 48, w - 140);
    // The tick box sits under the two edits at x 120, in line with them.
    Checked = AddCheck(g, "Checked", "デフォルト項目(&C)", "CHECKED", 120, 78, 200);
    AddStyleSlot(BasePage, 122);
    Button3->SetName("GetStyle");
    OnShow = [this](TObject* s) { FormShow(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagInputCheckboxForm::~TTagInputCheckboxForm()
{
    if (TagInputCheckboxForm == this) TagInputCheckboxForm = nullptr;
}

void TTagInputCheckboxForm::FormShow(TObject*)
{
    ShowFirstPage();
    Name->SetFocus();
    // Mode 1 switches to a radio button; other modes keep the checkbox caption and TYPE.
    if (Mode == 0) SetCaption("チェックボックス <INPUT TYPE=\"checkbox\">");
    if (Mode == 1) SetCaption("ラジオボタン <INPUT TYPE=\"radio\">");
}

void TTagInputCheckboxForm::Button1Click(TObject*)
{
    AnsiString tag = AnsiString("<INPUT TYPE=\"") + (Mode == 1 ? "radio" : "checkbox") + "\"" +
                     AttrPieceIfAny("NAME", Name->Text()) + AttrPieceIfAny("VALUE", Value->Text());
    // CHECKED is written bare, with no value, and only when ticked.
    if (Checked->Checked()) tag += " CHECKED";
    Finish(tag + StylePiece() + ">");
}

// INPUT submit, reset, button, hidden -------------------------------------------------------------------

TTagInputButtonsForm::TTagInputButtonsForm(TComponent* AOwner)
    : TTagDlgForm(AOwner, "TagInputButtonsForm", "ボタン", 400, 200)
{
    TagInputButtonsForm = this;
    const int w = PageControl1->Width() - 30;
    TGroupBox* g = Group(this, BasePage, "基本情報", w, 80);
    NameLabel = AddLabel(g, "名前(&N):", 10, 20);
    NameLabel->SetName("NameLabel");
    Name = AddEdit(g, "Name", "NAME", 120, 20, w - 140);
    ValueCaption = AddLabel(g, "ラベル(&L):", 10, 48);
    ValueCaption->SetName("ValueCaption");
    Value = AddEdit(g, "Value", "VALUE", 120, 48, w - 140);
    AddStyleSlot(BasePage, 96);
    Button3->SetName("GetStyle");
    // Kept so FormShow can grey the label in hidden mode. Renamed only when it was found.
    StyleLabel = StyleSlotLabel(this);
    if (StyleLabel) StyleLabel->SetName("StyleLabel");
    OnShow = [this](TObject* s) { FormShow(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagInputButtonsForm::~TTagInputButtonsForm()
{
    if (TagInputButtonsForm == this) TagInputButtonsForm = nullptr;
}

AnsiString TTagInputButtonsForm::TypeWord(int Mode)
{
    static const char* const words[] = {"submit", "reset", "button", "hidden"};
    // Out-of-range modes fall back to "submit" for the TYPE word, but FormShow then sets no
    // caption.
    return Mode >= 0 && Mode < 4 ? words[Mode] : words[0];
}

void TTagInputButtonsForm::FormShow(TObject*)
{
    ShowFirstPage();
    static const char* const captions[] = {"送信ボタン", "リセットボタン", "汎用ボタン", "隠しフィールド"};
    if (Mode >= 0 && Mode < 4)
        SetCaption(AnsiString(captions[Mode]) + " <INPUT TYPE=\"" + TypeWord(Mode) + "\">");
    if (Mode == 1) {
        // A reset button sends nothing: it has no name.
        Name->SetEnabled(false);
        Name->SetColor(clBtnFace);
        NameLabel->Font()->SetColor(clGrayText);
        // Returning here skips the Name->SetFocus at the end, because Name is disabled in this
        // mode.
        Value->SetFocus();
        return;
    }
    if (Mode == 3) {
        // A hidden field is never drawn: it has no style.
        ValueCaption->SetCaption("送信値(&V)");
        // The style edit, its button and both labels are dimmed together. Button1Click omits the
        // style piece for mode 3 to match.
        Style->SetEnabled(false);
        Style->SetColor(clBtnFace);
        Button3->SetEnabled(false);
        StyleType->Font()->SetColor(clGrayText);
        if (StyleLabel) StyleLabel->Font()->SetColor(clGrayText);
    }
    Name->SetFocus();
}

void TTagInputButtonsForm::Button1Click(TObject*)
{
    AnsiString tag = "<INPUT TYPE=\"" + TypeWord(Mode) + "\"";
    // Mode 1 writes no NAME, even if text was left in Name from an earlier use.
    if (Mode != 1) tag += AttrPieceIfAny("NAME", Name->Text());
    tag += AttrPieceIfAny("VALUE", Value->Text());
    // Example: mode 3 writes TYPE "hidden" with NAME and VALUE but no style piece.
    if (Mode != 3) tag += StylePiece();
    Finish(tag + ">");
}

// BUTTON ------------------------------------------------------------------------------------------------

TTagButtonForm::TTagButtonForm(TComponent* AOwner)
    : TTagDlgForm(AOwner, "TagButtonForm", "カスタムボタン <BUTTON>", 420, 260)
{
    TagButtonForm = this;
    const int w = PageControl1->Width() - 30;
    TGroupBox* g = Group(this, BasePage, "基本情報", w, 108);
    AddLabel(g, "名前(&N):", 10, 20);
    Name = AddEdit(g, "Name", "NAME", 120, 20, w - 140);
    AddLabel(g, "送信値(&V):", 10, 48);
    Value = AddEdit(g, "Value", "VALUE", 120, 48, w - 140);
    AddLabel(g, "ボタンの種類(&T):", 10, 76);
    Type = AddCombo(g, "Type", "TYPE", csDropDownList, 120, 76, 140, {"送信ボタン", "リセットボタン", "汎用ボタン"});
    // These two lines explain that a BUTTON's content must be written between its tags. The dialog
    // writes only the opening tag.
    AddLabel(BasePage, "※ボタンの中身を実際にデザインするには、", 10, 116);
    AddLabel(BasePage, "<BUTTON></BUTTON> の間にタグを記述する必要があります。", 10, 134);
    AddStyleSlot(BasePage, 160);
    OnShow = [this](TObject* s) { FormShow(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagButtonForm::~TTagButtonForm()
{
    if (TagButtonForm == this) TagButtonForm = nullptr;
}

void TTagButtonForm::FormShow(TObject*)
{
    ShowFirstPage();
    // Each show resets the type to submit.
    Type->SetItemIndex(0);
}

void TTagButtonForm::Button1Click(TObject*)
{
    static const char* const types[] = {"submit", "reset", "button"};
    // An index outside 0 to 2 falls back to "submit", so TYPE is always written.
    const int t = Type->ItemIndex();
    Finish("<BUTTON" + AttrPieceIfAny("NAME", Name->Text()) + AttrPieceIfAny("VALUE", Value->Text()) +
           AttrPiece("TYPE", types[t >= 0 && t < 3 ? t : 0]) + StylePiece() + ">");
}

// INPUT image -------------------------------------------------------------------------------------------

TTagInputImageForm::TTagInputImageForm(TComponent* AOwner)
    : TTagDlgForm(AOwner, "TagInputImageForm", "画像ボタン <INPUT TYPE=\"image\">", 420, 300)
{
    TagInputImageForm = this;
    const int w = PageControl1->Width() - 30;
    auto* panel = new TPanel(this);
    panel->SetName("Panel1");
    panel->SetParent(BasePage);
    panel->SetBounds(10, 6, w, 34);
    panel->SetBevelOuter(bvLowered);
    panel->SetColor(clWindow);
    auto* picture = new TImage(this);
    picture->SetName("Image1");
    picture->SetParent(panel);
    picture->SetBounds(4, 1, 32, 32);
    // Only when the main window exists; otherwise the image stays empty.
    if (Main) Main->ShowSmallIcon(picture, 43);
    AddLabel(panel, "このボタンは送信ボタンになります。", 42, 10);
    auto* g = new TGroupBox(this);
    g->SetName("GroupBox1");
    g->SetParent(BasePage);
    g->SetCaption("基本情報");
    // Placed below the 34-pixel panel. The style slot follows at 188 = 46 + 132 + 10.
    g->SetBounds(10, 46, w, 132);
    AddLabel(g, "名前(&N):", 10, 20);
    Name = AddEdit(g, "Name", "NAME", 120, 20, w - 140);
    AddLabel(g, "画像ファイル(&F):", 10, 48);
    Src = AddEdit(g, "Src", "SRC", 120, 48, w - 190);
    SpeedButton1 = AddBrowseButton(g, "SpeedButton1", w - 60, 48);
    AddLabel(g, "代替テキスト(&A):", 10, 76);
    Alt = AddEdit(g, "Alt", "ALT", 120, 76, w - 140);
    AddLabel(g, "表示位置(&P):", 10, 104);
    Align = AddCombo(g, "Align", "ALIGN", csDropDownList, 120, 104, 100,
                     {"（未指定）", "top", "middle", "bottom", "left", "right"});
    AddStyleSlot(BasePage, 188);
    OpenDialog = AddOpenDialog(kPictureFilter, true);
    OnShow = [this](TObject* s) { FormShow(s); };
    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

TTagInputImageForm::~TTagInputImageForm()
{
    if (TagInputImageForm == this) TagInputImageForm = nullptr;
}

void TTagInputImageForm::FormShow(TObject*)
{
    ShowFirstPage();
    Align->SetItemIndex(0);
}

void TTagInputImageForm::SpeedButton1Click(TObject*)
{
    // Defaults to the main window's current folder, or to an empty start when there is no main
    // window.
    AnsiString start = Main ? Main->CurrentFolder() : AnsiString();
    // A picture already named opens the dialog in its folder.
    if (!Src->Text().empty()) {
        // A relative Src is resolved against the document's folder before its folder part is
        // taken. A folder that does not exist leaves the default start.
        const AnsiString folder = ExtractFilePath(THtmlMethod::MakeAbsolutePath(Src->Text(), DocumentFolder()));
        if (!folder.empty() && DirectoryExists(folder)) start = folder;
    }
    OpenDialog->SetInitialDir(start);
    // A cancelled dialog leaves Src unchanged. A chosen file is written relative to the document.
    if (OpenDialog->Execute()) Src->SetText(RelativeToDocument(OpenDialog->FileName()));
}

void TTagInputImageForm::Button1Click(TObject*)
{
    AnsiString tag = "<INPUT TYPE=\"image\"" + AttrPieceIfAny("NAME", Name->Text()) +
                     AttrPieceIfAny("SRC", Src->Text()) + AttrPieceIfAny("ALT", Alt->Text());
    // The first item is the unspecified entry, so ALIGN is written only for top through right.
    if (Align->ItemIndex() > 0) tag += AttrPiece("ALIGN", Align->Items()->Get(Align->ItemIndex()));
    Finish(tag + StylePiece() + ">");
}
