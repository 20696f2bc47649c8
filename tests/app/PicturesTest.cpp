// Pictures of the program: every icon the windows name by number shows something, with or without the desktop's icon theme, and every view that names icons has the list that holds them.
#include "AppTesting.h"
#include "app/UFileRestoreWizard.h"
#include "app/UPictureStore.h"
#include "app/USplash.h"
#include "builders/Ubuildscriptwindowopen.h"
#include "script/Ucommoncolordlg.h"
#include "stores/Tusertag.h"
#include "stores/Uconfirmtemplate.h"
#include "stores/Ufavoriteedit.h"
#include "stores/Ufavoriteeditor.h"
#include "stores/Uregfavorite.h"
#include "stores/Utemplate.h"
#include "tags/Utagform.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Icons.h"
#include "vcl/ImgList.h"

namespace {

constexpr TColor kBackground = 0xFF00FF;  // a colour no picture uses

// Picture Index of List over kBackground.
void Render(const TImageList* List, int Index, TBitmap& B)
{
    B.SetSize(List->Width(), List->Height());
    B.Canvas()->Brush()->SetColor(kBackground);
    B.Canvas()->FillRect(Rect(0, 0, List->Width(), List->Height()));
    List->Draw(B.Canvas(), 0, 0, Index);
}

// How many pixels of the bitmap differ from Background.
int Inked(const TBitmap& B, TColor Background)
{
    int inked = 0;
    for (int y = 0; y < B.Height(); ++y)
        for (int x = 0; x < B.Width(); ++x) inked += B.Canvas()->Pixels(x, y) != Background;
    return inked;
}

int InkedPixels(const TImageList* List, int Index)
{
    TBitmap b;
    Render(List, Index, b);
    return Inked(b, kBackground);
}

bool SamePicture(const TImageList* List, int A, int B)
{
    TBitmap a, b;
    Render(List, A, a);
    Render(List, B, b);
    for (int y = 0; y < List->Height(); ++y)
        for (int x = 0; x < List->Width(); ++x)
            if (a.Canvas()->Pixels(x, y) != b.Canvas()->Pixels(x, y)) return false;
    return true;
}

void ExpectEveryPictureInked(TMain* M)
{
    for (TImageList* list : {M->SmallIconList, M->MiniIconList}) {
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->Count(); ++i)
            EXPECT_GE(InkedPixels(list, i), list->Width() * list->Height() / 10) << list->Name() << " " << i;
    }
}

}  // namespace

class PicturesTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        UseIconTheme(true);
        MainWindowTest::TearDown();
    }
};

TEST_F(PicturesTest, EveryIconShowsAPictureWithTheDesktopsTheme)
{
    PrepareQuietStart();
    ExpectEveryPictureInked(Start());
}

TEST_F(PicturesTest, WithoutAnIconThemeTheProgramDrawsItsOwnDistinctPictures)
{
    UseIconTheme(false);
    PrepareQuietStart();
    TMain* m = Start();
    EXPECT_EQ(m->SmallIconList->Count(), 106);
    EXPECT_EQ(m->MiniIconList->Count(), 7);
    ExpectEveryPictureInked(m);
    // The sensors tell their results apart by picture.
    const int results[] = {14, 15, 16, 17, 18, 21, 22, 23, 40};
    for (int a : results)
        for (int b : results)
            if (a < b) { EXPECT_FALSE(SamePicture(m->SmallIconList, a, b)) << a << " " << b; }
}

TEST_F(PicturesTest, ViewsThatNameIconsHoldTheMainList)
{
    PrepareQuietStart();
    TMain* m = Start();
    TImageList* icons = m->SmallIconList;
    ASSERT_NE(m->UserTag, nullptr);
    EXPECT_EQ(m->UserTag->Tree->Images(), icons);
    TTemplateForm templates(m);
    EXPECT_EQ(templates.TemplateList->SmallImages(), icons);
    TConfirmTemplateForm chooser(m);
    EXPECT_EQ(chooser.TemplateList->SmallImages(), icons);
    TFavoriteEditorForm organiser(m);
    EXPECT_EQ(organiser.DirTree->Images(), icons);
    EXPECT_EQ(organiser.DataList->SmallImages(), icons);
    TRegFavoriteForm reg(m);
    EXPECT_EQ(reg.DirTree->Images(), icons);
    TFavoriteEditForm edit(&organiser);
    // The dialogs' pictures, the colour picker's buttons and the wizard's header are not blank.
    auto* wizard = new TBuildScriptWindowOpenForm(m);
    TTagInputImageForm imageButton(m);
    for (TImage* image : {reg.Icon, edit.Icon, wizard->HeaderImage, dynamic_cast<TImage*>(imageButton.FindComponent("Image1"))}) {
        ASSERT_NE(image, nullptr);
        ASSERT_FALSE(image->Picture()->Empty()) << image->Name();
        EXPECT_GE(Inked(*image->Picture(), image->Picture()->Canvas()->Pixels(0, 0)), 20) << image->Name();
    }
    delete wizard;
    TCommonColorDlgForm colours(m);
    for (TSpeedButton* b : {colours.SystemDialog, colours.Copy, colours.DivideClip}) EXPECT_FALSE(b->Glyph()->Empty()) << b->Name();
}

