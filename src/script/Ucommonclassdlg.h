// The value dialogs for a CSS class or ID among the selectors of the document and the style sheets it links.
#pragma once

#include "script/Ucommondlg.h"
#include "vcl/ComCtrls.h"

// The class dialog; the ID dialog is the same with "#" for ".". The tree holds the file, a group
// per element and the names; the value box lists every name, sorted.
class TCommonSelectorDlgForm : public TCommonDlgForm {
public:
    AnsiString ElementName;
    TTreeView* Tree = nullptr;  // ClassTree or IdTree
    TComboBox* ValueBox = nullptr;
    TLabel* ExpLabel = nullptr;
    TSpeedButton* GetPath = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    TButton* Ok = nullptr;
    void FormShow(TObject* Sender);
    void TreeChange(TObject* Sender, TTreeNode* Node);
    void TreeDblClick(TObject* Sender);
    void GetPathClick(TObject* Sender);
    void OkClick(TObject* Sender);
    // Fills the tree with the selectors of Path and of the style sheets it links.
    void BuildTree(const AnsiString& Path);

    // Pictures of the tree in the main window's small icons.
    static constexpr int FileImage = 62;
    static constexpr int GroupImage = 6;
    static constexpr int NameImage = 42;

protected:
    TCommonSelectorDlgForm(TComponent* AOwner, const char* Name, const char* TreeName, char Separator);

private:
    char FSeparator;
};

class TCommonClassDlgForm : public TCommonSelectorDlgForm {
public:
    explicit TCommonClassDlgForm(TComponent* AOwner);
    ~TCommonClassDlgForm() override;
    TTreeView* ClassTree = nullptr;
    AnsiString ClassName() const override { return "TCommonClassDlgForm"; }
};

extern TCommonClassDlgForm* CommonClassDlgForm;
