// The edit dialog of one favourite folder: name, registered folder and use count, checked and written on OK.
#include "stores/Ufavoriteedit.h"

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "stores/StoreFiles.h"
#include "stores/Ufavoriteeditor.h"
#include "stores/Uregfavorite.h"
#include "vcl/SysUtils.h"

// FOrganiser is the organiser that receives FavoriteWritten after a successful OK.
TFavoriteEditForm::TFavoriteEditForm(TFavoriteEditorForm* AOwner) : TForm(AOwner), FOrganiser(AOwner)
{
    SetName("FavoriteEditForm");
    SetCaption("編集");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetBounds(0, 0, 420, 230);
    SetKeyPreview(true);
    Icon = new TImage(this);
    Icon->SetName("Icon");
    Icon->SetParent(this);
    Icon->SetBounds(10, 10, 32, 32);
    if (Main) Main->ShowSmallIcon(Icon, favorites::kIconRoot);
    InfoLabel = new TLabel(this);
    InfoLabel->SetName("InfoLabel");
    InfoLabel->SetParent(this);
    InfoLabel->SetBounds(52, 18, 340, 16);
    BasicGroup = new TGroupBox(this);
    BasicGroup->SetName("BasicGroup");
    BasicGroup->SetCaption("基本情報");
    BasicGroup->SetParent(this);
    BasicGroup->SetBounds(8, 48, 396, 112);
    // Builds one labelled edit row inside BasicGroup and returns the edit. The label sits 4 pixels
    // below the edit's top so the two line up.
    auto row = [this](const char* LabelName, const char* Caption, const char* EditName, int Y, int Width) {
        auto* l = new TLabel(this);
        l->SetName(LabelName);
        l->SetCaption(Caption);
        l->SetParent(BasicGroup);
        l->SetLeft(12);
        l->SetTop(Y + 4);
        auto* e = new TEdit(this);
        e->SetName(EditName);
        e->SetParent(BasicGroup);
        e->SetBounds(100, Y, Width, 21);
        return e;
    };
    Name = row("NameLabel", "名称(&S):", "Name", 22, 284);
    Path = row("PathLabel", "登録先(&D):", "Path", 50, 220);
    Count = row("CountLabel", "参照数(&C):", "Count", 78, 60);
    // The count stays text; the organiser turns it into a number with StrToIntDef and a default of
    // 0.
    Count->SetMaxLength(5);
    BrowseButton = new TButton(this);
    BrowseButton->SetName("BrowseButton");
    BrowseButton->SetCaption("参照");
    BrowseButton->SetParent(BasicGroup);
    BrowseButton->SetBounds(326, 49, 58, 23);
    BrowseButton->OnClick = [this](TObject* s) { BrowseButtonClick(s); };
    OkButton = new TButton(this);
    OkButton->SetName("OkButton");
    OkButton->SetCaption("OK");
    OkButton->SetParent(this);
    OkButton->SetBounds(248, 170, 75, 25);
    OkButton->OnClick = [this](TObject* s) { OkButtonClick(s); };
    CancelButton = new TButton(this);
    CancelButton->SetName("CancelButton");
    CancelButton->SetCaption("キャンセル");
    CancelButton->SetParent(this);
    CancelButton->SetBounds(329, 170, 75, 25);
    CancelButton->SetModalResult(mrCancel);
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

void TFavoriteEditForm::FormShow(TObject*)
{
    // An empty PreviousName marks a new favourite, and the header says so.
    InfoLabel->SetCaption(PreviousName.empty() ? "新しいお気に入りデータの作成" : "お気に入りデータの編集");
    if (Name->CanFocus()) Name->SetFocus();
}

void TFavoriteEditForm::BrowseButtonClick(TObject*)
{
    AnsiString folder;
    const AnsiString start = Main && Main->AppInfo ? Main->AppInfo->CurrentFolder : AnsiString();
    // Path changes only when a folder was actually chosen. The browse starts in the current
    // folder, or with an empty start when there is no app info.
    if (TMain::BrowseForFolder(Handle(), folder, start)) Path->SetText(folder);
}

void TFavoriteEditForm::OkButtonClick(TObject*)
{
    const AnsiString name = Name->Text();
    // A name that CheckName refuses keeps the dialog open with focus on Name.
    if (!favorites::CheckName(name)) {
        if (Name->CanFocus()) Name->SetFocus();
        return;
    }
    // For example, Folder "work" and name "docs" give "work" + PathDelim + "docs.dat".
    const AnsiString file = Folder + PathDelim + name + ".dat";
    const AnsiString previous = PreviousName.empty() ? AnsiString() : Folder + PathDelim + PreviousName + ".dat";
    // Another favourite of that name is replaced only when the user says so.
    if (file != previous && !favorites::MayOverwrite(file)) return;
    // The new file is written before the old one is removed, so the data is kept even if the
    // deletion fails.
    favorites::WriteFavorite(file, Path->Text(), Count->Text());
    if (!previous.empty()) {
        // Only after a rename is there an old file to remove. The removal counts as failed if
        // DeleteFile reports failure or the file still exists; the dialog then closes with
        // mrCancel, and the organiser is not told.
        if (previous != file && (!DeleteFile(previous) || FileExists(previous))) {
            Application->MessageBox("データファイルの更新に失敗しました。", stores::kTitle, MB_OK | MB_ICONWARNING);
            SetModalResult(mrCancel);
            return;
        }
    }
    // The organiser is told whether this was an edit or a new entry, so it can update its list
    // without reading the disk again.
    if (FOrganiser) FOrganiser->FavoriteWritten(name, Path->Text(), Count->Text(), !PreviousName.empty());
    SetModalResult(mrOk);
}

void TFavoriteEditForm::FormKeyDown(TObject*, WORD& Key, TShiftState)
{
    // The dialog keys are handled by TMain::DialogKeyDown, with OkButtonClick as its confirm
    // action.
    TMain::DialogKeyDown(this, Key, [this] { OkButtonClick(this); });
}
