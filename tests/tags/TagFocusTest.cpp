// Where the keys go as a tag dialog opens: into its first field (or the field its design names), never onto OK, so that typing at once is not lost.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tags/TagDialogTesting.h"
#include "vcl/StdCtrls.h"

namespace {

using namespace tagtesting;

class TagFocusTest : public TagCommandTest {
protected:
    // The control that has the keys once the dialog is the active window.
    static TWinControl* FocusOf(TForm* F)
    {
        EXPECT_TRUE(ProcessUntil([F] { return F->Active(); }));
        for (int i = 0; i < F->ComponentCount(); ++i)
            if (auto* c = dynamic_cast<TWinControl*>(F->Components(i)); c && c->Focused()) return c;
        return nullptr;
    }
};

TEST_F(TagFocusTest, EveryMakeMenuDialogOpensWithTheKeysInAField)
{
    OpenAnswer.Install();
    Boxes.Answer = IDCANCEL;
    // Dialogs whose first field is where the typing goes, and those that name another control.
    const std::map<std::string, std::string> expected = {
        {"TagButton", "Name"}, {"TagInputImage", "Name"}, {"TagForm", "Action"}, {"SetFont", "Face"},
        {"TagA", "Href"},      {"TagAutoReload", "Style"},
    };
    const char* const items[] = {
        "TagFrameset", "TagFrame", "TagIframe", "TagHead", "TagBody", "TagTitle", "TagDoctype", "TagMetaInfo",
        "TagMetaChar", "TagAutoReload", "TagBase", "TagBasefont", "TagLink", "SetFont", "SetHeading", "TagRuby",
        "TagHr", "TagA", "TagSetAnchor", "TagImg", "TagArea", "TagTable", "TagTr", "TagTd", "TagTh", "TagForm",
        "TagInputText", "TagTextarea", "TagInputPassword", "TagInputCheckbox", "TagInputRadio", "TagSelect",
        "TagSelectMultiple", "TagOption", "TagInputHidden", "TagButton", "TagInputImage", "TagInputButton",
        "TagInputSubmit", "TagInputReset", "TagMarquee",
    };
    int dialogs = 0;
    for (const char* item : items) {
        SCOPED_TRACE(item);
        AnsiString name;
        bool button = false;
        Run(item, [&](TForm* F) {
            TWinControl* focus = FocusOf(F);
            name = focus ? focus->Name() : AnsiString("(none)");
            button = dynamic_cast<TButton*>(focus) != nullptr;
            return static_cast<int>(mrCancel);
        });
        if (!Dialog) continue;
        ++dialogs;
        EXPECT_NE(name, "(none)");
        EXPECT_FALSE(button) << name;
        if (auto it = expected.find(item); it != expected.end()) { EXPECT_EQ(name, it->second); }
    }
    EXPECT_GT(dialogs, 20);
}

TEST_F(TagFocusTest, TypingAtOnceFillsTheCustomButtonDialog)
{
    const AnsiString text = Run("TagButton", [](TForm* F) {
        EXPECT_TRUE(ProcessUntil([F] { return F->Active(); }));
        for (const char* key : {"b", "t", "\t", "v", "\r"}) {
            const char k = key[0];
            const int vk = k == '\t' ? VK_TAB : k == '\r' ? VK_RETURN : k - 'a' + 'A';
            EXPECT_TRUE(SimulateFocusKeyStroke(vk, 0, key));
        }
        return static_cast<int>(mrNone);
    });
    EXPECT_NE(text.find("<BUTTON NAME=\"bt\" VALUE=\"v\""), AnsiString::npos) << text;
}

}  // namespace
