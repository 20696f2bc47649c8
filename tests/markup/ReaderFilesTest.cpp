// Pages read from files whose bytes are not the text as the editor holds it: line ends other than CR LF, a last byte 26. The editor's range and its keyed readings give the text, as the main window opens it and as LoadFromFile reads it, before and after a first edit.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/AppTesting.h"
#include "editor/EditorEx.h"
#include "editor/VEditorText.h"
#include "html/EditorSelection.h"
#include "html/HtmlText.h"
#include "markup/PlaceReadings.h"
#include "support/TestSupport.h"
#include "vcl/SysUtils.h"

using namespace markupcheck;

namespace {

constexpr int kReach = 1000;

// The text the editor holds of a file's bytes: every line end CR LF, a last byte 26 dropped.
std::string TextOf(std::string Bytes)
{
    if (!Bytes.empty() && Bytes.back() == '\x1A') Bytes.pop_back();
    return WithCrlfLineEnds(Bytes);
}

// Pages of old tools: CR LF line ends but one or two, and a last byte 26 (one in the text stays
// text). Their bodies run past a few of the reader's kept states.
std::string Body()
{
    std::string s;
    for (int i = 0; i < 120; ++i) s += "<p title=\"t" + std::to_string(i) + "\">row <b>" + std::to_string(i) + "</b></p>\r\n";
    return s;
}

const struct {
    const char* What;
    std::string Bytes;
} kFiles[] = {
    {"a lone LF and a 26", "<p>a</p>\n<p>b <b>bold</b> <i>x</i></p>\r\n" + Body() + "\x1A"},
    {"a lone CR and a 26", "<p>a</p>\r<p>b <a href=\"t.htm\">link</a> c</p>\r\n" + Body() + "\x1A"},
    {"a lone LF as the last line end, then a 26", "<p>a</p>\r\n" + Body() + "<p>b <b>bold</p>\n\x1A"},
    {"no last line end, then a 26", "<p>a</p>\r\n" + Body() + "<p>b <b</p>\x1A"},
    {"two lone LFs and two 26s", "<!-- c -->\n<p>\x1A<i>x</i>\n" + Body() + "</p>\r\n\x1A"},
    {"a lone CR at the very end", "<p>a</p>\r\n" + Body() + "<p>b</p>\r"},
};

class ReaderFilesTest : public EditorWindowTest {
protected:
    // The editor's text through its range equals Text, from every place on; the keyed readings
    // at every place equal the reading of Text from its top.
    static void ExpectReadAs(TEditor* Memo, const std::string& Text)
    {
        const htmltext::TTextRange range = editsel::RangeOf(Memo);
        const int n = static_cast<int>(Text.size());
        ASSERT_EQ(Memo->ListStore()->TextLength(), n);
        // Pieces from every place on, as the readings take them; the first that differs is shown.
        for (int at = 0; at < n; at += 7) {
            for (const int count : {n - at, std::min(n - at, 97)}) {
                const std::string got(range(at, count));
                const std::string want = Text.substr(static_cast<size_t>(at), static_cast<size_t>(count));
                if (got == want) continue;
                size_t i = 0;
                while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
                const int off = at + static_cast<int>(i);
                FAIL() << "the piece from " << at << " of " << count << " bytes differs at " << off << ": "
                       << Bytes(got, static_cast<int>(i) - 12, static_cast<int>(i) + 12) << " instead of "
                       << Bytes(Text, off - 12, off + 12);
            }
        }
        const TWholeReading whole(Text);
        int differ = 0;
        std::string first;
        for (int at = 0; at <= n; ++at) {
            CompareReadingsAt(
                Text, whole, range, editsel::KeyOf(Memo), at, std::min(n, at + 200), kReach, [](const char*) { return true; },
                [&](const std::string& Reading, const std::string& Detail) {
                    if (differ++ == 0) first = Reading + " " + Detail;
                });
        }
        EXPECT_EQ(differ, 0) << "first: " << first;
    }
    // Loads Bytes as the main window opens a file, or into an editor of its own by LoadFromFile.
    TEditor* Open(const std::string& Bytes, bool Window)
    {
        const AnsiString path = Dir.Write(Window ? "page.htm" : "other.htm", Bytes);
        if (!Window) {
            own = MakeObject<TEditorEx>(nullptr);
            own->Lines()->LoadFromFile(path);
            return own.get();
        }
        M->AppInfo->OpenFile(path, true);
        EXPECT_EQ(M->AppInfo->GetActivePath(), path);
        return M->Memo;
    }
    std::unique_ptr<TEditorEx> own;
};

}  // namespace

TEST_F(ReaderFilesTest, PagesWithOddLineEndsAndALastByte26AreReadAsTheirText)
{
    for (const auto& f : kFiles) {
        for (const bool window : {true, false}) {
            SCOPED_TRACE(std::string(f.What) + (window ? ", opened by the main window" : ", by LoadFromFile"));
            TEditor* memo = Open(f.Bytes, window);
            std::string text = TextOf(f.Bytes);
            ExpectReadAs(memo, text);
            // A first edit: a character typed in the middle.
            const int at = static_cast<int>(text.find("row <b>6")) + 4;
            memo->SetSelStart(at);
            PressKey(memo, 'X', 0, "X");
            text.insert(static_cast<size_t>(at), "X");
            ExpectReadAs(memo, text);
            if (window) M->AppInfo->CloseAllTabs(true, true);
        }
    }
}

// A command of the main window on such a page just opened: the tags of the whole text deleted
// leave its text as it was, every byte in its place.
TEST_F(ReaderFilesTest, TheTagsOfAPageWithALoneLineEndAndA26AreDeletedWhole)
{
    TEditor* memo = Open("<p>a</p>\n<p>b <b>bold</b> <i>x</i></p>\r\n\x1A", true);
    memo->SelectAll();
    M->Item("DeleteAllTagsInSelection")->Click();
    EXPECT_EQ(std::string(memo->Lines()->Text()), "a\r\nb bold x\r\n");
}
