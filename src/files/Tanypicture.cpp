// The picture helper: loader choice by extension, the plug-in search, the placeholder, fitting, outlined text, icons and gradients.
#include "files/Tanypicture.h"

#include <cstdio>

#include "app/Tappinfo.h"
#include "app/UMain.h"
#include "vcl/Forms.h"
#include "vcl/Jpeg.h"
#include "vcl/SysUtils.h"
#include "win/ImagePlugins.h"
#include "win/MainThread.h"

namespace {

// Ext is expected upper-case and with its dot, as AnsiUpperCase of ExtractFileExt gives it.
bool IsJpegExtension(const AnsiString& Ext) { return Ext == ".JPG" || Ext == ".JPEG"; }

// Why is optional; when it is null, no reason is stored.
void Tell(AnsiString* Why, const AnsiString& Text)
{
    if (Why) *Why = Text;
}

const char* const kMissing = "ファイルが見つかりません。";
const char* const kNoPlugin = "この形式の画像を読めるプラグインがありません。";
const char* const kBusy = "ほかの画像を読み込んでいます。";

// The scaled copy at its size, laid on a white bitmap of the final size at (0, 0).
void ApplyPlan(TBitmap* Bitmap, const TAnyPicture::TFitPlan& Plan)
{
    // There is nothing to do when the bitmap already has both the scaled size and the final size.
    if (Bitmap->Width() == Plan.ScaledWidth && Bitmap->Height() == Plan.ScaledHeight &&
        Plan.ScaledWidth == Plan.FinalWidth && Plan.ScaledHeight == Plan.FinalHeight)
        return;
    TBitmap scaled;
    SmoothStretch(Bitmap, Plan.ScaledWidth, Plan.ScaledHeight, &scaled);
    // The bitmap is resized and filled white after the stretch, so any area beyond the scaled
    // picture, at the right and bottom, is white.
    Bitmap->SetSize(Plan.FinalWidth, Plan.FinalHeight);
    TCanvas* c = Bitmap->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, Plan.FinalWidth, Plan.FinalHeight));
    c->SetCopyMode(cmSrcCopy);
    c->Draw(0, 0, &scaled);
}

}  // namespace

// Chooses which side sets the scale. Worked example for a 32 x 32 box: a 640 x 480 picture exceeds
// both sides and is wider, so it goes to width 32 and height 480 * 32 / 640 = 24. Without cropping
// the final bitmap stays 32 x 32. A picture that fits inside the box keeps its size unless Enlarge
// is set.
TAnyPicture::TFitPlan TAnyPicture::PlanFit(int W, int H, const TFitSize& Fit)
{
    const int w = Fit.Width, h = Fit.Height;
    enum { Keep, ToWidth, ToHeight } mode = Keep;
    if (w == 0 && h == 0) {
        mode = Keep;
    } else if (w == 0) {
        if (Fit.Enlarge || H > h) mode = ToHeight;
    } else if (h == 0) {
        if (Fit.Enlarge || W > w) mode = ToWidth;
    } else if (W > w && H > h) {
        // On a tie (W == H) the height decides.
        mode = W > H ? ToWidth : ToHeight;
    } else if (W > w) {
        mode = ToWidth;
    } else if (H > h) {
        mode = ToHeight;
    } else if (Fit.Enlarge) {
        mode = W > H ? ToWidth : ToHeight;
    }
    TFitPlan p;
    p.ScaledWidth = W;
    p.ScaledHeight = H;
    // Integer product first, then the division; a side never shrinks below one pixel.
    if (mode == ToWidth && W > 0) {
        p.ScaledWidth = w;
        p.ScaledHeight = static_cast<int>(static_cast<int64_t>(H) * w / W);
    } else if (mode == ToHeight && H > 0) {
        p.ScaledWidth = static_cast<int>(static_cast<int64_t>(W) * h / H);
        p.ScaledHeight = h;
    }
    // An extreme ratio such as 1000 x 1 scaled to width 32 gives height 0 here, which is raised to
    // 1.
    p.ScaledWidth = std::max(1, p.ScaledWidth);
    p.ScaledHeight = std::max(1, p.ScaledHeight);
    // A box with a zero side always crops, because that side has no size of its own.
    const bool crop = Fit.CropToPicture || w == 0 || h == 0;
    p.FinalWidth = crop ? p.ScaledWidth : std::max(1, w);
    p.FinalHeight = crop ? p.ScaledHeight : std::max(1, h);
    return p;
}

