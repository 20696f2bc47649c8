// The picture helper: loader choice, placeholder, fitting, gradients, outlined text, icons, the BMP and JPEG readers on good and bad files.
#include <sys/stat.h>

#include "FilesTesting.h"
#include "files/Tanypicture.h"
#include "vcl/Dib.h"
#include "vcl/SysUtils.h"

using namespace files_testing;

namespace {

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    TempDir Dir;
    TAnyPicture Pictures;
};

// Checks the placeholder drawn for unreadable pictures: exact size W x H, at least one black pixel
// in the top-left corner of up to 16 x 16, and a white bottom-right pixel. For the 200 x 120
// thumbnail below, the corner scanned is 16 x 16 and the white pixel is at (199, 119).
bool IsPlaceholder(TBitmap& B, int W, int H)
{
    if (B.Width() != W || B.Height() != H) return false;
    int black = 0;
    for (int y = 0; y < std::min(H, 16); ++y)
        for (int x = 0; x < std::min(W, 16); ++x) black += Pixel(B, x, y) == clBlack;
    return black > 0 && Pixel(B, W - 1, H - 1) == clWhite;
}

TEST_F(PictureTest, TheUpperCasedExtensionChoosesTheLoader)
{
    // JPEG bytes under every name: only the JPEG loader reads them (the plug-ins and the BMP
    // reader refuse JPEG data), so success tells which loader was chosen.
    const AnsiString jpeg = PictureFile(Dir, "src.jpg", 8, 6, clRed);
    const std::string bytes = Dir.Read("src.jpg");
    const struct {
        const char* Name;
        bool Jpeg;
    } cases[] = {{"photo.jpeg", true}, {"PHOTO.JPG", true}, {"a.Jpg", true}, {"a.jpe", false},
                 {"a.gif", false},     {"a.bmp", false},    {"A.BMP", false}, {"noext", false}};
    for (const auto& c : cases) {
        Dir.Write(c.Name, bytes);
        TBitmap b;
        EXPECT_EQ(Pictures.LoadPicture(Dir.File(c.Name), &b), c.Jpeg) << c.Name;
        // A failed load still leaves a bitmap, the 32-pixel-wide placeholder, so the width tells
        // the 8 x 6 JPEG from a refusal. Per these cases only .jpeg and .jpg in any letter case
        // reach the JPEG loader; .jpe does not.
        EXPECT_EQ(b.Width(), c.Jpeg ? 8 : 32) << c.Name;
    }
    // And BMP bytes go to the BMP reader only under .bmp in any letter case.
    const std::string bmp = Bmp(2, 1, 24, 0, "", std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8));
    for (const char* name : {"b.bmp", "B.BMP", "b.Bmp"}) {
        Dir.Write(name, bmp);
        TBitmap b;
        EXPECT_TRUE(Pictures.LoadPicture(Dir.File(name), &b)) << name;
        EXPECT_EQ(Pixel(b, 0, 0), clRed);
        EXPECT_EQ(Pixel(b, 1, 0), clLime);
    }
}

