// Giving a window a client area of an exact size in pixels, for the offscreen main window of
// noxsky, the tests and the benchmarks: the outer size is corrected until the client area fits,
// since the host may lay the frame out a pixel or two differently from the system metrics.
#pragma once

#include "platform/windef.h"

// Resizes `hwnd` (keeping its position) until its client area is width x height pixels, handling
// the messages that the resizing sends on the way. Answers whether it fits.
bool FitClientArea(HWND hwnd, int width, int height);
