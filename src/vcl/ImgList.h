// Image lists: equal-sized pictures with transparency, drawn by index.
#pragma once

#include <initializer_list>
#include <memory>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

class TIcon;
class QIcon;

// Every image is Width x Height pixels; a bitmap wider than Width is cut into as many images
// as fit side by side.
class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* AOwner);
    TImageList(int AWidth, int AHeight);  // without owner
    ~TImageList() override;

    int Width() const { return FWidth; }
    void SetWidth(int Value);    // empties the list
    int Height() const { return FHeight; }
    void SetHeight(int Value);   // empties the list
    int Count() const;
    // Adds Image; a pixel is transparent where Mask (when given) is white. Answers the index
    // of the first image added, -1 when nothing was.
    int Add(TBitmap* Image, TBitmap* Mask);
    // Adds Image with the pixels of MaskColor transparent.
    int AddMasked(TBitmap* Image, TColor MaskColor);
    // Adds an icon with its own transparency, scaled to the list's size when it differs.
    int AddIcon(const TIcon* Icon);
    // Appends image Index once more, sharing its pixels (and the picture the views draw); -1 for
    // a bad index. Long lists of few distinct images stay small and quick this way.
    int AddShared(int Index);
    void Clear();
    // Draws image Index with its top-left corner at (X, Y); nothing for a bad index.
    void Draw(TCanvas* Canvas, int X, int Y, int Index) const;
    // Image Index on a bitmap of the list's size; transparent pixels show the bitmap's own
    // pixels (white on a fresh bitmap).
    void GetBitmap(int Index, TBitmap* Image) const;
    // Image Index with its transparency; Icon is left empty for a bad index.
    void GetIcon(int Index, TIcon* Icon) const;
    // Adds the desktop icon theme's picture of the first of Names it has (each also in its
    // symbolic form) at the list's size, drawn in Tint unless that is clNone. Answers its index,
    // or -1 with nothing added when the theme has none of them.
    int AddThemeIcon(std::initializer_list<const char*> Names, TColor Tint = clNone);
    AnsiString ClassName() const override { return "TImageList"; }

private:
    friend QIcon ImageListIcon(const TImageList* List, int Index);
    struct Impl;
    std::unique_ptr<Impl> FImpl;
    int FWidth = 16;
    int FHeight = 16;
};