TEST_F(PictureTest, AnUnreadablePictureLeavesThePlaceholder)
{
    TBitmap b;
    EXPECT_FALSE(Pictures.LoadPicture(Dir.File("missing.jpg"), &b));
    EXPECT_TRUE(IsPlaceholder(b, 32, 32));
    // A failed thumbnail leaves the placeholder at the requested 200 x 120, while LoadThumbnailEx
    // below leaves the 32 x 32 one and reports both sizes as -1.
    EXPECT_FALSE(Pictures.LoadThumbnail(Dir.File("missing.png"), &b, {200, 120, 0, 1}));
    EXPECT_TRUE(IsPlaceholder(b, 200, 120));
    int w = 0, h = 0;
    EXPECT_FALSE(Pictures.LoadThumbnailEx(Dir.File("missing.bmp"), &b, {200, 120, 0, 1}, w, h));
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    EXPECT_TRUE(IsPlaceholder(b, 32, 32));
    EXPECT_FALSE(Pictures.GetPictureSize(Dir.File("missing.gif"), w, h));
    EXPECT_EQ(w, -1);

    // Empty, truncated, corrupt and oversized files: a placeholder, never a crash.
    const std::string jpeg = Dir.Read(PictureFile(Dir, "good.jpg", 64, 48, clBlue).substr(Dir.Path().size()));
    std::string huge = jpeg;
    // 0xFF 0xC0 is the JPEG baseline frame marker; after it come a 2-byte length and a precision
    // byte, so bytes i+5..i+6 hold the height and i+7..i+8 the width. Writing FF DC into both
    // gives 0xFFDC = 65,500. The bound i + 8 < size keeps every index written inside the string.
    for (size_t i = 0; i + 8 < huge.size(); ++i)
        if (static_cast<unsigned char>(huge[i]) == 0xFF && static_cast<unsigned char>(huge[i + 1]) == 0xC0) {
            huge[i + 5] = huge[i + 7] = static_cast<char>(0xFF);  // 65,500 square
            huge[i + 6] = huge[i + 8] = static_cast<char>(0xDC);
            break;
        }
    std::string corrupt = jpeg;
    // Overwrites the second half with 0xFF bytes but stops two bytes short of the end, so the
    // file's final two bytes are left as they were.
    for (size_t i = jpeg.size() / 2; i < jpeg.size() - 2; ++i) corrupt[i] = static_cast<char>(0xFF);
    const struct {
        const char* Name;
        std::string Bytes;
    } bad[] = {{"empty.jpg", ""},
               {"cut.jpg", jpeg.substr(0, jpeg.size() / 2)},
               {"corrupt.jpg", corrupt},
               {"huge.jpg", huge},
               {"empty.bmp", ""},
               {"text.png", "not a picture"}};
    for (const auto& c : bad) {
        Dir.Write(c.Name, c.Bytes);
        TBitmap p;
        EXPECT_FALSE(Pictures.LoadPicture(Dir.File(c.Name), &p)) << c.Name;
        EXPECT_TRUE(IsPlaceholder(p, 32, 32)) << c.Name;
        EXPECT_FALSE(Pictures.LoadThumbnail(Dir.File(c.Name), &p, {32, 32, 0, 1})) << c.Name;
    }
    // Even asking only for the size fails for the oversized header, although its dimensions can be
    // read.
    EXPECT_FALSE(Pictures.GetPictureSize(Dir.File("huge.jpg"), w, h));
}

TEST_F(PictureTest, AJpegWithMoreScansThanAnyEncoderWritesIsDamaged)
{
    // Each repeated scan costs a pass over the whole picture: the decoder gives up by the count
    // of scans, so a few kilobytes cannot keep it busy for minutes.
    const struct {
        int Scans;
        bool Read;
    } cases[] = {{1, true}, {MaxJpegScans, true}, {MaxJpegScans + 1, false}, {2000, false}};
    for (const auto& c : cases) {
        const std::string bytes = RepeatedScanJpeg(16, 8, c.Scans);
        TBitmap b;
        EXPECT_EQ(DecodeJpeg(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 1, &b), c.Read) << c.Scans;
        // (15, 7) is the last pixel of the 16 x 8 picture.
        if (c.Read) { EXPECT_EQ(Pixel(b, 15, 7), RGBToColor(128, 128, 128)) << c.Scans; }
        // Through the picture helper: the placeholder for the damaged one, at any size asked.
        Dir.Write("scans.jpg", bytes);
        TBitmap p;
        EXPECT_EQ(Pictures.LoadPicture(Dir.File("scans.jpg"), &p), c.Read) << c.Scans;
        EXPECT_EQ(Pictures.LoadThumbnail(Dir.File("scans.jpg"), &p, {32, 32, 0, 1}), c.Read) << c.Scans;
        if (!c.Read) { EXPECT_TRUE(IsPlaceholder(p, 32, 32)) << c.Scans; }
    }
}

