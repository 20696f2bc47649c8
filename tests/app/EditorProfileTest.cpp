// Editor colour profiles: the fallback profile and its keys, reading defaults, applying to the editor and its tokenizer, copying display settings.
#include "AppTesting.h"
#include "editor/EditorLexer.h"
#include "editor/HTMLLexer.h"
#include "editor/VEditor.h"
#include "vcl/IniFiles.h"
#include "vcl/SysUtils.h"
#include "win/FileWrite.h"

namespace {

using EditorProfileTest = MainWindowTest;

TEST_F(EditorProfileTest, AMissingProfileFallsBackToTheStandardOneWrittenWithEveryKey)
{
    // The settings name a profile file that does not exist in the folder, so start-up has to fall
    // back instead of keeping the stale name.
    Dir.Write("Kelvadore.ini", "[EDITOR]\r\nActiveFile=gone.editor\r\n");
    TMain* m = Start();
    // The fallback is written back to the settings, so the next start reads the standard profile's
    // name directly.
    EXPECT_EQ(TIniFile(Folder + "/Kelvadore.ini").ReadString("EDITOR", "ActiveFile", ""), "標準.editor");
    EXPECT_EQ(m->StatusBar->Panels(1)->Text(), "標準");

    TIniFile profile(Folder + "/標準.editor");
    TStringList sections;
    profile.ReadSections(&sections);
    // Sections are compared by position, so the standard profile must be written in exactly this
    // order, not just contain these names.
    const std::vector<AnsiString> order = {"RULER", "LEFTBAR", "SELECTION", "EOF",     "RETURN", "UNDERLINE",
                                           "DBSPACE", "SPACE", "TAB",       "BASE",    "TAG",    "ELEMENT",
                                           "ATTRIBUTE", "VALUE", "RESERVED", "URL",    "MAIL",   "COMMENT",
                                           "MKAKKO", "PHP",   "JSP",       "RESERVEWORD"};
    ASSERT_EQ(sections.Count(), static_cast<int>(order.size()));
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(sections[static_cast<int>(i)], order[i]);
    const struct {
        const char* Section;
        const char* Key;
        int Value;
    } keys[] = {
        {"RULER", "fColor", 0x1FFFFFFF}, {"RULER", "bColor", 0x1FFFFFFF}, {"SELECTION", "bColor", 0x1FFFFFFF},
        {"EOF", "fColor", 0x808080},     {"TAB", "fColor", 0x808080},     {"BASE", "fColor", int(0x80000008)},
        {"BASE", "bColor", int(0x80000005)}, {"TAG", "fColor", 0x800000}, {"TAG", "Bold", 1},
        {"TAG", "Italic", 0},            {"ATTRIBUTE", "fColor", 0xF65800}, {"VALUE", "fColor", 0x4455C1},
        {"RESERVED", "fColor", 0x1FFFFFFF}, {"RESERVED", "Bold", 1},      {"URL", "Underline", 1},
        {"COMMENT", "fColor", 0x808080}, {"PHP", "fColor", 0x80},         {"RESERVEWORD", "total", 0},
    };
    // The default of -7 matches none of the expected values, so a key missing from the file fails
    // instead of passing on a zero.
    for (const auto& k : keys) EXPECT_EQ(profile.ReadInteger(k.Section, k.Key, -7), k.Value) << k.Section << k.Key;
    TStringList sectionKeys;
    profile.ReadSection("TAG", &sectionKeys);
    // Each section is written with its own set of keys: TAG has five, EOF only its foreground
    // colour.
    EXPECT_EQ(sectionKeys.CommaText(), "fColor,bColor,Underline,Italic,Bold");
    profile.ReadSection("EOF", &sectionKeys);
    EXPECT_EQ(sectionKeys.CommaText(), "fColor");

    // Tags show in navy bold; the selection has no colour of its own.
    EXPECT_EQ(m->HTMLLexer->TagColor()->Color(), clNavy);
    EXPECT_EQ(m->HTMLLexer->TagColor()->Style(), fsBold);
    EXPECT_EQ(m->Memo->View()->Colors()->Select()->BkColor(), clNone);
}

TEST_F(EditorProfileTest, AProfileSettingOneKeyLeavesTheRestAtTheirDefaults)
{
    // Only a few keys are set, so every other value must come from the same defaults the standard
    // profile is written with.
    Dir.Write("mine.editor", "[VALUE]\r\nfColor=255\r\n[DBSPACE]\r\nfColor=4660\r\n[RULER]\r\nbColor=65280\r\n[TAG]\r\nBold=0\r\nItalic=1\r\n"
                             "[RESERVEWORD]\r\ntotal=2\r\n0=function\r\n1=var\r\n");
    TMain* m = Start();
    m->LoadEditorProfile("mine.editor");
    // The VALUE section's colour lands on the lexer's string token.
    EXPECT_EQ(m->HTMLLexer->Str()->Color(), 255);
    EXPECT_EQ(m->Memo->ExMarks()->DBSpaceMark()->Color(), 4660);
    EXPECT_EQ(m->HTMLLexer->TagColor()->Color(), clNavy);
    // Bold=0 with Italic=1 leaves only italic, while the tag colour, which the file does not set,
    // keeps its default.
    EXPECT_EQ(m->HTMLLexer->TagColor()->Style(), fsItalic);
    // The attribute-value token keeps 0xF65800, the ATTRIBUTE default checked in the test above,
    // so VALUE does not feed it.
    EXPECT_EQ(m->HTMLLexer->TagAttributeValue()->Color(), 0xF65800);
    EXPECT_EQ(m->Memo->Ruler()->BkColor(), 65280);
    // The single RULER bColor key sets both the ruler background and its mark colour.
    EXPECT_EQ(m->Memo->Ruler()->MarkColor(), 65280);
    EXPECT_EQ(m->Memo->Font()->Color(), clWindowText);
    EXPECT_EQ(m->StatusBar->Panels(1)->Text(), "mine");
    EXPECT_EQ(m->Memo->Marks()->EofMark()->Color(), clGray);
    EXPECT_EQ(m->Memo->ExMarks()->TabMark()->Color(), clGray);
    // Each load starts from a new list: the words do not pile up.
    m->LoadEditorProfile("mine.editor");
    // total=2 bounds the list, and a second load of the same file still yields two words, not
    // four.
    EXPECT_EQ(m->HTMLLexer->ReserveWordList()->Count(), 2);
    EXPECT_EQ(TIniFile(Folder + "/Kelvadore.ini").ReadString("EDITOR", "ActiveFile", ""), "mine.editor");

    // A round trip through save and load keeps every value.
    TMain::MemoProfileInfo info;
    TStringList words;
    TMain::LoadMemoProfile(info, &words, Folder + "/mine.editor");
    // A value the source file never set is changed before saving, so the round trip proves that
    // save writes it instead of a default.
    info.Comment.Style = fsBold | fsUnderline;
    TMain::SaveMemoProfile(info, &words, Folder + "/copy.editor");
    TMain::MemoProfileInfo back;
    TStringList backWords;
    TMain::LoadMemoProfile(back, &backWords, Folder + "/copy.editor");
    // FileName holds the bare file name, without the folder that was passed in.
    EXPECT_EQ(back.FileName, "copy.editor");
    EXPECT_EQ(back.Comment.Style, fsBold | fsUnderline);
    EXPECT_EQ(back.Value.Color, 255);
    EXPECT_EQ(back.Ruler.BkColor, 65280);
    EXPECT_EQ(backWords.CommaText(), "function,var");
}

TEST_F(EditorProfileTest, CopyingDisplaySettingsLeavesTheTargetsTokenColours)
{
    TMain* m = Start();
    // The target has its own lexer whose tag colour is set to a distinct value, so the copy can be
    // seen to leave it alone.
    auto target = MakeObject<TEditor>(nullptr);
    auto lexer = MakeObject<THTMLLexer>(nullptr);
    target->SetLexer(lexer.get());
    lexer->TagColor()->SetColor(0x123456);
    m->Memo->SetColor(0x00FFEEDD);
    m->Memo->Font()->SetSize(14);
    m->Memo->Font()->SetStyle(fsBold);
    m->Memo->Leftbar()->SetColumn(6);
    m->Memo->Marks()->RetMark()->SetVisible(true);
    m->Memo->Ruler()->SetVisible(true);
    m->Memo->Ruler()->SetMarkColor(0x0000FF);
    m->Memo->SetWordWrap(true);
    m->Memo->WrapOption()->SetWrapByte(60);
    TMain::CopyEditorSettings(m->Memo, target.get());
    EXPECT_EQ(target->Color(), 0x00FFEEDD);
    EXPECT_EQ(target->Font()->Size(), 14);
    // The source's bold style is not carried over: the target font keeps an empty style set.
    EXPECT_EQ(target->Font()->Style(), 0);
    EXPECT_EQ(target->Leftbar()->Column(), 6);
    EXPECT_TRUE(target->Marks()->RetMark()->Visible());
    EXPECT_TRUE(target->Ruler()->Visible());
    // The ruler's visibility is copied but its mark colour is not.
    EXPECT_NE(target->Ruler()->MarkColor(), 0x0000FF);
    EXPECT_TRUE(target->WordWrap());
    EXPECT_EQ(target->WrapOption()->WrapByte(), 60);
    EXPECT_EQ(lexer->TagColor()->Color(), 0x123456);
    // Locals are destroyed in reverse order, so without this the lexer would be destroyed first
    // while the editor still pointed at it.
    target.reset();
}

}  // namespace

