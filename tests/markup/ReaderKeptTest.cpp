// The states the markup reader keeps of an editor's text between its readings, on long dense pages
// edited far apart: each reading with the editor's key gives what a fresh reading of the same text
// gives, at the caret, at the edits and where the states are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "editor/EditorEx.h"
#include "html/EditorSelection.h"
#include "html/HtmlText.h"
#include "markup/PageWriter.h"
#include "markup/PlaceReadings.h"
#include "support/TestSupport.h"

using namespace markupcheck;

namespace {

// The bytes each way of the caret that the commands at the caret and the style tools read.
constexpr int kReach = 1000;
// How far apart the reader keeps its states, about: the places around their multiples are read.
constexpr int kKeptApart = 4096;

// An editor of the main window's kind, with the readings of its text with its key and fresh.
class TKeptEditor {
public:
    TKeptEditor()
    {
        EnsureApplication();
        editor = MakeObject<TEditorEx>(nullptr);
    }

    void Load(const std::string& Text) { editor->Lines()->SetTextStr(Text); }
    std::string Text() const { return editsel::RangeOf(editor.get())(0, editor->ListStore()->TextLength()); }
    // Types Keys at At, as the editor takes a key: the caret after them.
    int Type(int At, const std::string& Keys)
    {
        editor->SetSelStart(At);
        editsel::SetSelText(editor.get(), Keys);
        return editor->SelStart();
    }

    // The reading named at At with the editor's key, and on a fresh copy of its text; empty when
    // the two agree, else what each gives.
    std::string Differs(const std::string& Reading, int At, int To) const
    {
        const std::string text = Text();
        const std::string keyed = ReadingAt(Reading, editsel::RangeOf(editor.get()), editsel::KeyOf(editor.get()), At, To, kReach);
        const std::string fresh = ReadingAt(Reading, htmltext::StringRange(text), {}, At, To, kReach);
        if (keyed == fresh) return {};
        const auto cut = [](const std::string& S) { return S.size() <= 160 ? S : S.substr(0, 160) + "..."; };
        return Reading + " at " + std::to_string(At) + " (" + Bytes(text, At - 12, At - 1) + " before it, " +
               Bytes(text, At, At + 11) + " from it): with the key " + cut(keyed) + ", fresh " + cut(fresh);
    }

private:
    std::unique_ptr<TEditorEx> editor;
};

// A place in Text moved back to the start of the character it falls in.
int CharStart(const std::string& Text, int At)
{
    At = std::clamp(At, 0, static_cast<int>(Text.size()));
    int start = 0;
    for (size_t i = 0; i < static_cast<size_t>(At); i += htmltext::CharLen(Text, i)) start = static_cast<int>(i);
    return start + static_cast<int>(htmltext::CharLen(Text, static_cast<size_t>(start))) <= At ? At : start;
}

}  // namespace

// Long pages full of markup, the states kept all through them by a reading at the end, then keys
// typed far apart: a key in the text above, markup that changes much below it (a comment's start
// above many tags, plaintext). After each key the commands read at the caret; after some, the
// readings in random order at the places where states are kept (around multiples of 4 KiB after
// each edit, and some spread over the page), at the edits and at the end. A change must break the
// state kept first after it (a reading that takes a state kept before it must not take the stale
// ones after it along), and each state kept after the place of the last change must be read back
// as it was kept (the start of a style's content among them).
TEST(ReaderKeptTest, ReadingsOnALongPageEditedFarApartAreTheFreshOnes)
{
    struct TEdit {
        int Permille;        // where, in thousandths of the text
        const char* Before;  // or before the first of these bytes from there (they begin with "<")
        const char* Keys;    // what is typed there
        bool Places;         // read at the places after it too, not at the caret alone
    };
    // Put between the pages at their middle: a line that markup is typed before, outside all
    // markup, and after it tags over several places where states are kept, without a comment's end.
    const std::string middle = "<p id=middle>m</p>\r\n";
    std::string tags;
    while (tags.size() < 3 * kKeptApart) tags += "<p class=\"c\">row <b>b</b> and <i title='t'>i</i></p>\r\n";
    const struct {
        const char* What;
        uint32_t Seed;
        size_t Size;
        bool Long;  // long comments, scripts and styles among the pages
        std::string Middle;
        std::vector<TEdit> Edits;
    } cases[] = {
        {"a key, then a comment's start far below it, above many tags", 1, 1 << 20, false, middle + tags,
         {{100, nullptr, "x", false}, {450, "<p id=middle>", "<!--", true}}},
        {"a key, then plaintext far below it", 2, 1 << 19, false, middle,
         {{100, nullptr, "x", false}, {450, "<p id=middle>", "<plaintext>", true}}},
        {"a key, then a comment's start far below it", 3, 1 << 19, true, middle,
         {{100, nullptr, "x", false}, {450, "<p id=middle>", "<!--", true}}},
        {"keys far apart, and a quote", 6, 1 << 19, true, "",
         {{700, nullptr, "x", false}, {300, nullptr, "\"", true}, {800, nullptr, "y", false}, {50, nullptr, "z", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::mt19937 random(c.Seed);
        TKeptEditor e;
        e.Load(DensePage(c.Seed, c.Size / 2, c.Long) + c.Middle + DensePage(c.Seed + 1000, c.Size / 2, c.Long));
        std::vector<std::string> wrong;
        int readings = 0;
        const auto read = [&](const std::string& Reading, int At) {
            const std::string d = e.Differs(Reading, At, At + 1 + static_cast<int>(random() % 2000));
            if (!d.empty()) wrong.push_back(d);
            ++readings;
        };
        read("MarkupAt", static_cast<int>(e.Text().size()));
        std::vector<int> edits;
        for (const TEdit& edit : c.Edits) {
            std::string text = e.Text();
            const int64_t share = static_cast<int64_t>(text.size()) * edit.Permille / 1000;
            size_t at = static_cast<size_t>(CharStart(text, static_cast<int>(share)));
            if (edit.Before) at = text.find(edit.Before, at);  // "<" is never a second byte
            ASSERT_NE(at, std::string::npos);
            const int caret = e.Type(static_cast<int>(at), edit.Keys);
            edits.push_back(static_cast<int>(at));
            text = e.Text();
            const int size = static_cast<int>(text.size());
            read("CaretMarkupAt", caret);
            if (!edit.Places) continue;
            // Every reading at places around the states kept after each edit (before, at and
            // after multiples of the distance) and at the edits, the readings in random order;
            // one reading each at places spread over the text.
            std::vector<std::pair<std::string, int>> program;
            for (const int a : edits) {
                std::vector<int> near = {a, a + 1};
                for (int n = 1; n <= 3; ++n) {
                    const int k = (a / kKeptApart + n) * kKeptApart;
                    near.insert(near.end(), {k - 1, k + 17});
                }
                for (const int p : near)
                    for (const std::string& r : ReadingNames()) program.push_back({r, p});
            }
            for (int n = 0; n < 6; ++n) {
                const int k = static_cast<int>(random() % static_cast<unsigned>(size / kKeptApart + 1)) * kKeptApart;
                program.push_back({ReadingNames()[random() % ReadingNames().size()], k + static_cast<int>(random() % 40) - 20});
            }
            program.push_back({ReadingNames()[random() % ReadingNames().size()], size});
            std::shuffle(program.begin(), program.end(), random);
            for (const auto& [reading, p] : program) read(reading, CharStart(text, p));
        }
        EXPECT_TRUE(wrong.empty()) << wrong.size() << " of " << readings << " readings differ; the first: " << wrong.front();
    }
}