TEST_F(PictureTest, FittingFollowsThePicturesLongerSideWithIntegerArithmetic)
{
    // TFitSize starts with the box's Width and Height; 0 leaves that side free. Traced from the
    // cases: 300 x 200 into 100 gives 200*100/300 = 66, truncated. The third field 1 enlarges
    // small pictures (20 x 10 into 32 becomes 32 x 16). With the fourth field 0 the final size is
    // the box (100 x 100, or 100 x 50 for a 100 x 50 box); with 1 it stays the scaled size. A side
    // never drops below 1 (1000 x 1 gives 10 x 1).
    const struct {
        int W, H;
        TAnyPicture::TFitSize Fit;
        int SW, SH, FW, FH;
    } cases[] = {
        {300, 200, {100, 0, 0, 0}, 100, 66, 100, 66},   {300, 200, {0, 0, 0, 0}, 300, 200, 300, 200},
        {300, 200, {100, 100, 0, 1}, 100, 66, 100, 66}, {300, 200, {100, 100, 0, 0}, 100, 66, 100, 100},
        {300, 200, {100, 50, 0, 0}, 100, 66, 100, 50},  {20, 10, {32, 32, 0, 1}, 20, 10, 20, 10},
        {20, 10, {32, 32, 1, 1}, 32, 16, 32, 16},       {200, 300, {100, 100, 0, 1}, 66, 100, 66, 100},
        {300, 50, {0, 40, 0, 0}, 240, 40, 240, 40},     {10, 20, {0, 40, 0, 0}, 10, 20, 10, 20},
        {10, 20, {0, 40, 1, 0}, 20, 40, 20, 40},        {1000, 1, {10, 10, 0, 1}, 10, 1, 10, 1},
        {150, 20, {100, 100, 0, 1}, 100, 13, 100, 13},  {20, 150, {100, 100, 0, 0}, 13, 100, 100, 100},
    };
    for (const auto& c : cases) {
        const auto p = TAnyPicture::PlanFit(c.W, c.H, c.Fit);
        EXPECT_EQ(p.ScaledWidth, c.SW) << c.W << "x" << c.H << " into " << c.Fit.Width << "x" << c.Fit.Height;
        EXPECT_EQ(p.ScaledHeight, c.SH) << c.W << "x" << c.H;
        EXPECT_EQ(p.FinalWidth, c.FW) << c.W << "x" << c.H;
        EXPECT_EQ(p.FinalHeight, c.FH) << c.W << "x" << c.H;
    }
    // Into a box, without cropping: the picture at the top, white below it.
    TBitmap b;
    Solid(b, 300, 200, clRed);
    // 300 x 200 scales to 100 x 66 at the top of a 100 x 100 box. Row 30 lies inside the picture,
    // and row 80 lies in the white below it.
    Pictures.FitBitmap(&b, {100, 100, 0, 0});
    EXPECT_EQ(b.Width(), 100);
    EXPECT_EQ(b.Height(), 100);
    EXPECT_EQ(Pixel(b, 50, 30), clRed);
    EXPECT_EQ(Pixel(b, 50, 80), clWhite);
}

