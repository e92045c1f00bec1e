// The thin host: what a host does when the window manager draws every pixel itself.
//
// The contract, in short:
// - One surface per top-level window (popup menus, dialogs, message boxes and the cursor window
//   are top-level windows too). A surface is named by its window's handle. The window manager
//   tells the host when a surface is made, placed, shown, hidden, retitled or destroyed, and
//   which hints the desktop should know (owner, modal, fixed size, no minimise button).
// - Who draws the frame: a host with a desktop window manager of its own (X11 with a window
//   manager) says so in `HostScreen::desktopFrames`; then the surface is what lies inside the
//   desktop's frame (menu bar, client area and scroll bars) and the desktop draws the caption.
//   A host without one (offscreen, a canvas on a web page) gets the whole window, the window
//   manager's own frame and caption included, and moves or closes windows only when the window
//   manager asks (a drag on the caption is the window manager's business).
// - Pixels: each frame of a surface is palette indices (one byte a pixel, row after row) and a
//   256-entry colour table (0x00RRGGBB), with the rectangles that changed since the frame last
//   shown. The host turns only those rectangles into device pixels, through the table. A new
//   table (`paletteChanged`) means every pixel may show another colour. The frame stays valid
//   until the next call for that surface.
// - Scale: `HostScreen::scale` device pixels show one window pixel each way (1 or 2). The
//   window manager works in window pixels alone; the host multiplies (each pixel a crisp
//   scale x scale square, no smoothing) and divides the input's positions.
// - Input: the host reports mouse, keys, characters, focus changes and close requests through
//   the Surface* calls below, in window pixels relative to the surface's top-left corner.
// - Waiting: `Wait` handles the host's pending events, waiting up to a time for some (the
//   window manager passes the time to its next timer); `Wake` makes a `Wait` in progress return
//   early and may be called from any thread.
// - Everything else the host provides: the clipboard's text, the mouse pointer's shape, a
//   pointer grab while a button is held in a window, the beep, the screen's size and scale.
// Every call runs on the program's thread unless said otherwise.
//
// The window manager's side is platform/user/surface_driver.cpp: it composes each surface's frame
// (CaptureWindow's picture, headless.h) when the message loop is idle and hands it over with the
// tiles that changed, hit-tests the input itself, and without desktop frames runs the caption
// drag, the border sizing, the maximise box and the system box. Additions since the first
// version: the sizing arrows among the pointer shapes (SizeWE ... SizeNESW).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/user/user.h"

// The screen as a host sees it, in window pixels (device pixels divided by `scale`).
struct HostScreen {
    int width = 640;
    int height = 480;
    int scale = 1; // device pixels per window pixel each way
    // Whether a desktop window manager frames the surfaces; then what it adds on each side
    // (its title bar included in `frameTop`) as last measured, or 0 while unknown.
    bool desktopFrames = false;
    int frameLeft = 0;
    int frameTop = 0;
    int frameRight = 0;
    int frameBottom = 0;
};

// What the desktop's window manager should know of a surface.
struct SurfaceHints {
    HWND owner = nullptr;     // the surface it stays above (a dialog's main window), or null
    bool framed = false;      // has a caption or a sizing border (false: a bare popup)
    bool modal = false;       // its owner takes no input while it shows
    bool resizable = false;   // the person may size it
    bool minimisable = false; // the caption offers minimise (only a window without an owner)
    bool maximisable = false;
    bool popupMenu = false; // a menu's popup: no frame, no focus of its own, above everything
};

// The pointer shapes a host shows; `Picture` uses the picture handed with it.
// SizeWE ... SizeNESW: the arrows over a sizing border the window manager draws (left-right,
// up-down, the two diagonals).
enum class PointerShape {
    Arrow,
    IBeam,
    Wait,
    Cross,
    UpArrow,
    SizeAll,
    Picture,
    SizeWE,
    SizeNS,
    SizeNWSE,
    SizeNESW
};

