// The window's own scroll bars: range and thumb position, kept here and shown by the host.
// The bar never moves its thumb by itself: the window does that in answer to the scroll codes.
#include <algorithm>

#include "platform/user/controls.h"

namespace wm {

static ScrollBarState* Bar(HWND hwnd, int bar) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return nullptr;
    if (bar == SB_HORZ)
        return &w->hscroll;
    if (bar == SB_VERT)
        return &w->vscroll;
    if (bar == SB_CTL) { // a scroll-bar control's own range and thumb
        ScrollBarRecord* control = ControlRecord<ScrollBarRecord>(*w);
        return control ? &control->range : nullptr;
    }
    return nullptr;
}

static void Show(HWND hwnd, int bar) {
    // A scroll-bar control draws its thumb itself; a window's own bars are the frame's.
    if (bar == SB_CTL)
        InvalidateRect(hwnd, nullptr, FALSE);
    if (S().host)
        S().host->ScrollBarChanged(hwnd, bar);
}

} // namespace wm

using namespace wm;

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    ScrollBarState* s = Bar(hwnd, bar);
    if (!s)
        return 0;
    int previous = s->pos;
    s->pos = std::clamp(pos, std::min(s->minPos, s->maxPos), std::max(s->minPos, s->maxPos));
    (void)redraw; // the host shows the new thumb either way; nothing else is painted
    if (previous != s->pos)
        Show(hwnd, bar);
    return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
    ScrollBarState* s = Bar(hwnd, bar);
    return s ? s->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    ScrollBarState* s = Bar(hwnd, bar);
    if (!s)
        return;
    s->minPos = minPos;
    s->maxPos = maxPos;
    s->pos = std::clamp(s->pos, std::min(minPos, maxPos), std::max(minPos, maxPos));
    (void)redraw;
    Show(hwnd, bar);
}

void GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
    ScrollBarState* s = Bar(hwnd, bar);
    if (minPos)
        *minPos = s ? s->minPos : 0;
    if (maxPos)
        *maxPos = s ? s->maxPos : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return;
    DWORD style = w->style;
    if (bar == SB_HORZ || bar == SB_BOTH)
        style = show ? (style | WS_HSCROLL) : (style & ~WS_HSCROLL);
    if (bar == SB_VERT || bar == SB_BOTH)
        style = show ? (style | WS_VSCROLL) : (style & ~WS_VSCROLL);
    if (style == w->style)
        return;
    w->style = style;
    w->hscroll.shown = (style & WS_HSCROLL) != 0;
    w->vscroll.shown = (style & WS_VSCROLL) != 0;
    RECT r = w->rect;
    // The client area grows or shrinks by the bar.
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    Show(hwnd, SB_HORZ);
    Show(hwnd, SB_VERT);
}

void HostScroll(HWND hwnd, int bar, WPARAM code, int position) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return;
    if (bar == SB_CTL) {
        // A scroll-bar control tells its parent, naming itself.
        UINT message = (w->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
        SendMessage(w->parent, message, code, MAKELPARAM(WORD(position), WordOf(hwnd)));
        return;
    }
    if (bar != SB_HORZ && bar != SB_VERT)
        return;
    SendMessage(hwnd, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, code,
                MAKELPARAM(WORD(position), 0));
}
