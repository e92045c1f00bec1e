// The pens and brushes every button bar of the program draws with: one set, made when the
// program starts and deleted when it ends.
#pragma once

#include "platform/windef.h"

struct ToolBarDrawingObjects {
    HPEN FramePen = nullptr;       // the stock black pen
    HPEN HighlightPen = nullptr;   // the stock white pen
    HPEN ShadowPen = nullptr;      // solid, 1 pixel, RGB(128, 128, 128)
    HBRUSH FaceBrush = nullptr;    // the stock light gray brush, RGB(192, 192, 192)
    HBRUSH GrayingBrush = nullptr; // the 8 x 8 pattern of the "GrayingBitmap" picture
};

// Makes the set on the first call (the program calls it at its start, before any window
// exists; a bar calls it too, for programs that do not) and arranges for the objects made here
// to be deleted at the program's exit. The GrayingBrush is null when the program has no
// "GrayingBitmap" picture; a grayed button then shows its face without the picture.
const ToolBarDrawingObjects& StartToolBarModule();