TEST_F(PicturesTest, TheStatusBarsDoctypePanelShowsItsPicture)
{
    PrepareQuietStart();
    TMain* m = Start();
    m->SetBounds(0, 0, 900, 600);
    Application->ProcessMessages();
    TBitmap shot;
    shot.SetSize(m->StatusBar->Width(), m->StatusBar->Height());
    m->StatusBar->PaintTo(shot.Canvas(), 0, 0);
    TBitmap picture, onBar;
    Render(m->SmallIconList, 95, picture);
    onBar.SetSize(picture.Width(), picture.Height());
    onBar.Canvas()->Brush()->SetColor(m->StatusBar->Color());
    onBar.Canvas()->FillRect(Rect(0, 0, picture.Width(), picture.Height()));
    m->SmallIconList->Draw(onBar.Canvas(), 0, 0, 95);
    // The picture stands near the panel's top left corner, inside its bevel.
    const TRect r = m->StatusBar->PanelRect(8);
    int opaque = 0, matching = 0;
    for (int ox = r.Left; ox < r.Left + 6; ++ox)
        for (int oy = r.Top; oy < r.Top + 6; ++oy) {
            int o = 0, same = 0;
            for (int y = 0; y < picture.Height(); ++y)
                for (int x = 0; x < picture.Width(); ++x) {
                    if (picture.Canvas()->Pixels(x, y) == kBackground) continue;
                    ++o;
                    same += shot.Canvas()->Pixels(ox + x, oy + y) == onBar.Canvas()->Pixels(x, y);
                }
            opaque = o;
            matching = std::max(matching, same);
        }
    ASSERT_GT(opaque, 20);
    EXPECT_GE(matching, opaque * 9 / 10);
}

TEST_F(PicturesTest, TheRestoreWizardsHeaderPictureLiesWithinItsImage)
{
    PrepareQuietStart();
    Start();
    TFileRestoreWizardForm wizard(Window.get(), Folder + "/Temp");
    const TBitmap* p = wizard.HeaderImage->Picture();
    ASSERT_EQ(p->Width(), wizard.HeaderImage->Width());
    ASSERT_EQ(p->Height(), wizard.HeaderImage->Height());
    // Nothing is cut: the edges are the background all round.
    const TColor background = p->Canvas()->Pixels(0, 0);
    for (int i = 0; i < p->Width(); ++i) {
        EXPECT_EQ(p->Canvas()->Pixels(i, 0), background) << i;
        EXPECT_EQ(p->Canvas()->Pixels(i, p->Height() - 1), background) << i;
        EXPECT_EQ(p->Canvas()->Pixels(0, i), background) << i;
        EXPECT_EQ(p->Canvas()->Pixels(p->Width() - 1, i), background) << i;
    }
    EXPECT_GE(Inked(*p, background), 200);
}

// Pictures drawn with text are kept in the program folder between starts -------------------------

namespace {

// A picture with a few colours and lines, as the drawn pictures have.
void Paint(TBitmap& B, TColor Colour)
{
    B.SetSize(23, 9);
    B.Canvas()->Brush()->SetColor(clWhite);
    B.Canvas()->FillRect(Rect(0, 0, 23, 9));
    B.Canvas()->Brush()->SetColor(Colour);
    B.Canvas()->FillRect(Rect(3, 2, 17, 7));
    B.Canvas()->SetPixels(22, 8, clBlack);
}

bool SamePixels(TBitmap& A, TBitmap& B)
{
    if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x)
            if ((A.ScanLine(y)[x] & 0xFFFFFF) != (B.ScanLine(y)[x] & 0xFFFFFF)) return false;
    return true;
}

}  // namespace

