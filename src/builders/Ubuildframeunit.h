// The per-frame dialog of the frame builder: a frame's size, file, name, border, resizing and style.
#pragma once

#include "builders/BuilderProtocol.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"

class TBuildFrameUnitForm : public TBuilderForm {
public:
    explicit TBuildFrameUnitForm(TComponent* AOwner);
    ~TBuildFrameUnitForm() override;

    int Mode = 0;  // 0 a new frame, 1 editing a frame (the caller fills the controls first)
    bool Accepted = false;
    // The style slot: AttrName (STYLE, CLASS or ID) with AttrValue; an empty value writes none.
    AnsiString AttrName = "STYLE";
    AnsiString AttrValue;

    TPageControl* PageControl1 = nullptr;
    TTabSheet* BaseSheet = nullptr;
    TTabSheet* TabSheet2 = nullptr;
    TRadioButton* FixedSize = nullptr;  // size "*"
    TRadioButton* FlexSize = nullptr;   // the size typed in SizeList
    TComboBox* SizeList = nullptr;
    TComboBox* UnitList = nullptr;      // "px", "%"
    TEdit* Src = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TEdit* Name_ = nullptr;             // the component "Name"
    TCheckBox* FrameBorder = nullptr;
    TCheckBox* Noresize = nullptr;
    TEdit* Style = nullptr;
    TLabel* StyleType = nullptr;
    TButton* Button3 = nullptr;  // "作成"
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;

    void FormShow(TObject* Sender);
    void FixedSizeClick(TObject* Sender);
    void FlexSizeClick(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void StyleChange(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    // The size as the frame set lists it: "*" for FixedSize, else SizeList's text with "%" when
    // UnitList is on "%".
    AnsiString SizeText() const;
    AnsiString ClassName() const override { return "TBuildFrameUnitForm"; }

private:
    void EnableSize(bool Enabled);
};

extern TBuildFrameUnitForm* BuildFrameUnitForm;
