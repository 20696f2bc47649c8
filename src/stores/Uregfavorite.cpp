// The register dialog of the favourite folders: name, group tree, new group, the checks and the overwrite question; the store's shared reading and writing.
#include "stores/Uregfavorite.h"

#include <ctime>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "files/Ucreatedir.h"
#include "stores/StoreFiles.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"

// Global handle to the open register dialog; the destructor clears it only while it still points
// at that form.
TRegFavoriteForm* RegFavoriteForm = nullptr;

namespace favorites {

const char* const kRootCaption = "お気に入り";
const char* const kComputer = "My Computer";

// Uses the application's configured folder once Main and its AppInfo exist, and otherwise falls
// back to the Favorite folder beside the program.
AnsiString FavoriteFolder()
{
    return Main && Main->AppInfo ? Main->AppInfo->FavoriteFolder : ProgramFolder() + "/Favorite";
}

// The "My Computer" entry is checked first because it names no real folder. An empty path gets the
// missing icon without touching the disk.
int IconOf(const AnsiString& Path)
{
    if (Path == kComputer) return kIconComputer;
    return !Path.empty() && DirectoryExists(Path) ? kIconFolder : kIconMissing;
}

// Count is written exactly as given; the register dialog always passes "0" for a new favourite.
void WriteFavorite(const AnsiString& File, const AnsiString& Path, const AnsiString& Count)
{
    TIniFile ini(File);
    ini.WriteString("FAVORITE", "Path", Path);
    ini.WriteString("FAVORITE", "Count", Count);
    ini.WriteString("FAVORITE", "Date", stores::DateTimeText(std::time(nullptr)));
    ini.WriteString("SYSTEM", "Version", "4.00");
}

// When no file exists, the result is true without asking. When one does exist, only a Yes answer
// allows the write.
bool MayOverwrite(const AnsiString& File)
{
    if (!FileExists(File)) return true;
    return Application->MessageBox("既に同じ名前のお気に入りが登録されています。上書きしますか？", "KELVADORE",
                                   MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

// The character check runs before the empty check, and each check returns at once, so a bad name
// shows exactly one warning.
bool CheckName(const AnsiString& Name)
{
    if (!TMain::IsValidFileName(Name)) {
        Application->MessageBox(stores::RefusedCharactersWarning("お気に入りの名前に次の文字は使用できません。"),
                                stores::kTitle, MB_OK | MB_ICONWARNING);
        return false;
    }
    if (Name.empty()) {
        Application->MessageBox("名前が入力されていません。", stores::kTitle, MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

}  // namespace favorites

namespace {

// With the short height the group tree, whose top is at 148, sits below the visible area. The tall
// height of 295 shows it, since 148 + 135 = 283.
constexpr int kShortHeight = 125;
constexpr int kTallHeight = 295;

}  // namespace

TRegFavoriteForm::TRegFavoriteForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("RegFavoriteForm");
    SetCaption("お気に入りの追加");
    SetBorderStyle(bsDialog);
    // The dialog starts short, with the group tree hidden, until the group button is pressed.
    SetBounds(0, 0, 400, kShortHeight);
    SetKeyPreview(true);
    Icon = new TImage(this);
    Icon->SetName("Icon");
    Icon->SetParent(this);
    Icon->SetBounds(10, 10, 32, 32);
    if (Main) Main->ShowSmallIcon(Icon, favorites::kIconRoot);
    InfoLabel = AddLabel("InfoLabel", "このフォルダをお気に入りに登録します。", 52, 12);
    NameLabel = AddLabel("NameLabel", "名前(&N):", 52, 44);
    Name = new TEdit(this);
    Name->SetName("Name");
    Name->SetParent(this);
    Name->SetBounds(120, 40, 180, 21);
    GroupLabel = AddLabel("GroupLabel", "グループ(&G):", 10, 130);
    DirTree = new TTreeView(this);
    DirTree->SetName("DirTree");
    DirTree->SetParent(this);
    DirTree->SetBounds(10, 148, 290, 135);
    DirTree->SetShowRoot(false);
    if (Main) DirTree->SetImages(Main->SmallIcons());
    DirTree->OnChange = [this](TObject* s, TTreeNode* n) { DirTreeChange(s, n); };
    auto button = [this](const char* N, const char* Caption, int X, int Y) {
        auto* b = new TButton(this);
        b->SetName(N);
        b->SetCaption(Caption);
        b->SetParent(this);
        b->SetBounds(X, Y, 80, 25);
        return b;
    };
    OkButton = button("OkButton", "OK", 310, 8);
    CancelButton = button("CancelButton", "キャンセル", 310, 38);
    GroupButton = button("GroupButton", "グループ >>", 310, 68);
    CreateFolderButton = button("CreateFolderButton", "新規グループ", 310, 148);
    CancelButton->SetModalResult(mrCancel);
    OkButton->OnClick = [this](TObject* s) { OkButtonClick(s); };
    GroupButton->OnClick = [this](TObject* s) { GroupButtonClick(s); };
    CreateFolderButton->OnClick = [this](TObject* s) { CreateFolderClick(s); };
    // Stays disabled until DirTreeChange reports a selected node, because a new group needs a
    // parent node.
    CreateFolderButton->SetEnabled(false);
    OnShow = [this](TObject* s) { FormShow(s); };
    OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { FormKeyDown(s, k, sh); };
}

TRegFavoriteForm::~TRegFavoriteForm()
{
    if (RegFavoriteForm == this) RegFavoriteForm = nullptr;
}

TLabel* TRegFavoriteForm::AddLabel(const char* N, const char* Caption, int X, int Y)
{
    auto* l = new TLabel(this);
    l->SetName(N);
    l->SetCaption(Caption);
    l->SetParent(this);
    l->SetLeft(X);
    l->SetTop(Y);
    return l;
}

void TRegFavoriteForm::FormShow(TObject*)
{
    // The dialog is placed relative to its owner only when the owner is a control.
    if (auto* owner = dynamic_cast<TControl*>(Owner())) TMain::PlaceUnderCaret(this, owner);
    SetHeight(kShortHeight);
    // The suggested name is the last segment of FolderPath; a path with no delimiter, such as "My
    // Computer", is used whole.
    const size_t cut = FolderPath.rfind(PathDelim);
    Name->SetText(cut == AnsiString::npos ? FolderPath : FolderPath.substr(cut + 1));
    // The tree is rebuilt on every show, so groups created since the last show appear.
    DirTree->ClearNodes();
    TTreeNode* root = DirTree->AddChild(nullptr, favorites::kRootCaption);
    root->SetImageIndex(favorites::kIconRoot);
    root->SetSelectedIndex(favorites::kIconRoot);
    TMain::AddSubFolderNodes(DirTree, root, favorites::FavoriteFolder(), favorites::kIconGroup,
                             favorites::kIconGroupSelected);
    DirTree->FullExpand();
    DirTree->SetSelected(root);
    if (Name->CanFocus()) Name->SetFocus();
}

AnsiString TRegFavoriteForm::SelectedGroupFolder() const
{
    // The path is built from the captions below the root and joined with PathDelim; for the root
    // it is empty. For example, root > A > B gives Favorite/A/B.
    const AnsiString group = TMain::TreeNodePath(DirTree, DirTree->Selected(), AnsiString(1, PathDelim));
    return group.empty() ? favorites::FavoriteFolder() : favorites::FavoriteFolder() + PathDelim + group;
}

void TRegFavoriteForm::OkButtonClick(TObject*)
{
    const AnsiString name = Name->Text();
    if (!favorites::CheckName(name)) {
        if (Name->CanFocus()) Name->SetFocus();
        return;
    }
    // For a name "Docs" in group A, the file is <Favorite>/A/Docs.dat.
    const AnsiString file = SelectedGroupFolder() + PathDelim + name + ".dat";
    // If overwriting is declined, the dialog stays open so the name or group can be changed.
    if (!favorites::MayOverwrite(file)) return;
    favorites::WriteFavorite(file, FolderPath, "0");
    // The modal result is set only after the file has been written, so mrOk means a favourite was
    // stored.
    SetModalResult(mrOk);
}

// Each press flips between the two heights, showing or hiding the group tree.
void TRegFavoriteForm::GroupButtonClick(TObject*) { SetHeight(Height() == kTallHeight ? kShortHeight : kTallHeight); }

void TRegFavoriteForm::CreateFolderClick(TObject*)
{
    TTreeNode* selected = DirTree->Selected();
    if (!selected) return;
    // The dialog lives on the stack. The global CreateDirForm points at it only while it is modal
    // and is cleared before the object goes away.
    TCreateDirForm dialog(this);
    CreateDirForm = &dialog;
    dialog.Explanation = "新しいグループを作成します。";
    dialog.ParentFolder = SelectedGroupFolder();
    dialog.InitialName = "NewGroup";
    dialog.ShowModal();
    CreateDirForm = nullptr;
    if (!dialog.Created) return;
    // A node is added only for a group the dialog actually created, and its caption comes from the
    // dialog's name box.
    TTreeNode* node = DirTree->AddChild(selected, dialog.ValueBox->Text());
    node->SetImageIndex(favorites::kIconGroup);
    node->SetSelectedIndex(favorites::kIconGroupSelected);
    // The parent is expanded and the new node is selected, so an OK right away saves into the new
    // group.
    selected->SetExpanded(true);
    DirTree->SetSelected(node);
}

void TRegFavoriteForm::DirTreeChange(TObject*, TTreeNode* Node) { CreateFolderButton->SetEnabled(Node != nullptr); }

void TRegFavoriteForm::FormKeyDown(TObject*, WORD& Key, TShiftState)
{
    // Keys the shared dialog handler assigns to confirming run the same checks and write as the OK
    // button.
    TMain::DialogKeyDown(this, Key, [this] { OkButtonClick(this); });
}