AnsiString TAnyPicture::PluginFolder()
{
    // Uses the configured plug-in folder when the main window and its settings exist and the
    // folder is not empty; otherwise uses the program folder.
    if (Main && Main->AppInfo && !Main->AppInfo->SusieFolder.empty()) return Main->AppInfo->SusieFolder;
    return ProgramFolder();
}

bool TAnyPicture::Load(const AnsiString& Path, TBitmap* Bitmap, const TFitSize* Fit, int* Width, int* Height,
                       AnsiString* Why)
{
    // Dispatches on the upper-cased extension. JPEG with a fit box takes the scaled-decode path.
    // JPEG without a box, and BMP, load whole. Anything else goes through the plug-ins of
    // PluginFolder(). On failure Width and Height are untouched and Why holds the reason.
    if (!Bitmap) return false;
    if (!FileExists(Path)) {
        Tell(Why, kMissing);
        return false;
    }
    const AnsiString ext = AnsiUpperCase(ExtractFileExt(Path));
    if (IsJpegExtension(ext) && Fit) {
        // A thumbnail is decoded already shrunk by the largest power of two that still leaves
        // at least the fitted size, the size known from the header.
        try {
            TJPEGImage jpeg;
            jpeg.LoadFromFile(Path);
            const int w = jpeg.Width(), h = jpeg.Height();
            const TFitPlan plan = PlanFit(w, h, *Fit);
            // Worked example: 640 x 480 planned to 32 x 24 keeps scale 3, since 80 x 60 is at
            // least 32 x 24. 200 x 150 planned to 160 x 120 falls to scale 0, since even scale 1
            // gives 100 < 160. The reduced lambda rounds up.
            int scale = 3;
            auto reduced = [](int Side, int Scale) { return (Side + (1 << Scale) - 1) >> Scale; };
            while (scale > 0 && (reduced(w, scale) < plan.ScaledWidth || reduced(h, scale) < plan.ScaledHeight)) --scale;
            jpeg.SetScale(static_cast<TJPEGScale>(scale));
            jpeg.AssignTo(Bitmap);
            ApplyPlan(Bitmap, plan);
            // The reported size is the full picture's, taken before scaling.
            if (Width) *Width = w;
            if (Height) *Height = h;
            return true;
        } catch (const Exception& e) {
            Tell(Why, e.Message());
            return false;
        }
    }
    const bool ok = IsJpegExtension(ext) ? LoadJpeg(Path, Bitmap, Why)
                    : ext == ".BMP"      ? LoadBmp(Path, Bitmap, Why)
                                         : LoadBySusie(Path, Bitmap, Why);
    if (!ok) return false;
    // Read before FitBitmap, so callers get the decoded size rather than the fitted one.
    if (Width) *Width = Bitmap->Width();
    if (Height) *Height = Bitmap->Height();
    if (Fit) FitBitmap(Bitmap, *Fit);
    return true;
}

// Negative sizes clamp to 0. The picture is a white box with a small black "×" at (2, 2), which
// has a one-pixel white copy below and to its right.
void TAnyPicture::DrawPlaceholder(TBitmap* Bitmap, int Width, int Height)
{
    if (!Bitmap) return;
    Bitmap->SetSize(std::max(0, Width), std::max(0, Height));
    TCanvas* c = Bitmap->Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, Bitmap->Width(), Bitmap->Height()));
    c->Font()->SetSize(8);
    c->Font()->SetStyle(c->Font()->Style() | fsBold);
    DrawOutlinedText(c, 2, 2, "×", clWhite, clBlack, 4, 1, false);
}

bool TAnyPicture::LoadPicture(const AnsiString& Path, TBitmap* Bitmap, AnsiString* Why)
{
    // A failed load leaves a 32 x 32 placeholder and returns false.
    if (Load(Path, Bitmap, nullptr, nullptr, nullptr, Why)) return true;
    DrawPlaceholder(Bitmap, 32, 32);
    return false;
}

bool TAnyPicture::LoadThumbnail(const AnsiString& Path, TBitmap* Bitmap, TFitSize Fit)
{
    if (Load(Path, Bitmap, &Fit, nullptr, nullptr)) return true;
    // The placeholder takes the fit box's size, so a box with a zero side leaves an empty bitmap.
    DrawPlaceholder(Bitmap, Fit.Width, Fit.Height);
    return false;
}

