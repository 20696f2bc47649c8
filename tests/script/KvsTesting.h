// Fixture for script engine tests: a program folder with its kvs folder, a main window "Main" owning an editor "Memo", and a recorded message box.
#pragma once

#include <filesystem>
#include <memory>
#include <regex>
#include <vector>

#include <gtest/gtest.h>

#include "editor/VEditor.h"
#include "script/Tkvsscript.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"
#include "win/Windows.h"

class KvsTest : public ::testing::Test {
protected:
    struct Box {
        AnsiString Text, Caption;
        int Flags;
    };

    void SetUp() override
    {
        std::filesystem::create_directories(Dir.Path() + "kvs");
        Main = new TForm(Application);
        Main->SetName("Main");
        Memo = NewObject<TEditor>(Main);
        Memo->SetName("Memo");
        PreviousBoxHandler = Application->MessageBoxHandler;
        Application->MessageBoxHandler = [this](const AnsiString& Text, const AnsiString& Caption, int Flags) {
            Boxes.push_back({Text, Caption, Flags});
            return BoxAnswer;
        };
        Kvs = std::make_unique<TKvsScript>(Main, Folder());
        Kvs->AbortRequested = nullptr;
        // A run here ends by what it does, never by how fast the machine runs it: its time
        // budget is the safety net. The tests of the time budget set theirs.
        Kvs->TimeBudgetMs = SafetyNetMs;
    }

    void TearDown() override
    {
        Kvs.reset();
        delete Main;
        Application->MessageBoxHandler = PreviousBoxHandler;
    }
    std::function<int(const AnsiString&, const AnsiString&, int)> PreviousBoxHandler;

    AnsiString Folder() const { return Dir.Path().substr(0, Dir.Path().size() - 1); }

    // Writes a script file of the kvs folder, lines ended with CR LF as script files are.
    AnsiString WriteScript(const AnsiString& Text, const AnsiString& Name = "basic.kvs")
    {
        AnsiString crlf;
        for (char c : Text) {
            if (c == '\n') crlf += '\r';
            crlf += c;
        }
        return Dir.Write("kvs/" + Name, crlf);
    }

    bool Fire(TObject* Sender, int Kind, TKvsScript::EventInfo Info = {})
    {
        return Kvs->FireEvent(Sender, static_cast<uint8_t>(Kind), Info);
    }

    // Runs statements as the body of Main.onShow.
    bool Run(const AnsiString& Body)
    {
        WriteScript("event Main.onShow()\n{\n" + Body + "\n};\n");
        return Fire(Main, 0);
    }

    // The error log with every time stamp written as <TIME>.
    AnsiString Log() const
    {
        if (!FileExists(Kvs->ErrorLogPath())) return AnsiString();
        static const std::regex time("\\d\\d:\\d\\d:\\d\\d \\d\\d/\\d\\d/\\d\\d");
        return std::regex_replace(Dir.Read("kvs/ErrorLog.txt"), time, "<TIME>");
    }

    // One log entry as the file holds it.
    static AnsiString Entry(const AnsiString& Code, const AnsiString& Line, const AnsiString& Object, const AnsiString& Message)
    {
        return "        種類：" + Code + "\r\n      対象行：" + Line + "\r\nオブジェクト：" + Object +
               "\r\n        時刻：<TIME>\r\n" + Message + "\r\n" + AnsiString(64, '-') + "\r\n";
    }

    // The variables created after the context variables, "name = value" per line.
    AnsiString UserVars() const
    {
        AnsiString out;
        const auto& vars = Kvs->Variables();
        for (size_t i = 25; i < vars.size(); ++i) out += vars[i].Name + " = " + vars[i].Value + "\n";
        return out;
    }

    AnsiString Var(const AnsiString& Name) const { return Kvs->VariableValue(Name); }

    TempDir Dir;
    TForm* Main = nullptr;
    TEditor* Memo = nullptr;
    std::unique_ptr<TKvsScript> Kvs;
    std::vector<Box> Boxes;
    int BoxAnswer = IDOK;
};
