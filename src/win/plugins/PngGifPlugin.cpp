// The program's own image plug-in: PNG through libpng and GIF through giflib, delivered as 24-bit DIBs with transparency laid over white.
#include <gif_lib.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "win/SpiPlugin.h"

namespace {

// The largest width times height accepted, multiplied in 64 bits: a 20000 x 20000 picture
// (400,000,000 pixels) is refused before any buffer is made.
constexpr int64_t MaxPixels = 100'000'000;

enum class TKind { None, Png, Gif };

// Tells the format from its signature alone; a head shorter than the signature it would match
// counts as None.
TKind KindOf(const unsigned char* Head, size_t Size)
{
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (Size >= 8 && std::memcmp(Head, png, 8) == 0) return TKind::Png;
    if (Size >= 6 && (std::memcmp(Head, "GIF87a", 6) == 0 || std::memcmp(Head, "GIF89a", 6) == 0)) return TKind::Gif;
    return TKind::None;
}

// Only the first eight bytes are read, so a missing or unreadable file, or one shorter than any
// signature, gives None.
TKind KindOfFile(const char* Path)
{
    unsigned char head[8] = {};
    FILE* f = std::fopen(Path, "rb");
    if (!f) return TKind::None;
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return KindOf(head, n);
}

// A 24-bit top-down DIB: a 40-byte header block and the rows, each padded to four bytes.
struct TDib {
    void* Header = nullptr;
    unsigned char* Bits = nullptr;
    size_t Stride = 0;
    // Stride is three bytes a pixel rounded up to a multiple of four: W = 5 gives 15, and (15 + 3)
    // & ~3 = 16. If either block cannot be had, both are freed and false comes back.
    bool Make(int W, int H)
    {
        Stride = (static_cast<size_t>(W) * 3 + 3) & ~size_t{3};
        Header = std::calloc(1, 40);
        Bits = static_cast<unsigned char*>(std::malloc(Stride * static_cast<size_t>(H)));
        if (!Header || !Bits) {
            Drop();
            return false;
        }
        auto* h = static_cast<unsigned char*>(Header);
        auto put32 = [h](int At, uint32_t V) { std::memcpy(h + At, &V, 4); };
        put32(0, 40);
        put32(4, static_cast<uint32_t>(W));
        // A negative height marks the rows as stored top first.
        put32(8, static_cast<uint32_t>(-H));
        const uint16_t planes = 1, bits = 24;
        std::memcpy(h + 12, &planes, 2);
        std::memcpy(h + 14, &bits, 2);
        // Every pixel starts white, so what a reader leaves untouched shows as white.
        std::memset(Bits, 0xFF, Stride * static_cast<size_t>(H));
        return true;
    }
    void Drop()
    {
        std::free(Header);
        std::free(Bits);
        Header = nullptr;
        Bits = nullptr;
    }
};

// Reads only the header, with the same checks ReadPng makes, so the size reported matches what
// GetPicture would deliver.
bool PngSize(const char* Path, int& W, int& H)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, Path)) return false;
    W = static_cast<int>(image.width);
    H = static_cast<int>(image.height);
    png_image_free(&image);
    return W > 0 && H > 0 && static_cast<int64_t>(W) * H <= MaxPixels;
}

bool ReadPng(const char* Path, TDib& Dib)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, Path)) return false;
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > MaxPixels || !Dib.Make(w, h)) {
        png_image_free(&image);
        return false;
    }
    // BGR is the byte order of a 24-bit DIB, and the white background given with it lays any
    // transparency over white. The rows go straight into the DIB at its padded stride.
    image.format = PNG_FORMAT_BGR;
    png_color white{255, 255, 255};
    // On failure the half-filled DIB is dropped, so the caller gets nothing.
    if (!png_image_finish_read(&image, &white, Dib.Bits, static_cast<png_int_32>(Dib.Stride), nullptr)) {
        png_image_free(&image);
        Dib.Drop();
        return false;
    }
    return true;
}

// Lets the unique_ptr close a GIF file; the error code of the close is ignored.
struct TGifCloser {
    void operator()(GifFileType* G) const
    {
        int err = 0;
        DGifCloseFile(G, &err);
    }
};
using TGif = std::unique_ptr<GifFileType, TGifCloser>;

// Null when the file cannot be opened as a GIF or its logical screen is empty or over MaxPixels.
TGif OpenGif(const char* Path)
{
    int err = 0;
    TGif g(DGifOpenFileName(Path, &err));
    if (g && (g->SWidth <= 0 || g->SHeight <= 0 || static_cast<int64_t>(g->SWidth) * g->SHeight > MaxPixels)) g.reset();
    return g;
}

