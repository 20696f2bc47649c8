// One entry of a tool-bar list: "caption,menu item name,picture", "-,-,-" for a separator.
#pragma once

#include "vcl/System.h"

struct TToolBarEntry {
    AnsiString Caption;  // the button's hint
    AnsiString Name;     // the menu item (or panel toggle) whose command the button runs
    int Image = -1;      // the picture in the bar's image list, -1 for none
    bool Separator() const { return Caption == "-"; }
};

// Cut at the first and the last comma: an entry without a comma is all empty, a picture that
// is no decimal number is -1.
inline TToolBarEntry ParseToolBarEntry(const AnsiString& Text)
{
    TToolBarEntry e;
    const size_t first = Text.find(','), last = Text.rfind(',');
    if (first == AnsiString::npos) return e;
    e.Caption = Text.substr(0, first);
    if (last > first) e.Name = Text.substr(first + 1, last - first - 1);
    e.Image = StrToIntDef(Text.substr(last + 1), -1);
    return e;
}
