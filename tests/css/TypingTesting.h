// Fixtures of the typing aids' tests: the main window over a program folder with the given smart-edit definitions, key-assist words and settings, driven by keys.
#pragma once

#include "app/AppTesting.h"
#include "css/Tkeyassist.h"
#include "css/Tsmartedit.h"
#include "editor/VEditor.h"
#include "vcl/ExtCtrls.h"

class TypingTest : public MainWindowTest {
protected:
    // Writes the files the window reads at start, then starts it with the editor focused.
    void StartWith(const std::string& Sedit, const std::string& Assist = std::string(), const std::string& Ini = "")
    {
        PrepareQuietStart();
        Dir.Write("sedit.dat", Sedit);
        if (!Assist.empty()) Dir.Write("assist.dat", Assist);
        if (!Ini.empty()) Dir.Write("Kelvadore.ini", Ini);
        M = Start();
        M->SetBounds(0, 0, 1000, 700);
        M->Memo->SetFocus();
        SE = M->SmartEdit;
        KA = M->KeyAssist;
    }
    void Key(int VirtKey, TShiftState Shift = 0, const AnsiString& Typed = AnsiString())
    {
        PressKey(M->Memo, VirtKey, Shift, Typed);
    }
    // Types the characters as keys: letters by their key, anything else as the character alone.
    void Type(const AnsiString& Text)
    {
        for (size_t i = 0; i < Text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(Text[i]);
            if (IsLeadByte(c) && i + 1 < Text.size()) {
                Key(0xE5, 0, Text.substr(i, 2));  // a character of the input method
                ++i;
            } else if (c >= 'a' && c <= 'z') {
                Key(c - 'a' + 'A', 0, AnsiString(1, static_cast<char>(c)));
            } else if (c >= 'A' && c <= 'Z') {
                Key(c, ssShift, AnsiString(1, static_cast<char>(c)));
            } else if (c == ' ') {
                Key(VK_SPACE, 0, " ");
            } else {
                Key(0xBA, 0, AnsiString(1, static_cast<char>(c)));  // a punctuation key
            }
        }
    }
    void SetText(const AnsiString& Text, int Caret)
    {
        M->Memo->Lines()->SetText(Text);
        M->Memo->SetSelStart(Caret);
    }
    AnsiString Text() const
    {
        AnsiString t = M->Memo->Lines()->Text();
        if (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0) t.resize(t.size() - 2);
        return t;
    }
    int Caret() const { return M->Memo->SelStart(); }
    std::vector<AnsiString> Items(TListBox* List) const
    {
        std::vector<AnsiString> items;
        for (int i = 0; i < List->Items()->Count(); ++i) items.push_back(List->Items()->Get(i));
        return items;
    }
    AnsiString SelectedItem(TListBox* List) const
    {
        const int i = List->ItemIndex();
        return i < 0 ? AnsiString() : List->Items()->Get(i);
    }

    TMain* M = nullptr;
    TSmartEdit* SE = nullptr;
    TKeyAssist* KA = nullptr;
};
