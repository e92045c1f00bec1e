// The seam between the window manager and whatever shows its windows. The window manager keeps
// every window's state (tree, geometry, pixels, scroll bars, menu); a host shows it and reports
// input back through the Host* calls below. Without a host the windows still exist, paint and
// take messages (headless runs); nothing is shown then.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/framebuffer.h"
#include "platform/user/user.h"

void HostMessageBoxDone(int token, int answer); // below

// What the host's frames really measure, in pixels.
struct HostMetrics {
    int screenWidth = 640;
    int screenHeight = 480;
    int frameLeft = 0; // a top-level window's decoration on each side
    int frameTop = 0;  // includes the title bar
    int frameRight = 0;
    int frameBottom = 0;
    int menuHeight = 20;   // one line of menu bar
    int scrollExtent = 16; // width of a vertical, height of a horizontal scroll bar
    int doubleClickWidth = 4;
    int doubleClickHeight = 4;
    // A desktop's window manager frames the top-level windows. The window manager then keeps
    // its own frames' measures for them (the client area a window's outer size leaves is the
    // same on every desktop) and the desktop's frame lies around the client area.
    bool desktopFrames = false;
    // The window manager draws the menu bars itself (wrapping onto more lines in a narrow
    // window) and runs the menus, the windows' own scroll bars and the message boxes; the host
    // shows the bars' pixels (HostMenuBarPixels, HostScrollBarPixels).
    bool windowManagerDrawsMenus = false;
};

class WindowHost {
  public:
    virtual ~WindowHost() = default;
    virtual HostMetrics Metrics() = 0;
    // A window exists (its geometry, style and menu can be read); it is not visible yet.
    virtual void WindowCreated(HWND hwnd) = 0;
    virtual void WindowDestroyed(HWND hwnd) = 0;
    // Place, size, visibility, enabled state, title, menu or scroll bars changed.
    virtual void GeometryChanged(HWND hwnd) = 0;
    virtual void VisibilityChanged(HWND hwnd) = 0;
    virtual void EnabledChanged(HWND hwnd) = 0;
    virtual void TextChanged(HWND hwnd) = 0;
    virtual void MenuChanged(HWND hwnd) = 0;
    virtual void ScrollBarChanged(HWND hwnd, int bar) = 0;
    virtual void FocusChanged(HWND hwnd) = 0;
    virtual void CaptureChanged(HWND hwnd) = 0;
    virtual void CursorChanged(HCURSOR cursor) = 0;
    // The window's pixels changed; show them.
    virtual void PixelsChanged(HWND hwnd) = 0;
    // Handles the host's pending events, waiting for some up to `timeoutMs` (-1: no limit).
    virtual void Wait(int timeoutMs) = 0;
    // Shows a message box without blocking; its answer comes back through HostMessageBoxDone.
    // Only for a host that leaves the menus to the window manager without
    // windowManagerDrawsMenus: the window manager draws the others' message boxes itself.
    virtual void OpenMessageBox(int token, HWND, const std::string&, const std::string&, UINT) {
        HostMessageBoxDone(token, IDOK);
    }
    virtual void Beep(UINT type) = 0;
    virtual POINT CursorPos() = 0;
    // A standard control's own state changed (an edit's selection or capacity, a scroll-bar
    // control's range or thumb).
    virtual void ControlChanged(HWND) {}
    // The window's children lie in a new order (HostChildStacking).
    virtual void ChildrenRestacked(HWND) {}
    // The desktop's clipboard in the Windows character set; false where the host has none
    // (the window manager keeps a clipboard of its own then).
    virtual bool ReadClipboard(std::string*) { return false; }
    virtual bool WriteClipboard(const std::string&) { return false; }
};

// Puts a host under the window manager (null: none). The window manager does not own it.
void SetWindowHost(WindowHost* host);
WindowHost* GetWindowHost();

