// Device-independent bitmaps: the header rules, BMP files and plug-in DIBs decoded with every read bounded by the bytes given.
#include "vcl/Dib.h"

#include <bit>
#include <cstring>
#include <new>

namespace {

// Reads two bytes as a little-endian value; each caller first makes sure both bytes lie inside its
// block.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Reads four bytes as a little-endian value; the top byte is widened to unsigned before its shift,
// because an int cannot hold bit 31.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// The codes the header's compression field uses; DibLayout refuses any other code.
constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;

// The header sizes that exist: the old core header and the info header with its extensions.
bool KnownHeaderSize(uint32_t Size)
{
    // 12 is the core header, 40 the info header, 52 and 56 the info header with its masks in it,
    // 64 the OS/2 header, and 108 and 124 the V4 and V5 headers.
    return Size == 12 || Size == 40 || Size == 52 || Size == 56 || Size == 64 || Size == 108 || Size == 124;
}

// One colour of a masked pixel, scaled to 0..255. With Mask 0x7C00 (Shift 10, Max 31), a field
// value of 31 gives 255 and 16 gives 16*255/31 = 131. A zero mask gives 0.
struct TChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    uint32_t Max = 0;  // Mask >> Shift
    uint32_t Get(uint32_t Pixel) const { return Max ? ((Pixel & Mask) >> Shift) * 255 / Max : 0; }
};

// The shift is the mask's count of trailing zeros. For 0x03E0 that is 5, which leaves Max 0x1F.
TChannel Channel(uint32_t Mask)
{
    TChannel c;
    c.Mask = Mask;
    if (Mask) {
        c.Shift = std::countr_zero(Mask);
        c.Max = Mask >> c.Shift;
    }
    return c;
}

// Borrows the layout, the header block and the pixel bytes for one decode. ReadColours must run
// before Rows or RunLength, because both read Palette or the channels.
struct TDecoder {
    const TDibLayout& L;
    const uint8_t* Info;
    const uint8_t* Bits;
    size_t BitsSize;
    std::vector<uint32_t> Palette;
    TChannel R, G, B;

    // The row in the picture of the Row-th row stored.
    int Y(int Row) const { return L.TopDown ? Row : L.Height - 1 - Row; }

    // Palette entries follow the header. Their count comes from HeaderBytes, which DibLayout built
    // from the used count or 2^BitCount: an 8-bit info header with used 0 gives (1064 - 40) / 4 =
    // 256. Core-header entries are 3 bytes (B, G, R); the others are 4 bytes, and their fourth
    // byte is ignored.
    void ReadColours(uint32_t HeaderSize)
    {
        if (L.BitCount <= 8) {
            const size_t entry = HeaderSize == 12 ? 3 : 4;
            const size_t count = (L.HeaderBytes - HeaderSize) / entry;
            const uint8_t* p = Info + HeaderSize;
            Palette.resize(count);
            // The stored blue, green, red order becomes 0x00RRGGBB.
            for (size_t i = 0; i < count; ++i, p += entry) Palette[i] = p[2] << 16 | p[1] << 8 | p[0];
            return;
        }
        uint32_t r = 0, g = 0, b = 0;
        // A 40-byte header has its masks right after it (counted in HeaderBytes). The larger
        // headers hold them at the same offsets inside themselves.
        if (L.Compression == BI_BITFIELDS || L.Compression == BI_ALPHABITFIELDS) {
            r = U32(Info + 40), g = U32(Info + 44), b = U32(Info + 48);
        } else if (L.BitCount == 16) {
            // 16 bits without masks means 5 bits each of red, green and blue.
            r = 0x7C00, g = 0x03E0, b = 0x001F;
        } else {
            r = 0xFF0000, g = 0x00FF00, b = 0x0000FF;
        }
        R = Channel(r), G = Channel(g), B = Channel(b);
    }

    // An index past a short palette gives black rather than a read past the entries.
    uint32_t Colour(unsigned Index) const { return Index < Palette.size() ? Palette[Index] : 0; }

