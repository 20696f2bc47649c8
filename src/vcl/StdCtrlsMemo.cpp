// Check boxes and memos over Qt's check box and plain-text edit.
#include <QCheckBox>
#include <QPlainTextEdit>

#include "vcl/ControlsQt_p.h"
#include "vcl/Forms.h"
#include "vcl/GraphicsQt_p.h"
#include "vcl/StdCtrls.h"
#include "win/qtstr.h"

namespace {

class TCheckBoxImpl : public TControlImpl {
public:
    TCheckBoxImpl() : TControlImpl(new QCheckBox) {}
    QCheckBox* Box() const { return static_cast<QCheckBox*>(Widget); }
};

class TMemoImpl : public TControlImpl {
public:
    TMemoImpl() : TControlImpl(new QPlainTextEdit) {}
    QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(Widget); }
};

QCheckBox* BoxOf(const TCheckBox* C) { return static_cast<TCheckBoxImpl*>(TControlAccess::Impl(C))->Box(); }
QPlainTextEdit* EditOf(const TMemo* M) { return static_cast<TMemoImpl*>(TControlAccess::Impl(M))->Edit(); }

// Windows' line ends in the program's texts, the platform's inside its widget.
QString ToWidgetLines(const AnsiString& Text)
{
    QString q = ToQ(Text);
    q.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return q;
}

AnsiString FromWidgetLines(const QString& Text)
{
    QString q = Text;
    q.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return FromQ(q);
}

}  // namespace

// TCheckBox ---------------------------------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TCheckBoxImpl>())
{
    // The box's own toggle makes Click; the forwarded presses only report the mouse.
    SetControlStyle(ControlStyle() & ~csClickEvents);
    SetBounds(0, 0, 97, 17);
    SetTabStop(true);
    QObject::connect(BoxOf(this), &QCheckBox::toggled, [this]() { GuardEvent(this, [this]() { Click(); }); });
}

bool TCheckBox::Checked() const { return BoxOf(this)->isChecked(); }

void TCheckBox::SetChecked(bool Value) { BoxOf(this)->setChecked(Value); }

void TCheckBox::Dispatch(TMessage& Message)
{
    QCheckBox* b = BoxOf(this);
    if (!AnswerTextMessage(Message, [b] { return FromQ(b->text()); }, [b](const AnsiString& t) { b->setText(ToQ(t)); }))
        TWinControl::Dispatch(Message);
}

// TMemo -------------------------------------------------------------------------------------------

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TMemoImpl>())
{
    SetBounds(0, 0, 185, 89);
    SetTabStop(true);
    QObject::connect(EditOf(this), &QPlainTextEdit::textChanged, [this]() {
        GuardEvent(this, [this]() {
            if (OnChange) OnChange(this);
        });
    });
}

bool TMemo::ReadOnly() const { return EditOf(this)->isReadOnly(); }

void TMemo::SetReadOnly(bool Value) { EditOf(this)->setReadOnly(Value); }

void TMemo::SetBorderStyle(TBorderStyle Value)
{
    EditOf(this)->setFrameShape(Value == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
}

void TMemo::Dispatch(TMessage& Message)
{
    QPlainTextEdit* e = EditOf(this);
    if (AnswerTextMessage(Message, [e] { return FromWidgetLines(e->toPlainText()); },
                          [e](const AnsiString& t) { e->setPlainText(ToWidgetLines(t)); }))
        return;
    if (Message.Msg == CM_COLORCHANGED) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, ToQColor(Color()));
        e->setPalette(p);
    }
    TWinControl::Dispatch(Message);
}
