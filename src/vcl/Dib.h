// Device-independent bitmaps: reading BMP files and the DIBs that image plug-ins deliver, every size and offset checked against the bytes at hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A decoded picture: Pixels holds Width x Height values 0x00RRGGBB, rows from the top.
struct TDibImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint32_t> Pixels;
};

// No picture is decoded above this many pixels: a header can claim any size, memory cannot.
constexpr int64_t MaxPicturePixels = 100'000'000;

// What a DIB's header promises: the bytes of header, colour masks and palette that must follow
// in its header block, and the bytes of its pixel rows (for RLE compression the header's own
// image size). False when the header itself is not a readable one.
struct TDibLayout {
    int Width = 0;
    int Height = 0;        // always positive; TopDown tells the row order
    bool TopDown = false;
    int BitCount = 0;
    uint32_t Compression = 0;
    size_t HeaderBytes = 0;  // header + masks + palette
    size_t BitsBytes = 0;    // rows (uncompressed) or the compressed size
};
bool DibLayout(const uint8_t* Info, size_t InfoSize, TDibLayout& Layout);

// A BMP file in memory; false (Out untouched) for anything that is not a readable bitmap.
bool DecodeBmp(const uint8_t* Data, size_t Size, TDibImage& Out);
// A DIB in two blocks, as a plug-in delivers it: header (+ masks + palette) and pixel rows.
bool DecodeDib(const uint8_t* Info, size_t InfoSize, const uint8_t* Bits, size_t BitsSize, TDibImage& Out);
