// The gradation-text builder: one FONT tag per character, colours running from a start to an end colour (optionally through a middle one) and sizes following one of six patterns, with a live preview.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "builders/BuilderProtocol.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class THtmlMethod;

// The builder's settings, read from the controls before every preview and build. Colours are
// 0x00BBGGRR values; clNone (0x1FFFFFFF) stands for no colour.
struct TGradationStyle {
    uint32_t ColorType = 0;  // 0 start and end, 1 start, middle and end
    int32_t StrType = 0;     // 0 flat, 1 down, 2 up, 3 top, 4 bottom, 5 snake
    int32_t StartColor = 0x1FFFFFFF;
    int32_t MiddleColor = 0x1FFFFFFF;
    int32_t EndColor = 0x1FFFFFFF;
    int32_t BgColor = 0x1FFFFFFF;
    int32_t TextColor = 0x1FFFFFFF;
    AnsiString Text;
    AnsiString FontName;
    int32_t PointSize = 0;
    int32_t FontSize = 0;  // the base HTML size, 1 to 7
    bool Bold = false;
    bool Italic = false;
    bool UpStart = false;
};

class TBuildGradationStrForm : public TBuilderForm {
public:
    explicit TBuildGradationStrForm(TComponent* AOwner);
    ~TBuildGradationStrForm() override;

    std::unique_ptr<TGradationStyle> Style = std::make_unique<TGradationStyle>();
    std::unique_ptr<TStringList> ResultLines = std::make_unique<TStringList>();
    bool Inserted = false;

    TToolBar* ToolBar1 = nullptr;
    TToolButton* Insert1 = nullptr;
    TToolButton* ColorType01 = nullptr;
    TToolButton* ColorType02 = nullptr;
    TToolButton* StrType01 = nullptr;
    TToolButton* StrType02 = nullptr;
    TToolButton* StrType03 = nullptr;
    TToolButton* StrType04 = nullptr;
    TToolButton* StrType05 = nullptr;
    TToolButton* StrType06 = nullptr;
    TComboBox* Text = nullptr;
    TComboBox* StartColorList = nullptr;
    TComboBox* MiddleColorList = nullptr;
    TComboBox* EndColorList = nullptr;
    // The colour labels are windowed, so that they take the mouse and can be dragged.
    TPanel* StartColorLabel = nullptr;
    TPanel* MiddleColorLabel = nullptr;
    TPanel* EndColorLabel = nullptr;
    TSpeedButton* StartColorGet = nullptr;
    TSpeedButton* MiddleColorGet = nullptr;
    TSpeedButton* EndColorGet = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* BasePage = nullptr;    // "基本設定"
    TTabSheet* OutputPage = nullptr;  // "出力設定"
    TCheckBox* Bold = nullptr;
    TCheckBox* Italic = nullptr;
    TCheckBox* UpStart = nullptr;
    TComboBox* BgcolorList = nullptr;
    TPanel* BgcolorLabel = nullptr;
    TSpeedButton* BgcolorGet = nullptr;
    TComboBox* TextColorList = nullptr;
    TPanel* TextColorLabel = nullptr;
    TSpeedButton* TextColorGet = nullptr;
    TComboBox* FaceList = nullptr;
    TComboBox* SizeList = nullptr;
    TCheckBox* WithReturn = nullptr;
    TCheckBox* WithComment = nullptr;
    TPanel* PreviewPanel = nullptr;
    TImage* PreviewImage = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* InsertTag = nullptr;
    TMenuItem* Exit1 = nullptr;
    TMenuItem* Copy1 = nullptr;
    TMenuItem* HelpListMenu = nullptr;
    TMenuItem* A1 = nullptr;

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void InsertTagClick(TObject* Sender);
    void Copy1Click(TObject* Sender);
    void Exit1Click(TObject* Sender);
    void Help1Click(TObject* Sender);
    void A1Click(TObject* Sender);
    void ColorType01Click(TObject* Sender);
    void TextChange(TObject* Sender);
    void StartColorGetClick(TObject* Sender);
    void MiddleColorGetClick(TObject* Sender);
    void EndColorGetClick(TObject* Sender);
    void BgcolorGetClick(TObject* Sender);
    void TextColorGetClick(TObject* Sender);
    // Whether the label Source may drop its colour on the box Target.
    bool StartColorListDragOver(TObject* Target, TObject* Source);
    void StartColorListDragDrop(TObject* Target, TObject* Source);
    void PreviewPanelResize(TObject* Sender);

    void ReadStyle();
    void DrawPreview();
    void BuildHtml();

    // The characters of Text: a code page 932 lead byte keeps its trail byte.
    static std::vector<AnsiString> SplitCharacters(const AnsiString& Text);
    // The HTML sizes (1 to 7) of Count characters under Style's pattern and base size.
    static std::vector<int> MakeSizes(const TGradationStyle& Style, int Count);
    // A run from A to B over Count characters (A == B: all of them at A).
    static void AppendRun(std::vector<int>& Sizes, int A, int B, int Count);
    static std::vector<int32_t> MakeColors(const TGradationStyle& Style, int Count);
    // The lines of the HTML for Style; Html gives the letter case and colour codes.
    static void BuildLines(const TGradationStyle& Style, bool WithReturn, bool WithComment, bool WithFace,
                           THtmlMethod& Html, TStrings* Lines);
    // The preview points of an HTML size; 12 for anything but 1 to 7.
    static int PointsOfSize(int Size);

    AnsiString ClassName() const override { return "TBuildGradationStrForm"; }

private:
    TComboBox* BoxOfLabel(TObject* Label) const;
    void AddColorRow(TWinControl* Parent, const char* Name, const char* LabelName, const char* GetName,
                     const AnsiString& Caption, int X, int Y, TComboBox*& Box, TPanel*& Label, TSpeedButton*& Get);
    void PickTo(TComboBox* Box);
    // Drops the label's colour on the colour box under the screen point, if any.
    void DropLabelAt(TPanel* Label, TPoint Screen);
    AnsiString SettingsFile() const;
    bool FShowing = false;
    TPanel* FDragLabel = nullptr;  // the colour label being dragged
};

extern TBuildGradationStrForm* BuildGradationStrForm;