bool TAnyPicture::LoadThumbnailEx(const AnsiString& Path, TBitmap* Bitmap, TFitSize Fit, int& Width, int& Height,
                                  AnsiString* Why)
{
    if (Load(Path, Bitmap, &Fit, &Width, &Height, Why)) return true;
    // -1 marks an unknown size; the placeholder is 32 x 32 whatever the box.
    Width = Height = -1;
    DrawPlaceholder(Bitmap, 32, 32);
    return false;
}

// Only JPEG and BMP decode without plug-ins; FileThumbnails sends every other kind to its single
// plug-in thread.
bool TAnyPicture::CanDecodeThumbnail(const AnsiString& Path)
{
    const AnsiString ext = AnsiUpperCase(ExtractFileExt(Path));
    return IsJpegExtension(ext) || ext == ".BMP";
}

// Works like Load without fitting, except that the plug-in folder comes in as a parameter instead
// of through PluginFolder(). FileThumbnails reads the folder once on the user-interface thread and
// passes it in.
bool TAnyPicture::DecodePicture(const AnsiString& Path, TBitmap* Bitmap, const AnsiString& PluginFolder, AnsiString* Why)
{
    if (CanDecodeThumbnail(Path)) return Load(Path, Bitmap, nullptr, nullptr, nullptr, Why);
    if (!Bitmap) return false;
    if (!FileExists(Path)) {
        Tell(Why, kMissing);
        return false;
    }
    return LoadByPlugins(PluginFolder, Path, Bitmap, Why);
}

bool TAnyPicture::DecodeThumbnail(const AnsiString& Path, TBitmap* Bitmap, TFitSize Fit, const AnsiString& PluginFolder)
{
    // JPEG and BMP take Load's fitted path, which includes the scaled JPEG decode. Plug-in
    // pictures decode whole and are fitted afterwards.
    if (CanDecodeThumbnail(Path)) return Load(Path, Bitmap, &Fit, nullptr, nullptr);
    if (!DecodePicture(Path, Bitmap, PluginFolder)) return false;
    FitBitmap(Bitmap, Fit);
    return true;
}

bool TAnyPicture::LoadJpeg(const AnsiString& Path, TBitmap* Bitmap, AnsiString* Why)
{
    try {
        TJPEGImage jpeg;
        jpeg.LoadFromFile(Path);
        jpeg.AssignTo(Bitmap);
        return true;
    } catch (const Exception& e) {
        Tell(Why, e.Message());
        return false;
    }
}

bool TAnyPicture::LoadBmp(const AnsiString& Path, TBitmap* Bitmap, AnsiString* Why)
{
    try {
        Bitmap->LoadFromFile(Path);
        return true;
    } catch (const Exception& e) {
        Tell(Why, e.Message());
        return false;
    }
}

bool TAnyPicture::LoadBySusie(const AnsiString& Path, TBitmap* Bitmap, AnsiString* Why)
{
    return LoadByPlugins(PluginFolder(), Path, Bitmap, Why);
}

bool TAnyPicture::LoadByPlugins(const AnsiString& Folder, const AnsiString& Path, TBitmap* Bitmap, AnsiString* Why)
{
    TStringList names;
    // Lists the files in Folder that match the plug-in mask; they are tried in the order listed.
    TMain::ListFiles(&names, Folder, "*.spi;");
    return SearchPlugins(Folder, &names, Path, Bitmap, Why);
}

