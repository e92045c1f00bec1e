// The scroll-bar control "SCROLLBAR": its range and thumb (SB_CTL), the keys that scroll it, and
// a track with the thumb drawn where the position lies.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/nonclient.h"

using namespace wm;

namespace {

void ScrollCode(HWND hwnd, WPARAM code) {
    HostScroll(hwnd, SB_CTL, code, GetScrollPos(hwnd, SB_CTL));
}

} // namespace

LRESULT wm::ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return 0;
    ScrollBarRecord* bar = ControlRecord<ScrollBarRecord>(*w);
    if (!bar)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        bar->range = ScrollBarState{0, 0, 0, true};
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        switch (int(wParam)) {
        case VK_LEFT:
        case VK_UP:
            ScrollCode(hwnd, SB_LINEUP);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            ScrollCode(hwnd, SB_LINEDOWN);
            break;
        case VK_PRIOR:
            ScrollCode(hwnd, SB_PAGEUP);
            break;
        case VK_NEXT:
            ScrollCode(hwnd, SB_PAGEDOWN);
            break;
        case VK_HOME:
            ScrollCode(hwnd, SB_TOP);
            break;
        case VK_END:
            ScrollCode(hwnd, SB_BOTTOM);
            break;
        }
        return 0;
    case WM_KEYUP:
        switch (int(wParam)) {
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
            ScrollCode(hwnd, SB_ENDSCROLL);
        }
        return 0;
    case WM_LBUTTONDOWN: {
        if (w->style & WS_TABSTOP)
            SetFocus(hwnd);
        RECT screen;
        GetWindowRect(hwnd, &screen);
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &at);
        TrackScrollBar(hwnd, SB_CTL, (w->style & SBS_VERT) != 0, screen, at);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        // A track with the thumb where the position lies.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        const bool vertical = (w->style & SBS_VERT) != 0;
        DrawScrollBar(dc, bar->range, vertical, 0, 0, vertical ? r.bottom : r.right,
                      vertical ? r.right : r.bottom);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
