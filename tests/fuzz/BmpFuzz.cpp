// Fuzz target: reading any bytes as a BMP file: a picture is read only when every size and offset fits, it has as many pixels as its size says, and the bitmap reader agrees.
#include "fuzz/Fuzz.h"
#include "vcl/Dib.h"
#include "vcl/Graphics.h"

void FuzzOne(const uint8_t* Data, size_t Size)
{
    TDibImage image;
    const bool read = DecodeBmp(Data, Size, image);
    if (read) {
        FUZZ_CHECK(image.Width > 0 && image.Height > 0);
        FUZZ_CHECK(static_cast<int64_t>(image.Width) * image.Height <= MaxPicturePixels);
        FUZZ_CHECK(image.Pixels.size() == static_cast<size_t>(image.Width) * image.Height);
        for (uint32_t p : image.Pixels) FUZZ_CHECK(p <= 0xFFFFFF);
    }
    TBitmap bitmap;
    bool loaded = true;
    try {
        bitmap.LoadFromFile(FuzzScratchFile(std::string_view(reinterpret_cast<const char*>(Data), Size)));
    } catch (const Exception&) {
        loaded = false;
    }
    FUZZ_CHECK(loaded == read);
    if (loaded) FUZZ_CHECK(bitmap.Width() == image.Width && bitmap.Height() == image.Height);
}
