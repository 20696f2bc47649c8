// The favourite colours: colour files read and written, the list's commands and drag reordering, the colour combo boxes, the window.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppTesting.h"
#include "app/UMain.h"
#include "script/Ucommonclrnamedlg.h"
#include "script/Ucommonstrdlg.h"
#include "stores/Tfavoritecolor.h"
#include "stores/Ufavoritecolor.h"
#include "support/TestSupport.h"
#include "vcl/ImgList.h"
#include "vcl/IniFiles.h"
#include "vcl/Menus.h"
#include "vcl/SysUtils.h"
#include "win/SendInput.h"

namespace {

// Fixture over the temporary program folder, with a Colors subfolder that the colour-file readers
// and writers work in.
class FavoriteColorTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        EnsureApplication();
        ProgramFolderTest::SetUp();
        ForceDirectory(Folder + "/Colors");
    }
    // The window is destroyed first because destroying it writes its file name and draw style back
    // to Kelvadore.ini, and that has to happen while the program folder still exists.
    void TearDown() override
    {
        Form.reset();
        ProgramFolderTest::TearDown();
    }
    // A colour file made of the given lines (written as they are).
    void WriteClr(const AnsiString& Name, const std::string& Body) { Dir.Write("Colors/" + Name, Body); }
    // Copies what LoadColorList gives into a vector so that EXPECT_EQ can compare it. A Max of 0
    // reads every entry; with Comments false each entry is cut to its code.
    std::vector<AnsiString> Load(const AnsiString& Name, int Max, bool Comments)
    {
        TStringList list;
        LoadColorList(&list, Name, Max, Comments);
        std::vector<AnsiString> out;
        for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
        return out;
    }
    // A window with its colour object over the temporary program folder.
    TFavoriteColor* Open()
    {
        Form = std::make_unique<TFavoriteColorForm>(nullptr);
        Form->Show();
        return Form->FavoriteColor.get();
    }
    // The list box texts, top to bottom, in the same entry form as the file.
    std::vector<AnsiString> Items(TFavoriteColor* F) const
    {
        std::vector<AnsiString> out;
        for (int i = 0; i < F->ColorList->Items()->Count(); ++i) out.push_back(F->ColorList->Items()->Get(i));
        return out;
    }

    std::unique_ptr<TFavoriteColorForm> Form;
};

// Entry 0 keeps every comma after the first, because only the part before the first comma is the
// code. A Max of 2 stops after two entries.
TEST_F(FavoriteColorTest, ReadersGetCodesOrWholeEntries)
{
    WriteClr("a.clr", "[COLORS]\r\ntotal=3\r\n0=#FF0000,a warm red, for titles\r\n1=navy\r\n2=transparent,\r\n");
    EXPECT_EQ(Load("a.clr", 0, true),
              (std::vector<AnsiString>{"#FF0000,a warm red, for titles", "navy", "transparent,"}));
    // An entry without a comma is an empty code.
    EXPECT_EQ(Load("a.clr", 0, false), (std::vector<AnsiString>{"#FF0000", "", "transparent"}));
    EXPECT_EQ(Load("a.clr", 2, false), (std::vector<AnsiString>{"#FF0000", ""}));
}

