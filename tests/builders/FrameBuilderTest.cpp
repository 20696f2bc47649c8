// The frame builder and its per-frame dialog, driven through their named controls from the Make menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "app/AppTesting.h"
#include "builders/Ubuildframe.h"
#include "builders/Ubuildframeunit.h"
#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "tags/Ustyleapply.h"
#include "vcl/IniFiles.h"

namespace {

// One frame as the user enters it; an empty Size with Fixed off is an empty typed size.
struct Frame {
    // A default Frame is a fixed "*" frame with no source, name, border or attribute settings;
    // Size and Percent are read only when Fixed is false, so {false, "30", true} gives the size
    // "30%".
    Frame(bool AFixed = true, AnsiString ASize = "", bool APercent = false, AnsiString ASrc = "",
          AnsiString AName = "", bool AHideBorder = false, bool ANoResize = false, AnsiString AAttrName = "",
          AnsiString AAttrValue = "")
        : Fixed(AFixed), Size(ASize), Percent(APercent), Src(ASrc), Name(AName), HideBorder(AHideBorder),
          NoResize(ANoResize), AttrName(AAttrName), AttrValue(AAttrValue)
    {
    }
    bool Fixed;
    AnsiString Size;
    bool Percent;
    AnsiString Src;
    AnsiString Name;
    bool HideBorder;
    bool NoResize;
    AnsiString AttrName;
    AnsiString AttrValue;
};
// Sets each radio button and then calls its click handler, so the dialog updates as it would on a
// real click. For a flexible frame, the size text and unit are typed only after FlexSizeClick has
// run.
void Enter(TBuildFrameUnitForm& D, const Frame& F)
{
    if (F.Fixed) {
        D.FixedSize->SetChecked(true);
        D.FixedSizeClick(&D);
    } else {
        D.FlexSize->SetChecked(true);
        D.FlexSizeClick(&D);
        D.SizeList->SetText(F.Size);
        // Unit index 1 is percent and index 0 is pixels. The edit test confirms this when "30%"
        // comes back as index 1.
        D.UnitList->SetItemIndex(F.Percent ? 1 : 0);
    }
    D.Src->SetText(F.Src);
    D.Name_->SetText(F.Name);
    D.FrameBorder->SetChecked(F.HideBorder);
    D.Noresize->SetChecked(F.NoResize);
    // The attribute is assigned directly instead of through the style dialog; that dialog is
    // tested separately at the end of the file.
    if (!F.AttrName.empty()) {
        D.AttrName = F.AttrName;
        D.Style->SetText(F.AttrValue);
    }
}

class FrameBuilderTest : public EditorWindowTest {
protected:
    // Format values 0 to 3 select, in order: upper case, lower case, capitalised words, and
    // upper-case tags with lower-case attributes, as the first test's cases show.
    void SetTagFormat(int Value) { TIniFile(Folder + "/Kelvadore.ini").WriteInteger("HTML", "TagFormat", Value); }
    // Runs "フレームの作成(&F)": the frames are added, Drive (when given) acts on the builder, then
    // OK or Cancel closes it; the editor's whole text afterwards.
    AnsiString Run(const std::vector<Frame>& Frames, int Break = 0, bool Ok = true,
                   const std::function<void(TBuildFrameForm&)>& Drive = nullptr)
    {
        // Placing the caret between "a" and "b" means every expected text reads "a" + inserted
        // markup + "b". It also resets the memo, so each Run starts from the same text.
        M->Memo->Lines()->SetTextStr("ab");
        M->Memo->SetSelection(1, 0);
        // Frames waiting for their per-frame dialog. Each is pushed before its AddNewFrame click
        // because that click opens the unit dialog, which pops the front entry while the builder
        // is still open.
        std::deque<Frame> pending;
        // The handler is re-entered for the unit dialog while it is still handling the builder, so
        // it dispatches on the form's type.
        ShowModalHandler = [&](TForm* F) {
            if (auto* unit = dynamic_cast<TBuildFrameUnitForm*>(F)) {
                // A hook set by Drive, for example for Edit, answers the dialog in place of the
                // pending queue. It clicks its own button, so nothing is taken from pending.
                if (UnitHook) {
                    UnitHook(*unit);
                    return mrNone;
                }
                Enter(*unit, pending.front());
                pending.pop_front();
                unit->Button1->Click();
            } else if (auto* builder = dynamic_cast<TBuildFrameForm*>(F)) {
                builder->BreakType->SetItemIndex(Break);
                for (const Frame& f : Frames) {
                    pending.push_back(f);
                    builder->AddNewFrame->Click();
                }
                if (Drive) Drive(*builder);
                (Ok ? builder->Button1 : builder->Button2)->Click();
                // With no frames, OK must leave ModalResult at mrNone. Cancel is then pressed so
                // the modal loop ends and Run can return.
                if (Ok && builder->FrameList->ItemCount() == 0) {
                    EXPECT_EQ(builder->ModalResult(), mrNone) << "OK without frames keeps the dialog open";
                    builder->Button2->Click();
                }
            }
            return mrNone;
        };
        M->Item("BuildFrame")->Click();
        // Both handlers are cleared so later dialogs in the same test are not answered by this
        // run's lambdas.
        ShowModalHandler = nullptr;
        UnitHook = nullptr;
        return M->Memo->Lines()->GetTextStr();
    }
    // Answers the per-frame dialogs that Drive opens.
    std::function<void(TBuildFrameUnitForm&)> UnitHook;
};

TEST_F(FrameBuilderTest, TheFrameSetIsWrittenInTheLetterCaseOfTheSettings)
{
    // The first frame is 200 pixels with its border hidden, giving COLS="200,*" and
    // FRAMEBORDER="0"; the second is "*".
    const std::vector<Frame> frames = {{false, "200", false, "menu.html", "menu", true},
                                       {true, "", false, "main.html", "main"}};
    const struct {
        int Format;
        const char* Text;
    } cases[] = {
        {0, "a<FRAMESET COLS=\"200,*\">\r\n<FRAME SRC=\"menu.html\" NAME=\"menu\" FRAMEBORDER=\"0\">\r\n"
            "<FRAME SRC=\"main.html\" NAME=\"main\">\r\n</FRAMESET>\r\nb"},
        {1, "a<frameset cols=\"200,*\">\r\n<frame src=\"menu.html\" name=\"menu\" frameborder=\"0\">\r\n"
            "<frame src=\"main.html\" name=\"main\">\r\n</frameset>\r\nb"},
        {2, "a<Frameset Cols=\"200,*\">\r\n<Frame Src=\"menu.html\" Name=\"menu\" Frameborder=\"0\">\r\n"
            "<Frame Src=\"main.html\" Name=\"main\">\r\n</Frameset>\r\nb"},
        {3, "a<FRAMESET cols=\"200,*\">\r\n<FRAME src=\"menu.html\" name=\"menu\" frameborder=\"0\">\r\n"
            "<FRAME src=\"main.html\" name=\"main\">\r\n</FRAMESET>\r\nb"},
    };
    for (const auto& c : cases) {
        SetTagFormat(c.Format);
        EXPECT_EQ(Run(frames), c.Text) << c.Format;
    }
    // Not re-logged as a tag, one undo step.
    EXPECT_EQ(M->HtmlMethod->InsertTagLog()->Count(), 0);
    M->Memo->Undo();
    EXPECT_EQ(M->Memo->Lines()->GetTextStr(), "ab");
}

TEST_F(FrameBuilderTest, RowsTakeTheirOwnPartsOnlyAndValuesKeepTheirQuotesApart)
{
    SetTagFormat(0);
    // Row parts, in order: "*", "30%", a size with a quote, and an empty size. Only the first and
    // third frames have source, name or attribute, so the other two are written as a bare <FRAME>.
    const std::vector<Frame> frames = {
        {true, "", false, "a.html", "top", true, true, "CLASS", "side"},
        {false, "30", true},
        {false, "1\"00", false, "b\".html", "x\"y", false, false, "STYLE", "font-family:\"A\""},
        {false, "", false},  // any text is a size, also none
    };
    // Break index 1 selects ROWS. The empty fourth size leaves a trailing comma, and every quote
    // inside a value becomes &quot;.
    EXPECT_EQ(Run(frames, 1),
              "a<FRAMESET ROWS=\"*,30%,1&quot;00,\">\r\n"
              "<FRAME SRC=\"a.html\" NAME=\"top\" FRAMEBORDER=\"0\" NORESIZE CLASS=\"side\">\r\n"
              "<FRAME>\r\n"
              "<FRAME SRC=\"b&quot;.html\" NAME=\"x&quot;y\" STYLE=\"font-family:&quot;A&quot;\">\r\n"
              "<FRAME>\r\n"
              "</FRAMESET>\r\nb");
}

TEST_F(FrameBuilderTest, NothingIsInsertedWithoutFramesOrAfterCancel)
{
    EXPECT_EQ(Run({}), "ab");
    // Cancel with one frame added inserts nothing. Together with the empty run, no message box may
    // appear.
    EXPECT_EQ(Run({{}}, 0, false), "ab");
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST_F(FrameBuilderTest, EditingShowsTheRowsSizeAndStoresTheChangesDeletingRemovesTheRow)
{
    SetTagFormat(0);
    auto drive = [&](TBuildFrameForm& b) {
        EXPECT_FALSE(b.EditSelectedFrame->Enabled());
        ASSERT_EQ(b.FrameList->ItemCount(), 3);
        EXPECT_EQ(b.FrameList->Items(0)->ImageIndex(), 71);
        // The longest heading shows whole, with room for the header's margins.
        TBitmap measure;
        measure.Canvas()->SetFont(b.FrameList->Font());
        // Column 3 must be at least the text width of "FRAMEBORDER" plus 16 pixels.
        EXPECT_GE(b.FrameList->ColumnWidth(3), measure.Canvas()->TextWidth("FRAMEBORDER") + 16);
        // 30%: 30 with "%" chosen, editable; then changed to 40 px.
        b.FrameList->SetSelected(b.FrameList->Items(0));
        EXPECT_TRUE(b.EditSelectedFrame->Enabled());
        EXPECT_TRUE(b.DeleteSelectedFrame->Enabled());
        // The dialog for row 0 opens filled from that row. Setting 40 px and clearing the style
        // changes the first COLS entry to 40 and drops CLASS, while the hidden border is kept.
        UnitHook = [&](TBuildFrameUnitForm& u) {
            TBuildFrameUnitForm* d = &u;
            EXPECT_EQ(d->SizeList->Text(), "30");
            EXPECT_EQ(d->UnitList->ItemIndex(), 1);
            EXPECT_TRUE(d->FlexSize->Checked());
            EXPECT_TRUE(d->SizeList->Enabled());
            EXPECT_TRUE(d->FrameBorder->Checked());
            EXPECT_EQ(d->Style->Text(), "side");
            EXPECT_EQ(d->StyleType->Caption(), "CLASS属性で設定されています。");
            d->SizeList->SetText("40");
            d->UnitList->SetItemIndex(0);
            d->Style->SetText("");
            d->Button1->Click();
        };
        b.EditSelectedFrame->Click();
        // "*": an empty, disabled size; Cancel keeps the row.
        b.FrameList->SetSelected(b.FrameList->Items(1));
        // The second row is "*". Button2 discards the changed source, so the output still has
        // m.html.
        UnitHook = [&](TBuildFrameUnitForm& u) {
            TBuildFrameUnitForm* d = &u;
            EXPECT_EQ(d->SizeList->Text(), "");
            EXPECT_FALSE(d->SizeList->Enabled());
            EXPECT_TRUE(d->FixedSize->Checked());
            EXPECT_EQ(d->Src->Text(), "m.html");
            d->Src->SetText("changed.html");
            d->Button2->Click();
        };
        b.EditSelectedFrame->Click();
        b.FrameList->SetSelected(b.FrameList->Items(2));
        // Deleting the third, default frame leaves two rows; Delete's enabled state then follows
        // whether a row is still selected.
        b.DeleteSelectedFrame->Click();
        EXPECT_EQ(b.FrameList->ItemCount(), 2);
        EXPECT_EQ(b.DeleteSelectedFrame->Enabled(), b.FrameList->Selected() != nullptr);
    };
    EXPECT_EQ(Run({{false, "30", true, "", "", true, false, "CLASS", "side"}, {true, "", false, "m.html"}, {}}, 0,
                  true, drive),
              "a<FRAMESET COLS=\"40,*\">\r\n<FRAME FRAMEBORDER=\"0\">\r\n<FRAME SRC=\"m.html\">\r\n</FRAMESET>\r\nb");
}

TEST_F(FrameBuilderTest, EveryRowShowsTheFramePictureNotAQuestionMark)
{
    // A picture of the list the rows take theirs from, as 32-bit pixels over magenta.
    auto picture = [](TImageList* List, int Index) {
        // Filling with magenta first means pixels the image leaves undrawn stay magenta. The count
        // check then rejects a blank picture even when it differs from the "?" picture.
        TBitmap b;
        b.SetSize(List->Width(), List->Height());
        b.Canvas()->Brush()->SetColor(clFuchsia);
        b.Canvas()->FillRect(Rect(0, 0, List->Width(), List->Height()));
        List->Draw(b.Canvas(), 0, 0, Index);
        std::vector<TColor> pixels;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) pixels.push_back(b.Canvas()->Pixels(x, y));
        return pixels;
    };
    Run({{}, {false, "30", true}}, 0, true, [&](TBuildFrameForm& b) {
        TImageList* icons = b.FrameList->SmallImages();
        ASSERT_NE(icons, nullptr);
        ASSERT_EQ(b.FrameList->ItemCount(), 2);
        // 22 is the "?" that marks what is not known (the sensors' unknown result).
        const std::vector<TColor> unknown = picture(icons, 22);
        for (int i = 0; i < 2; ++i) {
            const int index = b.FrameList->Items(i)->ImageIndex();
            ASSERT_TRUE(index >= 0 && index < icons->Count()) << i;
            const std::vector<TColor> shown = picture(icons, index);
            EXPECT_NE(shown, unknown) << i;
            EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](TColor c) { return c != clFuchsia; }), 50) << i;
        }
    });
}

