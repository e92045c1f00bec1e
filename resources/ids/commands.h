// The command identifiers of the main window, written once: the menu (noxmenu.menu), the
// accelerators (menuaccel.accel) and the button bar's layout (toolbar/zivira.words) name them by
// these words, which the resource embedder reads from this header; the window includes it. A
// button's picture is the bitmap resource of its command's number (pictures.manifest).
#pragma once

#include <cstdint>

enum : std::uint16_t {
    CM_HELPINDEX = 103,
    CM_ABOUT = 104,
    CM_SHOW = 105,
    CM_DATE = 106,
    CM_TIME = 107,
    CM_DIRECTION = 108,
    CM_INTERVAL = 110,
    CM_MANUAL = 111,
    CM_LOCATION = 112,
    CM_HORIZONTAL = 113,
    CM_AUTO = 114,
    CM_CURSORPOS = 115,
    CM_ZOOMOUT = 121,
    CM_ZOOMIN = 122,
};
