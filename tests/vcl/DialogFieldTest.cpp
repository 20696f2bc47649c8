// The field a dialog opens in: the text it proposes is selected, so that typing replaces it.
#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"
#include "vcl/Forms.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"
#include "win/SendInput.h"

namespace {

TEST(DialogField, TypingReplacesTheTextTheDialogProposes)
{
    // TextThenFocus sets the text before SetFocus and FocusThenText after it. TextOnly never calls
    // SetFocus, so the proposed text must be selected however the field gets the keys.
    enum TOrder { TextThenFocus, FocusThenText, TextOnly };
    const struct {
        bool combo;
        TOrder order;  // what OnShow does; with TextOnly the window chooses the field
    } cases[] = {{false, TextThenFocus}, {true, FocusThenText}, {false, TextOnly}, {true, TextOnly}};
    EnsureApplication();
    TForm main(nullptr);
    const MainFormScope scope(&main);
    main.SetBounds(50, 50, 400, 300);
    main.Show();
    // The main form is shown and must be active before any dialog opens, so each dialog takes
    // activation from it.
    ASSERT_TRUE(ProcessUntil([&] { return main.Active(); }));
    for (const auto& c : cases) {
        TForm form(nullptr);
        form.SetBorderStyle(bsDialog);
        form.SetBounds(80, 80, 200, 100);
        TWinControl* field = c.combo ? static_cast<TWinControl*>(new TComboBox(&form)) : new TEdit(&form);
        field->SetParent(&form);
        auto* ok = new TButton(&form);
        ok->SetParent(&form);
        ok->SetTop(40);
        form.OnShow = [&](TObject*) {
            if (c.order == FocusThenText) field->SetFocus();
            field->SetText("Untitled");
            if (c.order == TextThenFocus) field->SetFocus();
        };
        AnsiString typed;
        const ModalScope modal([&](TForm* F) {
            EXPECT_TRUE(ProcessUntil([F] { return F->Active(); }));
            // Each letter goes as its upper-case virtual key with no shift state and its own
            // character as text, e.g. 'm' as key 'M' with text "m". If "Untitled" were not
            // selected, the result would keep some of it.
            for (char ch : std::string("mytpl")) EXPECT_TRUE(SimulateFocusKeyStroke(ch - 'a' + 'A', 0, AnsiString(1, ch)));
            // The text is read here, before returning mrOk closes the dialog and ShowModal
            // returns.
            typed = field->Text();
            return int(mrOk);
        });
        form.ShowModal();
        // c.order prints as its enum value, 0 to 2.
        EXPECT_EQ(typed, "mytpl") << (c.combo ? "combo box, order " : "edit box, order ") << c.order;
    }
}

}  // namespace