bool TAnyPicture::SearchPlugins(const AnsiString& Folder, TStrings* Names, const AnsiString& Path, TBitmap* Bitmap,
                                AnsiString* Why)
{
    // Tries each plug-in in turn. One that is not a library or does not support the format passes
    // to the next. A missing picture entry point or a fault closes the file and the search goes
    // on. A missing IsSupported, a busy host or a failed read ends the search. A delivered picture
    // ends it with success.
    if (!Bitmap || !Names) return false;
    // The picture is held open from the start of the search until a plug-in claims it.
    FILE* file = std::fopen(SysPath(Path).c_str(), "rb");
    if (!file) {
        Tell(Why, Format(vclmsg::SFOpenError, Path.c_str()));
        return false;
    }
    auto closeFile = [&file] {
        if (file) std::fclose(file);
        file = nullptr;
    };
    bool result = false;
    // What went wrong with a plug-in that had a go at the picture; none did: none can read it.
    AnsiString why = kNoPlugin;
    for (int i = 0; i < Names->Count(); ++i) {
        // Only the main thread, once the application is running, pumps messages between plug-ins,
        // which keeps the window responsive during a long search.
        if (IsMainThread() && Application && Application->Initialized()) Application->ProcessMessages();
        TPluginResult r = TryImagePlugin(Folder + PathDelim + Names->Get(i), Path);
        const AnsiString plugin = Names->Get(i);
        const char* name = plugin.c_str();
        bool next = true;
        switch (r.Outcome) {
        case TPluginOutcome::NotLibrary:
        case TPluginOutcome::NotSupported: break;
        case TPluginOutcome::NoIsSupported:
            why = Format("プラグイン %s には IsSupported がありません。", name);
            next = false;
            break;
        case TPluginOutcome::Busy:
            why = kBusy;
            next = false;
            break;
        case TPluginOutcome::NoGetPictureInfo:
        case TPluginOutcome::NoGetPicture:
        case TPluginOutcome::Faulted:
            why = r.Outcome == TPluginOutcome::Faulted
                      ? Format("プラグイン %s が異常終了したか、応答しませんでした。", name)
                      : Format("プラグイン %s には %s がありません。", name,
                               r.Outcome == TPluginOutcome::NoGetPicture ? "GetPicture" : "GetPictureInfo");
            // Claimed or not, the host opens the file anew for the next plug-in.
            closeFile();
            break;
        case TPluginOutcome::Failed:
            why = Format("プラグイン %s が画像を読み込めませんでした。", name);
            next = false;
            break;
        case TPluginOutcome::Delivered:
            closeFile();
            try {
                // A picture whose DIB size differs from the size the plug-in reported is drawn at
                // (0, 0) onto a bitmap of the reported size.
                if (r.Picture.Width == r.Width && r.Picture.Height == r.Height) {
                    AssignDibImage(Bitmap, r.Picture);
                } else {
                    TBitmap dib;
                    AssignDibImage(&dib, r.Picture);
                    Bitmap->SetHeight(r.Height);
                    Bitmap->SetWidth(r.Width);
                    Bitmap->Canvas()->SetCopyMode(cmSrcCopy);
                    Bitmap->Canvas()->Draw(0, 0, &dib);
                }
                result = true;
            } catch (const Exception& e) {
                why = e.Message();
                result = false;
            }
            next = false;
            break;
        }
        if (!next) break;
    }
    closeFile();
    // Why is written only on failure; it gets the last reason set, or kNoPlugin when no plug-in
    // took the picture on.
    if (!result) Tell(Why, why);
    return result;
}

bool TAnyPicture::GetPictureSize(const AnsiString& Path, int& Width, int& Height)
{
    // Both sizes are -1 on any failure. For JPEG only the header is read; other kinds decode
    // whole, through the plug-ins where needed.
    Width = Height = -1;
    if (!FileExists(Path)) return false;
    if (IsJpegExtension(AnsiUpperCase(ExtractFileExt(Path)))) return ReadJpegSize(Path, Width, Height);
    TBitmap bitmap;
    if (!Load(Path, &bitmap, nullptr, &Width, &Height)) {
        Width = Height = -1;
        return false;
    }
    return true;
}

void TAnyPicture::FitBitmap(TBitmap* Bitmap, TFitSize Fit)
{
    // An empty bitmap is left as it is; PlanFit never yields a side below 1 pixel.
    if (!Bitmap || Bitmap->Width() <= 0 || Bitmap->Height() <= 0) return;
    ApplyPlan(Bitmap, PlanFit(Bitmap->Width(), Bitmap->Height(), Fit));
}

void TAnyPicture::DrawOutlinedText(TCanvas* Canvas, int X, int Y, const AnsiString& Text, TColor OutlineColor,
                                   TColor TextColor, unsigned Kind, int Offset, bool Bold)
{
    // The outline copies are drawn first and the text goes on top. Afterwards the canvas keeps the
    // clear brush, the text colour and any bold style set here.
    if (!Canvas) return;
    Canvas->Brush()->SetStyle(bsClear);
    if (Bold) Canvas->Font()->SetStyle(Canvas->Font()->Style() | fsBold);
    Canvas->Font()->SetColor(OutlineColor);
    const int d = Offset;
    // Kind 0 draws four outline copies at Offset up, down, left and right. Kinds 1..4 draw one
    // diagonal copy: up-left, up-right, down-left and down-right. Any other Kind draws no outline.
    switch (Kind) {
    case 0:
        Canvas->TextOut(X, Y - d, Text);
        Canvas->TextOut(X, Y + d, Text);
        Canvas->TextOut(X - d, Y, Text);
        Canvas->TextOut(X + d, Y, Text);
        break;
    case 1: Canvas->TextOut(X - d, Y - d, Text); break;
    case 2: Canvas->TextOut(X + d, Y - d, Text); break;
    case 3: Canvas->TextOut(X - d, Y + d, Text); break;
    case 4: Canvas->TextOut(X + d, Y + d, Text); break;
    default: break;
    }
    Canvas->Font()->SetColor(TextColor);
    Canvas->TextOut(X, Y, Text);
}

