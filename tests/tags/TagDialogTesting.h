// Driving tag dialogs in tests: named controls, the dialog answered through ShowModalHandler, and a main window whose Make-menu commands open them.
#pragma once

#include <functional>
#include <vector>

#include "app/AppTesting.h"
#include "html/Thtmlmethod.h"
#include "tags/Ustyleapply.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"

namespace tagtesting {

using TDrive = std::function<int(TForm*)>;

template <class T>
T* Named(TComponent* Form, const char* Name)
{
    auto* c = dynamic_cast<T*>(Form->FindComponent(Name));
    EXPECT_NE(c, nullptr) << Name;
    return c;
}

inline void Ok(TForm* F) { Named<TButton>(F, "Button1")->Click(); }
inline void Type(TForm* F, const char* Name, const AnsiString& Text) { Named<TWinControl>(F, Name)->SetText(Text); }
inline void Pick(TForm* F, const char* Name, int Index)
{
    auto* box = Named<TComboBox>(F, Name);
    box->SetItemIndex(Index);
    if (box->OnChange) box->OnChange(box);
}
inline void Check(TForm* F, const char* Name, bool On = true) { Named<TCheckBox>(F, Name)->SetChecked(On); }
inline void Press(TForm* F, const char* Name)
{
    TComponent* c = F->FindComponent(Name);
    if (auto* b = dynamic_cast<TButton*>(c)) b->Click();
    else if (auto* s = dynamic_cast<TSpeedButton*>(c)) s->Click();
    else if (auto* t = dynamic_cast<TToolButton*>(c)) t->Click();
    else ADD_FAILURE() << "no button " << Name;
}
inline TStringList ItemsOf(TForm* F, const char* Name)
{
    TStringList list;
    list.Assign(Named<TComboBox>(F, Name)->Items());
    return list;
}
inline AnsiString Joined(TStrings* List)
{
    AnsiString out;
    for (int i = 0; i < List->Count(); ++i) out += (i ? "|" : "") + List->Get(i);
    return out;
}
inline AnsiString ItemsText(TForm* F, const char* Name)
{
    TStringList l = ItemsOf(F, Name);
    return Joined(&l);
}

// Runs Steps on the shown dialog, then presses OK.
inline TDrive Fill(std::function<void(TForm*)> Steps)
{
    return [Steps](TForm* F) {
        Steps(F);
        Ok(F);
        return static_cast<int>(mrNone);
    };
}

// Escape pressed on the shown dialog, as its key handler gets it.
inline int PressEscape(TForm* F)
{
    WORD key = VK_ESCAPE;
    F->OnKeyDown(F, key, 0);
    return static_cast<int>(mrNone);
}
// The three ways of leaving a dialog without OK: its Cancel button, Escape and the close box.
inline std::vector<TDrive> DismissWays()
{
    return {[](TForm* F) {
                Press(F, "Button2");
                return static_cast<int>(mrNone);
            },
            PressEscape, [](TForm*) { return static_cast<int>(mrCancel); }};
}

// The open-file dialog answers File (cancelled when empty) and remembers how it was opened.
struct TOpenAnswer {
    AnsiString File, InitialDir, Filter;
    int FilterIndex = 0;
    int Count = 0;
    void Install()
    {
        OpenDialogHandler = [this](TOpenDialog* D) {
            ++Count;
            InitialDir = D->InitialDir();
            Filter = D->Filter();
            FilterIndex = D->FilterIndex();
            if (File.empty()) return false;
            D->SetFileName(File);
            return true;
        };
    }
};

class TagCommandTest : public CommandWindowTest {
protected:
    // Runs the Make-menu command on "[sel]" selected; Drive answers the tag dialog, Style the
    // style-apply dialog it opens. Answers the document's text.
    AnsiString Run(const AnsiString& Item, const TDrive& Drive, const TDrive& Style = nullptr,
                   const AnsiString& Text = "[sel]")
    {
        Memo->Lines()->SetTextStr(Text);
        Memo->SetSelection(0, 5);
        ShowModalHandler = [&](TForm* F) {
            if (dynamic_cast<TStyleApplyForm*>(F)) return Style ? Style(F) : static_cast<int>(mrCancel);
            if (!Dialog) {
                Dialog = F;
                Shown = F->BoundsRect();
                Caption = F->Caption();
            }
            return Drive(F);
        };
        Dialog = nullptr;
        EXPECT_TRUE(M->Item(Item)->Enabled()) << Item;
        M->Item(Item)->Click();
        ShowModalHandler = nullptr;
        return Memo->Lines()->GetTextStr();
    }
    TOpenAnswer OpenAnswer;
    TForm* Dialog = nullptr;  // the first dialog the last Run showed (gone after it)
    TRect Shown;
    AnsiString Caption;
};

}  // namespace tagtesting
