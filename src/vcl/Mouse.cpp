// Mouse settings over the platform application's drag distance.
#include "vcl/Mouse.h"

#include <QApplication>

namespace {
TMouse g_mouse;
}

TMouse* Mouse = &g_mouse;

int TMouse::DragThreshold() const { return QApplication::startDragDistance(); }

void TMouse::SetDragThreshold(int Value) { QApplication::setStartDragDistance(Value); }
