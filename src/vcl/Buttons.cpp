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

// The cast is unchecked, so it is used only on speed buttons, whose widget the constructor makes a
// QToolButton.
QToolButton* ButtonOf(const TControl* C) { return static_cast<QToolButton*>(WidgetOf(C)); }

}  // namespace

TSpeedButton::TSpeedButton(TComponent* AOwner)
    : TWinControl(AOwner, std::make_unique<TControlImpl>(new QToolButton)), FGlyph(std::make_unique<TBitmap>())
{
    // The tool button's own click makes Click; the forwarded presses only report the mouse.
    SetControlStyle(ControlStyle() & ~csClickEvents);
    // The default size of 23 x 22 applies until the owner sets bounds.
    SetBounds(0, 0, 23, 22);
    QToolButton* b = ButtonOf(this);
    // The button never takes the keyboard focus when it is clicked.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A click arrives as the tool button's clicked signal and goes through GuardEvent to Click,
    // which keeps the group rules and then runs OnClick.
    QObject::connect(b, &QToolButton::clicked, [this]() { GuardEvent(this, [this]() { Click(); }); });
}

TSpeedButton::~TSpeedButton() = default;

bool TSpeedButton::Flat() const { return ButtonOf(this)->autoRaise(); }
void TSpeedButton::SetFlat(bool Value) { ButtonOf(this)->setAutoRaise(Value); }

void TSpeedButton::SetGroupIndex(int Value)
{
    FGroupIndex = Value;
    QToolButton* b = ButtonOf(this);
    // Only a grouped button is checkable; with GroupIndex 0 the pressed look comes from setDown
    // instead.
    b->setCheckable(Value != 0);
    // A button that stays down must look so at a glance: the platform's own checked look is a
    // shade too faint to tell a toggle's two states apart.
    b->setStyleSheet(Value == 0 ? QString()
                                : QStringLiteral("QToolButton { border: 1px solid palette(mid); border-radius: 2px;"
                                                 " background: palette(button); }"
                                                 "QToolButton:hover { border-color: palette(highlight); }"
                                                 "QToolButton:checked { background: palette(mid);"
                                                 " border-color: palette(shadow); padding-top: 1px; padding-left: 1px; }"));
}

// A toggle reports its checked state; an ungrouped button reports the pressed look last set by
// SetDown.
bool TSpeedButton::Down() const { return FGroupIndex != 0 ? ButtonOf(this)->isChecked() : ButtonOf(this)->isDown(); }

void TSpeedButton::SetDown(bool Value)
{
    if (FGroupIndex == 0) {
        ButtonOf(this)->setDown(Value);
        return;
    }
    ButtonOf(this)->setChecked(Value);
    // Putting a toggle up, or a button with no parent, touches no other button.
    if (!Value || !Parent()) return;
    // Only siblings on the same parent with the same GroupIndex go up; a button with that index on
    // another parent keeps its state.
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
        if (other && other != this && other->FGroupIndex == FGroupIndex) ButtonOf(other)->setChecked(false);
    }
}

void TSpeedButton::SetGlyph(TBitmap* Value)
{
    FGlyph->Assign(Value);
    QToolButton* b = ButtonOf(this);
    QIcon icon;
    if (!FGlyph->Empty()) {
        // A transparent glyph is first turned into an image with its transparent colour cleared.
        const QImage image = FGlyph->Transparent() ? TransparentImage(*FGlyph, FGlyph->TransparentColor())
                                                   : ImplOf(FGlyph.get())->Image;
        icon = QIcon(QPixmap::fromImage(image));
    }
    b->setIcon(icon);
    // The icon size follows the glyph, even when the glyph is empty.
    b->setIconSize(QSize(FGlyph->Width(), FGlyph->Height()));
    b->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly
                                        : b->text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void TSpeedButton::Click()
{
    // The platform button has toggled itself already: keep the group's rules.
    if (FGroupIndex != 0) {
        // Example: a down toggle clicked with AllowAllUp off is put back down; a toggle that went
        // down puts the rest of its group up through SetDown.
        const bool down = ButtonOf(this)->isChecked();
        if (!down && !FAllowAllUp) ButtonOf(this)->setChecked(true);
        else if (down) SetDown(true);
    }
    TWinControl::Click();
}

void TSpeedButton::Dispatch(TMessage& Message)
{
    QToolButton* b = ButtonOf(this);
    // Text messages are answered from the tool button's text; when an icon is shown, setting the
    // text switches between icon only and text beside the icon.
    const bool text = AnswerTextMessage(Message, [b] { return FromQ(b->text()); }, [b](const AnsiString& t) {
        b->setText(ToQ(t));
        if (!b->icon().isNull())
            b->setToolButtonStyle(b->text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    });
    if (!text) TWinControl::Dispatch(Message);
}
