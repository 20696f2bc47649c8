// The gradation-text builder: size runs and colour sequences, the HTML it writes, and the window driven through its Make-menu command.
#include <random>

#include "BuildersTesting.h"
#include "builders/Ubuildgradationstr.h"
#include "stores/Tfavoritecolor.h"
#include "vcl/Clipbrd.h"

namespace {

using TForm_ = TBuildGradationStrForm;

AnsiString Sizes(int Pattern, int Base, int Count, bool UpStart = true)
{
    TGradationStyle s;
    s.StrType = Pattern;
    s.FontSize = Base;
    s.UpStart = UpStart;
    AnsiString out;
    for (int v : TForm_::MakeSizes(s, Count)) out += (out.empty() ? "" : " ") + IntToStr(v);
    return out;
}

AnsiString Colors(uint32_t Type, int32_t Start, int32_t Middle, int32_t End, int Count)
{
    TGradationStyle s;
    s.ColorType = Type;
    s.StartColor = Start;
    s.MiddleColor = Middle;
    s.EndColor = End;
    AnsiString out;
    for (int32_t c : TForm_::MakeColors(s, Count)) out += (out.empty() ? "" : " ") + MakeColorCode(c);
    return out;
}

constexpr int32_t kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000;

}  // namespace

TEST(GradationArithmetic, SizePatternsFollowTheirRuns)
{
    const struct {
        int pattern, base, count;
        bool upStart;
        const char* sizes;
    } cases[] = {
        {1, 7, 16, true, "7 7 6 6 6 5 5 4 4 4 3 3 2 2 1 1"},
        {1, 7, 10, true, "7 6 6 5 4 4 3 2 2 1"},
        {2, 1, 10, true, "1 2 2 3 4 4 5 6 6 7"},
        {3, 7, 10, true, "1 2 3 4 7 7 6 5 4 3"},
        {4, 1, 10, true, "7 6 5 4 1 1 2 3 4 5"},
        {5, 3, 10, true, "2 3 4 5 6 6 5 4 3 2"},
        {5, 3, 10, false, "6 5 4 3 2 2 3 4 5 6"},
        {0, 4, 3, true, "4 4 4"},
        // One character: the base size in every pattern but snake.
        {1, 5, 1, true, "5"}, {2, 5, 1, true, "5"}, {3, 5, 1, true, "5"}, {4, 5, 1, true, "5"},
        {5, 5, 1, true, "2"}, {5, 5, 1, false, "6"},
        // The ends of the range: a run that cannot move stays on its size.
        {1, 1, 3, true, "1 1 1"}, {2, 7, 2, true, "7 7"}, {3, 1, 5, true, "1 1 1 1 1"},
        // Snake segments are at most 6 long; the last takes the rest.
        {5, 3, 14, true, "2 3 4 5 6 7 6 5 4 3 2 1 2 5"},
        {0, 3, 0, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sizes(c.pattern, c.base, c.count, c.upStart), c.sizes)
            << c.pattern << " base " << c.base << " x" << c.count;
}

TEST(GradationArithmetic, ColourSequencesUseTruncatedIntegerSteps)
{
    EXPECT_EQ(Colors(0, kRed, 0, kBlue, 5), "#FF0000 #C0003F #81007E #4200BD #0000FF");
    // Three colours: the end colour is reached only when the steps divide evenly.
    EXPECT_EQ(Colors(1, kRed, kGreen, kBlue, 4), "#FF0000 #008000 #00407F #0000FE");
    EXPECT_EQ(Colors(1, kRed, kGreen, kBlue, 5), "#FF0000 #804000 #008000 #00407F #0000FE");
    // One character: the start colour; two: start and end, the middle unused.
    for (uint32_t type : {0u, 1u}) {
        EXPECT_EQ(Colors(type, kRed, kGreen, kBlue, 1), "#FF0000");
        EXPECT_EQ(Colors(type, kRed, kGreen, kBlue, 2), "#FF0000 #0000FF");
    }
    EXPECT_EQ(Colors(0, kRed, 0, kBlue, 0), "");
}

TEST(GradationArithmetic, RandomTextsGiveOneInRangeSizeAndColourPerCharacter)
{
    std::mt19937 random(43);
    for (int round = 0; round < 2000; ++round) {
        TGradationStyle s;
        s.StrType = int(random() % 6);
        s.FontSize = 1 + int(random() % 7);
        s.UpStart = random() % 2;
        s.ColorType = random() % 2;
        s.StartColor = int32_t(random() & 0xFFFFFF);
        s.MiddleColor = int32_t(random() & 0xFFFFFF);
        s.EndColor = int32_t(random() & 0xFFFFFF);
        const int n = int(random() % 120);
        const auto sizes = TForm_::MakeSizes(s, n);
        const auto colors = TForm_::MakeColors(s, n);
        ASSERT_EQ(int(sizes.size()), n) << s.StrType << " " << s.FontSize;
        ASSERT_EQ(int(colors.size()), n);
        for (int v : sizes) ASSERT_TRUE(v >= 1 && v <= 7) << s.StrType << " " << n;
        if (n == 0) continue;
        EXPECT_EQ(colors.front(), s.StartColor);
        // Between two colours every component moves monotonically from start to end.
        if (s.ColorType == 0 && n >= 2) {
            EXPECT_EQ(colors.back(), s.EndColor);
            for (int shift : {0, 8, 16})
                for (size_t i = 1; i < colors.size(); ++i) {
                    const int a = (colors[i - 1] >> shift) & 255, b = (colors[i] >> shift) & 255;
                    const int dir = ((s.EndColor >> shift) & 255) - ((s.StartColor >> shift) & 255);
                    ASSERT_TRUE(dir >= 0 ? b >= a : b <= a);
                }
        }
    }
}

TEST(GradationArithmetic, CharactersKeepTheirTrailBytes)
{
    // "表" has a trail byte that is a backslash; a lone lead byte at the end stays a character.
    const AnsiString text = "a\x95\x5C" " \x82\xA0" "\x82";
    const auto chars = TForm_::SplitCharacters(text);
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_EQ(chars[1], "\x95\x5C");
    EXPECT_EQ(chars[3], "\x82\xA0");
    EXPECT_EQ(chars[4], "\x82");
}

class GradationTest : public BuildersTest {
protected:
    // The builder's lines for Text after Steps set its controls (in the settings' defaults otherwise).
    std::vector<AnsiString> Lines(const std::function<void(TForm_*)>& Steps)
    {
        std::vector<AnsiString> out;
        Run("BuildGradationStr", [&](TForm* F) {
            auto* g = dynamic_cast<TForm_*>(F);
            Steps(g);
            g->BuildHtml();
            for (int i = 0; i < g->ResultLines->Count(); ++i) out.push_back(g->ResultLines->Get(i));
            return mrCancel;
        });
        return out;
    }
};

TEST_F(GradationTest, HtmlPiecesWrapEachCharacterInItsFontTag)
{
    auto setup = [](const AnsiString& Text, bool Bold, bool Return) {
        return [=](TForm_* g) {
            g->Text->SetText(Text);
            g->FaceList->SetItemIndex(0);
            g->SizeList->SetItemIndex(2);
            g->Bold->SetChecked(Bold);
            g->WithReturn->SetChecked(Return);
            PickColor(g, "StartColorList", "#FF0000");
            PickColor(g, "EndColorList", "#0000FF");
        };
    };
    EXPECT_EQ(Lines(setup("AB", true, true)),
              (std::vector<AnsiString>{"<B>", " <FONT SIZE=\"3\" COLOR=\"#FF0000\">A</FONT>",
                                       " <FONT SIZE=\"3\" COLOR=\"#0000FF\">B</FONT>", "</B>"}));
    // Blanks and markup characters become references; a double-byte character stays whole.
    const auto joined = Lines(setup("a <\x95\x5C&\"", false, false));
    ASSERT_EQ(joined.size(), 3u);
    EXPECT_EQ(joined[0], "");
    EXPECT_EQ(joined[2], "");
    const AnsiString& line = joined[1];
    for (const char* piece : {">a</FONT>", ">&nbsp;</FONT>", ">&lt;</FONT>", ">\x95\x5C</FONT>", ">&amp;</FONT>",
                              ">&quot;</FONT>"})
        EXPECT_NE(line.find(piece), AnsiString::npos) << piece;
    // Empty text: the opening and closing lines, plus the empty line of characters on one line.
    EXPECT_EQ(Lines(setup("", false, true)).size(), 2u);
    EXPECT_EQ(Lines(setup("", false, false)).size(), 3u);
    // Lower-case tags leave the characters' letters alone; comment, face and italic wrap the text.
    SetIni("HTML", "TagFormat", "1");
    const auto lower = Lines([&](TForm_* g) {
        setup("Q", false, true)(g);
        g->FaceList->Items()->Add("Face X");
        g->FaceList->SetItemIndex(g->FaceList->Items()->Count() - 1);
        g->Italic->SetChecked(true);
        g->WithComment->SetChecked(true);
    });
    EXPECT_EQ(lower, (std::vector<AnsiString>{"<!-- GRADATION -->", "<font face=\"Face X\"><i>",
                                              " <font size=\"3\" color=\"#FF0000\">Q</font>", "</i></font>"}));
}

TEST_F(GradationTest, InsertCopyAndCloseKeepTheirSettingsAndList)
{
    Page("[sel]");
    Memo->SetSelection(0, 5);
    Run("BuildGradationStr", [](TForm* F) {
        auto* g = dynamic_cast<TForm_*>(F);
        g->Text->SetText("Hi");
        g->WithReturn->SetChecked(false);
        PickColor(g, "StartColorList", "#FF0000");
        g->StrType02->Click();
        EXPECT_EQ(g->SizeList->ItemIndex(), 6);
        g->StrType06->Click();
        EXPECT_FALSE(g->SizeList->Enabled());
        g->StrType03->Click();
        EXPECT_EQ(g->SizeList->ItemIndex(), 0);
        EXPECT_TRUE(g->SizeList->Enabled());
        g->Copy1->Click();  // the clipboard gets the text; the window stays
        EXPECT_FALSE(g->Inserted);
        Named<TToolButton>(g, "Insert1")->Click();
        return mrNone;
    });
    const AnsiString inserted = Text();
    EXPECT_EQ(inserted.find("[sel]"), AnsiString::npos);
    EXPECT_NE(inserted.find("<FONT SIZE=\"1\" COLOR=\"#FF0000\">H</FONT><FONT SIZE=\"4\""), AnsiString::npos)
        << inserted;
    EXPECT_EQ(Clipboard()->AsText(), inserted);
    // Every key is written, in its order; the text list holds the inserted text.
    TStringList keys;
    TIniFile(Folder + "/Kelvadore.ini").ReadSection("GRADATION", &keys);
    const char* order[] = {"BgColor", "TextColor", "StartColor", "MiddleColor", "EndColor", "Text", "FantName",
                           "FontSize", "Bold", "Italic", "UpStart", "WithReturn", "WithComment", "ColorType",
                           "StrType", "Width", "Height"};
    AnsiString written;
    for (int i = 0; i < keys.Count(); ++i)
        if (keys.Get(i) != "total" && keys.Get(i) != "0") written += keys.Get(i) + ",";
    AnsiString wanted;
    for (const char* k : order) wanted += AnsiString(k) + ",";
    EXPECT_EQ(written, wanted);
    EXPECT_EQ(IniValue("GRADATION", "StartColor"), "#FF0000");
    EXPECT_EQ(IniValue("GRADATION", "MiddleColor"), "未指定");
    EXPECT_EQ(IniValue("GRADATION", "StrType"), "2");
    EXPECT_EQ(IniValue("GRADATION", "total"), "1");
    EXPECT_EQ(IniValue("GRADATION", "0"), "Hi");

    // Escape inserts nothing but keeps the settings; the next run starts from them.
    Run("BuildGradationStr", [](TForm* F) {
        auto* g = dynamic_cast<TForm_*>(F);
        EXPECT_EQ(g->Text->Text(), "Hi");
        EXPECT_TRUE(g->StrType03->Down());
        EXPECT_EQ(g->StartColorList->Items()->Get(g->StartColorList->ItemIndex()), "#FF0000");
        EXPECT_EQ(g->Text->Items()->Count(), 1);
        g->Text->SetText("Bye");
        WORD key = VK_ESCAPE;
        g->OnKeyDown(g, key, 0);
        return mrNone;
    });
    EXPECT_EQ(Text(), inserted);
    EXPECT_EQ(IniValue("GRADATION", "Text"), "Bye");

    // Thirty-one inserts keep the newest thirty entries, repeats included.
    for (int i = 0; i < 31; ++i)
        Run("BuildGradationStr", [i](TForm* F) {
            auto* g = dynamic_cast<TForm_*>(F);
            g->Text->SetText(i % 2 ? "same" : "t" + IntToStr(i));
            g->InsertTagClick(g);
            return mrNone;
        });
    EXPECT_EQ(IniValue("GRADATION", "total"), "30");
    EXPECT_EQ(IniValue("GRADATION", "0"), "t30");
    EXPECT_EQ(IniValue("GRADATION", "1"), "same");
}

TEST_F(GradationTest, StoredValuesOutsideTheirListsFallBack)
{
    SetIni("GRADATION", "FontSize", "9");
    SetIni("GRADATION", "FantName", "No Such Face");
    SetIni("GRADATION", "StrType", "77");
    SetIni("GRADATION", "total", "many");  // a damaged list of texts is left out
    const auto lines = Lines([](TForm_* g) {
        EXPECT_EQ(g->Text->Items()->Count(), 0);
        EXPECT_EQ(g->SizeList->ItemIndex(), -1);
        EXPECT_EQ(g->FaceList->ItemIndex(), 0) << "（なし）";
        EXPECT_TRUE(g->StrType01->Down());
        g->Text->SetText("x");
    });
    // Base size 3; a face that is not installed writes no FACE.
    ASSERT_FALSE(lines.empty());
    bool sized = false;
    for (const AnsiString& line : lines) {
        EXPECT_EQ(AnsiFind(line, "FACE"), AnsiString::npos) << line;
        sized = sized || AnsiFind(line, "<FONT SIZE=\"3\" COLOR") != AnsiString::npos;
    }
    EXPECT_TRUE(sized);
}

TEST_F(GradationTest, LabelsDragTheirColourOntoOtherBoxesAndThePreviewFollows)
{
    Run("BuildGradationStr", [](TForm* F) {
        auto* g = dynamic_cast<TForm_*>(F);
        g->SetBounds(0, 0, 750, 475);
        // Item 0 cannot be dragged; a label never drops on its own box.
        EXPECT_FALSE(g->StartColorListDragOver(g->EndColorList, g->StartColorLabel));
        PickColor(g, "StartColorList", "#123456");
        EXPECT_TRUE(g->StartColorListDragOver(g->EndColorList, g->StartColorLabel));
        EXPECT_FALSE(g->StartColorListDragOver(g->StartColorList, g->StartColorLabel));
        g->StartColorListDragDrop(g->EndColorList, g->StartColorLabel);
        EXPECT_EQ(g->EndColorList->ItemIndex(), 1);
        EXPECT_EQ(g->EndColorList->Items()->Get(1), "#123456");
        // The preview is filled with the background colour at every change.
        PickColor(g, "BgcolorList", "#204060");
        g->PreviewImage->SetBounds(0, 0, 300, 100);
        g->DrawPreview();
        EXPECT_EQ(g->PreviewImage->Picture()->Canvas()->Pixels(0, 0), TColor(0x604020));
        PickColor(g, "BgcolorList", "#FFFFFF");
        EXPECT_EQ(g->PreviewImage->Picture()->Canvas()->Pixels(0, 0), clWhite);
        return mrCancel;
    });
}
