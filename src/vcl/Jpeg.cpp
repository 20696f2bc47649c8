// JPEG decoding through libjpeg with an error manager that returns instead of exiting, shrinking while decoding; decoded DIBs onto bitmaps.
#include "vcl/Jpeg.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "vcl/GraphicsQt_p.h"
#include "vcl/SysUtils.h"

namespace {

// Why a picture is refused; the user is told in the words of RefusalText.
enum TRefusal { rfNone, rfNotJpeg, rfUnsupported, rfDamaged, rfTruncated, rfTooManyScans, rfEmpty, rfTooLarge };

// libjpeg's default error handling ends the process; this one jumps back to the decoder.
struct TErrorManager {
    jpeg_error_mgr Pub;
    jmp_buf Jump;
    bool Truncated;
    TRefusal Refusal;
};

// Every scan of a progressive picture passes over all of its blocks again, so a few bytes that
// repeat a scan header cost as much as a whole picture each: past MaxJpegScans the picture
// counts as damaged. libjpeg calls this between the steps of reading its input.
void CountScans(j_common_ptr Info)
{
    if (!Info->is_decompressor) return;
    if (reinterpret_cast<j_decompress_ptr>(Info)->input_scan_number > MaxJpegScans) {
        reinterpret_cast<TErrorManager*>(Info->err)->Refusal = rfTooManyScans;
        longjmp(reinterpret_cast<TErrorManager*>(Info->err)->Jump, 1);
    }
}

void ErrorExit(j_common_ptr Info)
{
    auto* err = reinterpret_cast<TErrorManager*>(Info->err);
    switch (Info->err->msg_code) {
    case JERR_NO_SOI: err->Refusal = rfNotJpeg; break;
    case JERR_INPUT_EMPTY:
    case JERR_INPUT_EOF: err->Refusal = rfTruncated; break;
    case JERR_NOT_COMPILED:
    case JERR_NOTIMPL:
    case JERR_BAD_PRECISION:
    case JERR_CONVERSION_NOTIMPL: err->Refusal = rfUnsupported; break;
    // Data that ended early, read on as zeros, breaks down further on.
    default: err->Refusal = err->Truncated ? rfTruncated : rfDamaged; break;
    }
    longjmp(err->Jump, 1);
}

void EmitMessage(j_common_ptr Info, int Level)
{
    // Warnings about stray bytes are harmless; data that ends early leaves a grey picture,
    // which is no picture.
    if (Level < 0 && Info->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<TErrorManager*>(Info->err)->Truncated = true;
}

void OutputMessage(j_common_ptr) {}

struct TSource {
    FILE* File = nullptr;
    const uint8_t* Data = nullptr;
    size_t Size = 0;
};

// Reads the header, and unless Out is null decodes the picture shrunk by Denominator; a refusal
// tells why in Why, with the picture's size in Width and Height where the header gave it. No
// object with a destructor lives in this frame: a libjpeg error jumps out of the middle of it.
bool Run(const TSource& Source, int Denominator, QImage* Out, int* Width, int* Height, TRefusal* Why = nullptr)
{
    jpeg_decompress_struct info;
    TErrorManager err;
    jpeg_progress_mgr progress;
    std::memset(&info, 0, sizeof info);
    std::memset(&err, 0, sizeof err);
    std::memset(&progress, 0, sizeof progress);
    progress.progress_monitor = CountScans;
    info.err = jpeg_std_error(&err.Pub);
    err.Pub.error_exit = ErrorExit;
    err.Pub.emit_message = EmitMessage;
    err.Pub.output_message = OutputMessage;
    if (setjmp(err.Jump)) {
        jpeg_destroy_decompress(&info);
        if (Why) *Why = static_cast<volatile TRefusal&>(err.Refusal);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &progress;
    if (Source.File)
        jpeg_stdio_src(&info, Source.File);
    else
        jpeg_mem_src(&info, Source.Data, static_cast<unsigned long>(Source.Size));
    jpeg_read_header(&info, TRUE);
    const int64_t w = info.image_width, h = info.image_height;
    if (w <= 0 || h <= 0 || w * h > MaxPicturePixels || w > 0x7FFFFFFF || h > 0x7FFFFFFF) {
        jpeg_destroy_decompress(&info);
        if (Why) *Why = w <= 0 || h <= 0 ? rfEmpty : rfTooLarge;
        *Width = static_cast<int>(std::min<int64_t>(w, 0x7FFFFFFF));
        *Height = static_cast<int>(std::min<int64_t>(h, 0x7FFFFFFF));
        return false;
    }
    *Width = static_cast<int>(w);
    *Height = static_cast<int>(h);
    if (!Out) {
        jpeg_destroy_decompress(&info);
        return true;
    }
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(Denominator);
    if (Denominator > 1) {
        // A thumbnail is smoothed when it is fitted; the exact transform buys nothing there.
        info.dct_method = JDCT_IFAST;
        info.do_fancy_upsampling = FALSE;
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    *Out = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height), QImage::Format_RGB32);
    if (Out->isNull()) {
        jpeg_destroy_decompress(&info);
        if (Why) *Why = rfTooLarge;
        return false;
    }
    JSAMPARRAY cmykRow = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                          info.output_width * 4, 1)
                              : nullptr;
    // Adobe's CMYK files store the inks inverted.
    const bool inverted = info.saw_Adobe_marker;
    while (info.output_scanline < info.output_height) {
        uchar* line = Out->scanLine(static_cast<int>(info.output_scanline));
        if (!cmyk) {
            JSAMPROW row = line;
            jpeg_read_scanlines(&info, &row, 1);
            continue;
        }
        jpeg_read_scanlines(&info, cmykRow, 1);
        auto* d = reinterpret_cast<QRgb*>(line);
        for (JDIMENSION x = 0; x < info.output_width; ++x) {
            const JSAMPLE* p = cmykRow[0] + 4 * x;
            int c = p[0], m = p[1], y = p[2], k = p[3];
            if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
            d[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (err.Truncated && Why) *Why = rfTruncated;
    return !err.Truncated;
}

// What the user is told of a refused picture of Width x Height.
AnsiString RefusalText(TRefusal Why, int Width, int Height)
{
    switch (Why) {
    case rfNotJpeg: return vclmsg::SJpegNotJpeg;
    case rfUnsupported: return vclmsg::SJpegUnsupported;
    case rfTruncated: return vclmsg::SJpegTruncated;
    case rfTooManyScans: return Format(vclmsg::SJpegTooManyScans, MaxJpegScans);
    case rfEmpty: return vclmsg::SJpegEmpty;
    case rfTooLarge: return Format(vclmsg::SJpegTooLarge, Width, Height);
    default: return vclmsg::SJpegDamaged;
    }
}

int Denominator(TJPEGScale Scale) { return 1 << static_cast<int>(Scale); }

void SetImage(TBitmap* Bitmap, QImage&& Image, TPixelFormat Format)
{
    TBitmapImpl* b = ImplOf(Bitmap);
    b->Image = std::move(Image);
    b->PixelFormat = Format;
}

}  // namespace

void TJPEGImage::LoadFromFile(const AnsiString& FileName)
{
    FILE* f = std::fopen(SysPath(FileName).c_str(), "rb");
    if (!f) throw EFOpenError(Format(vclmsg::SFOpenError, FileName.c_str()));
    int w = 0, h = 0;
    TRefusal why = rfDamaged;
    const bool ok = Run(TSource{f, nullptr, 0}, 1, nullptr, &w, &h, &why);
    std::fclose(f);
    if (!ok) throw EInvalidGraphic(RefusalText(why, w, h));
    FFileName = FileName;
    FWidth = w;
    FHeight = h;
}

void TJPEGImage::AssignTo(TBitmap* Bitmap) const
{
    if (Empty() || !Bitmap) throw EInvalidGraphic(vclmsg::SInvalidBitmap);
    FILE* f = std::fopen(SysPath(FFileName).c_str(), "rb");
    if (!f) throw EFOpenError(Format(vclmsg::SFOpenError, FFileName.c_str()));
    QImage image;
    int w = 0, h = 0;
    TRefusal why = rfDamaged;
    const bool ok = Run(TSource{f, nullptr, 0}, Denominator(FScale), &image, &w, &h, &why);
    std::fclose(f);
    if (!ok) throw EInvalidGraphic(RefusalText(why, FWidth, FHeight));
    SetImage(Bitmap, std::move(image), pf24bit);
}

bool ReadJpegSize(const AnsiString& FileName, int& Width, int& Height)
{
    FILE* f = std::fopen(SysPath(FileName).c_str(), "rb");
    if (!f) return false;
    int w = 0, h = 0;
    const bool ok = Run(TSource{f, nullptr, 0}, 1, nullptr, &w, &h);
    std::fclose(f);
    if (ok) Width = w, Height = h;
    return ok;
}

bool DecodeJpeg(const uint8_t* Data, size_t Size, int ScaleDenominator, TBitmap* Bitmap)
{
    if (!Data || Size == 0 || !Bitmap) return false;
    if (ScaleDenominator != 1 && ScaleDenominator != 2 && ScaleDenominator != 4 && ScaleDenominator != 8) return false;
    QImage image;
    int w = 0, h = 0;
    if (!Run(TSource{nullptr, Data, Size}, ScaleDenominator, &image, &w, &h)) return false;
    SetImage(Bitmap, std::move(image), pf24bit);
    return true;
}

void AssignDibImage(TBitmap* Bitmap, const TDibImage& Image)
{
    QImage image(Image.Width, Image.Height, QImage::Format_RGB32);
    if (image.isNull()) throw EInvalidGraphic(vclmsg::SInvalidBitmap);
    for (int y = 0; y < Image.Height; ++y) {
        auto* d = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uint32_t* s = Image.Pixels.data() + static_cast<size_t>(y) * Image.Width;
        for (int x = 0; x < Image.Width; ++x) d[x] = 0xFF000000u | s[x];
    }
    SetImage(Bitmap, std::move(image), pf24bit);
}

void TakeBitmap(TBitmap* Dest, TBitmap* Source)
{
    if (!Dest || !Source || Dest == Source) return;
    TBitmapImpl* s = ImplOf(Source);
    SetImage(Dest, std::move(s->Image), s->PixelFormat);
    s->Image = QImage();
}

void SmoothStretch(TBitmap* Source, int Width, int Height, TBitmap* Dest)
{
    if (!Source || !Dest || Width <= 0 || Height <= 0) return;
    const QImage& src = ImplOf(Source)->Image;
    QImage out = src.size() == QSize(Width, Height)
                     ? src.copy()
                     : src.scaled(Width, Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    SetImage(Dest, out.convertToFormat(QImage::Format_RGB32), ImplOf(Source)->PixelFormat);
}

bool WritePictureFile(TBitmap* Bitmap, const AnsiString& FileName, const char* Format, int Quality)
{
    if (!Bitmap || Bitmap->Empty()) return false;
    return ImplOf(Bitmap)->Image.save(QString::fromStdString(SysPath(FileName)), Format, Quality);
}

bool ToolkitReadScaled(const AnsiString& FileName, int Width, int Height, TBitmap* Bitmap)
{
    QImageReader reader(QString::fromStdString(SysPath(FileName)));
    reader.setScaledSize(QSize(Width, Height));
    QImage image = reader.read();
    if (image.isNull() || !Bitmap) return false;
    SetImage(Bitmap, image.convertToFormat(QImage::Format_RGB32), pf24bit);
    return true;
}
