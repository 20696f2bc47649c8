// Refusing user input while a long loop lets pending messages through: an event filter on the application.
#include <QApplication>
#include <QKeyEvent>

#include "vcl/Forms.h"
#include "win/WindowsQt_p.h"

// Installed on the application object, this filter sees events for every object before delivery;
// returning true swallows the event.
struct TInputRefusal::TFilter : public QObject {
    explicit TFilter(std::function<bool(WORD)> AAllow) : Allow(std::move(AAllow)) {}

    bool eventFilter(QObject*, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride: {
            const WORD key = static_cast<WORD>(winimpl::VirtualKeyOf(static_cast<QKeyEvent*>(Event)));
            // A key passes only when an Allow function is set, the key maps to a nonzero virtual
            // key and Allow accepts it; with no Allow, every key is refused.
            return !(Allow && key != 0 && Allow(key));
        }
        case QEvent::Close:
            // Only the window system's close: code may still close what it opened.
            if (!Event->spontaneous()) return false;
            // Ignoring marks the close as refused, so the window stays open.
            Event->ignore();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        // Pointer, touch, tablet, drag, menu, shortcut and input-method events are refused
        // outright; everything else, such as paints and timers, passes.
        case QEvent::TabletRelease: return true;
        default: return false;
        }
    }

    std::function<bool(WORD)> Allow;
};

TInputRefusal::TInputRefusal(std::function<bool(WORD Key)> Allow) : FFilter(std::make_unique<TFilter>(std::move(Allow)))
{
    // Without an application instance nothing is installed, and no input is refused.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(FFilter.get());
}

TInputRefusal::~TInputRefusal()
{
    // The filter is removed here, in the destructor body, before the member that holds it is
    // destroyed.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(FFilter.get());
}