TEST_F(FrameBuilderTest, TheStyleButtonAsksTheStyleApplyDialogForAFrame)
{
    // The unit form is built directly, so the first modal call is the unit dialog itself; the
    // handler is then re-entered for the style-apply form that Button3 brings up.
    TBuildFrameUnitForm d(M);
    ShowModalHandler = [&](TForm* F) {
        if (auto* apply = dynamic_cast<TStyleApplyForm*>(F)) {
            EXPECT_EQ(apply->ElementName, "FRAME");
            apply->TypeClass->SetChecked(true);
            apply->Class->SetText("side");
            apply->Button1->Click();
            return mrNone;
        }
        // The dialog is placed 50 pixels right of the main window's left edge, and a new frame
        // starts with its size disabled.
        EXPECT_EQ(d.Left(), M->Left() + 50);
        EXPECT_FALSE(d.SizeList->Enabled());  // a new frame starts as "*"
        d.Button3->Click();
        d.Button1->Click();
        return mrNone;
    };
    d.ShowModal();
    EXPECT_TRUE(d.Accepted);
    // Choosing TypeClass with "side" in the style dialog is stored as AttrName "CLASS" and
    // AttrValue "side". The Style field and caption show the same value, and SizeText stays "*".
    EXPECT_EQ(d.AttrName, "CLASS");
    EXPECT_EQ(d.AttrValue, "side");
    EXPECT_EQ(d.Style->Text(), "side");
    EXPECT_EQ(d.StyleType->Caption(), "CLASS属性で設定されています。");
    EXPECT_EQ(d.SizeText(), "*");
}

}  // namespace
