// Fixtures of the files and pictures tests: picture files made on the spot and the plug-in folders.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "vcl/Graphics.h"
#include "vcl/Jpeg.h"
#include "win/ImagePlugins.h"
#include "LoopWatch.h"

namespace files_testing {

inline void Put16(std::string& S, size_t At, uint16_t V)
{
    S[At] = static_cast<char>(V & 0xFF);
    S[At + 1] = static_cast<char>(V >> 8);
}
inline void Put32(std::string& S, size_t At, uint32_t V)
{
    for (int i = 0; i < 4; ++i) S[At + i] = static_cast<char>((V >> (8 * i)) & 0xFF);
}

// A BMP file: a 40-byte info header, then Extra (masks or palette), then Rows at the offset.
inline std::string Bmp(int32_t W, int32_t H, uint16_t Bits, uint32_t Compression, const std::string& Extra,
                       const std::string& Rows, uint32_t ColorsUsed = 0)
{
    std::string s(54, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 10, static_cast<uint32_t>(54 + Extra.size()));
    Put32(s, 14, 40);
    Put32(s, 18, static_cast<uint32_t>(W));
    Put32(s, 22, static_cast<uint32_t>(H));
    Put16(s, 26, 1);
    Put16(s, 28, Bits);
    Put32(s, 30, Compression);
    Put32(s, 34, static_cast<uint32_t>(Rows.size()));
    Put32(s, 46, ColorsUsed);
    s += Extra;
    s += Rows;
    Put32(s, 2, static_cast<uint32_t>(s.size()));
    return s;
}

inline std::string Palette(std::initializer_list<uint32_t> Colors)  // 0x00RRGGBB each
{
    std::string s;
    for (uint32_t c : Colors) {
        s += static_cast<char>(c & 0xFF);
        s += static_cast<char>((c >> 8) & 0xFF);
        s += static_cast<char>((c >> 16) & 0xFF);
        s += '\0';
    }
    return s;
}

// A bitmap of W x H filled with Color.
inline void Solid(TBitmap& B, int W, int H, TColor Color)
{
    B.SetSize(W, H);
    B.Canvas()->Brush()->SetColor(Color);
    B.Canvas()->FillRect(Rect(0, 0, W, H));
}

// Writes a solid picture file in Format ("JPG" or "PNG") and returns its path.
inline AnsiString PictureFile(const TempDir& Dir, const AnsiString& Name, int W, int H, TColor Color,
                              const char* Format = "JPG")
{
    TBitmap b;
    Solid(b, W, H, Color);
    const AnsiString path = Dir.File(Name);
    EXPECT_TRUE(WritePictureFile(&b, path, Format));
    return path;
}

// A 2 x 2 GIF: red, green / blue, and a transparent fourth pixel.
inline std::string Gif2x2()
{
    const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0xF1, 0, 0,
        0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0,  // red, green, blue, black
        0x21, 0xF9, 4, 1, 0, 0, 3, 0,                  // colour 3 is transparent
        0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0,
        2, 3, 0x44, 0x34, 0x05, 0, 0x3B};
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A grey progressive JPEG of W x H whose only content is its first (DC) scan, written Scans
// times. The scans carry no entropy bytes: the decoder reads zeros, a flat mid grey, yet still
// passes over every block of the picture once for each scan.
inline std::string RepeatedScanJpeg(int W, int H, int Scans)
{
    auto marker = [](std::string& S, unsigned char Code, const std::string& Body) {
        const size_t n = Body.size() + 2;
        S += '\xFF';
        S += static_cast<char>(Code);
        S += static_cast<char>(n >> 8);
        S += static_cast<char>(n & 0xFF);
        S += Body;
    };
    std::string s = "\xFF\xD8";
    marker(s, 0xDB, std::string(1, '\0') + std::string(64, '\1'));  // quantisation table 0, all ones
    std::string frame = "\x08";                                     // 8-bit samples
    frame += static_cast<char>(H >> 8);
    frame += static_cast<char>(H & 0xFF);
    frame += static_cast<char>(W >> 8);
    frame += static_cast<char>(W & 0xFF);
    frame += std::string("\x01\x01\x11\x00", 4);  // one component, no subsampling, table 0
    marker(s, 0xC2, frame);                        // progressive
    std::string dc(1, '\0');                       // DC table 0: the one-bit code 0 stands for "no change"
    dc += '\1';
    dc += std::string(15, '\0');
    dc += '\0';
    marker(s, 0xC4, dc);
    const std::string scan("\x01\x01\x00\x00\x00\x00", 6);  // component 1, DC only, first pass
    for (int i = 0; i < Scans; ++i) marker(s, 0xDA, scan);
    return s + "\xFF\xD9";
}

inline TColor Pixel(TBitmap& B, int X, int Y) { return B.Canvas()->Pixels(X, Y); }

// Where the build put the broken test plug-ins.
inline AnsiString TestPluginDir() { return KV_TEST_PLUGIN_DIR; }

// A short time limit for the image plug-ins while one that never answers is asked: the limit
// runs out alike on any machine. Every other plug-in has the tests' safety net, which comes back
// when this goes; with UntilHostEnds also at the first turn of the event loop after the host
// that hung has been ended, so that the next plug-in of the same search has it too.
class THangLimit {
public:
    explicit THangLimit(bool UntilHostEnds = false)
    {
        SetImagePluginTimeout(300);
        if (!UntilHostEnds) return;
        // A search lets messages through before each plug-in and while it waits for one.
        FWatch.OnTurn = [this, running = ImageHostProcessId() != 0](int) mutable {
            if (ImageHostProcessId() != 0) {
                running = true;
            } else if (running) {
                SetImagePluginTimeout(SafetyNetMs);
                FWatch.Going = false;
            }
        };
        FWatch.Post();
    }
    ~THangLimit() { SetImagePluginTimeout(SafetyNetMs); }
    THangLimit(const THangLimit&) = delete;
    THangLimit& operator=(const THangLimit&) = delete;

private:
    TLoopWatch FWatch{nullptr};
};

}  // namespace files_testing
