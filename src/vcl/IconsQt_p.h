// Qt side of the icon class, for the platform layer's own .cpp files only.
#pragma once

#include <QIcon>
#include <QImage>

#include "vcl/Icons.h"
#include "vcl/ImgList.h"

struct TIconImpl {
    QImage Image;  // ARGB32; null when empty
};

// The picture Index of an image list as an icon for the platform's item views, made once and
// kept until the list changes; an empty icon for a bad index.
QIcon ImageListIcon(const TImageList* List, int Index);
