// Fuzz target: decoding any bytes as a JPEG at any of the four scales: a picture comes out only within the pixel limit, at the header's size shrunk as asked, and the header reader agrees.
#include "fuzz/Fuzz.h"
#include "vcl/Jpeg.h"

void FuzzOne(const uint8_t* Data, size_t Size)
{
    if (Size < 1) return;
    const int scale = 1 << (Data[0] & 3);
    TBitmap bitmap;
    const bool decoded = DecodeJpeg(Data + 1, Size - 1, scale, &bitmap);
    int w = 0, h = 0;
    const bool sized =
        ReadJpegSize(FuzzScratchFile(std::string_view(reinterpret_cast<const char*>(Data + 1), Size - 1)), w, h);
    if (!decoded) return;
    // A picture decoded has a readable header, and its size is that of the header, shrunk.
    FUZZ_CHECK(sized);
    FUZZ_CHECK(static_cast<int64_t>(w) * h <= MaxPicturePixels);
    FUZZ_CHECK(bitmap.Width() == (w + scale - 1) / scale);
    FUZZ_CHECK(bitmap.Height() == (h + scale - 1) / scale);
}
