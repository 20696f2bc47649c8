// The printer object's error messages (kept apart from the Qt side, whose literals stay UTF-8).
#include "vcl/Printers.h"

namespace vclmsg {
const char* const SNoDefaultPrinter = "プリンタが選択されていません";
const char* const SNotPrinting = "印刷中ではありません";
const char* const SPrinting = "印刷は既に実行中です";
}  // namespace vclmsg