// One frame of a surface's pixels.
struct SurfaceFrame {
    int width = 0;
    int height = 0;
    const std::uint8_t* indices = nullptr; // width bytes a row, `stride` apart
    int stride = 0;
    const std::uint32_t* palette = nullptr; // 256 entries, 0x00RRGGBB
    bool paletteChanged = false;
    std::vector<RECT> dirty; // what changed since the last frame shown (surface pixels)
};

class SurfaceHost {
  public:
    virtual ~SurfaceHost() = default;
    virtual HostScreen Screen() = 0;

    // A surface exists, not yet shown. `rect` is where it lies on the screen: with desktop
    // frames the part inside the desktop's frame, else the whole window.
    virtual void SurfaceCreated(HWND surface, const RECT& rect, const SurfaceHints& hints,
                                const std::string& title) = 0;
    virtual void SurfaceDestroyed(HWND surface) = 0;
    virtual void SurfacePlaced(HWND surface, const RECT& rect) = 0;
    virtual void SurfaceShown(HWND surface, bool shown) = 0;
    // The title in UTF-8.
    virtual void SurfaceTitle(HWND surface, const std::string& title) = 0;
    virtual void SurfaceHintsChanged(HWND surface, const SurfaceHints& hints) = 0;
    // Raise the surface and give it the keyboard (the window manager's active window).
    virtual void SurfaceActivate(HWND surface) = 0;
    virtual void ShowFrame(HWND surface, const SurfaceFrame& frame) = 0;

    // While a mouse button is held in a surface, or a menu tracks the mouse, all mouse input
    // goes to `surface` (null: back to the surface under the pointer).
    virtual void GrabPointer(HWND surface) = 0;
    // `pixels`, `opaque`, `hotX`, `hotY` only for PointerShape::Picture (0x00RRGGBB pixels,
    // one opaque byte each, width x height).
    virtual void SetPointer(PointerShape shape, int width, int height, const std::uint32_t* pixels,
                            const std::uint8_t* opaque, int hotX, int hotY) = 0;
    virtual POINT PointerPos() = 0; // screen, window pixels

    // The clipboard's text in UTF-8 (empty when it holds none).
    virtual std::string ClipboardText() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual void Beep() = 0;

    // Handles pending events, waiting up to `timeoutMs` for some (-1: no limit, 0: none).
    virtual void Wait(int timeoutMs) = 0;
    // Makes a Wait in progress return (from any thread).
    virtual void Wake() = 0;
};

// Puts a thin host under the window manager (null: none). The window manager does not own it.
void SetSurfaceHost(SurfaceHost* host);
SurfaceHost* GetSurfaceHost();

// ---- What a thin host reports (on the program's thread) ----
// Mouse: WM_MOUSEMOVE, WM_LBUTTONDOWN/UP, WM_RBUTTONDOWN/UP, WM_MBUTTONDOWN/UP at `point` in
// the surface's pixels; `keyFlags` MK_LBUTTON, MK_SHIFT, ... as held after the event. The window
// manager finds the window, the menu or the frame part under the point itself and makes double
// clicks of quick second presses.
void SurfaceMouse(HWND surface, UINT message, POINT point, WPARAM keyFlags);
// A key went down or up while the surface had the keyboard: the virtual key, the character it
// types with the modifiers held (-1: none; Windows character set), and whether it repeats.
void SurfaceKey(HWND surface, bool down, int vk, int character, bool autoRepeat);
void SurfaceModifiers(bool shift, bool control, bool alt);
// The surface got or lost the keyboard from the desktop.
void SurfaceFocus(HWND surface, bool in);
// The person asked the desktop to close the surface (its title bar's close button).
void SurfaceCloseRequested(HWND surface);
// The desktop moved or sized the surface: its new rectangle on the screen, as in SurfacePlaced.
void SurfaceMovedByDesktop(HWND surface, const RECT& rect);
// The desktop minimised or restored the surface.
void SurfaceMinimised(HWND surface, bool minimised);
