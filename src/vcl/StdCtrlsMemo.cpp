// Memos over Qt's plain-text edit.
#include <QPlainTextEdit>

#include "vcl/ControlsQt_p.h"
#include "vcl/Forms.h"
#include "vcl/GraphicsQt_p.h"
#include "vcl/StdCtrls.h"
#include "win/qtstr.h"

namespace {

class TMemoImpl : public TControlImpl {
public:
    TMemoImpl() : TControlImpl(new QPlainTextEdit) {}
    QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(Widget); }
};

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
