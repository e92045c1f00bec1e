// What the host reads of a window: its style, class, children in their stacking, pixels, frame,
// class background, cursor and icon; the close and focus requests it reports.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/wm_state.h"

using namespace wm;

DWORD HostWindowStyle(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? w->style : 0;
}
const Framebuffer* HostWindowPixels(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? &w->pixels : nullptr;
}
SIZE HostFrameClientSize(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? SIZE{std::max(0, w->frameClientWidth()), std::max(0, w->frameClientHeight())}
             : SIZE{0, 0};
}
HCURSOR HostClassCursor(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? w->cls->wc.hCursor : nullptr;
}
HICON HostClassIcon(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? w->cls->wc.hIcon : nullptr;
}
void HostCloseRequested(HWND hwnd) {
    // A disabled window (the owner of a running modal dialog) cannot be closed from its frame.
    if (Find(hwnd) && IsWindowEnabled(hwnd))
        PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}
void HostFocusIn(HWND hwnd) {
    if (Find(hwnd) && S().focus != hwnd && !IsChild(hwnd, S().focus))
        SetFocus(hwnd);
}
std::string HostWindowClass(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? w->cls->name : std::string();
}
std::vector<HWND> HostChildStacking(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? StackingOf(*w) : std::vector<HWND>{};
}