namespace {

// A click on the profile panel of the status bar offers the profiles of the program folder and
// applies the one chosen.
TEST_F(EditorProfileTest, TheProfilePanelOffersTheProfiles)
{
    PrepareQuietStart();
    TMain* m = Start();
    m->SetBounds(0, 0, 1000, 700);
    // A copy of the standard profile under a new name gives a second profile to offer.
    CopyFileBytes(Folder + "/標準.editor", Folder + "/night.editor");
    // A file without the .editor extension sits in the folder but must not show up in the menu.
    Dir.Write("notes.txt", "");
    // The click lands in the middle of panel 1, which shows the profile name, just right of panel
    // 0.
    int x = m->StatusBar->Panels(0)->Width() + m->StatusBar->Panels(1)->Width() / 2;
    SimulateMouse(m->StatusBar, WM_LBUTTONDOWN, ssLeft, x, 5);
    SimulateMouse(m->StatusBar, WM_LBUTTONUP, 0, x, 5);
    TMenuItem* items = m->EditorProfileMenu->Items();
    ASSERT_EQ(items->Count(), 2);
    // Captions drop the extension, and the check mark goes to the active profile.
    EXPECT_EQ(items->Items(0)->Caption(), "night");
    EXPECT_EQ(items->Items(1)->Caption(), "標準");
    EXPECT_FALSE(items->Items(0)->Checked());
    EXPECT_TRUE(items->Items(1)->Checked());
    // Choosing an item loads that profile, records it in the settings and renames the panel.
    items->Items(0)->Click();
    EXPECT_EQ(TIniFile(Folder + "/Kelvadore.ini").ReadString("EDITOR", "ActiveFile", ""), "night.editor");
    EXPECT_EQ(m->StatusBar->Panels(1)->Text(), "night");
}

}  // namespace
