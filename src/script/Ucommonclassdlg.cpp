// The class and ID dialogs: a tree of the file, element groups and names built from the selector scanners, and a sorted list of the names.
#include "script/Ucommonclassdlg.h"

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "html/HtmlText.h"
#include "html/Thtmlmethod.h"
#include "vcl/ImgList.h"
#include "vcl/SysUtils.h"

TCommonClassDlgForm* CommonClassDlgForm = nullptr;

namespace {

// Sorts the list without regard to letter case and drops the entries equal to the one before.
void SortUnique(TStringList* List)
{
    List->SetCaseSensitive(false);
    List->Sort();
    TStringList unique;
    for (int i = 0; i < List->Count(); ++i)
        if (i == 0 || !AnsiSameText(List->Get(i), List->Get(i - 1))) unique.Add(List->Get(i));
    List->Assign(&unique);
}

}  // namespace

TCommonSelectorDlgForm::TCommonSelectorDlgForm(TComponent* AOwner, const char* Name, const char* TreeName,
                                               char Separator)
    : TCommonDlgForm(AOwner, Name, 320, 400), FSeparator(Separator)
{
    ExpLabel = AddLabel("ExpLabel", "", 10, 10, 300);
    Tree = new TTreeView(this);
    Tree->SetName(TreeName);
    Tree->SetParent(this);
    Tree->SetBounds(10, 30, 300, 270);
    if (Main) Tree->SetImages(Main->SmallIcons());
    ValueBox = AddCombo("ValueBox", csDropDown, 10, 310, 245);
    GetPath = new TSpeedButton(this);
    GetPath->SetName("GetPath");
    GetPath->SetParent(this);
    GetPath->SetFlat(true);
    GetPath->SetCaption("参照");
    GetPath->SetBounds(260, 310, 50, 24);
    OpenDialog = new TOpenDialog(this);
    OpenDialog->SetName("OpenDialog");
    OpenDialog->SetFilter("*.css;*.htm;*.html;*.shtm;*.shtml;|*.css;*.htm;*.html;*.shtm;*.shtml;|全て(*.*)|*.*");
    Ok = AddButton("Ok", "OK", 150, 350, true);
    Button2 = AddButton("Button2", "キャンセル", 235, 350, false);
    Button2->OnClick = [this](TObject*) {
        ResultText.clear();
        Close();
    };
    OnShow = [this](TObject* s) { FormShow(s); };
    Tree->OnChange = [this](TObject* s, TTreeNode* n) { TreeChange(s, n); };
    Tree->OnDblClick = [this](TObject* s) { TreeDblClick(s); };
    GetPath->OnClick = [this](TObject* s) { GetPathClick(s); };
    Ok->OnClick = [this](TObject* s) { OkClick(s); };
}

void TCommonSelectorDlgForm::FormShow(TObject*)
{
    ShowCaption(ValueBox);
    ValueBox->SetText(InitText);
    ExpLabel->SetCaption(ExpText);
    BuildTree(Main && Main->AppInfo ? Main->AppInfo->GetActivePath() : AnsiString());
}

void TCommonSelectorDlgForm::BuildTree(const AnsiString& Path)
{
    Tree->ClearNodes();
    TStringList entries;
    if (Main && Main->HtmlMethod) {
        if (FSeparator == '.') Main->HtmlMethod->CollectClassNames(Path, &entries, ElementName);
        // No element offers every ID, as it offers every class (the scanner's empty filter would
        // keep only the IDs written without an element).
        else Main->HtmlMethod->CollectIdNames(Path, &entries, ElementName.empty() ? AnsiString("0") : ElementName);
    }
    // Sorted once, letter case ignored, and each entry once: a sorted list taking thousands of
    // entries one by one would move them all again at every one.
    SortUnique(&entries);
    const AnsiString text = ValueBox->Text();
    TStringList names;
    TTreeNode* root = Tree->AddChild(nullptr, ExtractFileName(Path));
    root->SetImageIndex(FileImage);
    root->SetSelectedIndex(FileImage);
    TTreeNode* group = nullptr;
    AnsiString previous;
    for (int i = 0; i < entries.Count(); ++i) {
        const AnsiString entry = entries.Get(i);
        const size_t cut = entry.find(FSeparator);  // "." or "#": below 0x40, never a second byte
        const AnsiString element = entry.substr(0, cut), name = entry.substr(cut + 1);
        TTreeNode* parent = root;
        if (!element.empty()) {
            if (!group || element != previous) {
                // A new element goes before everything else under the file.
                group = Tree->AddChildFirst(root, element);
                group->SetImageIndex(GroupImage);
                group->SetSelectedIndex(GroupImage);
            }
            parent = group;
        }
        previous = element;
        TTreeNode* node = Tree->AddChild(parent, name);
        node->SetImageIndex(NameImage);
        node->SetSelectedIndex(NameImage);
        names.Add(name);
    }
    names.SetCaseSensitive(false);
    names.Sort();
    ValueBox->Items()->Assign(&names);
    ValueBox->SetText(text);
    Tree->FullExpand();
}

void TCommonSelectorDlgForm::TreeChange(TObject*, TTreeNode* Node)
{
    if (Node && Node->ImageIndex() == NameImage) ValueBox->SetText(Node->Text());
}

void TCommonSelectorDlgForm::TreeDblClick(TObject*)
{
    TTreeNode* node = Tree->Selected();
    if (node && node->ImageIndex() == NameImage) OkClick(Ok);
}

void TCommonSelectorDlgForm::GetPathClick(TObject*)
{
    const AnsiString active = Main && Main->AppInfo ? Main->AppInfo->GetActivePath() : AnsiString();
    OpenDialog->SetInitialDir(htmltext::ExtractFileDir(active));
    if (OpenDialog->Execute()) BuildTree(OpenDialog->FileName());
}

void TCommonSelectorDlgForm::OkClick(TObject*) { Confirm(ValueBox->Text()); }

TCommonClassDlgForm::TCommonClassDlgForm(TComponent* AOwner)
    : TCommonSelectorDlgForm(AOwner, "CommonClassDlgForm", "ClassTree", '.')
{
    CommonClassDlgForm = this;
    ClassTree = Tree;
}

TCommonClassDlgForm::~TCommonClassDlgForm()
{
    if (CommonClassDlgForm == this) CommonClassDlgForm = nullptr;
}
