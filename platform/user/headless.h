// Running the window manager without a person at the screen, as noxsky's scene and render do:
// the display size the program sees, running the queue without waiting, and reading what a
// window painted. These are part of the window manager's interface for programs; the seams that
// only tests use (message-box answers, recorded beeps, key states, starting over) are in
// user_testing.h.
#pragma once

#include <functional>

#include "platform/gdi/framebuffer.h"
#include "platform/user/user.h"

// The display's size as GetSystemMetrics(SM_CXSCREEN / SM_CYSCREEN) and
// GetDeviceCaps(HORZRES / VERTRES) report it, until the next call; 0 x 0 goes back to the
// host's real screen (640 x 480 without a host).
void SetDisplaySize(int width, int height);

// Dispatches every queued message, paint and due timer, without waiting; answers how many were
// dispatched. WM_QUIT stops it and stays queued.
int DispatchPendingMessages();
// What DispatchPendingMessages asks first about each message (true: the message was used, e.g.
// as an accelerator). The class library's application sets it to its own message filter.
void SetPendingMessageFilter(std::function<bool(MSG&)> filter);

// The pixels of a window's client area (its own framebuffer; child windows are not in it).
const Framebuffer* GetWindowFramebuffer(HWND hwnd);
// The client area as shown: the window's pixels with its visible child windows (their frames
// included) drawn over them.
Framebuffer CaptureClientArea(HWND hwnd);
// The same drawn into `target` (32-bit pixels) with its top-left corner at `at`, changing only
// the pixels inside `clip`: a host composes its screen so without a copy between.
void DrawClientArea(HWND hwnd, Framebuffer& target, POINT at, const RECT& clip);

// How CaptureWindow draws a top-level window.
struct WindowCaptureOptions {
    bool frame = false;    // with the frame and caption the window manager draws where no
                           // desktop frames the window
    bool owned = false;    // with the visible windows it owns over it (dialogs, message boxes),
                           // framed when the window is
    int openMenuItem = -1; // the menu bar's title shown open (its position in the menu)
};
// The whole top-level window as the window manager draws it where no desktop draws for it: the
// frame and caption (with `frame`), the menu bar (wrapped onto as many lines as the width needs),
// the client area with its child windows, and the window's own scroll bars.
Framebuffer CaptureWindow(HWND hwnd, const WindowCaptureOptions& options);
