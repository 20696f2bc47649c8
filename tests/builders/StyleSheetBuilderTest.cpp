// The style-sheet builder and its selector-type dialog, driven through their named controls in the running main window.
#include <gtest/gtest.h>

#include "app/AppTesting.h"
#include "builders/Ubuildstylesheet.h"
#include "builders/Ustylesheettype.h"
#include "editor/VEditor.h"
#include "tags/Ustyleapply.h"
#include "vcl/Buttons.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"

namespace {

// Looks a component up by its name and casts it with dynamic_cast, so a name that is missing or
// bound to another control class both give null; the miss is reported with the name through
// EXPECT_NE, which lets the test go on.
template <class T>
T* Find(TComponent* Form, const char* Name)
{
    auto* c = dynamic_cast<T*>(Form->FindComponent(Name));
    EXPECT_NE(c, nullptr) << Name;
    return c;
}

// Picks Item of a list-style box by its text.
void Pick(TComponent* Form, const char* Name, const AnsiString& Item)
{
    TComboBox* box = Find<TComboBox>(Form, Name);
    int at = box->Items()->IndexOf(Item);
    // The new item goes in at index 1, so index 0 stays where the box keeps its "未指定" entry. For
    // example, picking "#FF0000" in Color when the list lacks it inserts it at 1 and selects 1.
    if (at < 0) {  // a colour the favourites do not hold, as the picker would add it
        box->Items()->Insert(1, Item);
        at = 1;
    }
    box->SetItemIndex(at);
}

// Goes through TControl, so edits and combo boxes alike take typed text.
void Type(TComponent* Form, const char* Name, const AnsiString& Text) { Find<TControl>(Form, Name)->SetText(Text); }

class StyleSheetBuilderTest : public EditorWindowTest {
protected:
    // Runs the builder on its own with Fill driving the shown form; its StyleText.
    AnsiString Build(const std::function<void(TBuildStyleSheetForm&)>& Fill, bool Ok = true)
    {
        // The builder is owned by the main window M. The handler runs while ShowModal is in
        // progress: Fill drives the form, then Button1 accepts or Button2 cancels.
        TBuildStyleSheetForm builder(M);
        ShowModalHandler = [&](TForm*) {
            Fill(builder);
            (Ok ? builder.Button1 : builder.Button2)->Click();
            return mrNone;
        };
        builder.ShowModal();
        // The handler captures this function's locals by reference, so it is cleared before they
        // go out of scope.
        ShowModalHandler = nullptr;
        return builder.StyleText;
    }
};

TEST_F(StyleSheetBuilderTest, AValueTakesItsUnitOnlyAsAnIntegerOrZeroThatIsNoKeyword)
{
    // These are the keywords TakesUnit checks beside the number rules.
    const std::vector<AnsiString> keywords = {"medium", "larger"};
    const struct {
        const char* Text;
        bool Unit;
    } cases[] = {{"12", true},     {"-3", true},    {"+4", true},     {"0", true},    {"007", true},
                 {"00", false},    {"-0", false},   {"1.5", false},   {"12px", false}, {"medium", false},
                 {"MEDIUM", false}, {"", false},    {"-", false},     {"1 2", false}, {"１２", false}};
    for (const auto& c : cases) EXPECT_EQ(TBuildStyleSheetForm::TakesUnit(c.Text, keywords), c.Unit) << c.Text;

    // In the form: the unit box follows the text and keeps its choice while disabled.
    Build([](TBuildStyleSheetForm& b) {
        TComboBox* unit = Find<TComboBox>(&b, "FontSizeT");
        EXPECT_FALSE(unit->Enabled());
        // The unit box starts disabled on item 7.
        EXPECT_EQ(unit->ItemIndex(), 7);
        Type(&b, "FontSize", "12");
        EXPECT_TRUE(unit->Enabled());
        // The unit choice of 3 must survive the box being disabled by "12.5" and re-enabled by
        // "14".
        unit->SetItemIndex(3);
        Type(&b, "FontSize", "12.5");
        EXPECT_FALSE(unit->Enabled());
        Type(&b, "FontSize", "14");
        EXPECT_TRUE(unit->Enabled());
        EXPECT_EQ(unit->ItemIndex(), 3);
        // A measure edit has no keywords; "auto" is a keyword of the width box only.
        Type(&b, "PaddingTop", "5");
        EXPECT_TRUE(Find<TComboBox>(&b, "PaddingTopT")->Enabled());
        Type(&b, "Width", "AUTO");
        EXPECT_FALSE(Find<TComboBox>(&b, "WidthT")->Enabled());
    });
}

TEST_F(StyleSheetBuilderTest, TheDeclarationsComeInPageAndRowOrderWithoutSeparators)
{
    struct Case {
        const char* Name;
        std::function<void(TBuildStyleSheetForm&)> Fill;
        const char* Text;
    };
    // The expected text follows the order of pages and rows in the form, not the order of filling.
    // Each declaration is "name:value;" with no spaces or line breaks between them.
    const Case cases[] = {
        {"the example of every kind",
         [](TBuildStyleSheetForm& b) {
             Find<TCheckBox>(&b, "Display")->SetChecked(true);  // filled last, written last
             Pick(&b, "BorderStyle", "solid");
             Pick(&b, "Color", "#FF0000");
             Type(&b, "FontSize", "12");
             Pick(&b, "FontSizeT", "pt");
         },
         "font-size:12pt;color:#FF0000;border-style:solid;display:none;"},
        {"values without unit and zero with it",
         [](TBuildStyleSheetForm& b) {
             Type(&b, "FontSize", "1.5");
             // Zero takes the default unit: "0" becomes "0px", while "1.5" and "normal" stay as
             // typed.
             Type(&b, "LineHeight", "0");
             Type(&b, "LetterSpacing", "normal");
         },
         "font-size:1.5;line-height:0px;letter-spacing:normal;"},
        {"font list and pictures as typed",
         [](TBuildStyleSheetForm& b) {
             Type(&b, "FontFamily", "MS Gothic,Osaka");
             // Picture paths are wrapped in url(...); the font list is written verbatim.
             Type(&b, "BackgroundImage", "img/bg.gif");
             Type(&b, "ListStyleImage", "m.png");
         },
         "font-family:MS Gothic,Osaka;background-image:url(img/bg.gif);list-style-image:url(m.png);"},
        {"one position value", [](TBuildStyleSheetForm& b) { Type(&b, "BackgroundPositionX", "center"); },
         "background-position:center;"},
        {"both position values",
         [](TBuildStyleSheetForm& b) {
             // The two position values join with a space, and each gets its unit on its own: "10"
             // becomes "10px", "top" stays as it is. When only Y is given, it stands alone, as
             // "5px" in the next case.
             Type(&b, "BackgroundPositionX", "10");
             Type(&b, "BackgroundPositionY", "top");
         },
         "background-position:10px top;"},
        {"only the vertical position", [](TBuildStyleSheetForm& b) { Type(&b, "BackgroundPositionY", "5"); },
         "background-position:5px;"},
        {"widths before colours",
         [](TBuildStyleSheetForm& b) {
             // Filled in colour-first order, yet all widths come out before the colour.
             Pick(&b, "BorderTopColor", "red");
             Type(&b, "BorderLeftWidth", "2");
             Type(&b, "BorderTopWidth", "thin");
         },
         "border-top-width:thin;border-left-width:2px;border-top-color:red;"},
        {"the display and other pages",
         [](TBuildStyleSheetForm& b) {
             Pick(&b, "ScrollbarDarkshadowColor", "#000000");
             Find<TCheckBox>(&b, "Visibility")->SetChecked(true);
             Type(&b, "Zindex", "3");
             Type(&b, "PLeft", "-8");
             Pick(&b, "Position", "absolute");
             Pick(&b, "Cursor", "wait");
             Type(&b, "MarginRight", "auto");
             Type(&b, "PaddingBottom", "4");
         },
         "margin-right:auto;padding-bottom:4px;position:absolute;left:-8px;z-index:3;visibility:hidden;"
         "cursor:wait;scrollbar-darkshadow-color:#000000;"},
        {"an untouched form", [](TBuildStyleSheetForm&) {}, ""},
    };
    // Each case builds a fresh form, so no value carries over between cases.
    for (const Case& c : cases) EXPECT_EQ(Build(c.Fill), c.Text) << c.Name;
    // Cancel leaves the text empty whatever was filled in.
    EXPECT_EQ(Build([](TBuildStyleSheetForm& b) { Type(&b, "FontSize", "12"); }, false), "");
}

TEST_F(StyleSheetBuilderTest, TheFormStartsEmptyOnTheFontPageAndTheCategoriesSwitchPages)
{
    Build([this](TBuildStyleSheetForm& b) {
        EXPECT_EQ(b.CategoryList->Items()->Count(), 8);
        EXPECT_EQ(b.PageControl->ActivePage(), b.PageFont);
        EXPECT_EQ(Find<TComboBox>(&b, "Cursor")->ItemIndex(), 0);
        EXPECT_EQ(Find<TComboBox>(&b, "Color")->Items()->Get(0), "未指定");
        EXPECT_EQ(Find<TComboBox>(&b, "Color")->ItemIndex(), 0);
        // The builder opens 50 pixels right of and below the main window.
        EXPECT_EQ(b.Left(), M->Left() + 50);
        EXPECT_EQ(b.Top(), M->Top() + 50);
        for (int i = 1; i <= 15; ++i)
            EXPECT_NE(b.FindComponent(("SpeedButton" + IntToStr(i)).c_str()), nullptr) << i;
        // Category 4 shows the border page.
        b.CategoryList->SetItemIndex(4);
        b.CategoryListClick(&b);
        EXPECT_EQ(b.PageControl->ActivePage(), b.PageBorder);
        // After renaming item 4, the same page shows, so the switch goes by index and not by the
        // item's text.
        b.CategoryList->Items()->Put(4, "other");
        b.CategoryList->SetItemIndex(4);
        b.CategoryListClick(&b);
        EXPECT_EQ(b.PageControl->ActivePage(), b.PageBorder);
    });
}

class SelectorTypeTest : public StyleSheetBuilderTest {
protected:
    // Runs the Make-menu command: Choose drives the selector-type dialog, Fill the builder.
    void Run(const std::function<void(TStyleSheetTypeForm&)>& Choose,
             const std::function<void(TBuildStyleSheetForm&)>& Fill)
    {
        // The handler tells the two dialogs apart by type. The Make-menu command shows the
        // selector-type dialog first, then the builder. Each is accepted with Button1 after being
        // filled.
        ShowModalHandler = [&](TForm* F) {
            if (auto* type = dynamic_cast<TStyleSheetTypeForm*>(F)) {
                Choose(*type);
                type->Button1->Click();
            } else if (auto* builder = dynamic_cast<TBuildStyleSheetForm*>(F)) {
                Fill(*builder);
                builder->Button1->Click();
            }
            return mrNone;
        };
        M->Item("BuildStyle")->Click();
        ShowModalHandler = nullptr;
    }
    void Select(const AnsiString& Text, int Start, int Length)
    {
        // Replaces the whole memo text, then selects Length characters from Start.
        M->Memo->Lines()->SetTextStr(Text);
        M->Memo->SetSelection(Start, Length);
    }
    AnsiString Text() const { return M->Memo->Lines()->GetTextStr(); }
};

TEST_F(SelectorTypeTest, TheRuleReplacesTheSelectionAsItsTypeSays)
{
    auto colorRed = [](TBuildStyleSheetForm& b) {
        Pick(&b, "Color", "red");
        Type(&b, "FontSize", "12");
    };
    const struct {
        const char* Name;
        std::function<void(TStyleSheetTypeForm&)> Choose;
        const char* Inserted;
    } cases[] = {
        {"a class rule", [](TStyleSheetTypeForm& t) { t.ClassName_->SetText(".note"); },
         ".note{\r\n font-size:12px;\r\n color:red;\r\n}"},
        {"a pseudo rule",
         [](TStyleSheetTypeForm& t) {
             t.Type02->SetChecked(true);
             t.Type02Click(&t);
             t.ClassName_->SetText("A");
             // Item 2 of GiziName gives ":hover", as the expected rule shows.
             t.GiziName->SetItemIndex(2);
             t.GiziNameChange(&t);
         },
         "A:hover{\r\n font-size:12px;\r\n color:red;\r\n}"},
        {"a pseudo rule without pseudo part",
         [](TStyleSheetTypeForm& t) {
             t.Type02->SetChecked(true);
             t.Type02Click(&t);
             t.ClassName_->SetText("p");
         },
         "p{\r\n font-size:12px;\r\n color:red;\r\n}"},
        {"the declarations alone",
         [](TStyleSheetTypeForm& t) {
             t.Type03->SetChecked(true);
             t.Type03Click(&t);
         },
         "font-size:12px;color:red;"},
    };
    for (const auto& c : cases) {
        // Start 1 and length 5 select exactly "[old]", so the result is "x" plus the inserted text
        // plus "y".
        Select("x[old]y", 1, 5);
        Run(c.Choose, colorRed);
        EXPECT_EQ(Text(), AnsiString("x") + c.Inserted + "y") << c.Name;
        // A single Undo must restore the text, so the replacement has to be one undo step.
        M->Memo->Undo();
        EXPECT_EQ(Text(), "x[old]y") << c.Name << ": one undo step";
    }
    // Nothing built, nothing inserted; the selector dialog gives way to the builder while it shows.
    Select("keep", 0, 4);
    // This starts true so that the test fails if Fill never runs. The builder's owner is the type
    // dialog, which must be hidden while the builder shows.
    bool typeShown = true;
    Run([](TStyleSheetTypeForm& t) { t.ClassName_->SetText(".a"); },
        [&](TBuildStyleSheetForm& b) { typeShown = dynamic_cast<TForm*>(b.Owner())->Visible(); });
    EXPECT_FALSE(typeShown);
    // An untouched builder yields empty text, so the selection and its length stay.
    EXPECT_EQ(Text(), "keep");
    EXPECT_EQ(M->Memo->SelLength(), 4);
}

TEST_F(SelectorTypeTest, LinkStatesForceTheAnchorElementAndTheChoicesEnableTheirBoxes)
{
    // The dialog is shown on its own, and its handlers are called directly, since setting Checked
    // alone is not relied on to fire them.
    TStyleSheetTypeForm t(M);
    ShowModalHandler = [&](TForm*) {
        EXPECT_FALSE(t.GiziName->Enabled());
        EXPECT_TRUE(t.Type01->Checked());
        t.Type02->SetChecked(true);
        t.Type02Click(&t);
        EXPECT_TRUE(t.GiziName->Enabled());
        // Items 0 and 1 force the element to "A" and lock the box, greyed with clBtnFace, whatever
        // was typed before.
        for (int item : {0, 1}) {
            t.ClassName_->SetText("x");
            t.GiziName->SetItemIndex(item);
            t.GiziNameChange(&t);
            EXPECT_EQ(t.ClassName_->Text(), "A");
            EXPECT_FALSE(t.ClassName_->Enabled());
            EXPECT_EQ(t.ClassName_->Color(), clBtnFace);
        }
        // Item 4 does not force the element, so the class box is enabled again.
        t.GiziName->SetItemIndex(4);
        t.GiziNameChange(&t);
        EXPECT_TRUE(t.ClassName_->Enabled());
        // The declarations-only type disables both boxes; the class type enables only the class
        // box.
        t.Type03Click(&t);
        EXPECT_FALSE(t.ClassName_->Enabled());
        EXPECT_FALSE(t.GiziName->Enabled());
        t.Type01Click(&t);
        EXPECT_TRUE(t.ClassName_->Enabled());
        EXPECT_FALSE(t.GiziName->Enabled());
        return mrCancel;
    };
    t.ShowModal();
}

TEST_F(SelectorTypeTest, AFailingBuilderSaysSoAndInsertsNothing)
{
    Select("keep", 0, 4);
    ShowModalHandler = [&](TForm* F) {
        if (auto* type = dynamic_cast<TStyleSheetTypeForm*>(F)) type->Button1->Click();
        else if (dynamic_cast<TBuildStyleSheetForm*>(F)) throw Exception("no window");
        return mrNone;
    };
    M->Item("BuildStyle")->Click();
    ShowModalHandler = nullptr;
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, BuilderResourceMessage);
    EXPECT_EQ(Boxes.Boxes[0].Caption, "KELVA DORE");
    // Masking with 0xF0 keeps only the icon bits of the Windows message-box flags.
    EXPECT_EQ(Boxes.Boxes[0].Flags & 0xF0, MB_ICONWARNING);
    EXPECT_EQ(Text(), "keep");
}

