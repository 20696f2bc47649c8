// The link dialog: the opening A tag with its target (file, current file, mail, URL), anchor, window target, style and title.
#pragma once

#include "tags/Utagdlg.h"

class TTagAForm : public TTagDlgForm {
public:
    explicit TTagAForm(TComponent* AOwner);
    ~TTagAForm() override;

    TGroupBox* GroupBox1 = nullptr;  // "基本情報"
    TEdit* Href = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;  // "現在のファイル"
    TSpeedButton* SpeedButton2 = nullptr;  // "参照"
    TSpeedButton* SpeedButton3 = nullptr;  // "メール"
    TSpeedButton* SpeedButton4 = nullptr;  // "URL"
    TComboBox* AnchorList = nullptr;
    TGroupBox* GroupBox2 = nullptr;  // "読込先ウインドウターゲット"
    TComboBox* Target = nullptr;
    TSpeedButton* SpeedButton5 = nullptr;  // frame names of a frame-set file
    TTabSheet* DetailPage = nullptr;
    TEdit* Title = nullptr;
    TOpenDialog* OpenDialog = nullptr;

    void FormShow(TObject* Sender);
    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void SpeedButton3Click(TObject* Sender);
    void SpeedButton4Click(TObject* Sender);
    void SpeedButton5Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    // Anchors of the link target Path: the editor's text for the active document (unsaved
    // changes count), the file otherwise; none for an empty path.
    void RefillAnchors(const AnsiString& Path);
    AnsiString ClassName() const override { return "TTagAForm"; }

protected:
    AnsiString StyleElement() const override { return "A"; }

private:
    // The mail or URL value dialog: its answer, empty when cancelled.
    template <class TDialog>
    AnsiString AskValue(const AnsiString& Text);
};

extern TTagAForm* TagAForm;
