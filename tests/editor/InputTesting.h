// Test fixture for the editor's keyboard and mouse input: a shown, focused editor driven by real key, input-method and mouse events.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "editor/VEditor.h"
#include "support/TestSupport.h"
#include "vcl/Forms.h"
#include "win/SendInput.h"

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Form = std::make_unique<TForm>(nullptr);
        Form->SetBounds(0, 0, 900, 600);
        E = NewObject<TEditor>(Form.get());
        E->Font()->SetName("ＭＳ ゴシック");
        E->Font()->SetHeight(-16);
        E->SetParent(Form.get());
        E->SetBounds(0, 0, 800, 400);
        Form->Show();
        E->SetFocus();
    }
    void TearDown() override
    {
        // No key or button stays down for the next test.
        for (int vk : {VK_SHIFT, VK_CONTROL, VK_ESCAPE}) SimulateKey(E, false, vk, 0);
        Form.reset();
        Screen->SetCursor(crDefault);
    }

    void Load(const AnsiString& Text)
    {
        E->Lines()->SetTextStr(Text);
        E->Update();
    }
    AnsiString Text() const { return E->Lines()->GetTextStr(); }

    // Keys. Text is what the key types.
    void Key(int VirtKey, TShiftState Shift = 0, const AnsiString& Typed = AnsiString())
    {
        if (Shift & ssShift) SimulateKey(E, true, VK_SHIFT, Shift);
        if (Shift & ssCtrl) SimulateKey(E, true, VK_CONTROL, Shift);
        SimulateKeyStroke(E, VirtKey, Shift, Typed);
        if (Shift & ssCtrl) SimulateKey(E, false, VK_CONTROL, 0);
        if (Shift & ssShift) SimulateKey(E, false, VK_SHIFT, 0);
    }
    // Types each character of S as a key of its own (a double-byte character is one key).
    void Type(const AnsiString& S)
    {
        for (size_t i = 0; i < S.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(S[i]);
            const size_t n = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC) ? 2 : 1;
            const int vk = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : VK_SPACE;
            SimulateKeyStroke(E, vk, 0, S.substr(i, n));
            i += n - 1;
        }
    }

    // Client pixels of the left half of display column Col on screen row Row.
    int X(int Col) const { return E->LeftMargin() + (Col - E->TopCol()) * E->ColWidth() + 1; }
    int Y(int Row) const { return E->TopMargin() + (Row - E->TopRow()) * E->GetRowHeight() + 2; }
    void Press(int x, int y, TShiftState Shift = 0) { SimulateMouse(E, WM_LBUTTONDOWN, Shift | ssLeft, x, y); }
    void Drag(int x, int y, TShiftState Shift = 0) { SimulateMouse(E, WM_MOUSEMOVE, Shift | ssLeft, x, y); }
    void Hover(int x, int y, TShiftState Shift = 0) { SimulateMouse(E, WM_MOUSEMOVE, Shift, x, y); }
    void Release(int x, int y, TShiftState Shift = 0) { SimulateMouse(E, WM_LBUTTONUP, Shift, x, y); }
    void Click(int Row, int Col, TShiftState Shift = 0)
    {
        Press(X(Col), Y(Row), Shift);
        Release(X(Col), Y(Row), Shift);
    }
    // Selects from (Row1, Col1) to (Row2, Col2) with the mouse.
    void MouseSelect(int Row1, int Col1, int Row2, int Col2)
    {
        Press(X(Col1), Y(Row1));
        Drag(X(Col2), Y(Row2));
        Release(X(Col2), Y(Row2));
    }

    // Presses on (Row, Col), begins the drag towards ViaRow and lets go at (ToRow, ToCol).
    void DragSelection(int Row, int Col, int ViaRow, int ToRow, int ToCol)
    {
        Press(X(Col), Y(Row));
        Drag(X(Col), Y(ViaRow));
        Drag(X(ToCol), Y(ToRow));
        Release(X(ToCol), Y(ToRow));
    }

    std::unique_ptr<TForm> Form;
    TEditor* E = nullptr;  // owned by the form
};
