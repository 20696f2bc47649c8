// The colour sensor's options dialog: which attributes and properties are scanned and how checks run.
#pragma once

#include <vector>

#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TColorSensorOptionForm : public TForm {
public:
    explicit TColorSensorOptionForm(TComponent* AOwner);

    TPageControl* PageControl = nullptr;
    TTabSheet *TargetPage = nullptr, *CheckPage = nullptr;
    // The check lists: one box per item, captioned with the attribute or property and named by
    // its settings key.
    std::vector<TCheckBox*> HtmlAttrList, CssAttrList;
    TCheckBox *AutoRecheckAfter = nullptr, *AutoRecheck = nullptr, *AutoRecheckLimited = nullptr,
              *ClearEscape = nullptr, *ClearSingleQuote = nullptr;
    TButton *Button1 = nullptr, *Button2 = nullptr, *ApplyOption = nullptr;

    void FormShow(TObject* Sender);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void ApplyOptionClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void AutoRecheckClick(TObject* Sender);
    AnsiString ClassName() const override { return "TColorSensorOptionForm"; }
};
