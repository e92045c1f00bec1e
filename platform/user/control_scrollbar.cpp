// The scroll-bar control "SCROLLBAR": its range and thumb (SB_CTL), the keys that scroll it, and
// a track with the thumb drawn where the position lies.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"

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
    case WM_LBUTTONDOWN:
        if (w->style & WS_TABSTOP)
            SetFocus(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        // A track with the thumb where the position lies.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH track = CreateSolidBrush(RGB(0xE0, 0xE0, 0xE0));
        FillRect(dc, &r, track);
        DeleteObject(track);
        const ScrollBarState& s = bar->range;
        int lo = std::min(s.minPos, s.maxPos), hi = std::max(s.minPos, s.maxPos);
        int size = r.bottom;
        int span = std::max(1, r.right - 3 * size);
        int x = size + (hi > lo ? (s.pos - lo) * span / (hi - lo) : 0);
        RECT thumb{x, 0, x + size, r.bottom};
        HBRUSH face = CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0));
        FillRect(dc, &thumb, face);
        DeleteObject(face);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
