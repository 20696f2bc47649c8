// The roll-over wizard: two pictures, a link around them and the script that swaps them.
#pragma once

#include "builders/Ubuildscriptwizard.h"

class TBuildScriptRoleOverForm : public TBuildScriptWizardForm {
public:
    explicit TBuildScriptRoleOverForm(TComponent* AOwner);
    ~TBuildScriptRoleOverForm() override;

    TImage* OutImage = nullptr;
    TImage* OverImage = nullptr;
    TLabel* OutName = nullptr;
    TLabel* OutSize = nullptr;
    TLabel* OverName = nullptr;
    TLabel* OverSize = nullptr;
    TEdit* Href = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TEdit* Alt = nullptr;
    TComboBox* Target = nullptr;
    TCheckBox* Size = nullptr;
    // The mouse-out picture's own size; -1 when it could not be read.
    int PictureWidth = -1;
    int PictureHeight = -1;

    void FormShow(TObject* Sender);
    void OutImageClick(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    // Puts the picture at Path into Box (OutImage or OverImage) with its labels.
    void ChoosePicture(TImage* Box, const AnsiString& Path);
    bool Page2Complete() const override;
    void Generate() override;

    // The smallest N from 0 for which Text does not contain "kv4_ro_" + N, found in one scan.
    static int FreeRollOverNumber(const AnsiString& Text);

    AnsiString ClassName() const override { return "TBuildScriptRoleOverForm"; }

private:
    void ResetBox(TImage* Box);
};

extern TBuildScriptRoleOverForm* BuildScriptRoleOverForm;