TEST_F(StyleSheetBuilderTest, TheStyleApplyDialogGetsTheRawDeclarations)
{
    TStyleApplyForm apply(M);
    AnsiString styleBox;
    int builders = 0;
    ShowModalHandler = [&](TForm* F) {
        if (auto* builder = dynamic_cast<TBuildStyleSheetForm*>(F)) {
            ++builders;
            // The builder is owned by the apply dialog, not by the main window.
            EXPECT_EQ(builder->Owner(), &apply);
            if (builders == 1) {
                Pick(builder, "Color", "red");
                Type(builder, "FontSize", "12");
                builder->Button1->Click();
            } else {
                builder->Button2->Click();  // cancelled: the box keeps its text
            }
            return mrNone;
        }
        apply.TypeStyle->SetChecked(true);
        // The first click takes the accepted builder's raw declarations; the second is cancelled
        // and must leave the box as it was.
        apply.GetStyle->Click();
        styleBox = apply.Style->Text();
        apply.GetStyle->Click();
        EXPECT_EQ(apply.Style->Text(), styleBox);
        return mrCancel;
    };
    apply.ShowModal();
    EXPECT_EQ(builders, 2);
    EXPECT_EQ(styleBox, "font-size:12px;color:red;");

    // A builder that cannot come up answers false after its message.
    ShowModalHandler = [](TForm*) -> int { throw Exception("no window"); };
    AnsiString text = "unchanged";
    EXPECT_FALSE(M->ShowStyleSheetBuilder(M, text));
    EXPECT_EQ(text, "unchanged");
    ASSERT_EQ(Boxes.Boxes.size(), 1u);
    EXPECT_EQ(Boxes.Boxes[0].Text, BuilderResourceMessage);
}

}  // namespace
