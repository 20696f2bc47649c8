// The image plug-in convention of this platform: the exports a plug-in library offers and the records they exchange.
#pragma once

#include <cstdint>

// A plug-in is a shared object (file extension .spi) with C linkage exports:
//   IsSupported(path, fd): non-zero when the plug-in reads the file; fd is an open read-only
//     descriptor of it, positioned at 0, that the plug-in reads the file head from (it must not
//     close it).
//   GetPictureInfo(path, offset, flag, info): fills the picture's facts; 0 on success.
//   GetPicture(path, offset, flag, &info, &bits, progress, data): delivers the picture as a DIB
//     in two blocks allocated with malloc: a BITMAPINFOHEADER-style header (with its colour
//     masks and palette) and the pixel rows; 0 on success.
//   FreePictureBuffer(block): releases a block that GetPicture delivered.
// flag 0 means the path names a file on disk and offset is where the picture starts in it.
extern "C" {

struct TSpiPictureInfo {
    int32_t Left;
    int32_t Top;
    int32_t Width;
    int32_t Height;
    uint16_t XDensity;
    uint16_t YDensity;
    int16_t ColorDepth;
    void* TextInfo;  // a malloc'd text, or null
};

using TSpiProgress = int (*)(int Done, int Total, intptr_t Data);
using TSpiIsSupported = int (*)(const char* Path, uintptr_t Fd);
using TSpiGetPictureInfo = int (*)(const char* Path, intptr_t Offset, unsigned Flag, TSpiPictureInfo* Info);
using TSpiGetPicture = int (*)(const char* Path, intptr_t Offset, unsigned Flag, void** Info, void** Bits,
                               TSpiProgress Progress, intptr_t Data);
using TSpiFreePictureBuffer = void (*)(void* Block);
}

constexpr const char* SpiIsSupported = "IsSupported";
constexpr const char* SpiGetPictureInfo = "GetPictureInfo";
constexpr const char* SpiGetPicture = "GetPicture";
constexpr const char* SpiFreePictureBuffer = "FreePictureBuffer";
