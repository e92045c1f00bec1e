// What the files of the page's window host share: its state (the desktop's pixels, the windows
// in their stacking, a drag), the painting of the desktop and the input it takes from the page.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/framebuffer.h"
#include "platform/user/window_host.h"

namespace webhost {

// The measures of the non-client parts (as the window manager draws them), in pixels.
inline constexpr int kFrame = 4;    // the border round a window with a caption or sizing frame
inline constexpr int kCaption = 18; // the title bar
inline constexpr int kScrollBar = 16;

// The desktop's colour and the line round a bare popup with a border, as 0x00RRGGBB pixels.
inline constexpr std::uint32_t kDesktop = 0xC0C0C0;
inline constexpr std::uint32_t kBlack = 0x000000;

struct Drag {
    enum class Kind { None, Move, Size } kind = Kind::None;
    int edges = 0; // Size: which edges move (kLeftEdge, ...)
    HWND window = nullptr;
    POINT start{};
    RECT startRect{};
};

struct HostState {
    int width = 640, height = 480; // the desktop, in its own pixels
    int scale = 1;                 // device pixels per desktop pixel
    Framebuffer desktop;
    bool dirty = true; // the whole desktop is to be painted again
    // Where only a part of a window changed (its client area, caption or a scroll bar): only
    // these rectangles are painted again.
    std::vector<RECT> touched;
    RECT clip{}; // what painting may change (all of the desktop, or the touched rectangles)
    std::vector<HWND> tops; // top-level windows, bottom to top
    Drag drag;
    POINT cursor{};
    HCURSOR cursorSet = nullptr;   // what the program's SetCursor asked for (null: none)
    HWND pointerWindow = nullptr;  // the window whose client area the mouse is over
    HCURSOR cursorShown = nullptr; // the cursor the canvas shows
    bool cursorKnown = false;
    bool ended = false;
    // Where each maximised window was before (restored by its maximise box again).
    std::vector<std::pair<HWND, RECT>> restoreRects;
    // Top-level windows whose client area is to be fitted into the frame the page draws.
    std::vector<HWND> unframed;
};

HostState& H();

// ---- desktop.cpp: painting ----
// Paints the desktop into H().desktop inside `area`: the desktop's colour (when `background`),
// then whatever lies in it.
void PaintDesktop(RECT area, bool background);
// Where a top-level window's parts lie on the screen.
bool Decorated(HWND hwnd);
// The border a decorated window has on each side: a sizing border or a dialog's frame, else
// the one-pixel line of a captioned popup; and its title bar's height (0: none).
int FrameSide(HWND hwnd);
int CaptionHeight(HWND hwnd);
// Where the window's client area lies inside the frame the page draws for it (screen), with the
// window at `window`.
RECT ClientRectForFrame(HWND hwnd, const RECT& window);
RECT ClientRectForFrame(HWND hwnd);
// The edges of a sizing border under `p` (0: none), within a caption's height of a corner both.
enum Edge { kLeftEdge = 1, kTopEdge = 2, kRightEdge = 4, kBottomEdge = 8 };
int SizingEdgesAt(HWND hwnd, POINT p);
// The maximise box at the caption's right end (empty when the window has none).
RECT MaximizeBoxRect(HWND hwnd);
RECT CaptionRect(HWND hwnd);
RECT SystemBoxRect(HWND hwnd);
RECT ClientRectOnScreen(HWND hwnd);
RECT ScrollBarRect(HWND hwnd, int bar); // empty when the bar is not shown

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
void HandleEvent(const PageEvent& e);
// The mouse is over the client area of `hwnd` (null: elsewhere): the canvas shows its cursor.
void PointerOver(HWND hwnd);
// The canvas shows the CSS cursor `name` (a sizing arrow over a border) until the mouse moves on.
void ShowPointerShape(const char* name);

} // namespace webhost
