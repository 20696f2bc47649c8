// The IMG dialog: the picture's relative path, alternative text, size read from the picture, alignment, border, margins; a preview; pictures dropped on it.
#pragma once

#include "tags/Utagdlg.h"
#include "vcl/ExtCtrls.h"

// PicturePath presets a picture (a full path) before showing. [IMG] Size and [IMG] ForceAlt
// remember the two check boxes between runs; they are written however the dialog closes.
class TTagImgForm : public TTagDlgForm {
public:
    explicit TTagImgForm(TComponent* AOwner);
    ~TTagImgForm() override;
    AnsiString PicturePath;

    TTabSheet* DetailPage = nullptr;
    TPanel* PreviewPanel = nullptr;
    TScrollBox* PreviewBox = nullptr;
    TImage* iImage = nullptr;
    TEdit* Src = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TEdit* Alt = nullptr;
    TCheckBox* ForceAlt = nullptr;
    TCheckBox* UseSize = nullptr;
    TEdit* Width = nullptr;
    TEdit* Height = nullptr;
    TEdit* Vspace = nullptr;
    TComboBox* Align = nullptr;
    TEdit* Hspace = nullptr;
    TComboBox* Border = nullptr;
    TOpenDialog* OpenDialog = nullptr;

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void SpeedButton1Click(TObject* Sender);
    void UseSizeClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    // Shows the picture Path in the preview with its own size in Width and Height.
    void ShowPreview(const AnsiString& Path);
    // The extensions a dropped file may have, each "*" + extension + ";" in this letter case.
    static constexpr const char* DropExtensions = "*.gif;*.bmp;*.jpg;*.jpeg;*.png;*.wmf;*.tif;";
    void Dispatch(TMessage& Message) override;
    AnsiString ClassName() const override { return "TTagImgForm"; }

protected:
    AnsiString StyleElement() const override { return "IMG"; }
    void OleDragEnter(const TDropData& Data, int KeyState, TPoint Point, int& Effect) override;
    void OleDragOver(const TDropData& Data, int KeyState, TPoint Point, int& Effect) override;
    void OleDrop(const TDropData& Data, int KeyState, TPoint Point, int& Effect) override;

private:
    void WMDropFiles(TMessage& Message);
};

extern TTagImgForm* TagImgForm;
