// The text navigator's hidden panel.
#include "css/Ttextnavi.h"

#include "vcl/ExtCtrls.h"

TTextNavi::TTextNavi(TWinControl* AOwner, TEditor* AEditor) : FEditor(AEditor), FPanel(new TPanel(AOwner))
{
    FPanel->SetName("TextNaviPanel");
    FPanel->Hide();
    FPanel->SetBevelOuter(bvNone);
    FPanel->SetBevelInner(bvNone);
    FPanel->SetBounds(0, 0, 20, 20);
    // The panel is parented only after it is hidden and sized, so it joins the owner already
    // invisible.
    FPanel->SetParent(AOwner);
}

// The destructor frees the panel itself, and copying is deleted, so this happens once per
// navigator.
TTextNavi::~TTextNavi() { delete FPanel; }
