// What the sensor tests share: the result list's rows as texts.
#pragma once

#include <vector>

#include "vcl/ComCtrls.h"
#include "vcl/SysUtils.h"

// Each row as "caption|sub-items...|image".
inline std::vector<AnsiString> SensorRowTexts(TListView* View)
{
    std::vector<AnsiString> rows;
    for (int i = 0; i < View->ItemCount(); ++i) {
        TListItem* r = View->Items(i);
        AnsiString s = r->Caption();
        for (int k = 0; k < r->SubItems()->Count(); ++k) s += "|" + r->SubItems()->Strings(k);
        rows.push_back(s + "|" + IntToStr(r->ImageIndex()));
    }
    return rows;
}
