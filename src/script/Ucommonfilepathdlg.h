// The value dialog for the path of a file to link to, relative to the active document, optionally with a jump target in it.
#pragma once

#include "script/Ucommondlg.h"

class TCommonFilePathDlgForm : public TCommonPathDlgForm {
public:
    explicit TCommonFilePathDlgForm(TComponent* AOwner);
    ~TCommonFilePathDlgForm() override;
    TComboBox* AnchorList = nullptr;
    void FormShow(TObject* Sender);
    void GetFileClick(TObject* Sender);
    void ValueBoxChange(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TCommonFilePathDlgForm"; }

private:
    // The NAME= values of Path as jump targets: "(指定しない)" first, or "(候補なし)" alone for a
    // missing file.
    void ListAnchors(const AnsiString& Path);
    bool FShowing = false;  // the value box is being filled: its change is not the user's
};

extern TCommonFilePathDlgForm* CommonFilePathDlgForm;
