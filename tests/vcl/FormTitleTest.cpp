// Window titles: a form without a caption shows an empty title bar, never the program's name.
#include <gtest/gtest.h>

#include <string>

#include "support/TestSupport.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"

namespace {

TEST(FormTitle, AFormWithoutACaptionShowsNoTitle)
{
    EnsureApplication();
    const std::string program = "KelvadoreTitleProbe";
    const AnsiString before = Application->Title();
    Application->SetTitle(program);
    TForm form(nullptr);
    form.SetBounds(60, 60, 200, 100);
    form.Show();
    EXPECT_EQ(form.Caption(), "");
    EXPECT_EQ(WindowSystemTitleUtf8(&form).find(program), std::string::npos);
    // A caption set and taken away again while the window shows.
    form.SetCaption("Title");
    EXPECT_EQ(WindowSystemTitleUtf8(&form), "Title");
    form.SetCaption("");
    EXPECT_EQ(form.Caption(), "");
    EXPECT_EQ(WindowSystemTitleUtf8(&form).find(program), std::string::npos);
    form.Hide();
    Application->SetTitle(before);
}

}  // namespace
