// The host that the script engine's fuzz targets share: a window "Main" with its editor "Memo", the text services and the engine in a program folder of their own.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "editor/VEditor.h"
#include "fuzz/Fuzz.h"
#include "html/Thtmlmethod.h"
#include "script/Tkvsscript.h"
#include "vcl/Forms.h"

// Nothing reaches the desktop and every question is answered at once. Kvs is null when no
// file system of the target's own can be made here: the target then runs nothing.
struct TFuzzScriptHost {
    explicit TFuzzScriptHost(const std::string& Name, int Answer)
    {
        // Scripts write files wherever they name them: the host lives in a file system of its
        // own, made first (a user namespace takes a process of one thread only).
        if (FuzzSandboxFolder().empty()) return;
        EnsureFuzzApplication();
        Folder = FuzzSandboxFolder() + "/" + Name;
        std::filesystem::remove_all(Folder);
        std::filesystem::create_directories(Folder + "/kvs");
        std::filesystem::create_directories(Folder + "/site");
        Application->MessageBoxHandler = [Answer](const AnsiString&, const AnsiString&, int) { return Answer; };
        Main = new TForm(Application);
        Main->SetName("Main");
        Memo = NewObject<TEditor>(Main);
        Memo->SetName("Memo");
        Memo->SetParent(Main);
        Html = std::make_unique<THtmlMethod>(THtmlMethod::THost{Folder + "/Kelvadore.ini", [this] { return Folder + "/site/a.htm"; },
                                                                [this] { return Folder + "/site"; }, [this] { return Memo; }, {}});
        Kvs = std::make_unique<TKvsScript>(Main, Folder);
        Kvs->HtmlMethod = Html.get();
        Kvs->TimeBudgetMs = 100;
        Kvs->MaxLoopIterations = 100;
        Kvs->ErrorLogLimit = 64 * 1024;
        Kvs->AbortRequested = nullptr;
        Kvs->Services.ActivePath = [this] { return Folder + "/site/a.htm"; };
    }
    TFuzzScriptHost(const TFuzzScriptHost&) = delete;
    TFuzzScriptHost& operator=(const TFuzzScriptHost&) = delete;

    // The editor's text, with the caret in its middle.
    void SetText(const std::string& Text)
    {
        Memo->Lines()->SetTextStr(Text);
        Memo->SetSelStart(static_cast<int>(Text.size() / 2));
    }

    std::string Folder;
    TForm* Main = nullptr;
    TEditor* Memo = nullptr;
    std::unique_ptr<THtmlMethod> Html;
    std::unique_ptr<TKvsScript> Kvs;
};
