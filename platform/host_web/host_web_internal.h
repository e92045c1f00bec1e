// What the files of the page's host share: its state (the surfaces with their pixels in their
// stacking, the desktop composed of them), the composing of the desktop and the input it takes
// from the page.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/user/surface_host.h"

namespace webhost {

// The desktop's colour as the canvas's bytes R, G, B, A read as one little-endian word.
inline constexpr std::uint32_t kDesktop = 0xFFC0C0C0;

// One surface as the page keeps it: where it lies, whether it shows, and its pixels turned into
// the canvas's (only the rectangles each frame changed).
struct Surface {
    RECT rect{}; // on the desktop
    bool shown = false;
    SurfaceHints hints;
    std::string title;
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgba; // width x height, the canvas's byte order
};

struct HostState {
    int width = 640, height = 480;      // the desktop, in its own pixels
    int scale = 1;                      // device pixels per desktop pixel
    std::vector<std::uint32_t> desktop; // width x height, the canvas's byte order
    std::map<HWND, Surface> surfaces;
    std::vector<HWND> stacking; // bottom to top
    std::vector<RECT> damage;   // desktop rectangles to compose and show again
    bool whole = true;          // the whole desktop
    HWND grab = nullptr;        // the surface that takes all mouse input (null: none)
    HWND keys = nullptr;        // the surface that has the keyboard
    POINT pointer{};            // the mouse on the desktop
    bool ended = false;
    std::string clipboard; // the page's own clipboard (UTF-8)
};

HostState& H();

// ---- desktop.cpp: the surfaces' pixels and the desktop composed of them ----
// The changed rectangles of a frame turned into the surface's pixels; their places on the
// desktop are to be shown again.
void TakeFrame(HWND surface, const SurfaceFrame& frame);
// The part of the desktop that `r` covers is to be composed and shown again.
void Damage(const RECT& r);
// Raises a surface, keeping the surfaces it owns above it and popup menus above everything.
void Raise(HWND surface);
// Composes the damaged parts of the desktop (the desktop's colour, then the shown surfaces from
// the bottom up) and hands each to `show`.
void ComposeDamage(void (*show)(const RECT&));
// The topmost shown surface under a desktop point (null: the desktop).
HWND SurfaceAt(POINT p);

// ---- input.cpp ----
struct PageEvent {
    int kind = 0; // PageEventKind
    int x = 0, y = 0;
    int button = 0, buttons = 0;
    int keyCode = 0, character = -1;
    int modifiers = 0; // 1 shift, 2 control, 4 alt, 8 repeat
};
enum PageEventKind {
    kMouseDown = 1,
    kMouseUp,
    kMouseMove,
    kDoubleClick,
    kKeyDown,
    kKeyUp,
    kResize
};
// Hands a page event to the window manager as the thin host's input.
void HandleEvent(const PageEvent& e);

} // namespace webhost