TEST_F(PictureTest, ThumbnailsReportTheSizeBeforeFitting)
{
    const AnsiString photo = PictureFile(Dir, "photo.jpg", 640, 480, clGreen);
    TBitmap b;
    int w = 0, h = 0;
    // Reported sizes are the original 640 x 480, while the bitmap is 100 x 480*100/640 = 75.
    ASSERT_TRUE(Pictures.LoadThumbnailEx(photo, &b, {100, 100, 0, 1}, w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(b.Width(), 100);
    EXPECT_EQ(b.Height(), 75);
    // A large picture shrunk while decoding still comes to exactly the fitted size.
    const AnsiString big = PictureFile(Dir, "big.jpg", 1600, 1200, clBlue);
    // 1600 x 1200 into a 32 box gives 32 x 1200*32/1600 = 24.
    ASSERT_TRUE(Pictures.LoadThumbnail(big, &b, {32, 32, 0, 1}));
    EXPECT_EQ(b.Width(), 32);
    EXPECT_EQ(b.Height(), 24);
    const TColor c = Pixel(b, 16, 12);
    // TColor keeps blue in bits 16 to 23, so this checks that the blue picture's centre stays
    // strongly blue after shrinking.
    EXPECT_GT((c >> 16) & 0xFF, 200);
    EXPECT_TRUE(Pictures.GetPictureSize(big, w, h));
    EXPECT_EQ(w, 1600);
    EXPECT_EQ(h, 1200);
    // Loading the full picture afterwards is not affected by the earlier thumbnail.
    ASSERT_TRUE(Pictures.LoadPicture(big, &b));
    EXPECT_EQ(b.Width(), 1600);
}

TEST_F(PictureTest, GradientsPaintTheStepsBetweenTheEndColours)
{
    const struct {
        int Direction;
        int W, H;
        std::vector<int> Greys;  // along the columns (0, 1) or rows (2, 3)
    } cases[] = {{0, 3, 2, {63, 127, 191}}, {1, 3, 2, {191, 127, 63}}, {2, 2, 3, {63, 127, 191}},
                 {3, 2, 3, {191, 127, 63}}};
    for (const auto& c : cases) {
        TBitmap b;
        Solid(b, 10, 10, clRed);
        Pictures.GradientFill(b.Canvas(), Rect(2, 2, 2 + c.W, 2 + c.H), clBlack, clWhite, c.Direction);
        for (size_t i = 0; i < c.Greys.size(); ++i) {
            // Columns are sampled along row 3 and rows along column 3, both inside the rectangle
            // that starts at (2, 2).
            const int x = c.Direction < 2 ? 2 + static_cast<int>(i) : 3, y = c.Direction < 2 ? 3 : 2 + static_cast<int>(i);
            EXPECT_EQ(Pixel(b, x, y), RGBToColor(c.Greys[i], c.Greys[i], c.Greys[i])) << c.Direction << " " << i;
        }
        EXPECT_EQ(Pixel(b, 1, 1), clRed);  // outside the rectangle
    }
}

TEST_F(PictureTest, OutlinedTextDrawsItsShadowOnlyForKnownKinds)
{
    // Each call draws "Ab" on a fresh 40 x 24 blue bitmap with the given kind, so the results can
    // be compared pixel by pixel.
    auto draw = [this](unsigned Kind) {
        auto b = std::make_unique<TBitmap>();
        Solid(*b, 40, 24, clBlue);
        b->Canvas()->Font()->SetSize(10);
        Pictures.DrawOutlinedText(b->Canvas(), 8, 4, "Ab", clRed, clWhite, Kind, 1, true);
        return b;
    };
    auto count = [](TBitmap& B, TColor C) {
        int n = 0;
        for (int y = 0; y < B.Height(); ++y)
            for (int x = 0; x < B.Width(); ++x) n += Pixel(B, x, y) == C;
        return n;
    };
    auto differing = [](TBitmap& A, TBitmap& B) {
        int n = 0;
        for (int y = 0; y < A.Height(); ++y)
            for (int x = 0; x < A.Width(); ++x) n += Pixel(A, x, y) != Pixel(B, x, y);
        return n;
    };
    // Kind 7 must match plain bold white text drawn with a clear brush, so it adds nothing. Kinds
    // 0, 1 and 4 must change some pixels.
    auto plain = draw(7);
    TBitmap text;
    Solid(text, 40, 24, clBlue);
    text.Canvas()->Font()->SetSize(10);
    text.Canvas()->Font()->SetStyle(fsBold);
    text.Canvas()->Brush()->SetStyle(bsClear);
    text.Canvas()->Font()->SetColor(clWhite);
    text.Canvas()->TextOut(8, 4, "Ab");
    EXPECT_EQ(differing(*plain, text), 0);
    EXPECT_GT(count(*plain, clWhite), 0);
    // The call leaves the canvas with a clear brush and a bold font.
    EXPECT_EQ(plain->Canvas()->Brush()->Style(), bsClear);
    EXPECT_TRUE(plain->Canvas()->Font()->Style() & fsBold);
    for (unsigned kind : {0u, 1u, 4u}) EXPECT_GT(differing(*draw(kind), *plain), 0) << kind;
}

TEST_F(PictureTest, IconsComeFromTheThemeAndFromBitmaps)
{
    const AnsiString png = PictureFile(Dir, "a.png", 4, 4, clRed, "PNG");
    TIcon small, large, none;
    Pictures.GetSmallIcon(&small, png);
    // The folder path is passed without its trailing separator.
    Pictures.GetLargeIcon(&large, Dir.Path().substr(0, Dir.Path().size() - 1));
    // A missing file gives an empty icon rather than a generic one.
    Pictures.GetSmallIcon(&none, Dir.File("missing.png"));
    EXPECT_EQ(small.Width(), 16);
    EXPECT_EQ(large.Width(), 32);
    EXPECT_TRUE(none.Empty());

    TBitmap b;
    Solid(b, 20, 10, clRed);
    b.Canvas()->SetPixels(0, 0, clBlack);
    // BitmapToIcon resizes the bitmap in place. The 20 x 10 red picture becomes 32 x 32, and (25,
    // 25), outside the original, is filled white.
    auto icon = Pictures.BitmapToIcon(&b);
    EXPECT_EQ(b.Width(), 32);
    EXPECT_EQ(b.Height(), 32);
    EXPECT_EQ(Pixel(b, 25, 25), clWhite);
    ASSERT_FALSE(icon->Empty());
    TBitmap shown;
    icon->ToBitmap(&shown, clLime);
    // The black pixel set at (0, 0) turns transparent, so the clLime background shows through.
    EXPECT_EQ(Pixel(shown, 0, 0), clLime);  // pure black is transparent
    EXPECT_EQ(Pixel(shown, 5, 5), clRed);
    EXPECT_EQ(Pixel(shown, 25, 25), clWhite);
}

TEST(BmpReader, ReadsEveryDepthCodingAndRowOrder)
{
    // BMP rows are stored bottom-up unless the height is negative, and each row is padded to 4
    // bytes. In the 1-bit case the first stored row, 0x40, holds bits 0 and 1, which is red then
    // green on the bottom row.
    const uint32_t red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF;
    const std::string pal2 = Palette({red, green}), pal4 = Palette({red, green, blue, white});
    auto masks = [](uint32_t R, uint32_t G, uint32_t B) {
        std::string s(12, '\0');
        Put32(s, 0, R);
        Put32(s, 4, G);
        Put32(s, 8, B);
        return s;
    };
    const struct {
        const char* Name;
        std::string File;
        std::vector<uint32_t> Top, Bottom;  // two rows of two pixels each, top first
    } cases[] = {
        {"1 bit", Bmp(2, 2, 1, 0, pal2, std::string("\x40\0\0\0\x80\0\0\0", 8)), {green, red}, {red, green}},
        {"4 bit", Bmp(2, 2, 4, 0, pal4, std::string("\x23\0\0\0\x01\0\0\0", 8), 4), {red, green}, {blue, white}},
        {"8 bit top-down", Bmp(2, -2, 8, 0, pal4, std::string("\x00\x01\0\0\x02\x03\0\0", 8), 4), {red, green},
         {blue, white}},
        {"16 bit 5-5-5", Bmp(2, 1, 16, 0, "", std::string("\x00\x7C\xE0\x03", 4)), {red, green}, {}},
        {"16 bit 5-6-5 fields", Bmp(2, 1, 16, 3, masks(0xF800, 0x07E0, 0x001F), std::string("\x00\xF8\x1F\x00", 4)),
         {red, blue}, {}},
        {"24 bit", Bmp(2, 1, 24, 0, "", std::string("\x00\x00\xFF\xFF\x00\x00\0\0", 8)), {red, blue}, {}},
        {"32 bit fields", Bmp(2, 1, 32, 3, masks(0xFF, 0xFF00, 0xFF0000), std::string("\xFF\0\0\0\0\0\xFF\0", 8)),
         {red, blue}, {}},
        {"RLE8", Bmp(2, 2, 8, 1, pal4, std::string("\x02\x02\x00\x00\x01\x00\x01\x01\x00\x01", 10), 4),
         {red, green}, {blue, blue}},
        {"RLE4 absolute", Bmp(2, 2, 4, 2, pal4, std::string("\x00\x03\x10\x20\x00\x00\x02\x33\x00\x01", 10), 4),
         {white, white}, {green, red}},
    };
    for (const auto& c : cases) {
        TDibImage img;
        ASSERT_TRUE(DecodeBmp(reinterpret_cast<const uint8_t*>(c.File.data()), c.File.size(), img)) << c.Name;
        EXPECT_EQ(img.Width, 2) << c.Name;
        EXPECT_EQ(img.Pixels[0], c.Top[0]) << c.Name;
        EXPECT_EQ(img.Pixels[1], c.Top[1]) << c.Name;
        if (!c.Bottom.empty()) {
            EXPECT_EQ(img.Pixels[2], c.Bottom[0]) << c.Name;
            EXPECT_EQ(img.Pixels[3], c.Bottom[1]) << c.Name;
        }
    }
}

TEST(BmpReader, RefusesHeadersThatLieAboutTheFile)
{
    // Offsets follow the standard BMP headers: 10 is the pixel-data offset, 14 the info-header
    // size, 18 the width, 22 the height, 26 the planes, 28 the bits per pixel and 30 the coding.
    // An offset of 20 falls inside the 54 header bytes.
    const std::string rows("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
    const std::string good = Bmp(2, 1, 24, 0, "", rows);
    auto patched = [&](size_t At, uint32_t V) {
        std::string s = good;
        Put32(s, At, V);
        return s;
    };
    auto patched16 = [&](size_t At, uint16_t V) {
        std::string s = good;
        Put16(s, At, V);
        return s;
    };
    const struct {
        const char* Name;
        std::string File;
    } cases[] = {
        {"offset past the end", patched(10, 4000)},
        {"offset inside the header", patched(10, 20)},
        {"rows cut short", good.substr(0, good.size() - 3)},
        {"zero width", patched(18, 0)},
        {"zero height", patched(22, 0)},
        {"negative width", patched(18, static_cast<uint32_t>(-2))},
        {"over the pixel limit", patched(22, 200'000'000)},
        {"two planes", patched16(26, 2)},
        {"7 bits", patched16(28, 7)},
        {"unknown coding", patched(30, 9)},
        {"unknown header size", patched(14, 41)},
        {"palette larger than the depth", Bmp(2, 1, 1, 0, Palette({0, 0, 0}), rows, 3)},
        {"palette past the offset", Bmp(2, 1, 8, 0, "", std::string(4, '\0'), 200)},
        {"top-down run lengths", Bmp(2, -1, 8, 1, Palette({0}), std::string("\x02\x00\x00\x01", 4), 1)},
        {"not a bitmap", "GIF89a"},
    };
    for (const auto& c : cases) {
        TDibImage img;
        EXPECT_FALSE(DecodeBmp(reinterpret_cast<const uint8_t*>(c.File.data()), c.File.size(), img)) << c.Name;
    }
    // Run lengths that run off the picture or the data stop there.
    const std::string wild = Bmp(2, 2, 8, 1, Palette({0xFF, 0xFF00}), std::string("\xFF\x01\x00\x02\x50\x50\x00\x05\x01", 9), 2);
    TDibImage img;
    EXPECT_TRUE(DecodeBmp(reinterpret_cast<const uint8_t*>(wild.data()), wild.size(), img));
}

}  // namespace
