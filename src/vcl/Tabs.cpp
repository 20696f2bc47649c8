// Tab sets over Qt tab bars.
#include "vcl/Tabs.h"

#include <QSignalBlocker>
#include <QTabBar>

#include "vcl/ControlsQt_p.h"
#include "vcl/Forms.h"
#include "win/qtstr.h"

namespace {

QTabBar* BarOf(const TControl* C) { return static_cast<QTabBar*>(WidgetOf(C)); }

}  // namespace

TTabSet::TTabSet(TComponent* AOwner)
    : TWinControl(AOwner, std::make_unique<TControlImpl>(new QTabBar)), FTabs(std::make_unique<TStringList>())
{
    SetControlStyle(ControlStyle() & ~csClickEvents);
    SetBounds(0, 0, 185, 21);
    QTabBar* bar = BarOf(this);
    bar->setDrawBase(false);
    bar->setExpanding(false);
    bar->setFocusPolicy(Qt::NoFocus);
    FTabs->OnChange = [this](TObject*) { TabsChanged(); };
    // The tab is selected before Click runs, so an OnClick handler already reads the new TabIndex.
    // An index of -1 means the click missed every tab.
    QObject::connect(bar, &QTabBar::tabBarClicked, [this](int Index) {
        if (Index < 0) return;
        BarOf(this)->setCurrentIndex(Index);
        GuardEvent(this, [this]() { Click(); });
    });
}

// The list is destroyed after this body runs; clearing the handler means no change it makes
// reaches TabsChanged.
TTabSet::~TTabSet() { FTabs->OnChange = nullptr; }

// Rebuilds every tab from the list, with the bar's signals blocked. The old index is kept while it
// still exists: index 3 with only 2 tabs left becomes -1.
void TTabSet::TabsChanged()
{
    QTabBar* bar = BarOf(this);
    const QSignalBlocker block(bar);
    const int index = bar->currentIndex();
    while (bar->count() > 0) bar->removeTab(0);
    for (int i = 0; i < FTabs->Count(); ++i) bar->addTab(ToQ(FTabs->Get(i)));
    bar->setCurrentIndex(index < bar->count() ? index : -1);
}

int TTabSet::TabIndex() const { return BarOf(this)->currentIndex(); }

void TTabSet::SetTabIndex(int Value)
{
    QTabBar* bar = BarOf(this);
    // Values out of range are ignored; -1 clears the selection.
    if (Value < -1 || Value >= bar->count()) return;
    bar->setCurrentIndex(Value);
}

int TTabSet::ItemAtPos(TPoint Point) const { return BarOf(this)->tabAt(QPoint(Point.x, Point.y)); }

TRect TTabSet::ItemRect(int Index) const
{
    const QRect r = BarOf(this)->tabRect(Index);
    // QRect's right and bottom are inclusive, so adding 1 gives TRect's exclusive edges.
    return TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}
