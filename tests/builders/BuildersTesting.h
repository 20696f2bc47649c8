// Fixtures of the builder tests: the main window with a saved page, a builder run through its Make-menu command.
#pragma once

#include <functional>

#include "app/AppTesting.h"
#include "html/Thtmlmethod.h"
#include "vcl/Buttons.h"
#include "vcl/Dialogs.h"
#include "vcl/IniFiles.h"

template <class T>
T* Named(TComponent* Form, const char* Name)
{
    auto* c = dynamic_cast<T*>(Form->FindComponent(Name));
    EXPECT_NE(c, nullptr) << Name;
    return c;
}

inline void Type(TComponent* F, const char* Name, const AnsiString& Text) { Named<TWinControl>(F, Name)->SetText(Text); }
inline void Check(TComponent* F, const char* Name, bool On = true) { Named<TCheckBox>(F, Name)->SetChecked(On); }
inline void Press(TComponent* F, const char* Name)
{
    TComponent* c = F->FindComponent(Name);
    if (auto* b = dynamic_cast<TButton*>(c)) b->Click();
    else if (auto* s = dynamic_cast<TSpeedButton*>(c)) s->Click();
    else ADD_FAILURE() << "no button " << Name;
}
// Puts Text into the colour box as item 1 and selects it, as the picker does.
inline void PickColor(TComponent* F, const char* Name, const AnsiString& Text)
{
    auto* box = Named<TComboBox>(F, Name);
    box->Items()->Insert(1, Text);
    box->SetItemIndex(1);
    if (box->OnChange) box->OnChange(box);
}

class BuildersTest : public CommandWindowTest {
protected:
    // A saved document holding Text, active in the main editor.
    void Page(const AnsiString& Text, const char* Name = "page.htm")
    {
        M->AppInfo->Activate(Dir.Write(Name, ""));
        Memo->Lines()->SetTextStr(Text);
    }
    // Runs the Make-menu command; Drive answers the builder's window (its return: the modal result).
    void Run(const AnsiString& Item, const std::function<int(TForm*)>& Drive)
    {
        ShowModalHandler = [&](TForm* F) { return Drive(F); };
        ASSERT_TRUE(M->Item(Item)->Enabled()) << Item;
        M->Item(Item)->Click();
        ShowModalHandler = nullptr;
    }
    AnsiString Text() const { return Memo->Lines()->GetTextStr(); }
    void SetIni(const char* Section, const char* Key, const AnsiString& Value)
    {
        TIniFile ini(Folder + "/Kelvadore.ini");
        ini.WriteString(Section, Key, Value);
    }
    AnsiString IniValue(const char* Section, const char* Key)
    {
        TIniFile ini(Folder + "/Kelvadore.ini");
        return ini.ReadString(Section, Key, "<none>");
    }
};
