// Speed buttons over Qt tool buttons.
#include "vcl/Buttons.h"

#include <QToolButton>

#include "vcl/ControlsQt_p.h"
#include "vcl/Forms.h"
#include "win/qtstr.h"

namespace {

QToolButton* ButtonOf(const TControl* C) { return static_cast<QToolButton*>(WidgetOf(C)); }

}  // namespace

TSpeedButton::TSpeedButton(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TControlImpl>(new QToolButton))
{
    // The tool button's own click makes Click; the forwarded presses only report the mouse.
    SetControlStyle(ControlStyle() & ~csClickEvents);
    SetBounds(0, 0, 23, 22);
    ButtonOf(this)->setFocusPolicy(Qt::NoFocus);
    QObject::connect(ButtonOf(this), &QToolButton::clicked, [this]() { GuardEvent(this, [this]() { Click(); }); });
}

bool TSpeedButton::Flat() const { return ButtonOf(this)->autoRaise(); }
void TSpeedButton::SetFlat(bool Value) { ButtonOf(this)->setAutoRaise(Value); }
bool TSpeedButton::Down() const { return ButtonOf(this)->isDown(); }
void TSpeedButton::SetDown(bool Value) { ButtonOf(this)->setDown(Value); }
void TSpeedButton::Click() { TWinControl::Click(); }

void TSpeedButton::Dispatch(TMessage& Message)
{
    QToolButton* b = ButtonOf(this);
    switch (Message.Msg) {
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(Message.LParam);
        b->setText(ToQ(text ? AnsiString(text) : AnsiString()));
        Message.Result = 1;
        return;
    }
    case WM_GETTEXTLENGTH: Message.Result = static_cast<LRESULT>(FromQ(b->text()).size()); return;
    case WM_GETTEXT: AnswerGetText(Message, FromQ(b->text())); return;
    default: TWinControl::Dispatch(Message);
    }
}
