// Named controls for the builders' forms.
#include "builders/BuilderControls.h"

#include "vcl/Graphics.h"

namespace BuilderControls {

// The text sits 4 pixels below the row top Y, so a label given Y=100 is placed at 104, level with
// a 22-high edit whose top is 100. Unlike PlacedLabel it gets no name and no width or height of
// its own.
TLabel* Label(TComponent* Owner, TWinControl* Parent, const AnsiString& Caption, int X, int Y)
{
    auto* l = new TLabel(Owner);
    l->SetParent(Parent);
    l->SetCaption(Caption);
    l->SetLeft(X);
    l->SetTop(Y + 4);
    return l;
}

// Bounds are set before the caption, with a width of 0 and a height of 16. A null Name leaves the
// label unnamed.
TLabel* PlacedLabel(TComponent* Owner, TWinControl* Parent, const char* Name, const AnsiString& Caption, int X, int Y)
{
    auto* l = new TLabel(Owner);
    if (Name) l->SetName(Name);
    l->SetParent(Parent);
    l->SetBounds(X, Y, 0, 16);
    l->SetCaption(Caption);
    return l;
}

// Every edit is 22 high, as are the combo boxes and the browse button, so a row of them lines up.
// The hint is only shown when it has text.
TEdit* Edit(TComponent* Owner, TWinControl* Parent, const char* Name, const AnsiString& Hint, int X, int Y, int Width)
{
    auto* e = new TEdit(Owner);
    e->SetName(Name);
    e->SetParent(Parent);
    e->SetBounds(X, Y, Width, 22);
    e->SetHint(Hint);
    e->SetShowHint(!Hint.empty());
    return e;
}

// The style is set before the items go in. The items are added in the order given.
TComboBox* Combo(TComponent* Owner, TWinControl* Parent, const char* Name, const AnsiString& Hint,
                 TComboBoxStyle Kind, int X, int Y, int Width, std::initializer_list<const char*> Items)
{
    auto* c = new TComboBox(Owner);
    c->SetName(Name);
    c->SetParent(Parent);
    c->SetStyle(Kind);
    c->SetBounds(X, Y, Width, 22);
    c->SetHint(Hint);
    c->SetShowHint(!Hint.empty());
    for (const char* item : Items) c->Items()->Add(item);
    return c;
}

// Check boxes are 20 high, two less than an edit. As with edits, an empty Hint turns hint display
// off.
TCheckBox* Check(TComponent* Owner, TWinControl* Parent, const char* Name, const AnsiString& Caption,
                 const AnsiString& Hint, int X, int Y, int Width)
{
    auto* c = new TCheckBox(Owner);
    c->SetName(Name);
    c->SetParent(Parent);
    c->SetCaption(Caption);
    c->SetBounds(X, Y, Width, 20);
    c->SetHint(Hint);
    c->SetShowHint(!Hint.empty());
    return c;
}

// Named, parented and captioned at the size given, or at the header's 75 by 25 default.
TButton* Button(TComponent* Owner, TWinControl* Parent, const char* Name, const AnsiString& Caption, int X, int Y,
                int Width, int Height)
{
    auto* b = new TButton(Owner);
    b->SetName(Name);
    b->SetParent(Parent);
    b->SetCaption(Caption);
    b->SetBounds(X, Y, Width, Height);
    return b;
}

// Always 44 by 22, the height of an edit placed beside it.
TSpeedButton* BrowseButton(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y)
{
    auto* b = new TSpeedButton(Owner);
    b->SetName(Name);
    b->SetParent(Parent);
    b->SetFlat(true);
    b->SetCaption("参照");
    b->SetBounds(X, Y, 44, 22);
    return b;
}

TToolButton* ToolButton(TComponent* Owner, TToolBar* Bar, const char* Name, const AnsiString& Caption,
                        const AnsiString& Hint, int Image)
{
    auto* b = new TToolButton(Owner);
    b->SetName(Name);
    b->SetCaption(Caption);
    b->SetHint(Hint);
    b->SetImageIndex(Image);
    // The bar becomes the parent only after caption, hint and picture are set. Image indexes the
    // bar's own image list.
    b->SetParent(Bar);
    return b;
}

TGroupBox* Group(TComponent* Owner, TWinControl* Parent, const AnsiString& Caption, int X, int Y, int Width,
                 int Height)
{
    auto* g = new TGroupBox(Owner);
    g->SetParent(Parent);
    g->SetCaption(Caption);
    g->SetBounds(X, Y, Width, Height);
    return g;
}

// Both properties change on each call, so the colour always matches the enabled state last set
// through this function.
void EnableWithColor(TControl* Control, bool Enabled)
{
    Control->SetEnabled(Enabled);
    Control->SetColor(Enabled ? clWindow : clBtnFace);
}

}  // namespace BuilderControls
