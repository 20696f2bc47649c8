// Mouse settings over the platform application's drag distance.
#include "vcl/Mouse.h"

#include <QApplication>
#include <QCursor>

namespace {
// The one settings object; the global Mouse pointer refers to it.
TMouse g_mouse;
}

TMouse* Mouse = &g_mouse;

TPoint TMouse::CursorPos() const
{
    const QPoint p = QCursor::pos();
    return TPoint{p.x(), p.y()};
}

int TMouse::DragThreshold() const { return QApplication::startDragDistance(); }

// The distance is Qt's application-wide setting, so every drag started afterwards uses it.
void TMouse::SetDragThreshold(int Value) { QApplication::setStartDragDistance(Value); }
