// Small constructors of named controls for the builders' forms, placed at fixed positions.
#pragma once

#include <initializer_list>

#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/Lists.h"
#include "vcl/StdCtrls.h"

namespace BuilderControls {

// Each control is owned by Owner (found by Name through it) and shown inside Parent. A label's Y
// is the row's top: its text sits a little lower, level with the edit beside it.
TLabel* Label(TComponent* Owner, TWinControl* Parent, const AnsiString& Caption, int X, int Y);
// A label placed exactly at (X, Y), 16 high and as wide as its text, named where Name is given
// (the settings dialogs lay their labels out so).
TLabel* PlacedLabel(TComponent* Owner, TWinControl* Parent, const char* Name, const AnsiString& Caption, int X, int Y);
TEdit* Edit(TComponent* Owner, TWinControl* Parent, const char* Name, const AnsiString& Hint, int X, int Y, int Width);
TComboBox* Combo(TComponent* Owner, TWinControl* Parent, const char* Name, const AnsiString& Hint,
                 TComboBoxStyle Kind, int X, int Y, int Width, std::initializer_list<const char*> Items);
TCheckBox* Check(TComponent* Owner, TWinControl* Parent, const char* Name, const AnsiString& Caption,
                 const AnsiString& Hint, int X, int Y, int Width);
TButton* Button(TComponent* Owner, TWinControl* Parent, const char* Name, const AnsiString& Caption, int X, int Y,
                int Width = 75, int Height = 25);
// A flat "参照" button.
TSpeedButton* BrowseButton(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y);
// A tool bar button with its caption, hint and picture of the bar's images.
TToolButton* ToolButton(TComponent* Owner, TToolBar* Bar, const char* Name, const AnsiString& Caption,
                        const AnsiString& Hint, int Image);
TGroupBox* Group(TComponent* Owner, TWinControl* Parent, const AnsiString& Caption, int X, int Y, int Width,
                 int Height);
// Enables or disables Control and paints it in the window colour or, disabled, the button face.
void EnableWithColor(TControl* Control, bool Enabled);

}  // namespace BuilderControls
