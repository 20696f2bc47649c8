// Check boxes over Qt check boxes, group boxes over Qt group boxes, scroll bars of their own over Qt scroll bars.
#include <QCheckBox>
#include <QRadioButton>
#include <QGroupBox>
#include <QScrollBar>

#include "vcl/ControlsQt_p.h"
#include "vcl/IconsQt_p.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "win/qtstr.h"

namespace {

// Holds only for check boxes, whose widget is the QCheckBox that their constructor makes.
QCheckBox* CheckOf(const TControl* C) { return static_cast<QCheckBox*>(WidgetOf(C)); }

}  // namespace

// TCheckBox ----------------------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TControlImpl>(new QCheckBox))
{
    // The box's own toggle makes Click; the forwarded presses only report the mouse.
    SetControlStyle(ControlStyle() & ~csClickEvents);
    SetBounds(0, 0, 120, 17);
    SetTabStop(true);
    // Qt emits toggled only when the state changes, and does so for setChecked as well as for the
    // user's click. So SetChecked runs Click too, but only on a real change.
    QObject::connect(CheckOf(this), &QCheckBox::toggled, [this]() { GuardEvent(this, [this]() { Click(); }); });
}

bool TCheckBox::Checked() const { return CheckOf(this)->isChecked(); }

// Setting the state it already has emits no toggled, so Click does not run.
void TCheckBox::SetChecked(bool Value) { CheckOf(this)->setChecked(Value); }

void TCheckBox::SetPicture(const TImageList* List, int Index)
{
    const QIcon icon = ImageListIcon(List, Index);
    // A null icon makes PictureIndex -1, whatever Index was, so PictureIndex always reports what
    // is shown.
    FPictureIndex = icon.isNull() ? -1 : Index;
    CheckOf(this)->setIcon(icon);
    // Without a list, the icon size stays as it was.
    if (List) CheckOf(this)->setIconSize(QSize(List->Width(), List->Height()));
}

// Qt's size hint counts the indicator, the icon and the text in the widget's font, so no sum is
// kept here.
int TCheckBox::ContentWidth() const { return CheckOf(this)->sizeHint().width(); }

void TCheckBox::Dispatch(TMessage& Message)
{
    QCheckBox* b = CheckOf(this);
    // Text messages read and write the caption; any message AnswerTextMessage does not answer goes
    // on to TWinControl.
    if (!AnswerTextMessage(Message, [b] { return FromQ(b->text()); }, [b](const AnsiString& t) { b->setText(ToQ(t)); }))
        TWinControl::Dispatch(Message);
}

// TRadioButton -------------------------------------------------------------------------------------

namespace {

QRadioButton* RadioOf(const TControl* C) { return static_cast<QRadioButton*>(WidgetOf(C)); }

}  // namespace

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TControlImpl>(new QRadioButton))
{
    // As with the check box, Click comes from the toggle and not from forwarded presses.
    SetControlStyle(ControlStyle() & ~csClickEvents);
    SetBounds(0, 0, 113, 17);
    SetTabStop(true);
    // Checking one button also emits toggled(false) on the sibling that Qt unchecks. Only the
    // button that turns on runs Click.
    QObject::connect(RadioOf(this), &QRadioButton::toggled, [this](bool On) {
        if (On) GuardEvent(this, [this]() { Click(); });
    });
}

bool TRadioButton::Checked() const { return RadioOf(this)->isChecked(); }

void TRadioButton::SetChecked(bool Value) { RadioOf(this)->setChecked(Value); }

void TRadioButton::Dispatch(TMessage& Message)
{
    QRadioButton* b = RadioOf(this);
    if (!AnswerTextMessage(Message, [b] { return FromQ(b->text()); }, [b](const AnsiString& t) { b->setText(ToQ(t)); }))
        TWinControl::Dispatch(Message);
}

// TGroupBox ----------------------------------------------------------------------------------------

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TControlImpl>(new QGroupBox))
{
    // Unlike the other boxes, a group box takes no tab stop and makes no Click.
    SetBounds(0, 0, 185, 105);
}

void TGroupBox::Dispatch(TMessage& Message)
{
    auto* g = static_cast<QGroupBox*>(WidgetOf(this));
    // A group box's text is its title.
    if (!AnswerTextMessage(Message, [g] { return FromQ(g->title()); }, [g](const AnsiString& t) { g->setTitle(ToQ(t)); }))
        TWinControl::Dispatch(Message);
}

// TScrollBar ---------------------------------------------------------------------------------------

namespace {

QScrollBar* BarOf(const TControl* C) { return static_cast<QScrollBar*>(WidgetOf(C)); }

}  // namespace

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TControlImpl>(new QScrollBar))
{
    SetControlStyle(ControlStyle() & ~csClickEvents);
    QScrollBar* b = BarOf(this);
    // Defaults: horizontal, range 0 to 100, and both the arrows and the track move by 1 until
    // LargeChange is set.
    b->setOrientation(Qt::Horizontal);
    b->setRange(0, 100);
    b->setSingleStep(1);
    b->setPageStep(1);
    SetBounds(0, 0, 121, 17);
    // valueChanged fires for the user, for SetPosition, and whenever a new range clamps the value,
    // so each of these runs OnChange.
    QObject::connect(b, &QScrollBar::valueChanged, [this]() {
        GuardEvent(this, [this]() {
            if (OnChange) OnChange(this);
        });
    });
}

void TScrollBar::SetKind(TScrollBarKind Value)
{
    FKind = Value;
    BarOf(this)->setOrientation(Value == sbVertical ? Qt::Vertical : Qt::Horizontal);
}

int TScrollBar::Min() const { return BarOf(this)->minimum(); }
int TScrollBar::Max() const { return BarOf(this)->maximum(); }
int TScrollBar::Position() const { return BarOf(this)->value(); }
// Qt raises the maximum to a larger new minimum and clamps the value to the new range; SetMax does
// the reverse.
void TScrollBar::SetMin(int Value) { BarOf(this)->setMinimum(Value); }
void TScrollBar::SetMax(int Value) { BarOf(this)->setMaximum(Value); }
void TScrollBar::SetPosition(int Value) { BarOf(this)->setValue(Value); }
int TScrollBar::LargeChange() const { return BarOf(this)->pageStep(); }
void TScrollBar::SetLargeChange(int Value) { BarOf(this)->setPageStep(Value); }

void TScrollBar::SetParams(int APosition, int AMin, int AMax)
{
    // The range is set first, so the position is clamped to the new range rather than the old one.
    // With range 0 to 100, SetParams(150, 0, 200) ends at 150; the other order would give 100.
    // OnChange can fire twice, once for the clamp and once for the new value.
    BarOf(this)->setRange(AMin, AMax);
    BarOf(this)->setValue(APosition);
}