TEST_F(ProgramFolderTest, KeptPicturesComeBackAsDrawnUnderTheirKeyOnly)
{
    const AnsiString file = Folder + "/kept.dat";
    TBitmap red, blue, found;
    Paint(red, clRed);
    Paint(blue, clBlue);
    {
        TPictureStore store(file, "fonts 1");
        store.Add("red", &red);
        store.Add("blue", &blue);  // appended
    }
    {
        TPictureStore store(file, "fonts 1");
        ASSERT_TRUE(store.Find("red", &found));
        EXPECT_TRUE(SamePixels(found, red));
        ASSERT_TRUE(store.Find("blue", &found));
        EXPECT_TRUE(SamePixels(found, blue));
        EXPECT_FALSE(store.Find("green", &found));
    }
    // Other fonts: nothing kept counts, and what is kept next replaces the file.
    {
        TPictureStore store(file, "fonts 2");
        EXPECT_FALSE(store.Find("red", &found));
        store.Add("blue", &blue);
    }
    EXPECT_FALSE(TPictureStore(file, "fonts 1").Find("red", &found));
    EXPECT_TRUE(TPictureStore(file, "fonts 2").Find("blue", &found));

    // A record cut short (a start ended while writing) is dropped; the next picture kept
    // rewrites the file rather than landing behind the torn record.
    {
        TPictureStore store(file, "fonts 2");
        store.Add("red", &red);
    }
    const std::string whole = Dir.Read("kept.dat");
    Dir.Write("kept.dat", whole.substr(0, whole.size() - 5));
    {
        TPictureStore store(file, "fonts 2");
        EXPECT_TRUE(store.Find("blue", &found));
        EXPECT_FALSE(store.Find("red", &found));
        store.Add("red", &red);
    }
    {
        TPictureStore store(file, "fonts 2");
        EXPECT_TRUE(store.Find("blue", &found) && SamePixels(found, blue));
        EXPECT_TRUE(store.Find("red", &found) && SamePixels(found, red));
    }

    // Damaged or unwritable files cost only the drawing.
    for (const std::string& bytes : {std::string("KVPICTURES 2\nfonts 2\n\xff\xff\xff\x7f"), std::string("garbage")}) {
        Dir.Write("kept.dat", bytes);
        EXPECT_FALSE(TPictureStore(file, "fonts 2").Find("blue", &found));
    }
    TPictureStore nowhere(Folder + "/missing/kept.dat", "fonts 2");
    nowhere.Add("red", &red);
    EXPECT_TRUE(nowhere.Find("red", &found) && SamePixels(found, red));
    EXPECT_FALSE(FileExists(Folder + "/missing/kept.dat"));
}

// The splash and the tool-bar plates look the same when they come from the file as when drawn,
// and each plate is kept under its own label, colour and size.
TEST_F(ProgramFolderTest, KeptSplashAndPlatesLookAsDrawn)
{
    struct TPlate {
        const char* Label;
        TColor Colour;
    };
    const TPlate plates[] = {{"A", clRed}, {"A", clBlue}, {"B", clRed}, {"検", clRed}, {"JS", clGreen}};
    auto drawAll = [&](TImageList& List, TBitmap& Splash) {
        for (const TPlate& p : plates) TMain::AddLabelPicture(&List, p.Label, p.Colour);
        TSplashForm splash(nullptr);
        Splash.SetSize(splash.Image->Picture()->Width(), splash.Image->Picture()->Height());
        Splash.Canvas()->Draw(0, 0, splash.Image->Picture());
    };
    TImageList drawn(nullptr), kept(nullptr);
    TBitmap drawnSplash, keptSplash;
    drawAll(drawn, drawnSplash);
    ASSERT_TRUE(FileExists(Folder + "/Pictures.dat"));
    // Read back from the file, as the next start does.
    TempDir other;
    SetProgramFolder(other.Path());
    KeptPictures();
    SetProgramFolder(Folder);
    drawAll(kept, keptSplash);
    EXPECT_TRUE(SamePixels(drawnSplash, keptSplash));
    EXPECT_EQ(drawnSplash.Width(), 500);
    ASSERT_EQ(kept.Count(), drawn.Count());
    for (int i = 0; i < drawn.Count(); ++i) {
        TBitmap a, b;
        Render(&drawn, i, a);
        Render(&kept, i, b);
        EXPECT_TRUE(SamePixels(a, b)) << plates[i].Label;
        EXPECT_GE(InkedPixels(&kept, i), kept.Width() * kept.Height() / 10) << plates[i].Label;
        for (int j = 0; j < i; ++j) EXPECT_FALSE(SamePicture(&kept, i, j)) << i << " " << j;
    }
}
