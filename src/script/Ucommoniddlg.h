// The value dialog for a CSS ID among the selectors of the document and the style sheets it links.
#pragma once

#include "script/Ucommonclassdlg.h"

class TCommonIdDlgForm : public TCommonSelectorDlgForm {
public:
    explicit TCommonIdDlgForm(TComponent* AOwner);
    ~TCommonIdDlgForm() override;
    TTreeView* IdTree = nullptr;
    AnsiString ClassName() const override { return "TCommonIdDlgForm"; }
};

extern TCommonIdDlgForm* CommonIdDlgForm;