// ---- What the host reports (all on the program's thread) ----
// A mouse message (WM_MOUSEMOVE, WM_LBUTTONDOWN, ..., the DBLCLK kinds for a second press) over
// `hwnd` at a screen point. The window manager routes it to the capture window, turns double
// clicks into presses for classes without CS_DBLCLKS, and queues it.
void HostMouse(HWND hwnd, UINT message, POINT screen, WPARAM keyFlags);
// The mouse over a window's frame, menu bar or scroll bars (HT* code).
void HostNonClientMouseMove(HWND hwnd, int hitTest, POINT screen);
// A button of the mouse went down or up (WM_NCLBUTTONDOWN, ...) or the mouse moved
// (WM_NCMOUSEMOVE) over a window's frame, menu bar or scroll bars (HT* code).
void HostNonClientMouse(HWND hwnd, UINT message, int hitTest, POINT screen);
// The pixels of a window's menu bar as the window manager draws it (the title of a menu in use
// white on navy), as wide as the frame's inside; its height is the frame's bar's.
Framebuffer HostMenuBarPixels(HWND hwnd);
// The height the window's frame gives its menu bar (0 without one).
int HostMenuBarHeight(HWND hwnd);
// Whether `hwnd` is a message box the window manager shows, and its text as the program gave it.
bool HostMessageBoxText(HWND hwnd, std::string* text);
// The popup menu a menu in use shows (null: none), and in `window` the window it shows in.
HMENU HostOpenPopupMenu(HWND* window);
// The pixels of a window's own scroll bar (SB_VERT or SB_HORZ) as the window manager draws it;
// the mouse over it goes to HostNonClientMouse with HTVSCROLL or HTHSCROLL.
Framebuffer HostScrollBarPixels(HWND hwnd, int bar);
// A key went down or up over `hwnd`'s top-level window. `character` is the character code the
// key produces with the modifiers held (-1: none). The window manager queues WM_KEYDOWN or
// WM_SYSKEYDOWN (Alt held, or F10) for the focus window.
void HostKey(HWND hwnd, bool down, int vk, int character, bool autoRepeat);
// The modifier keys as the host sees them with every input event.
void HostModifiers(bool shift, bool control, bool alt);
// A scroll-bar action of the window's own bar, or (SB_CTL) of a scroll-bar control (sent at
// once).
void HostScroll(HWND hwnd, int bar, WPARAM code, int position);
// A menu item was chosen (WM_COMMAND is queued).
void HostMenuCommand(HWND hwnd, UINT id);
// The user asked to close a top-level window (its title bar's close button).
void HostCloseRequested(HWND hwnd);
// Qt placed a top-level window differently from what the window manager last set (the user
// moved or resized it, or the desktop added its frame): its outer rectangle and its client
// area's, both in screen pixels.
void HostWindowPlaced(HWND hwnd, RECT window, RECT client);
void HostFocusIn(HWND hwnd);
void HostMessageBoxDone(int token, int answer);

// For the host's drawing: the pixels to show for a window and where its client area lies in
// them (child windows' pixels include their frames).
const Framebuffer* HostWindowPixels(HWND hwnd);
// The client area inside the window's frame on the screen, which may exceed the
// kLargestClientSize that GetClientRect and the framebuffer stop at.
SIZE HostFrameClientSize(HWND hwnd);
// Menu of a window as the host builds its menu bar from.
struct HostMenuItem {
    std::string text; // Windows character set, with & and \t
    UINT id = 0;
    UINT flags = 0; // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED, MF_HELP
    HMENU popup = nullptr;
};
int HostMenuItemCount(HMENU menu);
HostMenuItem HostMenuItemAt(HMENU menu, int position);
DWORD HostWindowStyle(HWND hwnd);
// The window's class name as registered ("EDIT", "SCROLLBAR", "BorBtn", ...).
std::string HostWindowClass(HWND hwnd);
// Whether `hwnd` is a popup of the window manager's own (a menu's popup, a field's tip): shown
// without a frame of the desktop, above everything, never given the keyboard.
bool HostWindowManagersPopup(HWND hwnd);
// The children of `hwnd` from the bottom up.
std::vector<HWND> HostChildStacking(HWND hwnd);
// A key typed a character (UTF-8) that the Windows character set lacks, over `hwnd`'s window:
// an edit with the focus refuses it with a beep and a tip under it naming it (a window of the
// window manager's, HostWindowManagersPopup).
void HostCharacterRefused(HWND hwnd, const std::string& character);
// Class cursor and icon of a window (null when none).
HCURSOR HostClassCursor(HWND hwnd);
HICON HostClassIcon(HWND hwnd);
// The pixels and hot spot of a cursor or icon (an HICON cast to HCURSOR) loaded from a resource;
// false for system ones (then `systemId` says which, e.g. 32514 for the wait cursor).
bool HostCursorPicture(HCURSOR cursor, const Framebuffer** pixels,
                       const std::vector<unsigned char>** opaque, int* hotX, int* hotY,
                       int* systemId);
