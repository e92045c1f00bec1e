// A scroll bar in use, a window's own or a scroll-bar control: a press on an arrow scrolls a
// line, beside the thumb a page, again and again while the button is held there (after a pause,
// then quickly); the thumb follows the mouse with SB_THUMBTRACK and lands with SB_THUMBPOSITION;
// every use ends with SB_ENDSCROLL. While the button is held a loop of its own takes the mouse
// and dispatches everything else.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/nonclient.h"
#include "platform/user/window_host.h"
#include "platform/user/wm_state.h"

namespace wm {
namespace {

constexpr UINT kRepeatTimer = 0xFE01;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 50;

// The bar's state as GetScrollRange and GetScrollPos answer it.
ScrollBarState StateOf(HWND hwnd, int bar) {
    ScrollBarState s;
    GetScrollRange(hwnd, bar, &s.minPos, &s.maxPos);
    s.pos = GetScrollPos(hwnd, bar);
    return s;
}

void Send(HWND hwnd, int bar, bool vertical, WPARAM code, int pos) {
    if (bar == SB_CTL)
        HostScroll(hwnd, SB_CTL, code, pos);
    else
        SendMessage(hwnd, vertical ? WM_VSCROLL : WM_HSCROLL, code, MAKELPARAM(WORD(pos), 0));
}

} // namespace

ScrollLayout LayOutScrollBar(const ScrollBarState& s, int length, int extent) {
    ScrollLayout l;
    l.box = std::min(extent, length / 2);
    const int trough = length - 2 * l.box;
    const int range = s.maxPos - s.minPos;
    if (trough <= l.box || range <= 0)
        return l;
    const int pos =
        std::clamp(s.pos, std::min(s.minPos, s.maxPos), std::max(s.minPos, s.maxPos)) - s.minPos;
    l.thumb = l.box + int((long long)(trough - l.box) * pos / range);
    return l;
}

ScrollPart ScrollPartAt(const ScrollBarState& s, int length, int extent, int along) {
    const ScrollLayout l = LayOutScrollBar(s, length, extent);
    if (along < 0 || along >= length)
        return ScrollPart::None;
    if (along < l.box)
        return ScrollPart::LineUp;
    if (along >= length - l.box)
        return ScrollPart::LineDown;
    if (l.thumb < 0)
        return ScrollPart::None;
    if (along < l.thumb)
        return ScrollPart::PageUp;
    if (along < l.thumb + l.box)
        return ScrollPart::Thumb;
    return ScrollPart::PageDown;
}

void TrackScrollBar(HWND hwnd, int bar, bool vertical, RECT screen, POINT start) {
    if (!Find(hwnd))
        return;
    const int length = vertical ? screen.bottom - screen.top : screen.right - screen.left;
    const int extent = vertical ? screen.right - screen.left : screen.bottom - screen.top;
    const auto along = [&](POINT p) {
        return vertical ? int(p.y - screen.top) : int(p.x - screen.left);
    };
    const ScrollBarState first = StateOf(hwnd, bar);
    const ScrollPart part = ScrollPartAt(first, length, extent, along(start));
    if (part == ScrollPart::None)
        return;
    const WPARAM code = part == ScrollPart::LineUp     ? SB_LINEUP
                        : part == ScrollPart::LineDown ? SB_LINEDOWN
                        : part == ScrollPart::PageUp   ? SB_PAGEUP
                                                       : SB_PAGEDOWN;
    // Where on the thumb it was taken, so that it moves with the mouse from there.
    const int grab = along(start) - LayOutScrollBar(first, length, extent).thumb;
    int tracked = first.pos;
    if (part != ScrollPart::Thumb) {
        Send(hwnd, bar, vertical, code, first.pos);
        SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
    }
    POINT at = start;
    ModalLoop loop;
    for (;;) {
        if (!Find(hwnd))
            return;
        MSG m;
        if (!loop.Next(&m))
            continue;
        if (loop.quitting)
            break;
        if (m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == kRepeatTimer) {
            SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
            // Only while the mouse stays on the part it pressed (beside the thumb: until the
            // thumb reaches it).
            if (ScrollPartAt(StateOf(hwnd, bar), length, extent, along(at)) == part)
                Send(hwnd, bar, vertical, code, GetScrollPos(hwnd, bar));
            continue;
        }
        if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) {
            at = m.pt;
            break;
        }
        if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
            at = m.pt;
            if (part == ScrollPart::Thumb) {
                const ScrollBarState s = StateOf(hwnd, bar);
                const ScrollLayout l = LayOutScrollBar(first, length, extent);
                const int room = length - 3 * l.box;
                const int offset = std::clamp(along(at) - grab - l.box, 0, std::max(0, room));
                const int pos =
                    room > 0 ? s.minPos + int((long long)(s.maxPos - s.minPos) * offset / room)
                             : s.pos;
                if (pos != tracked) {
                    tracked = pos;
                    Send(hwnd, bar, vertical, SB_THUMBTRACK, pos);
                }
            }
            continue;
        }
        if ((m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
            (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK) ||
            (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST))
            continue; // the mouse and the keys belong to the bar while it is held
        DispatchMessage(&m);
    }
    KillTimer(hwnd, kRepeatTimer);
    if (Find(hwnd)) {
        if (part == ScrollPart::Thumb)
            Send(hwnd, bar, vertical, SB_THUMBPOSITION, tracked);
        if (Find(hwnd))
            Send(hwnd, bar, vertical, SB_ENDSCROLL, GetScrollPos(hwnd, bar));
    }
}

RECT OwnScrollBarRect(HWND hwnd, int bar) {
    const WindowRecord* w = Find(hwnd);
    RECT r{0, 0, 0, 0};
    if (!w)
        return r;
    POINT c{0, 0};
    ClientToScreen(hwnd, &c);
    const int cw = std::max(0, w->frameClientWidth()), ch = std::max(0, w->frameClientHeight());
    const int ext = Metrics().scrollExtent;
    if (bar == SB_VERT)
        r = RECT{c.x + cw, c.y, c.x + cw + ext, c.y + ch};
    else
        r = RECT{c.x, c.y + ch, c.x + cw, c.y + ch + ext};
    return r;
}

} // namespace wm

Framebuffer HostScrollBarPixels(HWND hwnd, int bar) {
    const RECT r = wm::OwnScrollBarRect(hwnd, bar);
    const bool vertical = bar == SB_VERT;
    const int length = vertical ? r.bottom - r.top : r.right - r.left;
    const int extent = vertical ? r.right - r.left : r.bottom - r.top;
    if (length <= 0 || extent <= 0)
        return Framebuffer();
    Framebuffer out(vertical ? extent : length, vertical ? length : extent);
    wm::ScrollBarState s;
    GetScrollRange(hwnd, bar, &s.minPos, &s.maxPos);
    s.pos = GetScrollPos(hwnd, bar);
    HDC dc = CreateFramebufferDC(&out);
    wm::DrawScrollBar(dc, s, vertical, 0, 0, length, extent);
    DeleteDC(dc);
    return out;
}