    void Rows(TDibImage& Out) const
    {
        // Rows are padded to whole 32-bit words. Width 3 at 24 bits: (72 + 31) / 32 = 3 words, 12
        // bytes.
        const size_t stride = ((static_cast<size_t>(L.Width) * L.BitCount + 31) / 32) * 4;
        for (int row = 0; row < L.Height; ++row) {
            // Stays inside the bits: each caller passes at least stride * Height bytes for an
            // uncompressed picture.
            const uint8_t* s = Bits + stride * row;
            // Y turns a stored row into a picture row, so a bottom-up DIB fills Pixels from the
            // top.
            uint32_t* d = Out.Pixels.data() + static_cast<size_t>(Y(row)) * L.Width;
            // The common depth of photographs and plug-ins' pictures, without a switch a pixel.
            if (L.BitCount == 24) {
                for (int x = 0; x < L.Width; ++x) d[x] = s[3 * x + 2] << 16 | s[3 * x + 1] << 8 | s[3 * x];
                continue;
            }
            for (int x = 0; x < L.Width; ++x) {
                switch (L.BitCount) {
                // The most significant bit is the leftmost pixel. For x = 10 that is byte 1,
                // shifted right by 5.
                case 1: d[x] = Colour(s[x >> 3] >> (7 - (x & 7)) & 1); break;
                // The high nibble is the even pixel and the low nibble the odd one.
                case 4: d[x] = Colour(s[x >> 1] >> ((x & 1) ? 0 : 4) & 15); break;
                case 8: d[x] = Colour(s[x]); break;
                case 16: {
                    const uint32_t p = U16(s + 2 * x);
                    d[x] = R.Get(p) << 16 | G.Get(p) << 8 | B.Get(p);
                    break;
                }
                case 24: d[x] = s[3 * x + 2] << 16 | s[3 * x + 1] << 8 | s[3 * x]; break;
                // Only 32 bits reaches here, as DibLayout allows no other depth.
                default: {
                    const uint32_t p = U32(s + 4 * x);
                    d[x] = R.Get(p) << 16 | G.Get(p) << 8 | B.Get(p);
                }
                }
            }
        }
    }

    // Run-length rows: every read is checked against the data's end, every write against the
    // picture; pixels the data skips keep the first palette colour.
    void RunLength(TDibImage& Out) const
    {
        const bool four = L.Compression == BI_RLE4;
        int x = 0, row = 0;
        size_t i = 0;
        // Writes outside the picture are dropped, but x still advances, so the rest of an
        // overflowing run stays dropped too.
        auto put = [&](unsigned Index) {
            if (x < L.Width && row < L.Height) Out.Pixels[static_cast<size_t>(Y(row)) * L.Width + x] = Colour(Index);
            ++x;
        };
        // Each record is two bytes. Decoding stops at the end of the data or once the rows pass
        // the picture.
        while (i + 1 < BitsSize && row < L.Height) {
            const unsigned n = Bits[i], v = Bits[i + 1];
            i += 2;
            if (n > 0) {
                // An encoded run repeats v n times; in RLE4 it alternates the high and low nibble.
                // n = 3, v = 0x12 gives 1, 2, 1.
                for (unsigned k = 0; k < n; ++k) put(four ? (k & 1 ? v & 15 : v >> 4) : v);
                continue;
            }
            // A zero count is an escape: 0 ends the line, 1 ends the picture, 2 moves by the next
            // two bytes, and 3 or more starts an absolute run of v pixels.
            if (v == 0) {
                x = 0;
                ++row;
            } else if (v == 1) {
                break;
            } else if (v == 2) {
                if (i + 1 >= BitsSize) break;
                x += Bits[i];
                row += Bits[i + 1];
                i += 2;
            } else {
                // An RLE4 absolute run of 5 pixels takes 3 bytes, which the step below pads to 4.
                const size_t bytes = four ? (v + 1) / 2 : v;
                if (i + bytes > BitsSize) break;
                for (unsigned k = 0; k < v; ++k) put(four ? (k & 1 ? Bits[i + k / 2] & 15 : Bits[i + k / 2] >> 4) : Bits[i + k]);
                // Absolute runs end on an even byte offset.
                i += (bytes + 1) & ~size_t{1};
            }
        }
    }
};

// Builds into a local image and moves it into Out only at the end, so Out is untouched on failure.
// An allocation failure for the palette or the pixels gives false.
bool Decode(const TDibLayout& L, const uint8_t* Info, const uint8_t* Bits, size_t BitsSize, TDibImage& Out)
{
    TDecoder d{L, Info, Bits, BitsSize, {}, {}, {}, {}};
    TDibImage image;
    try {
        d.ReadColours(U32(Info));
        // Every pixel starts as palette colour 0, which is what the pixels an RLE stream skips
        // keep.
        image.Pixels.assign(static_cast<size_t>(L.Width) * L.Height, d.Colour(0));
    } catch (const std::bad_alloc&) {
        return false;
    }
    image.Width = L.Width;
    image.Height = L.Height;
    if (L.Compression == BI_RLE8 || L.Compression == BI_RLE4)
        d.RunLength(image);
    else
        d.Rows(image);
    Out = std::move(image);
    return true;
}

}  // namespace

