// Fixtures of the settings dialogs' tests: the main window over a temporary program folder, its Option menu, the dialog driven through its controls, and the settings file read back.
#pragma once

#include <functional>

#include "app/AppTesting.h"
#include "settings/UEnvironmentOption.h"
#include "vcl/Dialogs.h"
#include "vcl/IniFiles.h"

class EnvironmentTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        M = Start();
        // Wide enough for the whole menu bar: a menu out of its room opens as a pop-up.
        M->SetBounds(0, 0, 1000, 700);
    }
    // Opens the dialog from the Option menu; Drive works its controls while it is shown and
    // answers its result (it may also press its buttons).
    void Open(const std::function<int(TEnvironmentOptionForm*)>& Drive)
    {
        int shown = 0;
        ShowModalHandler = [&](TForm* Form) {
            // A dialog the settings dialog opens in turn.
            if (Inner && !dynamic_cast<TEnvironmentOptionForm*>(Form)) return Inner(Form);
            ++shown;
            auto* f = dynamic_cast<TEnvironmentOptionForm*>(Form);
            EXPECT_NE(f, nullptr) << Form->ClassName();
            EXPECT_EQ(f, EnvironmentOptionForm);
            return f ? Drive(f) : int(mrCancel);
        };
        SimulateMenuChoice(M->Item("OptionEnvironment"));
        ShowModalHandler = nullptr;
        EXPECT_EQ(shown, 1);
    }
    // Opens the dialog and presses OK after Drive.
    void ApplyWith(const std::function<void(TEnvironmentOptionForm*)>& Drive = nullptr)
    {
        Open([&](TEnvironmentOptionForm* F) {
            if (Drive) Drive(F);
            F->Button1->Click();
            return F->ModalResult();
        });
    }
    AnsiString IniValue(const AnsiString& Section, const AnsiString& Key, const AnsiString& Default = "(none)")
    {
        TIniFile ini(Folder + "/Kelvadore.ini");
        return ini.ReadString(Section, Key, Default);
    }
    void SetIni(const AnsiString& Section, const AnsiString& Key, const AnsiString& Value)
    {
        TMain::WriteIniString("Kelvadore.ini", Section, Key, Value);
    }
    std::vector<AnsiString> Texts() const
    {
        std::vector<AnsiString> out;
        for (const auto& b : Boxes.Boxes) out.push_back(b.Text);
        return out;
    }

    TMain* M = nullptr;
    // Answers the dialogs that the settings dialog opens while it is shown.
    std::function<int(TForm*)> Inner;
};
