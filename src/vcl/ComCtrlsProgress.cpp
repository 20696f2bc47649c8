// The progress bar over Qt's.
#include <QProgressBar>

#include <algorithm>

#include "vcl/ComCtrls.h"
#include "vcl/ControlsQt_p.h"

namespace {

// Returns the QProgressBar that the constructor below installs as the widget; the static cast
// holds only for that widget.
QProgressBar* BarOf(const TProgressBar* C) { return static_cast<QProgressBar*>(TControlAccess::Impl(C)->Widget); }

}  // namespace

// Starts at range 0 to 100 and position 0, with no percentage text, and with bounds of 150 by 16.
TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TControlImpl>(new QProgressBar))
{
    QProgressBar* bar = BarOf(this);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    SetBounds(0, 0, 150, 16);
}

int TProgressBar::Min() const { return BarOf(this)->minimum(); }
int TProgressBar::Max() const { return BarOf(this)->maximum(); }
int TProgressBar::Position() const { return BarOf(this)->value(); }

void TProgressBar::SetMin(int Value)
{
    QProgressBar* bar = BarOf(this);
    // The maximum is raised to the new minimum when it lies below it, so the range never turns
    // inside out: with 0 to 100, SetMin(150) gives 150 to 150.
    bar->setRange(Value, std::max(Value, bar->maximum()));
}

void TProgressBar::SetMax(int Value)
{
    QProgressBar* bar = BarOf(this);
    // The minimum is lowered to the new maximum when it lies above it: with 0 to 100, SetMax(-10)
    // gives -10 to -10.
    bar->setRange(std::min(Value, bar->minimum()), Value);
}

void TProgressBar::SetPosition(int Value)
{
    QProgressBar* bar = BarOf(this);
    // The position is kept inside the current range: with 0 to 100, SetPosition(-5) stores 0.
    bar->setValue(std::clamp(Value, bar->minimum(), bar->maximum()));
}