// Reads only the header itself (InfoSize >= size). The palette and masks are counted in
// HeaderBytes, and the callers check that against their blocks.
bool DibLayout(const uint8_t* Info, size_t InfoSize, TDibLayout& Layout)
{
    if (!Info || InfoSize < 4) return false;
    const uint32_t size = U32(Info);
    if (!KnownHeaderSize(size) || InfoSize < size) return false;
    TDibLayout l;
    int64_t width = 0, height = 0;
    unsigned planes = 0;
    uint32_t used = 0;
    if (size == 12) {
        // Core-header sizes are unsigned 16-bit, so such a picture is never top-down.
        width = U16(Info + 4);
        height = U16(Info + 6);
        planes = U16(Info + 8);
        l.BitCount = U16(Info + 10);
    } else {
        // Info-header sizes are signed 32-bit; a negative height marks a top-down picture.
        width = static_cast<int32_t>(U32(Info + 4));
        height = static_cast<int32_t>(U32(Info + 8));
        planes = U16(Info + 12);
        l.BitCount = U16(Info + 14);
        l.Compression = U32(Info + 16);
        used = U32(Info + 32);
    }
    if (height < 0) {
        l.TopDown = true;
        height = -height;
    }
    // The product is taken in 64 bits, so it cannot overflow. The pixel limit also keeps the later
    // casts to int and size_t arithmetic small.
    if (width <= 0 || height <= 0 || planes != 1 || width * height > MaxPicturePixels) return false;
    const int bits = l.BitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    switch (l.Compression) {
    case BI_RGB: break;
    case BI_RLE8:
    case BI_RLE4:
        // Run-length pictures are stored from the bottom, and only with their own depth.
        if (l.TopDown || bits != (l.Compression == BI_RLE8 ? 8 : 4)) return false;
        break;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        // In the OS/2 header the same number means another coding.
        if ((bits != 16 && bits != 32) || size == 64) return false;
        break;
    default: return false;
    }
    l.Width = static_cast<int>(width);
    l.Height = static_cast<int>(height);
    size_t header = size;
    // Three mask words (12 bytes) follow a 40-byte header; the alpha variant adds a fourth (16
    // bytes).
    if (size == 40 && l.Compression == BI_BITFIELDS) header += 12;
    if (size == 40 && l.Compression == BI_ALPHABITFIELDS) header += 16;
    // Only depths up to 8 bits have a palette. A used count of 0 means the full 2^bits. A 4-bit
    // core header gives 16 * 3 = 48 bytes, so HeaderBytes is 60.
    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        if (used > most) return false;
        header += (used ? used : most) * (size == 12 ? 3 : 4);
    }
    l.HeaderBytes = header;
    if (l.Compression == BI_RLE8 || l.Compression == BI_RLE4) {
        // RLE data has no size of its own but the header's image size. The core header has none,
        // so it is refused.
        l.BitsBytes = size == 12 ? 0 : U32(Info + 20);
        if (l.BitsBytes == 0) return false;
    } else {
        // Uncompressed rows: stride times height.
        l.BitsBytes = ((static_cast<size_t>(l.Width) * bits + 31) / 32) * 4 * static_cast<size_t>(l.Height);
    }
    Layout = l;
    return true;
}

bool DecodeDib(const uint8_t* Info, size_t InfoSize, const uint8_t* Bits, size_t BitsSize, TDibImage& Out)
{
    TDibLayout l;
    if (!DibLayout(Info, InfoSize, l) || InfoSize < l.HeaderBytes || !Bits || BitsSize < l.BitsBytes) return false;
    // Only BitsBytes are handed on, so the decoder never reads further into Bits even when
    // BitsSize is larger.
    return Decode(l, Info, Bits, l.BitsBytes, Out);
}

bool DecodeBmp(const uint8_t* Data, size_t Size, TDibImage& Out)
{
    constexpr size_t fileHeader = 14;
    // A 14-byte file header starting with "BM", then at least a core header.
    if (!Data || Size < fileHeader + 12 || Data[0] != 'B' || Data[1] != 'M') return false;
    const uint8_t* info = Data + fileHeader;
    const size_t infoSize = Size - fileHeader;
    TDibLayout l;
    if (!DibLayout(info, infoSize, l) || infoSize < l.HeaderBytes) return false;
    // The rows start where the file header says, after the header and palette and inside the file.
    const size_t offset = U32(Data + 10);
    // An offset at or past the end would leave no pixel bytes at all.
    if (offset < fileHeader + l.HeaderBytes || offset >= Size) return false;
    const size_t available = Size - offset;
    if (l.Compression == BI_RLE8 || l.Compression == BI_RLE4) {
        // A short RLE stream is decoded as far as the file goes. Short uncompressed rows are
        // refused instead.
        if (l.BitsBytes > available) l.BitsBytes = available;
    } else if (l.BitsBytes > available) {
        return false;
    }
    return Decode(l, info, Data + offset, l.BitsBytes, Out);
}
