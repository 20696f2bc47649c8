// The JPEG reader's own texts: why a picture is not readable, in code page 932.
#include "vcl/Jpeg.h"

namespace vclmsg {
const char* const SJpegNotJpeg = "JPEG 形式のファイルではありません。";
const char* const SJpegUnsupported = "この種類の JPEG には対応していません。";
const char* const SJpegDamaged = "JPEG のデータが壊れています。";
const char* const SJpegTruncated = "ファイルが途中で終わっています。";
const char* const SJpegTooManyScans = "スキャンの数が多すぎます（%d を超えています）。";
const char* const SJpegEmpty = "画像の幅か高さが 0 です。";
const char* const SJpegTooLarge = "画像が大きすぎます（%d x %d）。";
}  // namespace vclmsg