void TAnyPicture::GetLargeIcon(TIcon* Icon, const AnsiString& Path) { GetShellIcon(Path, false, Icon); }

void TAnyPicture::GetSmallIcon(TIcon* Icon, const AnsiString& Path) { GetShellIcon(Path, true, Icon); }

std::unique_ptr<TIcon> TAnyPicture::BitmapToIcon(TBitmap* Bitmap)
{
    auto icon = std::make_unique<TIcon>();
    // Returns an empty icon for a null bitmap. Otherwise Bitmap itself is fitted in place to the
    // system icon size, so the caller's bitmap changes.
    if (!Bitmap) return icon;
    const int cx = GetSystemMetrics(SM_CXICON), cy = GetSystemMetrics(SM_CYICON);
    FitBitmap(Bitmap, TFitSize{cx, cy, 0, 0});
    TBitmap color, mask;
    color.Assign(Bitmap);
    // Pure black is the fixed transparent colour: those pixels become transparent.
    mask.Assign(Bitmap);
    for (int y = 0; y < mask.Height(); ++y) {
        uint32_t* row = mask.ScanLine(y);
        // The mask is white for pure black, ignoring the top byte, and black for every other
        // colour.
        for (int x = 0; x < mask.Width(); ++x) row[x] = (row[x] & 0xFFFFFF) == 0 ? 0xFFFFFFFFu : 0xFF000000u;
    }
    icon->SetFromBitmaps(&color, &mask);
    return icon;
}

void TAnyPicture::GradientFill(TCanvas* Canvas, const TRect& R, TColor First, TColor Second, int Direction)
{
    const int w = R.Width(), h = R.Height();
    // Direction 1 runs right to left, 2 top to bottom and 3 bottom to top; 0 and any other value
    // run left to right.
    if (!Canvas || w <= 0 || h <= 0) return;
    const bool vertical = Direction == 2 || Direction == 3;
    const int n = vertical ? h : w;
    const TColor a = ColorToRGB(First), b = ColorToRGB(Second);
    auto channel = [](TColor C, int Shift) { return static_cast<int>((C >> Shift) & 0xFF); };
    std::vector<uint32_t> table(static_cast<size_t>(n));
    float inc[3], start[3];
    for (int k = 0; k < 3; ++k) {
        start[k] = static_cast<float>(channel(a, 8 * k));
        // Dividing by n + 1 and stepping from i + 1 means neither end colour is drawn exactly.
        // Worked example: black to white over n = 1 gives the single value 127 in each channel.
        inc[k] = static_cast<float>(channel(b, 8 * k) - channel(a, 8 * k)) / static_cast<float>(n + 1);
    }
    for (int i = 0; i < n; ++i) {
        uint32_t rgb[3];
        for (int k = 0; k < 3; ++k)
            rgb[k] = static_cast<uint8_t>(static_cast<int>(start[k] + static_cast<float>(i + 1) * inc[k]));
        // The low byte of the colour value moves to bits 16..23, which turns the colour value's
        // byte order into the 32-bit scan line's.
        table[static_cast<size_t>(i)] = rgb[0] << 16 | rgb[1] << 8 | rgb[2];
    }
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetSize(w, h);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = bitmap.ScanLine(y);
        if (vertical) {
            // Each row of a vertical gradient has one colour, so the row is filled in one go.
            const uint32_t c = 0xFF000000u | table[static_cast<size_t>(Direction == 2 ? y : n - 1 - y)];
            std::fill(row, row + w, c);
        } else {
            for (int x = 0; x < w; ++x)
                row[x] = 0xFF000000u | table[static_cast<size_t>(Direction == 1 ? n - 1 - x : x)];
        }
    }
    // Drawn with its origin at R's top-left corner, so it covers exactly R.
    Canvas->Draw(R.Left, R.Top, &bitmap);
}
