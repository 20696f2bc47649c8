// The radio group over Qt's group box, radio buttons and button group.
#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "vcl/ControlsQt_p.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "win/qtstr.h"

namespace {

QGroupBox* BoxOf(const TRadioGroup* C) { return static_cast<QGroupBox*>(TControlAccess::Impl(C)->Widget); }

QButtonGroup* ButtonsOf(const TRadioGroup* C) { return BoxOf(C)->findChild<QButtonGroup*>(); }

}  // namespace

TRadioGroup::TRadioGroup(TComponent* AOwner) : TGroupBox(AOwner), FItems(std::make_unique<TStringList>())
{
    QGroupBox* box = BoxOf(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setSpacing(2);
    auto* group = new QButtonGroup(box);
    QObject::connect(group, &QButtonGroup::idClicked, [this](int) {
        GuardEvent(this, [this]() {
            if (OnClick) OnClick(this);
        });
    });
    FItems->OnChange = [this](TObject*) { ItemsChanged(); };
}

TRadioGroup::~TRadioGroup() { FItems->OnChange = nullptr; }

void TRadioGroup::ItemsChanged()
{
    QGroupBox* box = BoxOf(this);
    QButtonGroup* group = ButtonsOf(this);
    const int chosen = ItemIndex();
    for (QAbstractButton* b : group->buttons()) {
        group->removeButton(b);
        delete b;
    }
    auto* layout = static_cast<QVBoxLayout*>(box->layout());
    while (QLayoutItem* item = layout->takeAt(0)) delete item;
    for (int i = 0; i < FItems->Count(); ++i) {
        auto* b = new QRadioButton(ToQ(FItems->Get(i)), box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    layout->addStretch(1);
    SetItemIndex(chosen);
}

int TRadioGroup::ItemIndex() const
{
    QButtonGroup* group = ButtonsOf(this);
    return group ? group->checkedId() : -1;
}

void TRadioGroup::SetItemIndex(int Value)
{
    QButtonGroup* group = ButtonsOf(this);
    const QSignalBlocker block(group);
    if (QAbstractButton* b = group->button(Value)) {
        b->setChecked(true);
        return;
    }
    // None chosen: the group lets its checked button go only while it is not exclusive.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}
