// Tab sets of the class library: a row of tabs that is not a page control.
#pragma once

#include <memory>

#include "vcl/Classes.h"
#include "vcl/Controls.h"

// A row of tabs named by Tabs; TabIndex is the selected one (-1 for none). A click on a tab
// selects it and then fires OnClick; setting TabIndex from code fires nothing.
class TTabSet : public TWinControl {
public:
    explicit TTabSet(TComponent* AOwner);
    ~TTabSet() override;
    TStrings* Tabs() const { return FTabs.get(); }
    int TabIndex() const;
    void SetTabIndex(int Value);
    // The tab at a client point, -1 where there is none; and a tab's rectangle.
    int ItemAtPos(TPoint Point) const;
    TRect ItemRect(int Index) const;
    AnsiString ClassName() const override { return "TTabSet"; }

private:
    void TabsChanged();
    std::unique_ptr<TStringList> FTabs;
};
