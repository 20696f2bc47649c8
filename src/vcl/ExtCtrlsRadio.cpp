// Radio groups: a Qt group box whose radio buttons are the lines of Items.
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

#include <algorithm>
#include <vector>

#include "vcl/ControlsQt_p.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "win/qtstr.h"

// The Qt side of a radio group: the button group, the grid and the buttons in item order.
struct TRadioGroupButtons {
    QButtonGroup* Group = nullptr;  // owned by the group box's widget
    QGridLayout* Layout = nullptr;
    std::vector<QRadioButton*> Buttons;
    bool Checking = false;  // the program sets the buttons: their toggles are not the user's
};

TRadioGroup::TRadioGroup(TComponent* AOwner)
    : TGroupBox(AOwner), FItems(std::make_unique<TStringList>()), FButtons(std::make_unique<TRadioGroupButtons>())
{
    QWidget* box = WidgetOf(this);
    FButtons->Group = new QButtonGroup(box);
    FButtons->Layout = new QGridLayout(box);
    FButtons->Layout->setContentsMargins(8, 4, 8, 4);
    FButtons->Layout->setVerticalSpacing(0);
    // The id is the item index (see addButton). Unchecks, the program's own Check and a repeat of
    // the current index are ignored; a user's choice runs Click through GuardEvent.
    QObject::connect(FButtons->Group, &QButtonGroup::idToggled, [this](int Id, bool On) {
        if (!On || FButtons->Checking || Id == FItemIndex) return;
        FItemIndex = Id;
        GuardEvent(this, [this]() { Click(); });
    });
    FItems->OnChange = [this](TObject*) { ItemsChanged(); };
    SetTabStop(true);
}

TRadioGroup::~TRadioGroup() { FItems->OnChange = nullptr; }

void TRadioGroup::ItemsChanged()
{
    for (QRadioButton* b : FButtons->Buttons) delete b;
    FButtons->Buttons.clear();
    const int count = FItems->Count();
    // Buttons fill column by column: 5 items in 2 columns give 3 rows, with items 3 and 4 in the
    // second column.
    const int rows = (count + FColumns - 1) / std::max(1, FColumns);
    for (int i = 0; i < count; ++i) {
        auto* b = new QRadioButton(ToQ(FItems->Get(i)), WidgetOf(this));
        FButtons->Group->addButton(b, i);
        FButtons->Layout->addWidget(b, rows ? i % rows : 0, rows ? i / rows : 0);
        FButtons->Buttons.push_back(b);
    }
    // A shorter list pulls the index to the last item, or -1 when empty, without running Click.
    if (FItemIndex >= count) FItemIndex = count - 1;
    Check();
}

void TRadioGroup::SetColumns(int Value)
{
    FColumns = std::max(1, Value);
    ItemsChanged();
}

void TRadioGroup::Check()
{
    FButtons->Checking = true;
    // An exclusive group cannot be emptied by unchecking its button.
    FButtons->Group->setExclusive(false);
    for (size_t i = 0; i < FButtons->Buttons.size(); ++i)
        FButtons->Buttons[i]->setChecked(static_cast<int>(i) == FItemIndex);
    FButtons->Group->setExclusive(true);
    FButtons->Checking = false;
}

void TRadioGroup::SetItemIndex(int Value)
{
    // With no items the range is -1 to -1, so the result is -1.
    Value = std::clamp(Value, -1, FItems->Count() - 1);
    if (Value == FItemIndex) return;
    FItemIndex = Value;
    Check();
    Click();
}

TRect TRadioGroup::ButtonRect(int Index) const
{
    if (Index < 0 || Index >= static_cast<int>(FButtons->Buttons.size())) return TRect();
    const QRect r = FButtons->Buttons[static_cast<size_t>(Index)]->geometry();
    // A Qt rectangle's right and bottom are inclusive; adding 1 gives the exclusive edges of a
    // TRect.
    return Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
}
