// The mouse settings of the class library: how far the pointer moves before a drag starts.
#pragma once

#include "vcl/Types.h"

class TMouse {
public:
    // Where the pointer is, in screen coordinates.
    TPoint CursorPos() const;
    int DragThreshold() const;
    void SetDragThreshold(int Value);  // pixels
    bool DragImmediate() const { return FDragImmediate; }
    void SetDragImmediate(bool Value) { FDragImmediate = Value; }

private:
    bool FDragImmediate = true;
};

extern TMouse* Mouse;
