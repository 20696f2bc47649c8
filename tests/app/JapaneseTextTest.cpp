// Texts a user reads are Japanese: the names of kinds of files and the About box's credits.
#include "AppTesting.h"
#include "app/UAbout.h"

namespace {

bool HasJapanese(const AnsiString& Text)
{
    for (unsigned char c : Text)
        if (c >= 0x80) return true;
    return false;
}

}  // namespace

using JapaneseTextTest = MainWindowTest;

TEST_F(JapaneseTextTest, KindsOfFilesHaveJapaneseNames)
{
    PrepareQuietStart();
    Start();
    const struct {
        const char* Name;  // a file of the program folder, or a folder with "/" at its end
        const char* Kind;  // the exact name, or null where only its language is checked
    } cases[] = {
        {"picture.bmp", "BMP 画像"}, {"page.HTML", "HTML 文書"}, {"style.css", "スタイルシート"},
        {"data.xyz", nullptr},       {"README", nullptr},         {"sub/", "フォルダ"},
        {"paper.pdf", nullptr},      {"sheet.odt", nullptr},
    };
    for (const auto& c : cases) {
        const AnsiString name = c.Name;
        const AnsiString path = Folder + "/" + name;
        if (name.back() == '/') ForceDirectory(path.substr(0, path.size() - 1));
        else Dir.Write(name, "x");
        AnsiString kind, date;
        int64_t size = 0;
        TMain::GetFileDetails(name.back() == '/' ? path.substr(0, path.size() - 1) : path, kind, date, size);
        if (c.Kind) { EXPECT_EQ(kind, c.Kind) << c.Name; }
        EXPECT_TRUE(HasJapanese(kind)) << c.Name << ": " << kind;
    }
}

TEST_F(JapaneseTextTest, TheAboutBoxCreditsTheEditorComponentInJapanese)
{
    PrepareQuietStart();
    TMain* m = Start();
    auto* about = new TAboutForm(m);
    about->Show();
    Application->ProcessMessages();
    for (TLabel* l : {about->Credit1, about->Credit2}) EXPECT_TRUE(HasJapanese(l->Caption())) << l->Caption();
    EXPECT_FALSE(about->TeVersion->Caption().empty());
    // The version follows its credit without covering it.
    EXPECT_GE(about->TeVersion->Left(), about->Credit1->Left() + about->Credit1->Width());
    about->Close();
    Application->ProcessMessages();
}
