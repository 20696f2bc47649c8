// The special-character entry dialog on its own: when OK may be pressed, and what Enter and Escape do.
#include <gtest/gtest.h>

#include "support/TestSupport.h"
#include "tags/UEditSpecialword.h"
#include "win/SendInput.h"

namespace {

class EditSpecialwordTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApplication(); }
    void TearDown() override { ShowModalHandler = nullptr; }
    // Shows the dialog with the given fields, lets Drive work it and answers whether it was
    // accepted.
    bool Run(const AnsiString& Name, const AnsiString& Code, const std::function<void(TEditSpecialwordForm*)>& Drive)
    {
        TEditSpecialwordForm dialog(nullptr);
        dialog.Name->SetText(Name);
        dialog.Code->SetText(Code);
        ShowModalHandler = [&](TForm*) {
            Drive(&dialog);
            return dialog.ModalResult();
        };
        dialog.ShowModal();
        return dialog.Accepted;
    }
};

TEST_F(EditSpecialwordTest, OkNeedsANameAndAReference)
{
    struct Case {
        const char* Name;
        const char* Code;
        const char* Character;
        bool Ok;
    } cases[] = {
        {"", "", "", false},
        {"空白", "", "", false},
        {"", "&nbsp;", " ", false},
        {"空白", "&nbsp;", "", true},
        {" ", " ", "", true},  // blanks are texts like any other
    };
    for (const Case& c : cases) {
        const bool accepted = Run("", "", [&](TEditSpecialwordForm* D) {
            EXPECT_FALSE(D->Ok->Enabled());
            D->Name->SetText(c.Name);
            D->Code->SetText(c.Code);
            D->Character->SetText(c.Character);
            EXPECT_EQ(D->Ok->Enabled(), c.Ok) << c.Name << "|" << c.Code;
            // Enter presses OK only while it may be pressed.
            SimulateKeyStroke(D->Code, VK_RETURN, 0);
            EXPECT_EQ(D->ModalResult(), c.Ok ? mrOk : mrNone);
        });
        EXPECT_EQ(accepted, c.Ok) << c.Name << "|" << c.Code;
    }
}

TEST_F(EditSpecialwordTest, AFilledRowMayBeAcceptedAtOnceAndEscapeLeavesItUnaccepted)
{
    EXPECT_FALSE(Run("著作権", "&copy;", [](TEditSpecialwordForm* D) {
        EXPECT_EQ(D->Caption(), "特殊文字の追加");
        EXPECT_TRUE(D->Ok->Enabled());
        D->Code->SetText("");
        EXPECT_FALSE(D->Ok->Enabled());
        SimulateKeyStroke(D->Name, VK_ESCAPE, 0);
        EXPECT_EQ(D->ModalResult(), mrCancel);
    }));
    EXPECT_TRUE(Run("著作権", "&copy;", [](TEditSpecialwordForm* D) { D->Ok->Click(); }));
}

}  // namespace
