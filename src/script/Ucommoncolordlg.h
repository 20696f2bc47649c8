// The colour picker: RGB and HLS palettes, the favourite colours, the system colours, a swatch with clipboard and system-dialog buttons.
#pragma once

#include <vector>

#include "script/Ucommondlg.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Tabs.h"

// Channels run 0 to 255; hue H 0 to 359 degrees, lightness L and saturation S 0 to 255; all
// arithmetic on integers, divisions truncating toward zero. Colours are 0x00BBGGRR.
class TCommonColorDlgForm : public TCommonDlgForm {
public:
    explicit TCommonColorDlgForm(TComponent* AOwner);
    ~TCommonColorDlgForm() override;

    TPageControl* PageControl = nullptr;
    TTabSheet* RgbPalettePage = nullptr;
    TTabSheet* HlsPalettePage = nullptr;
    TTabSheet* FavoritePage = nullptr;
    TTabSheet* SystemColorPage = nullptr;
    TImage* RgbPalette = nullptr;
    TImage* RgbScale = nullptr;
    TTabSet* RgbTabSet = nullptr;
    TEdit* Rpanel = nullptr;
    TEdit* Gpanel = nullptr;
    TEdit* Bpanel = nullptr;
    TScrollBar* Rbar = nullptr;
    TScrollBar* Gbar = nullptr;
    TScrollBar* Bbar = nullptr;
    TPanel* Rcolor = nullptr;
    TPanel* Gcolor = nullptr;
    TPanel* Bcolor = nullptr;
    TEdit* HexValue = nullptr;
    TCheckBox* WebSafe = nullptr;
    TImage* HlsScale = nullptr;
    TImage* HlsPalette = nullptr;
    TTabSet* HlsTabSet = nullptr;
    TEdit* Hpanel = nullptr;
    TEdit* Lpanel = nullptr;
    TEdit* Spanel = nullptr;
    TScrollBar* Hbar = nullptr;
    TScrollBar* Lbar = nullptr;
    TScrollBar* Sbar = nullptr;
    TListView* FavoriteColorList = nullptr;
    std::vector<TPanel*> SystemColors;  // the 24 swatches of the system page
    TPanel* CurrentColor = nullptr;
    TSpeedButton* SystemDialog = nullptr;
    TSpeedButton* Copy = nullptr;
    TSpeedButton* DivideClip = nullptr;
    TLabel* Rlabel = nullptr;
    TLabel* Glabel = nullptr;
    TLabel* Blabel = nullptr;
    TColorDialog* ColorDialog = nullptr;

    // The colour in (set before showing) and out (after OK; Cancelled false).
    TColor ColorValue = 0;

    void SetCurrentColor(TColor Color);
    TColor GetCurrentColor() const;
    void DrawRgbImages(bool WithScale);
    void DrawHlsImages(bool WithScale);
    static void RgbToHls(int R, int G, int B, int& H, int& L, int& S);
    static void HlsToRgb(int H, int L, int S, int& R, int& G, int& B);
    static int HueToValue(int M1, int M2, int H);
    static int ToWebSafe(int V);

    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Button1Click(TObject* Sender);
    void PageControlChange(TObject* Sender);
    void RgbTabSetClick(TObject* Sender);
    void WebSafeClick(TObject* Sender);
    void PanelChange(TEdit* Field, TScrollBar* Bar);  // RpanelChange ... SpanelChange
    void RbarChange(TObject* Sender);
    void HbarChange(TObject* Sender);
    void HexValueChange(TObject* Sender);
    void RgbScaleMouse(TShiftState Shift, int Y, int Phase);
    void RgbPaletteMouse(TShiftState Shift, int X, int Y, int Phase);
    void HlsScaleMouse(TShiftState Shift, int X, int Phase);
    void HlsPaletteMouse(TShiftState Shift, int X, int Y, int Phase);
    void FavoriteColorListMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Panel6Click(TObject* Sender);
    void CurrentColorClick(TObject* Sender);
    void SystemDialogClick(TObject* Sender);
    void CopyClick(TObject* Sender);
    void DivideClipClick(TObject* Sender);
    AnsiString ClassName() const override { return "TCommonColorDlgForm"; }

    // Mouse phases of the palette and scale handlers.
    enum { mpDown, mpMove, mpUp };

private:
    AnsiString Hex(TColor Color) const;  // "#RRGGBB" in the configured letter case
    void FillFavorites();
    bool Updating = false;
    int FLastPage = 0;  // the page shown before the one being entered
    bool FDragging = false;
};

extern TCommonColorDlgForm* CommonColorDlgForm;
