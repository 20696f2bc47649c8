// The ID dialog: the class dialog's tree and list over the ID selectors.
#include "script/Ucommoniddlg.h"

TCommonIdDlgForm* CommonIdDlgForm = nullptr;

TCommonIdDlgForm::TCommonIdDlgForm(TComponent* AOwner) : TCommonSelectorDlgForm(AOwner, "CommonIdDlgForm", "IdTree", '#')
{
    CommonIdDlgForm = this;
    IdTree = Tree;
}

TCommonIdDlgForm::~TCommonIdDlgForm()
{
    if (CommonIdDlgForm == this) CommonIdDlgForm = nullptr;
}
