// Icons of the class library: pictures with their own transparency, from the desktop's icon theme or made from bitmaps.
#pragma once

#include <initializer_list>
#include <memory>

#include "vcl/Classes.h"
#include "vcl/Graphics.h"

struct TIconImpl;

class TIcon : public TPersistent {
public:
    TIcon();
    ~TIcon() override;
    TIcon(const TIcon&) = delete;
    TIcon& operator=(const TIcon&) = delete;
    // No picture: a shell that had no icon leaves it so.
    bool Empty() const;
    int Width() const;
    int Height() const;
    void Clear();
    // Draws the icon with its transparency at (X, Y).
    void Draw(TCanvas* Canvas, int X, int Y) const;
    // An icon from a colour bitmap and a mask of the same size: where the mask is black the
    // colour shows, where it is white the icon is transparent (the system's icon masks).
    void SetFromBitmaps(TBitmap* Color, TBitmap* Mask);
    // The icon over a background of Background, onto Bitmap at the icon's size.
    void ToBitmap(TBitmap* Bitmap, TColor Background) const;
    void Assign(TPersistent* Source) override;
    AnsiString ClassName() const override { return "TIcon"; }

private:
    friend struct TImplAccess;
    TIconImpl* Impl() const { return FImpl.get(); }
    std::unique_ptr<TIconImpl> FImpl;
};

// The desktop icon theme's icon of an existing file (chosen by the MIME type its name gives) or
// folder, 16 pixels when Small, else 32; false (Icon left empty) for a missing path or when the
// theme has none. Each kind of file is looked up once, by its extension; folders once.
bool GetShellIcon(const AnsiString& Path, bool Small, TIcon* Icon);
// The desktop icon theme's icon of that name (the first of Names that it has) at Size pixels;
// false when the theme has none of them.
bool GetThemeIcon(std::initializer_list<const char*> Names, int Size, TIcon* Icon);
// Keeps the icons GetShellIcon finds in FileName between runs (under a stamp of the theme, its
// folders and the MIME database, so that a change of any of them looks them up again); an empty
// name keeps none.
void KeepShellIconsIn(const AnsiString& FileName);
// With false, every theme look-up above finds nothing, as on a desktop without an icon theme;
// the program's own pictures must then serve (tests check that they do).
void UseIconTheme(bool Use);
