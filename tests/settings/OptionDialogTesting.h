// Fixture of the editor, file selector and file bar settings dialogs' tests: the main window over a temporary program folder, one dialog opened from its menu item and driven through its controls, the settings file read back.
#pragma once

#include <functional>

#include "app/AppTesting.h"
#include "script/Ucommoncolordlg.h"
#include "vcl/Dialogs.h"
#include "vcl/IniFiles.h"

template <class TDialog>
class OptionDialogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        PrepareQuietStart();
        M = Start();
        M->SetBounds(0, 0, 1000, 700);
    }
    // Opens the dialog through the menu item named Item; Drive works it while it is shown and
    // answers its modal result. Forms the dialog opens in turn go to Inner.
    void Open(const char* Item, const std::function<int(TDialog*)>& Drive)
    {
        int shown = 0;
        ShowModalHandler = [&](TForm* Form) {
            auto* f = dynamic_cast<TDialog*>(Form);
            if (!f) return Inner ? Inner(Form) : int(mrCancel);
            ++shown;
            return Drive(f);
        };
        SimulateMenuChoice(M->Item(Item));
        ShowModalHandler = nullptr;
        EXPECT_EQ(shown, 1) << Item;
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
    // The colour picker answered with Color (or cancelled with clNone).
    static std::function<int(TForm*)> Pick(TColor Color)
    {
        return [Color](TForm* F) {
            auto* d = dynamic_cast<TCommonColorDlgForm*>(F);
            EXPECT_NE(d, nullptr);
            if (!d) return int(mrCancel);
            if (Color == clNone) return int(mrCancel);
            d->SetCurrentColor(Color);
            d->Button1->Click();
            return int(mrNone);
        };
    }

    TMain* M = nullptr;
    std::function<int(TForm*)> Inner;
};
