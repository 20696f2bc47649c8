// Must not compile: code outside the platform layer sees no Qt headers (the build's layer rule).
#include <QWidget>

#include "editor/VEditor.h"

int QtOutsideLayerProbe() { return sizeof(QWidget); }