// The first frame on the logical screen; pixels outside it or transparent stay white.
bool ReadGif(const char* Path, TDib& Dib)
{
    TGif g = OpenGif(Path);
    // DGifSlurp reads every frame into memory, but only the first is drawn.
    if (!g || DGifSlurp(g.get()) != GIF_OK || g->ImageCount < 1) return false;
    const SavedImage& frame = g->SavedImages[0];
    const GifImageDesc& d = frame.ImageDesc;
    // A frame's own color map wins over the global one; with neither there is nothing to draw.
    const ColorMapObject* map = d.ColorMap ? d.ColorMap : g->SColorMap;
    if (!map || !frame.RasterBits || d.Width <= 0 || d.Height <= 0) return false;
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    // Without a graphics control block for frame 0, TransparentColor stays NO_TRANSPARENT_COLOR
    // and no index matches it.
    DGifSavedExtensionToGCB(g.get(), 0, &gcb);
    if (!Dib.Make(g->SWidth, g->SHeight)) return false;
    // Interlaced rows come in four passes: the i-th row stored is picture row Rows[i].
    std::vector<int> rows;
    // With a height of 10 the passes give rows 0 8, then 4, then 2 6, then 1 3 5 7 9: ten in all,
    // one for each stored row.
    for (int p = 0; p < (d.Interlace ? 4 : 1); ++p) {
        static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int y = d.Interlace ? start[p] : 0; y < d.Height; y += d.Interlace ? step[p] : 1) rows.push_back(y);
    }
    for (int i = 0; i < d.Height; ++i) {
        const int y = rows[static_cast<size_t>(i)];
        // The frame is placed at its Top and Left on the screen; rows and columns falling outside
        // it are skipped.
        const int sy = d.Top + y;
        if (sy < 0 || sy >= g->SHeight) continue;
        const GifByteType* src = frame.RasterBits + static_cast<size_t>(i) * d.Width;
        unsigned char* dst = Dib.Bits + Dib.Stride * static_cast<size_t>(sy);
        for (int x = 0; x < d.Width; ++x) {
            const int sx = d.Left + x;
            const int index = src[x];
            // Skipped pixels, transparent ones and indexes beyond the map included, keep the DIB's
            // white.
            if (sx < 0 || sx >= g->SWidth || index == gcb.TransparentColor || index >= map->ColorCount) continue;
            const GifColorType c = map->Colors[index];
            dst[3 * sx] = c.Blue;
            dst[3 * sx + 1] = c.Green;
            dst[3 * sx + 2] = c.Red;
        }
    }
    return true;
}

}  // namespace

extern "C" {

// pread reads at offset 0 without moving the descriptor's file position; the name is not looked
// at.
__attribute__((visibility("default"))) int IsSupported(const char*, uintptr_t Fd)
{
    unsigned char head[8] = {};
    const ssize_t n = ::pread(static_cast<int>(Fd), head, sizeof head, 0);
    return n > 0 && KindOf(head, static_cast<size_t>(n)) != TKind::None;
}

__attribute__((visibility("default"))) int GetPictureInfo(const char* Path, intptr_t Offset, unsigned Flag,
                                                          TSpiPictureInfo* Info)
{
    // Only a whole file with no flags is handled; any other request, like any failure, returns 1.
    if (!Path || !Info || Offset != 0 || Flag != 0) return 1;
    std::memset(Info, 0, sizeof *Info);
    int w = 0, h = 0;
    switch (KindOfFile(Path)) {
    case TKind::Png:
        if (!PngSize(Path, w, h)) return 1;
        break;
    // A GIF's size is its logical screen, the size ReadGif makes the DIB.
    case TKind::Gif: {
        TGif g = OpenGif(Path);
        if (!g) return 1;
        w = g->SWidth;
        h = g->SHeight;
        break;
    }
    default: return 1;
    }
    Info->Width = w;
    Info->Height = h;
    Info->ColorDepth = 24;
    return 0;
}

__attribute__((visibility("default"))) int GetPicture(const char* Path, intptr_t Offset, unsigned Flag, void** Info,
                                                      void** Bits, TSpiProgress, intptr_t)
{
    if (!Path || !Info || !Bits || Offset != 0 || Flag != 0) return 1;
    *Info = *Bits = nullptr;
    TDib dib;
    const TKind kind = KindOfFile(Path);
    // A PNG goes to ReadPng, a GIF to ReadGif, and anything else fails.
    if (!(kind == TKind::Png ? ReadPng(Path, dib) : kind == TKind::Gif && ReadGif(Path, dib))) return 1;
    *Info = dib.Header;
    *Bits = dib.Bits;
    // Both blocks come from malloc or calloc and now belong to the caller, who frees each with
    // FreePictureBuffer.
    return 0;
}

__attribute__((visibility("default"))) void FreePictureBuffer(void* Block) { std::free(Block); }
}
