// Fixture of the HTML text-service tests: the object over a settings file of its own, an editor, and recorded message boxes.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "editor/VEditor.h"
#include "html/Thtmlmethod.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"
#include "vcl/IniFiles.h"

using Strings = std::vector<AnsiString>;

inline Strings Items(TStrings& List)
{
    Strings out;
    for (int i = 0; i < List.Count(); ++i) out.push_back(List[i]);
    return out;
}

struct HtmlFixture : ::testing::Test {
    struct Box {
        AnsiString Text, Caption;
        int Flags;
    };

    TempDir dir;
    const std::unique_ptr<TEditor> editorHolder = MakeObject<TEditor>(nullptr);
    TEditor& editor = *editorHolder;
    AnsiString activePath;
    AnsiString currentDir;
    THtmlMethod html{THtmlMethod::THost{dir.File("Kelvadore.ini"), [this] { return activePath; },
                                         [this] { return currentDir; }, [this] { return &editor; }, nullptr}};
    std::vector<Box> boxes;

    HtmlFixture() : previousBoxHandler(Application->MessageBoxHandler)
    {
        Application->MessageBoxHandler = [this](const AnsiString& Text, const AnsiString& Caption, int Flags) {
            boxes.push_back({Text, Caption, Flags});
            return 1;
        };
    }
    // The test support's handler comes back, so a box no test expects fails the next test.
    ~HtmlFixture() override { Application->MessageBoxHandler = previousBoxHandler; }
    std::function<int(const AnsiString&, const AnsiString&, int)> previousBoxHandler;

    void Set(const AnsiString& Section, const AnsiString& Key, int Value)
    {
        TIniFile(dir.File("Kelvadore.ini")).WriteInteger(Section, Key, Value);
    }
    void SetList(const AnsiString& Section, const std::vector<AnsiString>& Items)
    {
        TIniFile ini(dir.File("Kelvadore.ini"));
        ini.EraseSection(Section);
        ini.WriteInteger(Section, "total", static_cast<int>(Items.size()));
        for (size_t i = 0; i < Items.size(); ++i) ini.WriteString(Section, IntToStr(static_cast<long long>(i)), Items[i]);
    }
    void SetText(const AnsiString& Text) { editor.Lines()->SetTextStr(Text); }
    AnsiString Text() const { return editor.Lines()->GetTextStr(); }
    // The (1-based start, length) range of the first "<...>" or "{...}" that begins at Open.
    std::pair<int, int> Range(char Open, size_t From = 0) const
    {
        const AnsiString t = Text();
        const size_t a = t.find(Open, From);
        const size_t b = t.find(Open == '<' ? '>' : '}', a);
        return {static_cast<int>(a) + 1, static_cast<int>(b - a) + 1};
    }
};
