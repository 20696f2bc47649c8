// JPEG pictures of the class library, decoded through libjpeg, and the bridge from decoded DIBs to bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "vcl/Classes.h"
#include "vcl/Dib.h"
#include "vcl/Graphics.h"

// How far the decoder shrinks the picture while decoding (the format's own cheap scaling).
enum TJPEGScale { jsFullSize, jsHalf, jsQuarter, jsEighth };

// The most scans a picture may have. Encoders write about ten (a few dozen at the very most);
// each further scan costs a pass over every block of the picture.
constexpr int MaxJpegScans = 100;

// A JPEG file: LoadFromFile reads and checks the header (its size is known then), AssignTo
// decodes the picture into a bitmap at Scale. A picture of more than MaxPicturePixels or with a
// zero side is not readable; so is one whose data ends early or that has more than MaxJpegScans
// scans. The EInvalidGraphic raised for a picture that is not readable says why, in words for
// the user.
class TJPEGImage : public TPersistent {
public:
    TJPEGImage() = default;
    TJPEGImage(const TJPEGImage&) = delete;
    TJPEGImage& operator=(const TJPEGImage&) = delete;
    TJPEGScale Scale() const { return FScale; }
    void SetScale(TJPEGScale Value) { FScale = Value; }
    // Raises EFOpenError when the file cannot be opened, EInvalidGraphic when it is no readable JPEG.
    void LoadFromFile(const AnsiString& FileName);
    // The picture's own size (not scaled); 0 before a load.
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth == 0; }
    // Raises EInvalidGraphic when the data cannot be decoded.
    void AssignTo(TBitmap* Bitmap) const;
    AnsiString ClassName() const override { return "TJPEGImage"; }

private:
    AnsiString FFileName;
    TJPEGScale FScale = jsFullSize;
    int FWidth = 0;
    int FHeight = 0;
};

namespace vclmsg {
// Why a JPEG picture is not readable.
extern const char* const SJpegNotJpeg;
extern const char* const SJpegUnsupported;
extern const char* const SJpegDamaged;
extern const char* const SJpegTruncated;
extern const char* const SJpegTooManyScans;  // %d: MaxJpegScans
extern const char* const SJpegEmpty;
extern const char* const SJpegTooLarge;  // %d x %d: the picture's size
}  // namespace vclmsg

// The size from the header alone; false for a file that is no readable JPEG.
bool ReadJpegSize(const AnsiString& FileName, int& Width, int& Height);
// Decodes JPEG bytes into Bitmap, shrunk by 1, 2, 4 or 8; false when they are no readable JPEG.
bool DecodeJpeg(const uint8_t* Data, size_t Size, int ScaleDenominator, TBitmap* Bitmap);

// Gives Bitmap the decoded picture's size and pixels.
void AssignDibImage(TBitmap* Bitmap, const TDibImage& Image);
// Dest takes Source's pixels without copying them (a large picture read aside is handed over);
// Source is left empty.
void TakeBitmap(TBitmap* Dest, TBitmap* Source);
// Dest becomes Source scaled to Width x Height, smoothed (thumbnails and fitted pictures).
void SmoothStretch(TBitmap* Source, int Width, int Height, TBitmap* Dest);
// Writes Bitmap as a "JPG" (at Quality 1..100) or "PNG" file: fixtures for the tests and the
// benchmarks. False when it could not.
bool WritePictureFile(TBitmap* Bitmap, const AnsiString& FileName, const char* Format, int Quality = 90);
// The toolkit's own picture reader, shrinking to Width x Height while reading where the format
// allows: the yardstick of the picture benchmarks. False when it cannot read the file.
bool ToolkitReadScaled(const AnsiString& FileName, int Width, int Height, TBitmap* Bitmap);
