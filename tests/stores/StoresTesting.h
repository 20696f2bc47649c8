// Fixtures of the personal-store tests: a main window over a temporary program folder, a trash of the test's own and a queue of answers for modal windows.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "app/AppTesting.h"
#include "vcl/SysUtils.h"
#include "win/ShellRun.h"

class StoresTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        for (const char* f : {"Template", "UserTag", "Favorite", "trash"}) ForceDirectory(Folder + "/" + f);
        // The trash is a folder of the test: what goes there can be looked at.
        TrashHandler = [this](const AnsiString& Path) {
            Trashed.push_back(Path);
            if (RefuseTrash) return false;
            return MovePath(Path, Folder + "/trash");
        };
        ShowModalHandler = [this](TForm* Form) {
            if (Modals.empty()) {
                ADD_FAILURE() << "unexpected modal window " << Form->ClassName();
                return int(mrCancel);
            }
            auto answer = std::move(Modals.front());
            Modals.pop_front();
            return answer(Form);
        };
    }
    void TearDown() override
    {
        Window.reset();
        TrashHandler = nullptr;
        ShowModalHandler = nullptr;
        EXPECT_TRUE(Modals.empty()) << Modals.size() << " modal answers left";
        MainWindowTest::TearDown();
    }
    // The user types Text (lower-case letters and digits) into the opened dialog once it has
    // the keys, then presses Enter.
    static void TypeAndEnter(TForm* Dialog, const std::string& Text)
    {
        EXPECT_TRUE(ProcessUntil([Dialog] { return Dialog->Active(); }));
        for (char c : Text) EXPECT_TRUE(SimulateFocusKeyStroke(c >= 'a' ? c - 'a' + 'A' : c, 0, AnsiString(1, c)));
        EXPECT_TRUE(SimulateFocusKeyStroke(VK_RETURN, 0, "\r"));
    }
    // Answers the next modal window, which must be a T.
    template <class T>
    void Expect(std::function<int(T*)> Answer)
    {
        Modals.push_back([Answer = std::move(Answer)](TForm* Form) {
            auto* f = dynamic_cast<T*>(Form);
            if (!f) {
                ADD_FAILURE() << "modal window " << Form->ClassName() << " instead of the expected one";
                return int(mrCancel);
            }
            return Answer(f);
        });
    }
    // Makes a folder of the program folder with every folder above it.
    void MakeDirs(const AnsiString& Relative)
    {
        AnsiString path = Folder;
        size_t from = 0;
        while (from <= Relative.size()) {
            const size_t slash = Relative.find('/', from);
            path += "/" + Relative.substr(from, slash == AnsiString::npos ? AnsiString::npos : slash - from);
            ForceDirectory(path);
            if (slash == AnsiString::npos) break;
            from = slash + 1;
        }
    }
    std::vector<AnsiString> Texts() const
    {
        std::vector<AnsiString> out;
        for (const auto& b : Boxes.Boxes) out.push_back(b.Text);
        return out;
    }

    std::deque<std::function<int(TForm*)>> Modals;
    std::vector<AnsiString> Trashed;
    bool RefuseTrash = false;
};
