// Fixtures of the menu, tool-bar and shortcut tests: a started main window over a temporary program folder, with the stores' helpers.
#pragma once

#include <vector>

#include "stores/StoresTesting.h"
#include "vcl/IniFiles.h"

class SettingsTest : public StoresTest {
protected:
    void SetUp() override
    {
        StoresTest::SetUp();
        ShellRequestHandler = [this](const TShellRequest& R) {
            Shell.push_back(R);
            return true;
        };
    }
    void TearDown() override
    {
        ShellRequestHandler = nullptr;
        StoresTest::TearDown();
    }
    TMain* M()
    {
        if (!Window) Start();
        return Window.get();
    }
    // The captions of Item's sub-items from From on.
    static std::vector<AnsiString> Captions(TMenuItem* Item, int From = 0)
    {
        std::vector<AnsiString> out;
        for (int i = From; i < Item->Count(); ++i) out.push_back(Item->Items(i)->Caption());
        return out;
    }
    AnsiString IniValue(const AnsiString& File, const AnsiString& Section, const AnsiString& Key)
    {
        return TIniFile(Folder + "/" + File).ReadString(Section, Key, "<none>");
    }
    std::vector<TShellRequest> Shell;
};
