// Relative links to files, local paths of links, and link targets with anchors.
#include "HtmlTesting.h"

#include "win/Windows.h"

namespace {

// Adds nothing to HtmlFixture; the tests drive its html object and read the message boxes it
// records in boxes.
struct PathTest : HtmlFixture {};

TEST_F(PathTest, RelativeLinksFromTheDocumentFolder)
{
    struct Case {
        const char* folder;
        const char* file;
        const char* plain;
        const char* marked;  // with [HTML] GenRelPathWithMark
    } cases[] = {
        {"/web", "/web/img/a.gif", "img/a.gif", "./img/a.gif"},
        {"/web/doc", "/web/img/a.gif", "../img/a.gif", "../img/a.gif"},
        {"/web/doc/sub", "/web/a.htm", "../../a.htm", "../../a.htm"},
        {"/web", "/web/a.htm", "a.htm", "./a.htm"},
        {"/", "/img/b.gif", "img/b.gif", "./img/b.gif"},
        {"/", "/b.gif", "b.gif", "./b.gif"},
        {"/web", "/b.gif", "../b.gif", "../b.gif"},
        {"/web/site", "/web/site2/a.htm", "../site2/a.htm", "../site2/a.htm"},
        {"/web/site2", "/web/site/a.htm", "../site/a.htm", "../site/a.htm"},
        {"/web/", "/web/img/a.gif", "img/a.gif", "./img/a.gif"},
        {"/ウェブ/表", "/ウェブ/画像/a.gif", "../画像/a.gif", "../画像/a.gif"},
        // Nothing in common with a relative path: it stays as it is.
        {"/web", "a.gif", "a.gif", "a.gif"},
    };
    // Each case runs under both settings. From "/web", "/web/img/a.gif" becomes "img/a.gif", and
    // the mark adds "./" in front; from "/web/doc" the path climbs to "../img/a.gif", which is the
    // same either way.
    for (const Case& c : cases) {
        Set("HTML", "GenRelPathWithMark", 0);
        EXPECT_EQ(html.MakeRelativePath(c.folder, c.file, false), c.plain) << c.folder << " " << c.file;
        Set("HTML", "GenRelPathWithMark", 1);
        EXPECT_EQ(html.MakeRelativePath(c.folder, c.file, false), c.marked) << c.folder << " " << c.file;
    }
    // A folder that is given never raises a message.
    EXPECT_TRUE(boxes.empty());
}

TEST_F(PathTest, AnUnsavedDocumentIsTakenToLieInTheFileSelectorsFolder)
{
    // With an empty folder, the call measures from currentDir and tells the user why in one
    // information box.
    currentDir = "/web";
    EXPECT_EQ(html.MakeRelativePath("", "/web/a.htm", false), "a.htm");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "現在編集中のファイルはまだ保存されていないので相対パスを計算出来ません。\r\n"
                             "ファイルセレクタが表示するフォルダに保存されると仮定して割り出します。");
    EXPECT_EQ(boxes[0].Caption, "KELVA DORE");
    EXPECT_EQ(boxes[0].Flags, MB_OK | MB_ICONINFORMATION);

    // Passing true keeps the same case silent, so boxes still holds only the first message.
    EXPECT_EQ(html.MakeRelativePath("", "/web/img/a.gif", true), "img/a.gif");
    EXPECT_EQ(boxes.size(), 1u);  // silent
}

TEST_F(PathTest, AbsolutePathsOfLinks)
{
    struct Case {
        const char* link;
        const char* folder;
        const char* path;
    } cases[] = {
        {"../img/a.gif", "/web/doc", "/web/img/a.gif"},
        {"./a.htm", "/", "/a.htm"},
        {"../../../a.htm", "/web", "/a.htm"},
        {"..\\..\\..\\a.htm", "/web", "/a.htm"},
        {"sub\\page.htm", "/web", "/web/sub/page.htm"},
        {"a.htm", "/web/", "/web/a.htm"},
        {"../a.htm", "/web", "/a.htm"},
        {"././a.htm", "/web", "/web/./a.htm"},  // only one leading "./" goes
        {"ソ.htm", "/web", "/web/ソ.htm"},       // a backslash as second byte stays
    };
    // Backslashes count as separators, and extra "../" steps stop at the root: "../../../a.htm"
    // from "/web" gives "/a.htm".
    for (const Case& c : cases) EXPECT_EQ(THtmlMethod::MakeAbsolutePath(c.link, c.folder), c.path) << c.link;
}

TEST_F(PathTest, LinkTargets)
{
    // A link to the document's own file, compared without letter case and after a leading "./",
    // keeps only the anchor.
    EXPECT_EQ(THtmlMethod::MakeLinkTarget("/web/a.htm", "A.HTM", "top"), "#top");
    EXPECT_EQ(THtmlMethod::MakeLinkTarget("/web/a.htm", "./a.htm", "top"), "#top");
    EXPECT_EQ(THtmlMethod::MakeLinkTarget("/web/a.htm", "b.htm", "top"), "b.htm#top");
    // An empty anchor leaves the link as it is, with no "#".
    EXPECT_EQ(THtmlMethod::MakeLinkTarget("/web/a.htm", "b.htm", ""), "b.htm");
    // An empty link stands for the document itself, so only the anchor remains, or nothing at all.
    EXPECT_EQ(THtmlMethod::MakeLinkTarget("/web/a.htm", "", "top"), "#top");
    EXPECT_EQ(THtmlMethod::MakeLinkTarget("/web/a.htm", "", ""), "");
}

}  // namespace
