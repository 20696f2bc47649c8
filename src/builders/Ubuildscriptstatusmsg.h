// The status-message wizard: a message that scrolls through the browser's status bar from the page's load on.
#pragma once

#include "builders/Ubuildscriptwizard.h"

class TBuildScriptStatusMsgForm : public TBuildScriptWizardForm {
public:
    explicit TBuildScriptStatusMsgForm(TComponent* AOwner);
    ~TBuildScriptStatusMsgForm() override;

    TEdit* Memo = nullptr;  // one line: Enter adds none
    TRadioButton* Fast = nullptr;
    TRadioButton* Normal = nullptr;
    TRadioButton* Slow = nullptr;

    void MemoChange(TObject* Sender);
    bool Page2Complete() const override;
    void Generate() override;

    AnsiString ClassName() const override { return "TBuildScriptStatusMsgForm"; }
};

extern TBuildScriptStatusMsgForm* BuildScriptStatusMsgForm;
