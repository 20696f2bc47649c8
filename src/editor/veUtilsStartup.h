// Program-wide resources of the editor control: the box clipboard format, the editor's cursors, the default mark images and the dotted-line cache.
#pragma once

#include <memory>

#include "editor/veUtils.h"
#include "vcl/Collections.h"
#include "vcl/Graphics.h"
#include "vcl/ImgList.h"
#include "win/Windows.h"

// One cached dotted line of row painting: a colour pair and a one-pixel-high bitmap, as wide as
// the screen was when the item was made, with a dot on every even pixel (pixel 0 included).
class TDotLineItem : public TCollectionItem {
public:
    explicit TDotLineItem(TCollection* Collection);
    ~TDotLineItem() override;

    TBitmap* Bitmap() const { return FBitmap.get(); }
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor Value) { FBkColor = Value; }
    bool IsEqual(TColor AColor, TColor ABkColor) const { return FColor == AColor && FBkColor == ABkColor; }
    // Redraws the bitmap's dots from the two colours.
    void PaintDots();

    // From another item: its bitmap and both colours.
    void Assign(TPersistent* Source) override;
    AnsiString ClassName() const override { return "TDotLineItem"; }

private:
    std::unique_ptr<TBitmap> FBitmap;
    TColor FColor = clBlack;
    TColor FBkColor = clWhite;
};

// The dotted-line bitmap cache shared by every editor; items are only ever appended.
class TDotLineCollection : public TCollection {
public:
    TDotLineCollection() : TCollection(CollectionItemClass<TDotLineItem>) {}
    TDotLineItem* Items(int Index) const { return static_cast<TDotLineItem*>(TCollection::Items(Index)); }
    // The cached bitmap of the pair, made and kept on first use; owned by the collection.
    TBitmap* GetBitmap(TColor Color, TColor BkColor);
    AnsiString ClassName() const override { return "TDotLineCollection"; }
};

// A one-pixel dotted horizontal line from X1 to X2 inclusive at Y: dots in Color on BkColor,
// the first dot at X1 whatever its parity.
void DrawDotLine(TCanvas* Canvas, int X1, int Y, int X2, TColor Color, TColor BkColor);

// Marks a clipboard text as a box selection; every editor of the program uses the one id.
extern UINT CF_BOXTEXT;

// Pictures of the image bar when an editor has no image lists of its own: DefaultDigits holds
// the bookmarks rm0 .. rm9 (8 x 11), DefaultMarks the markers rm10 .. rm15 (11 x 11).
using TDefaultMarkRange = int;  // 0 .. 15
extern const char* const DefaultMarkIdents[16];
extern std::unique_ptr<TImageList> DefaultDigits;
extern std::unique_ptr<TImageList> DefaultMarks;
extern std::unique_ptr<TDotLineCollection> DotLines;

// The unit's start-up and end. They run by themselves, through the application's unit
// registry, once the platform application exists and when the application object goes: a
// program or test that links this unit and initialises the application has them.
void EditorUnitStartup();
void EditorUnitFinish();

// The unit's pictures by resource name ("RIGHTARROW", "DRAGSELCOPY", "DD00" .. "DD09",
// "DM00" .. "DM05", letter case ignored), drawn into Bitmap; false for an unknown name.
bool LoadEditorResource(const AnsiString& Name, TBitmap* Bitmap);
