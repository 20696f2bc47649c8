// The picture helper: reading picture files into bitmaps (JPEG, BMP, image plug-ins), thumbnails, sizes, outlined text, shell icons, icons from bitmaps and gradients.
#pragma once

#include <cstdint>
#include <memory>

#include "vcl/Graphics.h"
#include "vcl/Icons.h"

class TStrings;

// Keeps nothing between calls; the main window holds one, reached through Main. Paths are full
// paths; a bitmap passed in is the caller's and only changes size and contents.
//
// On the user-interface thread the plug-in path (every kind but JPEG and BMP) waits for the
// image host with messages let through: a bitmap passed in must outlive that wait, so a form
// that may close meanwhile reads into a bitmap of its own frame and checks that it still exists
// (TAlive) before it hands the picture over.
class TAnyPicture {
public:
    // A fit request: a box side of 0 is not given. Enlarge: pictures smaller than the box are
    // scaled up too; CropToPicture: the result takes the scaled picture's size, not the box's.
    struct TFitSize {
        int32_t Width = 0;
        int32_t Height = 0;
        uint8_t Enlarge = 0;
        uint8_t CropToPicture = 0;
    };
    // What fitting a W x H picture comes to: the scaled copy's size and the bitmap's final size.
    struct TFitPlan {
        int ScaledWidth = 0;
        int ScaledHeight = 0;
        int FinalWidth = 0;
        int FinalHeight = 0;
    };
    static TFitPlan PlanFit(int Width, int Height, const TFitSize& Fit);

    // Where a picture is not read, Why (when given) receives the reason in words for the user:
    // the file is missing, the decoder refused it (and why), or no image plug-in read it.

    // True when the picture was read at its own size; false after drawing the 32 x 32 placeholder.
    bool LoadPicture(const AnsiString& Path, TBitmap* Bitmap, AnsiString* Why = nullptr);
    // True: read and fitted; false: the placeholder at the request's Width x Height.
    bool LoadThumbnail(const AnsiString& Path, TBitmap* Bitmap, TFitSize Fit);
    // As LoadThumbnail, with the size before fitting (-1, -1 and a 32 x 32 placeholder on failure).
    bool LoadThumbnailEx(const AnsiString& Path, TBitmap* Bitmap, TFitSize Fit, int& Width, int& Height,
                         AnsiString* Why = nullptr);
    // As LoadThumbnail, without the placeholder (false instead), and with the plug-in folder
    // given: nothing here needs the user-interface thread, so worker threads decode with it
    // (other kinds than JPEG and BMP through the thread's own image host).
    bool DecodeThumbnail(const AnsiString& Path, TBitmap* Bitmap, TFitSize Fit, const AnsiString& PluginFolder);
    // As LoadPicture, without the placeholder (false instead) and with the plug-in folder given;
    // any thread, as DecodeThumbnail.
    bool DecodePicture(const AnsiString& Path, TBitmap* Bitmap, const AnsiString& PluginFolder, AnsiString* Why = nullptr);
    // JPEG and BMP files, which need no image plug-in.
    static bool CanDecodeThumbnail(const AnsiString& Path);
    bool LoadJpeg(const AnsiString& Path, TBitmap* Bitmap, AnsiString* Why = nullptr);
    bool LoadBmp(const AnsiString& Path, TBitmap* Bitmap, AnsiString* Why = nullptr);
    // The image plug-ins of the plug-in folder, in the folder's listing order.
    bool LoadBySusie(const AnsiString& Path, TBitmap* Bitmap, AnsiString* Why = nullptr);
    // The image plug-ins of Folder, in the folder's listing order.
    bool LoadByPlugins(const AnsiString& Folder, const AnsiString& Path, TBitmap* Bitmap, AnsiString* Why = nullptr);
    // The plug-in search over the plug-in files Names of Folder, in their order.
    bool SearchPlugins(const AnsiString& Folder, TStrings* Names, const AnsiString& Path, TBitmap* Bitmap,
                       AnsiString* Why = nullptr);
    // True with the picture's size; false with -1, -1.
    bool GetPictureSize(const AnsiString& Path, int& Width, int& Height);
    void FitBitmap(TBitmap* Bitmap, TFitSize Fit);
    // Kind 0 outlines on four sides, 1 to 4 shadow to the upper left, upper right, lower left,
    // lower right; any other kind draws the text alone. The canvas keeps the brush style, font
    // colour and font style it was left with.
    void DrawOutlinedText(TCanvas* Canvas, int X, int Y, const AnsiString& Text, TColor OutlineColor,
                          TColor TextColor, unsigned Kind, int Offset, bool Bold);
    void GetLargeIcon(TIcon* Icon, const AnsiString& Path);
    void GetSmallIcon(TIcon* Icon, const AnsiString& Path);
    // An icon of the system icon size; Bitmap itself is fitted to that size first.
    std::unique_ptr<TIcon> BitmapToIcon(TBitmap* Bitmap);
    // Direction 0 left to right, 1 right to left, 2 top to bottom, 3 bottom to top; the first
    // colour at the arrow's tail. Neither end colour itself is painted.
    void GradientFill(TCanvas* Canvas, const TRect& Rect, TColor First, TColor Second, int Direction);

    // The plug-in folder: [DIRECTORY] Susie as the document manager read it, else the program folder.
    static AnsiString PluginFolder();

private:
    void DrawPlaceholder(TBitmap* Bitmap, int Width, int Height);
    // Reads the picture by its extension; with a fit request, a JPEG is decoded already shrunk.
    bool Load(const AnsiString& Path, TBitmap* Bitmap, const TFitSize* Fit, int* Width, int* Height,
              AnsiString* Why = nullptr);
};
