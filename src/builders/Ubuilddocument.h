// The document builder: the skeleton of a whole HTML document, or the BODY start tag alone, from a four-page form with colour and background previews.
#pragma once

#include <memory>

#include "builders/BuilderProtocol.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"

// Shown modally by its Make-menu command; the caller reads ResultLines (full mode) or BodyTag
// (BodyOnly) afterwards. Cancel leaves both empty; the form never touches the editor.
class TBuildDocumentForm : public TBuilderForm {
public:
    explicit TBuildDocumentForm(TComponent* AOwner);
    ~TBuildDocumentForm() override;

    std::unique_ptr<TStringList> ResultLines;
    AnsiString BodyTag;
    AnsiString StyleValue;
    AnsiString StyleAttribute = "STYLE";
    bool BodyOnly = false;

    TPageControl* PageControl1 = nullptr;
    TTabSheet* PageMain = nullptr;
    TTabSheet* PageBase = nullptr;
    TTabSheet* PageDetail = nullptr;
    TTabSheet* PageFile = nullptr;
    TPanel* BgcolorPanel = nullptr;
    TImage* BackgroundPreview = nullptr;
    TLabel* TextLabel = nullptr;
    TLabel* LinkLabel = nullptr;
    TLabel* VlinkLabel = nullptr;
    TLabel* AlinkLabel = nullptr;
    TPageControl* ColorPageControl = nullptr;
    TTabSheet* ColorBgcolor = nullptr;
    TTabSheet* ColorText = nullptr;
    TTabSheet* ColorLink = nullptr;
    TTabSheet* ColorVlink = nullptr;
    TTabSheet* ColorAlink = nullptr;
    TComboBox* BgcolorList = nullptr;
    TComboBox* TextList = nullptr;
    TComboBox* LinkList = nullptr;
    TComboBox* VlinkList = nullptr;
    TComboBox* AlinkList = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TSpeedButton* SpeedButton3 = nullptr;
    TSpeedButton* SpeedButton4 = nullptr;
    TSpeedButton* SpeedButton5 = nullptr;
    TEdit* Background = nullptr;
    TSpeedButton* SpeedButton6 = nullptr;
    TCheckBox* Bgpropaties = nullptr;
    TMemo* Style = nullptr;
    TLabel* StyleType = nullptr;
    TButton* Button3 = nullptr;
    TEdit* Title = nullptr;
    TComboBox* Doctype = nullptr;
    TCheckBox* DoctypeUrl = nullptr;
    TComboBox* Charset = nullptr;
    TCheckBox* CssText = nullptr;
    TCheckBox* JavaScriptText = nullptr;
    TEdit* Author = nullptr;
    TEdit* Description = nullptr;
    TEdit* Keyword = nullptr;
    TEdit* Generator = nullptr;
    TCheckBox* UseGenerator = nullptr;
    TEdit* Prev = nullptr;
    TEdit* Next = nullptr;
    TSpeedButton* SpeedButton7 = nullptr;
    TSpeedButton* SpeedButton8 = nullptr;
    TEdit* Copyright = nullptr;
    TEdit* BaseUrl = nullptr;
    TComboBox* BaseTarget = nullptr;
    TEdit* RefStyle1 = nullptr;
    TEdit* RefStyle2 = nullptr;
    TEdit* RefScript1 = nullptr;
    TEdit* RefScript2 = nullptr;
    TSpeedButton* SpeedButton9 = nullptr;
    TSpeedButton* SpeedButton10 = nullptr;
    TSpeedButton* SpeedButton11 = nullptr;
    TSpeedButton* SpeedButton12 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TOpenDialog* OpenDialog = nullptr;

    // The text BaseUrl starts with; a BASE line is written only when the text differs from it.
    static constexpr const char* BaseUrlPlaceholder = "http://www.";

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void StyleChange(TObject* Sender);
    void BgcolorListChange(TObject* Sender);
    void BackgroundPreviewClick(TObject* Sender);
    // Browses for the path of Edit with the dialog's filter Filter (0: the one last used).
    void BrowseTo(TEdit* Edit, int Filter);
    // Rebuilds the background preview from Path: whole tiles across twice the preview's size.
    void LoadBackgroundPreview(const AnsiString& Path);

    AnsiString BuildBodyTag() const;
    void BuildDocumentLines(TStrings* Lines) const;

    AnsiString ClassName() const override { return "TBuildDocumentForm"; }

private:
    TTabSheet* AddPage(TPageControl* Control, const char* Name, const AnsiString& Caption);
    TEdit* AddEdit(TWinControl* Parent, const char* Name, const AnsiString& Caption, int Y, int Width = 260);
    TSpeedButton* AddBrowse(TWinControl* Parent, const char* Name, TEdit* Edit, int Filter);
    TCheckBox* AddCheck(TWinControl* Parent, const char* Name, const AnsiString& Caption, int X, int Y);
    TComboBox* AddList(TWinControl* Parent, const char* Name, const AnsiString& Caption, int Y,
                       std::initializer_list<const char*> Items, TComboBoxStyle Kind = csDropDownList);
    TLabel* AddLabel(TWinControl* Parent, const AnsiString& Caption, int X, int Y);
    void AddColorRow(TTabSheet* Sheet, const char* Name, const char* Button, const AnsiString& Caption,
                     TComboBox*& Box, TSpeedButton*& Pick);
};

extern TBuildDocumentForm* BuildDocumentForm;
