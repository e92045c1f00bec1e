// What the window manager draws around a top-level window's client area where no desktop draws
// it (the menu bar, the window's own scroll bars, the frame and caption), and the whole window
// composed of them, its client area and its child windows. Internal to platform/user.
#pragma once

#include <vector>

#include "platform/gdi/framebuffer.h"
#include "platform/user/wm_state.h"

namespace wm {

// Fills the rectangle (l, t)-(r, b) of `dc` with the solid colour `c`.
void FillSolid(HDC dc, int l, int t, int r, int b, COLORREF c);

// A popup menu's separator line is this tall; its items are a menu bar's line tall.
constexpr int kMenuSeparatorHeight = 8;

// Where a menu bar's title stands (bar coordinates) and which item of the menu it is.
struct MenuBarPlace {
    int index = 0;
    RECT rect{};
};
// The titles of `menu` laid out on a bar `width` pixels wide in lines of `lineHeight`: left to
// right, onto a new line where the next one does not fit; from the MF_HELP item on at the
// last line's right end. `lines` gets how many lines the bar needs.
std::vector<MenuBarPlace> LayOutMenuBar(HMENU menu, int width, int lineHeight, int* lines);
// The height of the window's menu bar at `width` pixels (0 without a menu).
int MenuBarHeight(const WindowRecord& w, int width);
// The menu bar at (x, y), `width` wide: white, black titles with their underlined letters,
// grayed ones grey, the open one (`openItem`, -1: none) white on navy, a black line under it.
void DrawMenuBar(HDC dc, const WindowRecord& w, int x, int y, int width, int openItem);
// A window's own scroll bar `length` long and `extent` thick at (x, y): raised arrow boxes at
// both ends, the face-coloured trough and the raised thumb where the position puts it.
void DrawScrollBar(HDC dc, const ScrollBarState& bar, bool vertical, int x, int y, int length,
                   int extent);
// The frame of `f`'s sides around a window of width x height: a black outline, a sizing or
// dialog border of the face colour, and the caption (navy with white text when active, white
// with black text otherwise) with the system menu's box and the minimise and maximise buttons
// the style asks for.
void DrawFrame(HDC dc, const WindowRecord& w, const FrameSides& f, int width, int height,
               bool active);

// A popup menu as the window manager draws it: white in a one-pixel black frame, an item a line
// (its text, its keys after a tab in a column of their own, its check mark when checked, grey
// when grayed), separators as lines, the `selected` item (-1: none) white on navy.
Framebuffer DrawMenuPopup(HMENU popup, int selected);

// Draws the window's pixels with their top-left corner at (x, y) of `target` and its visible child
// windows over them, recursively (owned windows are windows of their own), changing only the
// pixels inside `clip` (target coordinates); each child is clipped to its parent's client area.
void DrawComposed(const WindowRecord& w, Framebuffer& target, int x, int y, RECT clip);

struct ComposeOptions {
    bool frame = false;    // with the frame and caption
    bool active = false;   // the caption of the active window
    int openMenuItem = -1; // the bar's open title
};

// Where a top-level window's parts lie as the window manager draws it (with its own frame and
// caption, or without them where a desktop frames it).
struct TopLevelLayout {
    FrameSides f;
    int cw = 0, ch = 0; // the client area
    int ext = 0;        // a scroll bar's thickness
    bool v = false, h = false;
    int innerW = 0, menuH = 0;
    int width = 0, height = 0;
    int clientX = 0, clientY = 0;
};
TopLevelLayout LayOutTopLevel(const WindowRecord& w, bool frame);
// Everything of the window but its client area: frame and caption (with `options.frame`), menu
// bar, its own scroll bars and the corner between them.
void DrawNonClient(HDC dc, const WindowRecord& w, const TopLevelLayout& l,
                   const ComposeOptions& options);

// The top-level window as the window manager draws it: frame (when asked), menu bar, client
// area with its visible child windows, scroll bars. `clientOrigin` gets where the client area
// starts in it.
Framebuffer ComposeTopLevel(const WindowRecord& w, const ComposeOptions& options,
                            POINT* clientOrigin);

// Where a scroll bar's parts lie along it: the arrow boxes `box` long at both ends, the thumb
// (as long) at `thumb` from the start, or -1 when there is no room or nothing to scroll.
struct ScrollLayout {
    int box = 0;
    int thumb = -1;
};
ScrollLayout LayOutScrollBar(const ScrollBarState& s, int length, int extent);
enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };
ScrollPart ScrollPartAt(const ScrollBarState& s, int length, int extent, int along);
// The scroll bar `bar` of `hwnd` (SB_VERT, SB_HORZ, or SB_CTL for a control) in use from a
// press at `start` until the button comes up (scroll_tracking.cpp); `screen` is where the bar
// lies on the screen.
void TrackScrollBar(HWND hwnd, int bar, bool vertical, RECT screen, POINT start);
// Where a window's own scroll bar lies on the screen.
RECT OwnScrollBarRect(HWND hwnd, int bar);

// The height the window's frame gives its menu bar (0 without a menu).
int MenuBarHeightInFrame(const WindowRecord& w);

// The menu bar of `hwnd`'s top-level window in use until a command is chosen or the menu is
// left (menu_tracking.cpp): `title` selected (its popup open with `openPopup`), by the mouse
// (`byMouse`: no item selected, the button held) or the keyboard. False when the window has no
// menu bar or a menu is in use already.
bool TrackMenuBar(HWND hwnd, int title, bool openPopup, bool byMouse);
// The bar's title whose letter is `ch`, in any case.
bool MenuMnemonicTitle(HWND hwnd, int ch, int* title);
// The bar's title a menu in use has selected, or -1.
int TrackedMenuTitle(HWND owner);
// The bar's title under a screen point, or -1.
int MenuTitleAt(HWND owner, POINT screen);

} // namespace wm
