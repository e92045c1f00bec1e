// Test access to the Qt widgets that show the surfaces, for driving real Qt input (QTest on
// widget->windowHandle()) and reading what Qt shows.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include "platform/user/user.h"

class QWidget;

// The widget that shows the surface of `hwnd`'s top-level window (a child window's is its
// top-level window's), or null.
QWidget* HostSurfaceWidget(HWND hwnd);
// A point of `hwnd`'s client area as a point of its surface widget (window pixels).
QPoint HostSurfacePoint(HWND hwnd, QPoint client);
// Where parts of a window lie on its surface widget: the whole window and its client area (a
// child window's too), a top-level window's own scroll bar SB_VERT or SB_HORZ and its menu bar
// (empty without one).
QRect HostWindowRect(HWND hwnd);
QRect HostClientRect(HWND hwnd);
QRect HostScrollBarRect(HWND hwnd, int bar);
QRect HostMenuBarRect(HWND hwnd);
// What the surface widget of `hwnd` shows of `rect` (the whole widget when empty), in device
// pixels.
QImage HostShown(HWND hwnd, QRect rect = QRect());
