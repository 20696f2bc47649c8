// Qt side of the icon class, for the platform layer's own .cpp files only.
#pragma once

#include <QImage>

#include "vcl/Icons.h"

struct TIconImpl {
    QImage Image;  // ARGB32; null when empty
};