// The count the header claims is not trusted. A negative total or a non-number reads nothing. A
// total of 2000000000 still yields only the two entries that exist. With total=3 and key 1
// missing, reading stops after entry 0 and never reaches key 2.
TEST_F(FavoriteColorTest, BrokenFilesReadSilently)
{
    const struct {
        std::string Body;
        size_t Count;
    } cases[] = {
        {"[COLORS]\r\ntotal=-5\r\n0=#000000,\r\n", 0},
        {"[COLORS]\r\ntotal=2000000000\r\n0=#000000,\r\n1=red,\r\n", 2},
        {"[COLORS]\r\ntotal=abc\r\n0=#000000,\r\n", 0},
        {"[COLORS]\r\ntotal=3\r\n0=#000000,\r\n2=red,x\r\n", 1},
        {std::string("\x00\x01\xff\xfe[COL\r\n\x83", 10), 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        WriteClr("b.clr", c.Body);
        EXPECT_EQ(Load("b.clr", 0, true).size(), c.Count) << c.Body;
    }
    EXPECT_TRUE(Load("missing.clr", 0, true).empty());
    // Nothing outside the Colors folder is read.
    Dir.Write("outside.clr", "[COLORS]\r\ntotal=1\r\n0=red,\r\n");
    // The name climbs out of Colors with "..", so the file outside must not be read even though it
    // exists.
    EXPECT_TRUE(Load("../outside.clr", 0, true).empty());
}

// The second save rewrites total and keys 0 and 1 but leaves key 2 in the file. The reader still
// returns two entries because it follows the new total.
TEST_F(FavoriteColorTest, SavingRewritesTheNumberedListAndLeavesStaleKeys)
{
    TStringList list;
    for (const char* e : {"red,1", "green,2", "blue,3"}) list.Add(e);
    SaveColorList(&list, "c.clr");
    list.Delete(2);
    SaveColorList(&list, "c.clr");
    EXPECT_EQ(Load("c.clr", 0, true), (std::vector<AnsiString>{"red,1", "green,2"}));
    TIniFile ini(Folder + "/Colors/c.clr");
    EXPECT_EQ(ini.ReadString("COLORS", "2", ""), "blue,3");
}

// Hex codes come in long or short form, names are accepted, and rgb() takes integers or
// percentages. Anything that does not parse, such as an rgb() with two parts or bad hex digits,
// gives -1.
TEST_F(FavoriteColorTest, CodesBecomeColours)
{
    EXPECT_EQ(ColorOfCode("#FF0000"), clRed);
    EXPECT_EQ(ColorOfCode("#0f0"), clLime);
    EXPECT_EQ(ColorOfCode("Navy"), clNavy);
    EXPECT_EQ(ColorOfCode("rgb(0, 0, 255)"), clBlue);
    EXPECT_EQ(ColorOfCode("rgb(100%,0%,0%)"), clRed);
    EXPECT_EQ(ColorOfCode("rgb(1,2)"), -1);
    EXPECT_EQ(ColorOfCode("#xyz"), -1);
    EXPECT_TRUE(IsHatchedCode("NONE"));
    EXPECT_TRUE(IsHatchedCode(" transparent"));
    EXPECT_FALSE(IsHatchedCode("red"));
}

// DrawStyle 1 gives rows 36 high and style 0 gives 18. The first swatch is red inside with a
// silver pixel at (1,1). The hatched swatch for "transparent" must show both white and silver
// along row 7.
TEST_F(FavoriteColorTest, WindowReadsItsFileAndStyleAndWritesThemBack)
{
    Dir.Write("Kelvadore.ini", "[FAVORITECOLOR]\r\nClrName=mine.clr\r\nDrawStyle=1\r\n");
    WriteClr("mine.clr", "[COLORS]\r\ntotal=2\r\n0=#FF0000,赤\r\n1=transparent,なし\r\n");
    TFavoriteColor* f = Open();
    EXPECT_EQ(f->ClrName, "mine.clr");
    EXPECT_EQ(f->ColorList->ItemHeight(), 36);
    EXPECT_EQ(Form->FavoriteColorInfoPanel->Caption(), "mine.clr");
    EXPECT_EQ(Items(f), (std::vector<AnsiString>{"#FF0000,赤", "transparent,なし"}));
    ASSERT_EQ(f->Swatches->Count(), 2);
    TBitmap b;
    f->Swatches->GetBitmap(0, &b);
    EXPECT_EQ(b.Canvas()->Pixels(8, 8), clRed);
    EXPECT_EQ(b.Canvas()->Pixels(1, 1), clSilver);
    f->Swatches->GetBitmap(1, &b);
    bool white = false, silver = false;
    for (int x = 2; x < 14; ++x) {
        white = white || b.Canvas()->Pixels(x, 7) == clWhite;
        silver = silver || b.Canvas()->Pixels(x, 7) == clSilver;
    }
    EXPECT_TRUE(white && silver) << "hatched";
    f->SetDrawStyle(0);
    EXPECT_EQ(f->ColorList->ItemHeight(), 18);
    // Resetting the window is what writes ClrName and DrawStyle back, so the ini file is read only
    // after this line.
    Form.reset();
    TIniFile ini(Folder + "/Kelvadore.ini");
    EXPECT_EQ(ini.ReadString("FAVORITECOLOR", "ClrName", ""), "mine.clr");
    EXPECT_EQ(ini.ReadInteger("FAVORITECOLOR", "DrawStyle", -1), 0);
}

// A stored name that climbs out of the folder, names a subfolder, has another extension or is
// empty falls back to default.clr.
TEST_F(FavoriteColorTest, StoredNameOutsideTheColorsFolderReadsAsDefault)
{
    for (const char* name : {"../Kelvadore.ini", "a/b.clr", "x.txt", ""}) {
        Dir.Write("Kelvadore.ini", std::string("[FAVORITECOLOR]\r\nClrName=") + name + "\r\n");
        EXPECT_EQ(Open()->ClrName, "default.clr") << name;
        Form.reset();
    }
}

// With no selection the first two codes go to the end. Once #222222 is selected, each new code
// goes in just above it and the selection stays on #222222. rgb() input is stored as six-digit hex
// with a trailing comma.
TEST_F(FavoriteColorTest, AddedCodesGoBeforeTheSelectionAndAreSavedAtOnce)
{
    TFavoriteColor* f = Open();
    f->AddColorCode("#111111");
    f->AddColorCode("#222222");
    f->ColorList->SetItemIndex(1);
    f->AddColorCode("rgb(255, 0, 0)");
    f->AddColorCode("rgb(0%, 100%, 0%)");
    EXPECT_EQ(Items(f), (std::vector<AnsiString>{"#111111,", "#FF0000,", "#00FF00,", "#222222,"}));
    EXPECT_EQ(f->CodeAt(f->ColorList->ItemIndex()), "#222222");
    EXPECT_EQ(Load("default.clr", 0, true), Items(f));
    EXPECT_EQ(f->Swatches->Count(), 4);
    // Removes the selected entry, #222222, and the file is rewritten at once.
    f->DeleteColor();
    EXPECT_EQ(Load("default.clr", 0, false), (std::vector<AnsiString>{"#111111", "#FF0000", "#00FF00"}));
}

TEST_F(FavoriteColorTest, DraggingReordersTheList)
{
    TFavoriteColor* f = Open();
    for (const char* c : {"a", "b", "c", "d"}) f->AddColorCode(c);
    TListBox* list = f->ColorList;
    list->SetBounds(0, 0, 200, 200);
    // One drag: press in the row, move 7 pixels to start dragging, move over the target row,
    // release. Every y is row times row height plus 5, so each point falls inside its row.
    // DropPosition follows the target and returns to -1 on release.
    auto drag = [&](int From, int To) {
        const int h = list->ItemHeight();
        SimulateMouse(list, WM_LBUTTONDOWN, ssLeft, 20, From * h + 5);
        SimulateMouse(list, WM_MOUSEMOVE, ssLeft, 20, From * h + 12);
        SimulateMouse(list, WM_MOUSEMOVE, ssLeft, 20, To * h + 5);
        EXPECT_EQ(f->DropPosition, To);
        SimulateMouse(list, WM_LBUTTONUP, 0, 20, To * h + 5);
        EXPECT_EQ(f->DropPosition, -1);
    };
    drag(2, 0);  // the third onto the first: it becomes the first
    EXPECT_EQ(Items(f), (std::vector<AnsiString>{"c,", "a,", "b,", "d,"}));
    EXPECT_EQ(list->ItemIndex(), 0);
    // Worked example: c,a,b,d with row 0 dropped on row 2 takes c out, giving a,b,d, then puts it
    // back at index 1, giving a,c,b,d.
    drag(0, 2);  // the first onto the third: it ends second
    EXPECT_EQ(Items(f), (std::vector<AnsiString>{"a,", "c,", "b,", "d,"}));
    EXPECT_EQ(list->ItemIndex(), 1);
    // Dropping row 2 on itself keeps the order but moves the selection to row 1.
    drag(2, 2);  // onto itself: the order stays, the one above is selected
    EXPECT_EQ(Items(f), (std::vector<AnsiString>{"a,", "c,", "b,", "d,"}));
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(Load("default.clr", 0, true), Items(f));
}

// ColorCodeLogMax=10 caps how many favourites the combo offers. Ten codes plus the leading "未指定"
// makes 11 items. The zero pad only applies below 10, so the last code offered is #000009.
TEST_F(FavoriteColorTest, ComboBoxesOfferTheFirstFavouritesAndTheColourNames)
{
    Dir.Write("Kelvadore.ini", "[HTML]\r\nColorCodeLogMax=10\r\n");
    TStringList list;
    for (int i = 0; i < 25; ++i) list.Add("#0000" + AnsiString(i < 10 ? "0" : "") + IntToStr(i) + ",c");
    SaveColorList(&list, "default.clr");
    TFavoriteColor* f = Open();
    TComboBox box(Form.get());
    box.SetParent(Form.get());
    f->FillColorCombo(&box);
    ASSERT_EQ(box.Items()->Count(), 11);
    EXPECT_EQ(box.Items()->Get(0), "未指定");
    EXPECT_EQ(box.Items()->Get(10), "#000009");
    EXPECT_EQ(box.ItemIndex(), 0);
    EXPECT_EQ(box.Style(), csOwnerDrawFixed);
    f->FillColorNameCombo(&box);
    EXPECT_EQ(box.Items()->Count(), 140);
    EXPECT_EQ(box.ItemIndex(), 0);
}

TEST_F(FavoriteColorTest, FileMenuListsTheColourFiles)
{
    TFavoriteColor* f = Open();
    TMenuItem* menu = Form->ChangeColorFile;
    // Called before any file exists, which shows that a popup with no colour files does not fail.
    Form->FavoriteColorMenuPopup(nullptr);
    // "新規作成", a separator, then default.clr (made on first save).
    f->AddColorCode("red");
    WriteClr("other.clr", "[COLORS]\r\ntotal=1\r\n0=blue,b\r\n");
    Form->FavoriteColorMenuPopup(nullptr);
    ASSERT_EQ(menu->Count(), 4);
    // The test does not fix the order of the two files in the menu, so it picks other.clr from
    // whichever of slots 2 and 3 holds it.
    TMenuItem* other = menu->Items(2)->Caption() == "other.clr" ? menu->Items(2) : menu->Items(3);
    EXPECT_FALSE(other->Checked());
    other->Click();
    EXPECT_EQ(f->ClrName, "other.clr");
    EXPECT_EQ(Items(f), (std::vector<AnsiString>{"blue,b"}));
    EXPECT_EQ(Load("default.clr", 0, true), (std::vector<AnsiString>{"red,"}));
    DeleteFile(Folder + "/Colors/default.clr");
    DeleteFile(Folder + "/Colors/other.clr");
    // With both files deleted, the list part shows a single disabled "（なし）" item, which brings the
    // count down to 3.
    Form->FavoriteColorMenuPopup(nullptr);
    ASSERT_EQ(menu->Count(), 3);
    EXPECT_EQ(menu->Items(2)->Caption(), "（なし）");
    EXPECT_FALSE(menu->Items(2)->Enabled());
}

// With an empty list, the commands that need an entry are disabled and adding is enabled.
TEST_F(FavoriteColorTest, CommandsThatNeedAnEntryAreDisabledWithoutOne)
{
    TFavoriteColor* f = Open();
    Form->FavoriteColorMenuPopup(nullptr);
    EXPECT_FALSE(Form->EditColor->Enabled());
    EXPECT_FALSE(Form->CopyColor->Enabled());
    EXPECT_TRUE(Form->AddNewColor->Enabled());
    f->AddColorCode("red");
    f->ColorList->SetItemIndex(0);
    Form->FavoriteColorMenuPopup(nullptr);
    EXPECT_TRUE(Form->DeleteColor->Enabled());
    EXPECT_TRUE(Form->DrawStyle->Checked());
}

// A folder where default.clr should be makes the immediate save inside AddColorCode fail. The test
// passes only if that failure is an EIniFileException whose message names the write failure.
TEST_F(FavoriteColorTest, AnUnwritableFileGivesTheSettingsFileMessage)
{
    TFavoriteColor* f = Open();
    // A folder where the file should be: nothing can write it.
    ForceDirectory(Folder + "/Colors/default.clr");
    try {
        f->AddColorCode("red");
        FAIL() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_NE(e.Message().find("に書き込めません"), AnsiString::npos);
    }
}

}  // namespace

