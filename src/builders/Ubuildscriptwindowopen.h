// The window-open wizard: a link that opens its page in a new browser window of the chosen size and style.
#pragma once

#include "builders/Ubuildscriptwizard.h"

class TBuildScriptWindowOpenForm : public TBuildScriptWizardForm {
public:
    explicit TBuildScriptWindowOpenForm(TComponent* AOwner);
    ~TBuildScriptWindowOpenForm() override;

    TEdit* Href = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TEdit* Name = nullptr;
    TEdit* cWidth = nullptr;
    TEdit* cHeight = nullptr;
    TCheckBox* cToolBar = nullptr;
    TCheckBox* cLocation = nullptr;
    TCheckBox* cDirectories = nullptr;
    TCheckBox* cScrollBars = nullptr;
    TCheckBox* cMenuBar = nullptr;
    TCheckBox* cResizable = nullptr;
    TCheckBox* cStatus = nullptr;

    void SpeedButton1Click(TObject* Sender);
    void HrefChange(TObject* Sender);
    bool Page2Complete() const override;
    void Generate() override;
    // The lines of the OpenWindow function for the check boxes' states.
    void FunctionLines(TStrings* Lines) const;

    AnsiString ClassName() const override { return "TBuildScriptWindowOpenForm"; }
};

extern TBuildScriptWindowOpenForm* BuildScriptWindowOpenForm;
