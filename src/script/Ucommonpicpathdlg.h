// The value dialog for the path of a picture, relative to the active document, with a preview.
#pragma once

#include "script/Ucommondlg.h"
#include "vcl/ExtCtrls.h"

class TCommonPicPathDlgForm : public TCommonPathDlgForm {
public:
    explicit TCommonPicPathDlgForm(TComponent* AOwner);
    ~TCommonPicPathDlgForm() override;
    TScrollBox* PreviewBox = nullptr;
    TImage* iImage = nullptr;
    TLabel* iRange = nullptr;
    void FormShow(TObject* Sender);
    void GetFileClick(TObject* Sender);
    void ValueBoxChange(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TCommonPicPathDlgForm"; }

private:
    void ShowPictureFacts(const AnsiString& Path);
    bool FShowing = false;
};

extern TCommonPicPathDlgForm* CommonPicPathDlgForm;
