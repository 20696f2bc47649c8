// The frame dialogs: FRAMESET, FRAME and IFRAME.
#pragma once

#include "tags/Utagdlg.h"

// The FRAMESET dialog's OK button is named Ok and is enabled exactly while ColsRows holds text.
class TTagFramesetForm : public TTagDlgForm {
public:
    explicit TTagFramesetForm(TComponent* AOwner);
    ~TTagFramesetForm() override;
    TButton* Ok = nullptr;
    TRadioGroup* BreakType = nullptr;  // 0 "横(&C)": COLS, 1 "縦(&R)": ROWS
    TEdit* ColsRows = nullptr;
    TCheckBox* NoFrame = nullptr;
    void FormShow(TObject* Sender);
    void ColsRowsChange(TObject* Sender);
    void OkClick(TObject* Sender);
    AnsiString ClassName() const override { return "TTagFramesetForm"; }

protected:
    AnsiString StyleElement() const override { return "FRAMESET"; }
};

class TTagFrameForm : public TTagDlgForm {
public:
    explicit TTagFrameForm(TComponent* AOwner);
    ~TTagFrameForm() override;
    TTabSheet* FirstPage = nullptr;
    TTabSheet* DetailPage = nullptr;
    TEdit* Name = nullptr;
    TCheckBox* FrameBorder = nullptr;
    TCheckBox* Noresize = nullptr;
    TEdit* Src = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TRadioGroup* Scrolling = nullptr;
    TComboBox* Marginwidth = nullptr;
    TComboBox* Marginheight = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    void FormShow(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TTagFrameForm"; }

protected:
    AnsiString StyleElement() const override { return "FRAME"; }
};

class TTagIframeForm : public TTagDlgForm {
public:
    explicit TTagIframeForm(TComponent* AOwner);
    ~TTagIframeForm() override;
    TEdit* Src = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TEdit* Name = nullptr;
    TEdit* Width = nullptr;
    TEdit* Height = nullptr;
    TEdit* Marginwidth = nullptr;
    TEdit* Marginheight = nullptr;
    TComboBox* Align = nullptr;
    TCheckBox* Frameborder = nullptr;
    TCheckBox* Scrolling = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    void FormShow(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    AnsiString ClassName() const override { return "TTagIframeForm"; }

protected:
    AnsiString StyleElement() const override { return "IFRAME"; }
};

extern TTagFramesetForm* TagFramesetForm;
extern TTagFrameForm* TagFrameForm;
extern TTagIframeForm* TagIframeForm;

// Filters of the open-file dialogs of the frame, head and link dialogs.
namespace tagfilters {
inline constexpr const char* Related =
    "関連ファイル(*.html;*.shtml;*.htm;*.shtm;*.css;*.cgi;*.pl;*.php;*.asp)|*.html;*.shtml;*.htm;*.shtm;*.css;*.cgi;"
    "*.pl;*.php;*.asp";
inline constexpr const char* Shortcut = "インターネットショートカットファイル(*.url)|*.url";
inline constexpr const char* Pictures = "画像(*.bmp;*.gif;*.jpg;*.jpeg;*.png)|*.bmp;*.gif;*.jpg;*.jpeg;*.png";
inline constexpr const char* All = "全てのファイル(*.*)|*.*";
// What a link may point at: related files, shortcuts, pictures, anything.
inline AnsiString LinkTargets() { return AnsiString(Related) + "|" + Shortcut + "|" + Pictures + "|" + All; }
// The dialog's open-file dialog in the file selector's folder on its first filter; a picked file
// becomes Field, relative to the active document.
void BrowseInto(TOpenDialog* Dialog, TWinControl* Field);
}  // namespace tagfilters
