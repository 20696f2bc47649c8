// The platform's file dialogs as the user sees them: Japanese sizes and dates whatever the machine's locale, in columns that show them whole.
#include <gtest/gtest.h>

#include <utime.h>

#include <ctime>
#include <string>

#include "support/TestSupport.h"
#include "vcl/Dialogs.h"
#include "vcl/SysUtils.h"

namespace {

// The real dialog answers, not a test's.
struct RealOpenDialog {
    RealOpenDialog() : Previous(OpenDialogHandler) { OpenDialogHandler = nullptr; }
    ~RealOpenDialog() { OpenDialogHandler = Previous; }
    std::function<bool(TOpenDialog*)> Previous;
};

TEST(PlatformDialogs, TheFileListShowsJapaneseSizesAndDatesInColumnsThatFit)
{
    EnsureApplication();
    TempDir dir;
    dir.Write("a.html", std::string(47, 'x'));
    const AnsiString big = dir.Write("big.txt", std::string(1515, 'y'));
    std::tm stamp{};
    stamp.tm_year = 2024 - 1900;
    stamp.tm_mon = 2;
    stamp.tm_mday = 5;
    stamp.tm_hour = 9;
    stamp.tm_min = 7;
    stamp.tm_isdst = -1;
    const utimbuf times{std::mktime(&stamp), std::mktime(&stamp)};
    ASSERT_EQ(::utime(big.c_str(), &times), 0);
    ASSERT_TRUE(ForceDirectory(dir.File("sub")));

    const RealOpenDialog real;
    TOpenDialog dialog(nullptr);
    dialog.SetInitialDir(dir.Path());
    dialog.SetFilter("全て(*.*)|*.*");
    TShownFileList list;
    bool listed = false;
    const auto row = [&](const AnsiString& Name) {
        for (const auto& r : list.Rows)
            if (!r.empty() && r[0] == Name) return r;
        return std::vector<AnsiString>();
    };
    WhenPlatformDialogShows([&] {
        // The list fills from a thread of the dialog's own: sizes come last.
        listed = ProcessUntil([&] { return ShownFileList(list) && row("big.txt").size() == 4 && !row("big.txt")[1].empty(); });
        CancelPlatformDialog();
    });
    EXPECT_FALSE(dialog.Execute());
    ASSERT_TRUE(listed);
    EXPECT_EQ(list.Headings, (std::vector<AnsiString>{"名前", "サイズ", "タイプ", "更新日"}));
    EXPECT_EQ(row("a.html")[1], "47 バイト");
    EXPECT_EQ(row("big.txt")[1], "1.48 KB");
    EXPECT_EQ(row("big.txt")[3], "2024/03/05 9:07");
    EXPECT_EQ(row("sub")[1], "");
    EXPECT_EQ(list.ColumnsFit, std::vector<bool>(4, true));
}

}  // namespace
