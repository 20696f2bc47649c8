// Check boxes over Qt check boxes and group boxes over Qt group boxes.
#include <QCheckBox>
#include <QGroupBox>

#include "vcl/ControlsQt_p.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "win/qtstr.h"

namespace {

QCheckBox* CheckOf(const TControl* C) { return static_cast<QCheckBox*>(WidgetOf(C)); }

}  // namespace

// TCheckBox ----------------------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TControlImpl>(new QCheckBox))
{
    // The box's own toggle makes Click; the forwarded presses only report the mouse.
    SetControlStyle(ControlStyle() & ~csClickEvents);
    SetBounds(0, 0, 120, 17);
    SetTabStop(true);
    QObject::connect(CheckOf(this), &QCheckBox::toggled, [this]() { GuardEvent(this, [this]() { Click(); }); });
}

bool TCheckBox::Checked() const { return CheckOf(this)->isChecked(); }

void TCheckBox::SetChecked(bool Value) { CheckOf(this)->setChecked(Value); }

void TCheckBox::Dispatch(TMessage& Message)
{
    QCheckBox* b = CheckOf(this);
    if (!AnswerTextMessage(Message, [b] { return FromQ(b->text()); }, [b](const AnsiString& t) { b->setText(ToQ(t)); }))
        TWinControl::Dispatch(Message);
}

// TGroupBox ----------------------------------------------------------------------------------------

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TControlImpl>(new QGroupBox))
{
    SetBounds(0, 0, 185, 105);
}

void TGroupBox::Dispatch(TMessage& Message)
{
    auto* g = static_cast<QGroupBox*>(WidgetOf(this));
    if (!AnswerTextMessage(Message, [g] { return FromQ(g->title()); }, [g](const AnsiString& t) { g->setTitle(ToQ(t)); }))
        TWinControl::Dispatch(Message);
}
