// Speed buttons over Qt tool buttons.
#include "vcl/Buttons.h"

#include <QPixmap>
#include <QToolButton>

#include "vcl/ControlsQt_p.h"
#include "vcl/Forms.h"
#include "vcl/GraphicsQt_p.h"
#include "vcl/Impl_p.h"
#include "win/qtstr.h"

namespace {

class TSpeedButtonImpl : public TControlImpl {
public:
    TSpeedButtonImpl() : TControlImpl(new QToolButton) {}
    QToolButton* Button() const { return static_cast<QToolButton*>(Widget); }
};

QToolButton* ButtonOf(const TSpeedButton* B) { return static_cast<TSpeedButtonImpl*>(TControlAccess::Impl(B))->Button(); }

void ApplyStyle(QToolButton* B)
{
    B->setToolButtonStyle(B->icon().isNull()     ? Qt::ToolButtonTextOnly
                          : B->text().isEmpty() ? Qt::ToolButtonIconOnly
                                                : Qt::ToolButtonTextBesideIcon);
}

}  // namespace

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TControl(AOwner, std::make_unique<TSpeedButtonImpl>()), FGlyph(std::make_unique<TBitmap>())
{
    // The tool button's own click makes Click; the forwarded presses only report the mouse.
    SetControlStyle(ControlStyle() & ~(csClickEvents | csCaptureMouse));
    QToolButton* b = ButtonOf(this);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b, &QToolButton::clicked, [this]() { GuardEvent(this, [this]() { Click(); }); });
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetGroupIndex(int Value)
{
    FGroupIndex = Value;
    ButtonOf(this)->setCheckable(Value != 0);
}

bool TSpeedButton::Down() const { return ButtonOf(this)->isChecked(); }

void TSpeedButton::SetDown(bool Value)
{
    if (FGroupIndex == 0) return;
    ButtonOf(this)->setChecked(Value);
    if (!Value || !Parent()) return;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
        if (other && other != this && other->FGroupIndex == FGroupIndex) ButtonOf(other)->setChecked(false);
    }
}

void TSpeedButton::SetFlat(bool Value)
{
    FFlat = Value;
    ButtonOf(this)->setAutoRaise(Value);
}

void TSpeedButton::SetGlyph(TBitmap* Value)
{
    FGlyph->Assign(Value);
    QToolButton* b = ButtonOf(this);
    QIcon icon;
    if (!FGlyph->Empty()) {
        const QImage image = FGlyph->Transparent() ? TransparentImage(*FGlyph, FGlyph->TransparentColor())
                                                   : ImplOf(FGlyph.get())->Image;
        icon = QIcon(QPixmap::fromImage(image));
    }
    b->setIcon(icon);
    b->setIconSize(QSize(FGlyph->Width(), FGlyph->Height()));
    ApplyStyle(b);
}

void TSpeedButton::Click()
{
    // The platform button has toggled itself already: keep the group's rules.
    if (FGroupIndex != 0) {
        const bool down = ButtonOf(this)->isChecked();
        if (!down && !FAllowAllUp) ButtonOf(this)->setChecked(true);
        else if (down) SetDown(true);
    }
    TControl::Click();
}

void TSpeedButton::Dispatch(TMessage& Message)
{
    QToolButton* b = ButtonOf(this);
    const bool text = AnswerTextMessage(Message, [b] { return FromQ(b->text()); }, [b](const AnsiString& t) {
        b->setText(ToQ(t));
        ApplyStyle(b);
    });
    if (!text) TControl::Dispatch(Message);
}
