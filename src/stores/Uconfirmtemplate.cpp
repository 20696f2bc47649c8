// The start-up chooser: the start-up templates by title, the choice and the folder's IgnoreTemplate.
#include "stores/Uconfirmtemplate.h"

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

namespace {

// Image index in the main window's small-icon list given to every row of the chooser.
constexpr int kIconStarting = 34;

}  // namespace

// Cancel closes through its modal result alone, while OK, a double-click and the dialog keys all
// go through OkButtonClick, so SelectedFile is set before the dialog returns mrOk.
TConfirmTemplateForm::TConfirmTemplateForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("ConfirmTemplateForm");
    SetCaption("挿入確認");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetBounds(0, 0, 380, 300);
    SetKeyPreview(true);
    HeaderPanel = new TPanel(this);
    HeaderPanel->SetName("HeaderPanel");
    HeaderPanel->SetParent(this);
    HeaderPanel->SetAlign(alTop);
    HeaderPanel->SetHeight(40);
    HeaderPanel->SetColor(clWhite);
    HeaderPanel->SetBevelOuter(bvNone);
    HeaderLabel = new TLabel(this);
    HeaderLabel->SetName("HeaderLabel");
    HeaderLabel->SetCaption("複数の初期挿入定型文が検出されました。");
    HeaderLabel->SetParent(HeaderPanel);
    HeaderLabel->SetBounds(12, 12, 340, 16);
    HeaderLabel->Font()->SetStyle(fsBold);
    PromptLabel = new TLabel(this);
    PromptLabel->SetName("PromptLabel");
    PromptLabel->SetCaption("適用する定型文を選択してください。");
    PromptLabel->SetParent(this);
    PromptLabel->SetBounds(12, 50, 340, 16);
    TemplateList = new TListView(this);
    TemplateList->SetName("TemplateList");
    TemplateList->SetParent(this);
    TemplateList->SetBounds(12, 70, 350, 140);
    TemplateList->SetViewStyle(vsReport);
    TemplateList->SetColumnClick(false);
    TemplateList->AddColumn("名称", 250);
    TemplateList->AddColumn("参照数", 80);
    // Subitem 0 is the count and subitem 1 the file name; OkButtonClick reads Strings(1) from this
    // column.
    TemplateList->AddColumn("ファイル名", 0);
    // The file-name column is kept at width zero, so it is hidden from the user.
    TemplateList->SetColumnWidth(2, 0);
    if (Main) TemplateList->SetSmallImages(Main->SmallIcons());
    TemplateList->OnDblClick = [this](TObject* s) {
        // A double-click on empty space, with no row selected, leaves the dialog open.
        if (TemplateList->Selected()) OkButtonClick(s);
    };
    IgnoreTemplate = new TCheckBox(this);
    IgnoreTemplate->SetName("IgnoreTemplate");
    IgnoreTemplate->SetCaption("このフォルダでは今後表示しない(&D)");
    IgnoreTemplate->SetParent(this);
    IgnoreTemplate->SetBounds(12, 220, 350, 18);
    OkButton = new TButton(this);
    OkButton->SetName("OkButton");
    OkButton->SetCaption("OK");
    OkButton->SetParent(this);
    OkButton->SetBounds(206, 246, 75, 25);
    OkButton->OnClick = [this](TObject* s) { OkButtonClick(s); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("キャンセル");
    CancelButton->SetParent(this);
    CancelButton->SetBounds(287, 246, 75, 25);
    CancelButton->SetModalResult(mrCancel);
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

void TConfirmTemplateForm::FillList()
{
    const AnsiString folder = Main->AppInfo->TemplateFolder;
    TStringList names;
    // Template.ini has one section per template file name; the *.tpl files found here give the
    // section names to look up.
    TMain::ListFiles(&names, folder, "*.tpl;");
    TIniFile ini(folder + "/Template.ini");
    TemplateList->ClearItems();
    for (int i = 0; i < names.Count(); ++i) {
        // A template whose section has no Starting key, or has Starting=0, is left out.
        if (ini.ReadInteger(names[i], "Starting", 0) == 0) continue;
        TListItem* item = TemplateList->AddItem();
        // A section without Title shows as "Untitled".
        item->SetCaption(ini.ReadString(names[i], "Title", "Untitled"));
        item->SubItems()->Add(IntToStr(ini.ReadInteger(names[i], "Count", 0)));
        item->SubItems()->Add(names[i]);
        item->SetImageIndex(kIconStarting);
    }
    // Sorting is by the row caption, the title.
    TemplateList->AlphaSort();
}

void TConfirmTemplateForm::FormShow(TObject*)
{
    // Cleared on every showing, so a cancel never returns the choice from an earlier showing.
    SelectedFile.clear();
    FillList();
}

void TConfirmTemplateForm::OkButtonClick(TObject*)
{
    TListItem* item = TemplateList->Selected();
    // With no row selected, OK still closes with mrOk but leaves SelectedFile empty.
    SelectedFile = item ? item->SubItems()->Strings(1) : AnsiString();
    SetModalResult(mrOk);
}

void TConfirmTemplateForm::FormClose(TObject*, TCloseAction&)
{
    // Runs on every close, Cancel included, and writes 1 or 0 under the section named by the
    // current folder.
    TMain::WriteIniInteger("Kelvadore.ini", Main->AppInfo->CurrentFolder, "IgnoreTemplate",
                           IgnoreTemplate->Checked() ? 1 : 0);
}

void TConfirmTemplateForm::FormKeyDown(TObject*, WORD& Key, TShiftState)
{
    // The keys are handled by TMain::DialogKeyDown, which gets OkButtonClick as its confirm
    // action.
    TMain::DialogKeyDown(this, Key, [this] { OkButtonClick(this); });
}
