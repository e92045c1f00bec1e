// Test access to the Qt widgets behind the platform windows, for driving real Qt input
// (QTest on widget->windowHandle()) and reading what Qt shows.
#pragma once

#include "platform/user/user.h"

class QWidget;

// The widget that shows the window's client area (its whole window for a child window).
QWidget* HostClientWidget(HWND hwnd);
// The top-level widget of a top-level window (its frame, menu bar and scroll bars).
QWidget* HostFrameWidget(HWND hwnd);
// The strip that shows the window's own scroll bar SB_HORZ or SB_VERT as the window manager
// draws it, else null.
QWidget* HostScrollBar(HWND hwnd, int bar);
// The strip that shows the window's menu bar as the window manager draws it, or null.
QWidget* HostMenuBar(HWND hwnd);
