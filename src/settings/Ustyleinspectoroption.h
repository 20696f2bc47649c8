// The style inspector's options dialog: definition set, behaviour, colours, styles and font of the grid, with a preview.
#pragma once

#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"

class TStyleInspectorOptionForm : public TForm {
public:
    explicit TStyleInspectorOptionForm(TComponent* AOwner);

    TPageControl* PageControl = nullptr;
    TTabSheet* BehaviourPage = nullptr;  // "動作設定", active when the dialog opens
    TTabSheet* DesignPage = nullptr;     // "デザイン"
    TComboBox* StyleFileList = nullptr;
    TCheckBox* ActiveLimited = nullptr;
    TCheckBox* AutoActive = nullptr;
    TCheckBox* ShowLeftPanel = nullptr;
    TPanel* NormalFontColor = nullptr;
    TPanel* NormalBackColor = nullptr;
    TSpeedButton* BoldNormal = nullptr;
    TSpeedButton* ItalicNormal = nullptr;
    TPanel* PriorityFontColor = nullptr;
    TPanel* PriorityBackColor = nullptr;
    TSpeedButton* BoldPriority = nullptr;
    TSpeedButton* ItalicPriority = nullptr;
    TPanel* ActiveFontColor = nullptr;
    TPanel* ActiveBackColor = nullptr;
    TSpeedButton* BoldActive = nullptr;
    TSpeedButton* ItalicActive = nullptr;
    TComboBox* Face = nullptr;
    TStringGrid* PreviewGrid = nullptr;
    TButton* Button1 = nullptr;      // OK
    TButton* Button2 = nullptr;      // キャンセル
    TButton* ApplyOption = nullptr;  // 適用(&A)

    void FormShow(TObject* Sender);
    void ApplyOptionClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void NormalFontColorClick(TObject* Sender);
    void BoldNormalClick(TObject* Sender);
    void FaceChange(TObject* Sender);
    void PreviewGridDrawCell(TObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
    void PreviewGridMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PreviewGridKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
    void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    AnsiString ClassName() const override { return "TStyleInspectorOptionForm"; }

private:
    // What the settings held when the dialog showed: kept when a list has no selection.
    AnsiString FStoredFile;
    AnsiString FStoredFace;
};
