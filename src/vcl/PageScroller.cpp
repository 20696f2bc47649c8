// The page scroller over Qt widgets: a viewport between two arrow buttons, the scrolled control moved inside the viewport.
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>

#include "vcl/ComCtrls.h"
#include "vcl/ControlsQt_p.h"
#include "vcl/Forms.h"
#include "vcl/Impl_p.h"

namespace {

TShiftState KeyboardShift()
{
    const Qt::KeyboardModifiers m = QApplication::keyboardModifiers();
    TShiftState s = 0;
    if (m & Qt::ShiftModifier) s |= ssShift;
    if (m & Qt::ControlModifier) s |= ssCtrl;
    if (m & Qt::AltModifier) s |= ssAlt;
    return s;
}

}  // namespace

class TPageScrollerImpl : public TControlImpl, public QObject {
public:
    TPageScrollerImpl() : TControlImpl(new QWidget)
    {
        Viewport = new QWidget(Widget);
        for (int i = 0; i < 2; ++i) {
            auto* b = new QToolButton(Widget);
            b->setArrowType(i == 0 ? Qt::LeftArrow : Qt::RightArrow);
            b->setAutoRepeat(true);  // scrolls on while held
            b->setFocusPolicy(Qt::NoFocus);
            b->hide();
            QObject::connect(b, &QToolButton::clicked, [this, i]() {
                if (auto* s = dynamic_cast<TPageScroller*>(Control)) GuardEvent(s, [s, i]() { s->Scroll(i == 0 ? -1 : 1); });
            });
            Arrows[i] = b;
        }
    }
    QWidget* Container() const override { return Viewport; }
    void Layout() override
    {
        if (auto* s = dynamic_cast<TPageScroller*>(Control)) s->Place();
    }
    // A right click on the bare scrolled control (not on one of its own buttons) is the
    // scroller's, and so is a change of the control's preferred width.
    bool eventFilter(QObject* Object, QEvent* Event) override
    {
        auto* s = dynamic_cast<TPageScroller*>(Control);
        if (!s || !s->Control() || Object != ImplOf(s->Control())->Widget) return false;
        if (Event->type() == QEvent::LayoutRequest) {
            GuardEvent(s, [s]() { s->Place(); });
        } else if (Event->type() == QEvent::MouseButtonRelease) {
            auto* e = static_cast<QMouseEvent*>(Event);
            auto* w = static_cast<QWidget*>(Object);
            const QPoint at = e->position().toPoint();
            if (e->button() == Qt::RightButton && !w->childAt(at)) {
                const QPoint p = w->mapTo(Widget, at);
                s->Perform(WM_RBUTTONUP, 0, MAKELPARAM(p.x(), p.y()));
                return true;
            }
        }
        return false;
    }

    QWidget* Viewport = nullptr;
    QToolButton* Arrows[2] = {nullptr, nullptr};
};

TPageScroller::TPageScroller(TComponent* AOwner) : TWinControl(AOwner, std::make_unique<TPageScrollerImpl>())
{
    SetBounds(0, 0, 150, 45);
}

void TPageScroller::SetControl(TWinControl* Value)
{
    auto* d = static_cast<TPageScrollerImpl*>(Impl());
    if (FControl) ImplOf(FControl)->Widget->removeEventFilter(d);
    FControl = Value;
    if (FControl) {
        FControl->SetAlign(alNone);
        FControl->SetParent(this);
        ImplOf(FControl)->Widget->installEventFilter(d);
    }
    FPosition = 0;
    Place();
}

void TPageScroller::SetButtonSize(int Value)
{
    FButtonSize = std::max(1, Value);
    Place();
}

void TPageScroller::SetPosition(int Value)
{
    FPosition = Value;
    Place();
}

void TPageScroller::Rescale() { Place(); }

void TPageScroller::Scroll(int Direction)
{
    int delta = Direction * std::max(1, Width() / 2);
    if (OnScroll) {
        const QPoint p = Impl()->Widget->mapFromGlobal(QCursor::pos());
        OnScroll(this, KeyboardShift(), p.x(), p.y(), soHorizontal, delta);
    }
    SetPosition(FPosition + delta);
}

// The arrows take room only while they can scroll: the left one once the control is scrolled,
// the right one while the control's end lies beyond the visible part.
void TPageScroller::Place()
{
    auto* d = static_cast<TPageScrollerImpl*>(Impl());
    const int w = Width(), h = Height(), b = FButtonSize;
    const int content = FControl ? std::max(ImplOf(FControl)->Widget->sizeHint().width(), 0) : 0;
    // Scrolled to the end, the control's end shows beside the left arrow.
    FPosition = std::clamp(FPosition, 0, content > w ? content - (w - b) : 0);
    const bool left = FPosition > 0;
    const int viewLeft = left ? b : 0;
    const bool right = content - FPosition > w - viewLeft;
    const int view = std::max(0, w - viewLeft - (right ? b : 0));
    d->Viewport->setGeometry(viewLeft, 0, view, h);
    d->Arrows[0]->setGeometry(0, 0, b, h);
    d->Arrows[0]->setVisible(left);
    d->Arrows[1]->setGeometry(w - b, 0, b, h);
    d->Arrows[1]->setVisible(right);
    if (FControl) FControl->SetBounds(-FPosition, 0, std::max(content, view), h);
}