namespace {

// Answers the text dialog with Text (OK), or cancels it when Text is null.
void AnswerText(const char* Text)
{
    // Text is captured as a pointer, so it has to outlive the dialog; the string literals used
    // here do. The handler returns whatever modal result the OK click set.
    ShowModalHandler = [Text](TForm* F) {
        auto* d = dynamic_cast<TCommonStrDlgForm*>(F);
        if (!d || !Text) return static_cast<int>(mrCancel);
        d->ValueBox->SetText(Text);
        d->Button1->Click();
        return d->ModalResult();
    };
}

TEST_F(FavoriteColorTest, ColourNamesAreAddedThroughTheColourNameDialog)
{
    TFavoriteColor* f = Open();
    f->AddColorCode("#111111");
    f->ColorList->SetItemIndex(0);
    // The dialog lists the names through the favourites' own filler; "navy" is chosen.
    ShowModalHandler = [](TForm* F) {
        auto* d = dynamic_cast<TCommonClrNameDlgForm*>(F);
        EXPECT_NE(d, nullptr);
        if (!d) return mrCancel;
        EXPECT_EQ(d->Caption(), "カラーネームの取得");
        EXPECT_EQ(d->ValueBox->Items()->Count(), 140);
        EXPECT_EQ(d->ValueBox->ItemIndex(), 0);
        EXPECT_EQ(d->ValueBox->Style(), csOwnerDrawFixed);
        d->ValueBox->SetItemIndex(d->ValueBox->Items()->IndexOf("navy"));
        d->ValueBoxChange(nullptr);
        EXPECT_EQ(d->Code->Caption(), "#000080");
        d->Button1->Click();
        return mrNone;
    };
    f->AddNewColorName();
    EXPECT_EQ(Load("default.clr", 0, true), (std::vector<AnsiString>{"navy,", "#111111,"}));
    EXPECT_EQ(f->Swatches->Count(), 2);
    // A dialog closed without OK must add nothing, so the list stays at two entries.
    ShowModalHandler = [](TForm* F) {
        F->Close();
        return mrNone;
    };
    f->AddNewColorName();
    EXPECT_EQ(Items(f).size(), 2u);
    ShowModalHandler = nullptr;
}

TEST_F(FavoriteColorTest, CommentsAreEditedAndSavedAfterCancelToo)
{
    TFavoriteColor* f = Open();
    f->AddColorCode("#ABCDEF");
    f->ColorList->SetItemIndex(0);
    // The answer itself contains a comma, and it is kept whole as the comment after the code's
    // first comma.
    AnswerText("空の色, 明るい");
    f->EditComment();
    EXPECT_EQ(Load("default.clr", 0, true), (std::vector<AnsiString>{"#ABCDEF,空の色, 明るい"}));
    AnswerText(nullptr);
    f->EditComment();
    EXPECT_EQ(Items(f), (std::vector<AnsiString>{"#ABCDEF,空の色, 明るい"}));
    ShowModalHandler = nullptr;
}

TEST_F(FavoriteColorTest, NewColourFilesAreNamedFilesOfTheColorsFolder)
{
    // Every confirmation box is answered No until Answer is changed. Boxes records each one, and
    // the count checks against it further down.
    TMessageBoxRecorder boxes(IDNO);
    TFavoriteColor* f = Open();
    f->AddColorCode("red");
    AnswerText("mine");
    f->CreateColorFile();
    EXPECT_EQ(f->ClrName, "mine.clr");
    // The file being left keeps its entry, while the new current file starts with an empty list.
    EXPECT_TRUE(Items(f).empty());  // a new file starts empty; the file left keeps its list
    EXPECT_TRUE(FileExists(Folder + "/Colors/mine.clr"));
    EXPECT_EQ(Load("default.clr", 0, true), (std::vector<AnsiString>{"red,"}));

    // Over an existing file: No keeps everything, Yes empties it and makes it current.
    WriteClr("old.clr", "[COLORS]\r\ntotal=1\r\n0=blue,b\r\n");
    AnswerText("old");
    f->CreateColorFile();
    EXPECT_EQ(f->ClrName, "mine.clr");
    EXPECT_EQ(Load("old.clr", 0, true), (std::vector<AnsiString>{"blue,b"}));
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Caption, "KELVA DORE");
    boxes.Answer = IDYES;
    f->CreateColorFile();
    EXPECT_EQ(f->ClrName, "old.clr");
    EXPECT_TRUE(Items(f).empty());
    EXPECT_TRUE(Load("old.clr", 0, true).empty());

    // A name that is no file name, or none, makes nothing.
    for (const char* bad : {"../x", "a:b", ""}) {
        AnswerText(bad);
        f->CreateColorFile();
        EXPECT_EQ(f->ClrName, "old.clr") << bad;
    }
    // Five boxes in total: one for the refused overwrite, one for the accepted one, and one for
    // each of the three bad names.
    EXPECT_EQ(boxes.Boxes.size(), 5u);
    EXPECT_FALSE(FileExists(Folder + "/x.clr"));
    ShowModalHandler = nullptr;
}

}  // namespace
