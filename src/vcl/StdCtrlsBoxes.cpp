// Check boxes over Qt check boxes, group boxes over Qt group boxes, scroll bars of their own over Qt scroll bars.
#include <QCheckBox>
#include <QGroupBox>
#include <QScrollBar>

#include "vcl/ControlsQt_p.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "win/qtstr.h"

namespace {

// Answers the text messages from a getter and a setter of the widget's own text.
template <class Get, class Set>
bool TextMessage(TMessage& Message, Get&& GetText, Set&& SetText)
{
    switch (Message.Msg) {
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(Message.LParam);
        SetText(ToQ(text ? AnsiString(text) : AnsiString()));
        Message.Result = 1;
        return true;
    }
    case WM_GETTEXTLENGTH:
        Message.Result = static_cast<LRESULT>(FromQ(GetText()).size());
        return true;
    case WM_GETTEXT:
        AnswerGetText(Message, FromQ(GetText()));
        return true;
    default:
        return false;
    }
}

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
    if (!TextMessage(Message, [b]() { return b->text(); }, [b](const QString& T) { b->setText(T); }))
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
    if (!TextMessage(Message, [g]() { return g->title(); }, [g](const QString& T) { g->setTitle(T); }))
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
    b->setOrientation(Qt::Horizontal);
    b->setRange(0, 100);
    b->setSingleStep(1);
    b->setPageStep(1);
    SetBounds(0, 0, 121, 17);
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
void TScrollBar::SetMin(int Value) { BarOf(this)->setMinimum(Value); }
void TScrollBar::SetMax(int Value) { BarOf(this)->setMaximum(Value); }
void TScrollBar::SetPosition(int Value) { BarOf(this)->setValue(Value); }
int TScrollBar::LargeChange() const { return BarOf(this)->pageStep(); }
void TScrollBar::SetLargeChange(int Value) { BarOf(this)->setPageStep(Value); }

void TScrollBar::SetParams(int APosition, int AMin, int AMax)
{
    BarOf(this)->setRange(AMin, AMax);
    BarOf(this)->setValue(APosition);
}
