// The file bar settings dialog: where the file bar stands, how it behaves, and the tab design with its previews.
#pragma once

#include <vector>

#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/Tabs.h"
#include "settings/SettingsOptionForm.h"

class TMain;

class TFileBarOptionForm : public TSettingsOptionForm {
public:
    explicit TFileBarOptionForm(TComponent* AOwner);
    ~TFileBarOptionForm() override;

    TTabSheet *TabSheet1 = nullptr, *TabSheet2 = nullptr;  // 動作設定, デザイン
    TRadioGroup* LayoutType = nullptr;
    TEdit* Round = nullptr;
    TLabel* LaWarn = nullptr;
    TCheckBox *AutoHide = nullptr, *SideToolBar = nullptr, *ShowIcon = nullptr, *FolderFollowing = nullptr,
              *SaveCursorPos = nullptr;

    TTabSet* TabSet = nullptr;
    TPageControl* PageControlDesign = nullptr;
    TTabSheet *ActiveTab = nullptr, *DeactiveTab = nullptr, *MouseOverTab = nullptr, *GroupTab = nullptr,
              *HighlightTab = nullptr, *ModifiedTab = nullptr;
    // The colour panels of the five states, in the order font, back, border, gradation.
    TPanel *ATfont = nullptr, *ATback = nullptr, *ATborder = nullptr, *ATgradation = nullptr;
    TPanel *NATfont = nullptr, *NATback = nullptr, *NATborder = nullptr, *NATgradation = nullptr;
    TPanel *MOfont = nullptr, *MOback = nullptr, *MOborder = nullptr, *MOgradation = nullptr;
    TPanel *GRPfont = nullptr, *GRPback = nullptr, *GRPborder = nullptr, *GRPgradation = nullptr;
    TPanel *HLTfont = nullptr, *HLTback = nullptr, *HLTborder = nullptr, *HLTgradation = nullptr;
    TLabel *la1 = nullptr, *la2 = nullptr, *la3 = nullptr, *la4 = nullptr, *la5 = nullptr;
    TPanel* MODcolor = nullptr;
    TCheckBox *MODunderlineF = nullptr, *MODunderlineT = nullptr;
    TCheckBox* UseGradation = nullptr;
    TRadioGroup* GradationDestination = nullptr;
    TImage *ActiveImage = nullptr, *DeactiveImage = nullptr, *MouseoverImage = nullptr, *GroupImage = nullptr,
           *HighlightImage = nullptr;
    TButton* Button3 = nullptr;  // デザインの初期化

    TButton* Button1 = nullptr;  // OK
    TButton* Button2 = nullptr;  // キャンセル
    TButton* Apply = nullptr;    // 適用(&A)

    void FormShow(TObject* Sender) override;
    void ApplyClick(TObject* Sender) override;
    void Button3Click(TObject* Sender);
    void RoundChange(TObject* Sender);
    void UseGradationClick(TObject* Sender);
    void GradationDestinationClick(TObject* Sender);
    void MODunderlineFClick(TObject* Sender);
    void TabSetChange(TObject* Sender);
    void TabSetDragOver(TObject* Sender, TObject* Source, int X, int Y, bool& Accept);
    void ActiveImageClick(TObject* Sender);
    void HLTfontClick(TObject* Sender);
    void ATfontMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ATfontDragOver(TObject* Sender, TObject* Source, int X, int Y, bool& Accept);
    void ATfontDragDrop(TObject* Sender, TObject* Source, int X, int Y);

    void DrawPreviews();
    void DrawTabPreview(TBitmap* Bitmap, int State);

    AnsiString ClassName() const override { return "TFileBarOptionForm"; }

private:
    // The panel a right-button drag carries, from the press until the release.
    TPanel* FDragSource = nullptr;
    TPoint FDragStart;
    bool FDragging = false;
    void PanelMouseMove(TPanel* Panel, int X, int Y);
    void PanelMouseUp(TPanel* Panel, int X, int Y);
    TPanel* PanelAt(TPoint Screen) const;
    std::vector<TPanel*> FPanels;  // every colour panel, MODcolor last
};

extern TFileBarOptionForm* FileBarOptionForm;
// Creates the dialog with the main window as owner, shows it modally and deletes it.
void ShowFileBarOption(TMain* Owner);
