// The page's input: mouse and keys go to a message box while one shows, to an open menu while one
// is open, else to the window under the mouse (its caption moves it, its menu bar opens a popup,
// its scroll bars scroll it) or, for keys, to the active window through the window manager.
#include <algorithm>
#include <cctype>

#include "platform/host_web/host_web_internal.h"

namespace webhost {
namespace {

constexpr int kShift = 1, kControl = 2, kAlt = 4, kRepeat = 8;

bool Inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

char MnemonicOf(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '&') {
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            return char(std::toupper(static_cast<unsigned char>(text[i + 1])));
        }
    return 0;
}

HWND TopOf(HWND hwnd) {
    while (hwnd && (HostWindowStyle(hwnd) & WS_CHILD))
        hwnd = GetParent(hwnd);
    return hwnd;
}

// The window that takes the keys: the active one, else the topmost shown.
HWND KeyWindow() {
    HWND active = GetActiveWindow();
    if (active && IsWindowVisible(active))
        return active;
    for (auto it = H().tops.rbegin(); it != H().tops.rend(); ++it)
        if (IsWindowVisible(*it))
            return *it;
    return nullptr;
}

HWND TopAt(POINT p) {
    for (auto it = H().tops.rbegin(); it != H().tops.rend(); ++it) {
        RECT r{};
        GetWindowRect(*it, &r);
        if (IsWindowVisible(*it) && Inside(r, p))
            return *it;
    }
    return nullptr;
}

bool Selectable(HMENU popup, int i) {
    HostMenuItem item = HostMenuItemAt(popup, i);
    return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

void Choose(int item) {
    OpenMenu m = H().menu;
    HostMenuItem it = HostMenuItemAt(m.popup, item);
    if (!Selectable(m.popup, item))
        return;
    CloseMenu();
    HostMenuCommand(m.window, it.id);
}

void MoveSelection(int step) {
    OpenMenu& m = H().menu;
    int n = HostMenuItemCount(m.popup);
    for (int k = 1; k <= n; ++k) {
        int base = m.selected < 0 ? (step > 0 ? -1 : n) : m.selected;
        int i = ((base + step * k) % n + n) % n;
        if (!(HostMenuItemAt(m.popup, i).flags & MF_SEPARATOR)) {
            m.selected = i;
            break;
        }
    }
    H().dirty = true;
}

void MenuKey(const PageEvent& e) {
    OpenMenu& m = H().menu;
    int bars = int(MenuBarLayout(m.window).size());
    switch (e.keyCode) {
    case VK_ESCAPE:
    case VK_MENU:
    case VK_F10:
        CloseMenu();
        return;
    case VK_UP:
        MoveSelection(-1);
        return;
    case VK_DOWN:
        MoveSelection(1);
        return;
    case VK_LEFT:
    case VK_RIGHT:
        if (bars > 0)
            OpenBarMenu(m.window,
                        ((m.barItem + (e.keyCode == VK_LEFT ? -1 : 1)) % bars + bars) % bars, true);
        return;
    case VK_RETURN:
        if (m.selected >= 0)
            Choose(m.selected);
        return;
    default:
        break;
    }
    char letter = char(std::toupper(e.keyCode & 0xFF));
    if (e.keyCode >= '0' && e.keyCode <= 'Z') {
        int n = HostMenuItemCount(m.popup);
        for (int i = 0; i < n; ++i)
            if (MnemonicOf(HostMenuItemAt(m.popup, i).text) == letter) {
                Choose(i);
                return;
            }
        if (e.modifiers & kAlt)
            for (int b = 0; b < bars; ++b) {
                HMENU bar = GetMenu(m.window);
                if (MnemonicOf(HostMenuItemAt(bar, MenuBarLayout(m.window)[std::size_t(b)].position)
                                   .text) == letter) {
                    OpenBarMenu(m.window, b, true);
                    return;
                }
            }
    }
}

int PopupItemAt(POINT p) {
    const OpenMenu& m = H().menu;
    if (!Inside(m.rect, p))
        return -1;
    int n = HostMenuItemCount(m.popup);
    for (int i = 0; i < n; ++i)
        if (Inside(PopupItemRect(m, i), p))
            return i;
    return -1;
}

// A bar item of `hwnd` under `p`, -1 when none.
int BarItemAt(HWND hwnd, POINT p) {
    std::vector<BarItem> bar = MenuBarLayout(hwnd);
    for (std::size_t i = 0; i < bar.size(); ++i)
        if (Inside(bar[i].rect, p))
            return int(i);
    return -1;
}

void MenuMouse(const PageEvent& e, POINT p) {
    OpenMenu& m = H().menu;
    int item = PopupItemAt(p);
    if (e.kind == kMouseMove) {
        if (item >= 0 && item != m.selected) {
            m.selected = item;
            H().dirty = true;
        } else if (e.buttons) {
            int b = BarItemAt(m.window, p);
            if (b >= 0 && b != m.barItem)
                OpenBarMenu(m.window, b, false);
        }
        return;
    }
    if (e.kind == kMouseUp) {
        if (item >= 0)
            Choose(item);
        return;
    }
    if (e.kind == kMouseDown || e.kind == kDoubleClick) {
        if (item >= 0 || Inside(m.rect, p))
            return;
        int b = BarItemAt(m.window, p);
        if (b == m.barItem)
            CloseMenu();
        else if (b >= 0)
            OpenBarMenu(m.window, b, false);
        else
            CloseMenu();
    }
}

void Answer(int answer) {
    Box b = H().boxes.back();
    H().boxes.pop_back();
    H().dirty = true;
    HostMessageBoxDone(b.token, answer);
}

void BoxKey(const PageEvent& e) {
    Box& b = H().boxes.back();
    int n = int(b.buttons.size());
    switch (e.keyCode) {
    case VK_RETURN:
    case VK_SPACE:
        Answer(b.buttons[std::size_t(b.focus)].second);
        return;
    case VK_ESCAPE:
        for (auto& button : b.buttons)
            if (button.second == IDCANCEL || n == 1) {
                Answer(button.second);
                return;
            }
        return;
    case VK_TAB:
    case VK_RIGHT:
    case VK_LEFT: {
        bool back = e.keyCode == VK_LEFT || (e.keyCode == VK_TAB && (e.modifiers & kShift));
        b.focus = (b.focus + (back ? n - 1 : 1)) % n;
        H().dirty = true;
        return;
    }
    default:
        break;
    }
    char letter = char(std::toupper(e.keyCode & 0xFF));
    for (auto& button : b.buttons)
        if (MnemonicOf(button.first) == letter) {
            Answer(button.second);
            return;
        }
}

void BoxMouse(const PageEvent& e, POINT p) {
    Box& b = H().boxes.back();
    if (e.kind != kMouseUp)
        return;
    for (int i = 0; i < int(b.buttons.size()); ++i)
        if (Inside(BoxButtonRect(b, i), p)) {
            Answer(b.buttons[std::size_t(i)].second);
            return;
        }
}

UINT MouseMessage(const PageEvent& e) {
    bool right = e.button == 2, middle = e.button == 1;
    switch (e.kind) {
    case kMouseDown:
        return right ? WM_RBUTTONDOWN : middle ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    case kDoubleClick:
        return right ? WM_RBUTTONDBLCLK : middle ? WM_MBUTTONDBLCLK : WM_LBUTTONDBLCLK;
    case kMouseUp:
        return right ? WM_RBUTTONUP : middle ? WM_MBUTTONUP : WM_LBUTTONUP;
    default:
        return WM_MOUSEMOVE;
    }
}

WPARAM KeyFlags(int buttons) {
    WPARAM f = 0;
    if (buttons & 1)
        f |= MK_LBUTTON;
    if (buttons & 2)
        f |= MK_RBUTTON;
    if (buttons & 4)
        f |= MK_MBUTTON;
    return f;
}

// Places a top-level window at `window`, its client area where the page's frame leaves it.
void PlaceAt(HWND hwnd, const RECT& window) {
    HostWindowPlaced(hwnd, window, ClientRectForFrame(hwnd, window));
    H().dirty = true;
}

// The window's rectangle with the dragged edges moved by (dx, dy), no smaller than the least a
// window may be.
RECT Sized(const Drag& d, int dx, int dy) {
    RECT r = d.startRect;
    const int minWidth = GetSystemMetrics(SM_CXMIN), minHeight = GetSystemMetrics(SM_CYMIN);
    if (d.edges & kLeftEdge)
        r.left = std::min<LONG>(r.left + dx, r.right - minWidth);
    if (d.edges & kRightEdge)
        r.right = std::max<LONG>(r.right + dx, r.left + minWidth);
    if (d.edges & kTopEdge)
        r.top = std::min<LONG>(r.top + dy, r.bottom - minHeight);
    if (d.edges & kBottomEdge)
        r.bottom = std::max<LONG>(r.bottom + dy, r.top + minHeight);
    return r;
}

const char* EdgeCursor(int edges) {
    switch (edges) {
    case kLeftEdge:
    case kRightEdge:
        return "ew-resize";
    case kTopEdge:
    case kBottomEdge:
        return "ns-resize";
    case kLeftEdge | kTopEdge:
    case kRightEdge | kBottomEdge:
        return "nwse-resize";
    default:
        return "nesw-resize";
    }
}

// The maximise box: the window fills the desktop, or goes back to where it was.
void ToggleMaximized(HWND hwnd) {
    auto& saved = H().restoreRects;
    auto it =
        std::find_if(saved.begin(), saved.end(), [&](const auto& r) { return r.first == hwnd; });
    if (it != saved.end()) {
        const RECT back = it->second;
        saved.erase(it);
        PlaceAt(hwnd, back);
        return;
    }
    RECT now{};
    GetWindowRect(hwnd, &now);
    saved.emplace_back(hwnd, now);
    const int side = FrameSide(hwnd);
    PlaceAt(hwnd, RECT{-side, -side, H().width + side, H().height + side});
}

// Press on a window's own scroll bar: the arrows scroll a line, the track a page, the thumb
// starts a drag.
bool ScrollPress(HWND hwnd, POINT p) {
    for (int bar : {SB_VERT, SB_HORZ}) {
        RECT r = ScrollBarRect(hwnd, bar);
        if (IsRectEmpty(&r) || !Inside(r, p))
            continue;
        ScrollParts parts = ScrollBarParts(hwnd, bar);
        bool vertical = bar == SB_VERT;
        if (Inside(parts.less, p)) {
            HostScroll(hwnd, bar, SB_LINEUP, 0);
        } else if (Inside(parts.more, p)) {
            HostScroll(hwnd, bar, SB_LINEDOWN, 0);
        } else if (parts.thumbShown && Inside(parts.thumb, p)) {
            Drag& d = H().drag;
            d.kind = Drag::Kind::Thumb;
            d.window = hwnd;
            d.bar = bar;
            d.start = p;
            d.startRect = parts.thumb;
            int minPos, maxPos, pos;
            bool shown;
            HostScrollState(hwnd, bar, &minPos, &maxPos, &pos, &shown);
            d.startPos = pos;
            return true;
        } else if (parts.thumbShown) {
            bool before = vertical ? p.y < parts.thumb.top : p.x < parts.thumb.left;
            HostScroll(hwnd, bar, before ? SB_PAGEUP : SB_PAGEDOWN, 0);
        } else {
            return true;
        }
        HostScroll(hwnd, bar, SB_ENDSCROLL, 0);
        return true;
    }
    return false;
}

int ThumbPosition(POINT p) {
    Drag& d = H().drag;
    ScrollParts parts = ScrollBarParts(d.window, d.bar);
    bool vertical = d.bar == SB_VERT;
    int track = vertical ? parts.track.bottom - parts.track.top - kScrollBar
                         : parts.track.right - parts.track.left - kScrollBar;
    int minPos, maxPos, pos;
    bool shown;
    HostScrollState(d.window, d.bar, &minPos, &maxPos, &pos, &shown);
    if (track <= 0 || maxPos <= minPos)
        return pos;
    int startAt =
        vertical ? d.startRect.top - parts.track.top : d.startRect.left - parts.track.left;
    int at = startAt + (vertical ? p.y - d.start.y : p.x - d.start.x);
    at = std::clamp(at, 0, track);
    return minPos + int((long long)at * (maxPos - minPos) / track);
}

void WindowMouse(const PageEvent& e, POINT p) {
    Drag& d = H().drag;
    if (d.kind != Drag::Kind::None) {
        if (d.kind == Drag::Kind::Move && e.kind == kMouseMove) {
            RECT moved = d.startRect;
            OffsetRect(&moved, p.x - d.start.x, p.y - d.start.y);
            PlaceAt(d.window, moved);
        }
        if (d.kind == Drag::Kind::Size && (e.kind == kMouseMove || e.kind == kMouseUp))
            PlaceAt(d.window, Sized(d, p.x - d.start.x, p.y - d.start.y));
        if (d.kind == Drag::Kind::Thumb && (e.kind == kMouseMove || e.kind == kMouseUp)) {
            int pos = ThumbPosition(p);
            HostScroll(d.window, d.bar, e.kind == kMouseUp ? SB_THUMBPOSITION : SB_THUMBTRACK, pos);
            if (e.kind == kMouseUp)
                HostScroll(d.window, d.bar, SB_ENDSCROLL, 0);
        }
        if (e.kind == kMouseUp)
            d = Drag();
        return;
    }
    UINT message = MouseMessage(e);
    WPARAM flags = KeyFlags(e.buttons);
    PointerOver(nullptr);
    if (HWND capture = GetCapture()) {
        PointerOver(capture);
        HostMouse(capture, message, p, flags);
        return;
    }
    HWND top = TopAt(p);
    if (!top)
        return;
    bool press = e.kind == kMouseDown || e.kind == kDoubleClick;
    if (!IsWindowEnabled(top)) {
        if (press)
            MessageBeep(0);
        return;
    }
    RECT client = ClientRectOnScreen(top);
    if (Inside(client, p)) {
        if (press && GetActiveWindow() != top)
            HostFocusIn(top);
        HWND target = WindowFromPoint(p);
        if (!target || TopOf(target) != top)
            target = top;
        PointerOver(target);
        HostMouse(target, message, p, flags);
        return;
    }
    const int edges = SizingEdgesAt(top, p);
    if (!press) {
        if (e.kind == kMouseMove) {
            if (edges)
                ShowPointerShape(EdgeCursor(edges));
            HostNonClientMouseMove(top, HTBORDER, p);
        }
        return;
    }
    if (GetActiveWindow() != top)
        HostFocusIn(top);
    H().dirty = true;
    RECT box = SystemBoxRect(top);
    if (!IsRectEmpty(&box) && Inside(box, p)) {
        if (e.kind == kDoubleClick)
            HostCloseRequested(top);
        return;
    }
    if (edges && e.button == 0) {
        d.kind = Drag::Kind::Size;
        d.window = top;
        d.edges = edges;
        d.start = p;
        GetWindowRect(top, &d.startRect);
        return;
    }
    RECT maximize = MaximizeBoxRect(top);
    if (!IsRectEmpty(&maximize) && Inside(maximize, p)) {
        if (e.button == 0)
            ToggleMaximized(top);
        return;
    }
    RECT caption = CaptionRect(top);
    if (!IsRectEmpty(&caption) && Inside(caption, p) && e.kind == kDoubleClick &&
        !IsRectEmpty(&maximize)) {
        ToggleMaximized(top);
        return;
    }
    if (!IsRectEmpty(&caption) && Inside(caption, p) && e.button == 0) {
        d.kind = Drag::Kind::Move;
        d.window = top;
        d.start = p;
        GetWindowRect(top, &d.startRect);
        return;
    }
    int b = BarItemAt(top, p);
    if (b >= 0) {
        OpenBarMenu(top, b, false);
        return;
    }
    ScrollPress(top, p);
}

void Key(const PageEvent& e) {
    bool down = e.kind == kKeyDown;
    HostModifiers(e.modifiers & kShift, e.modifiers & kControl, e.modifiers & kAlt);
    if (!H().boxes.empty()) {
        if (down)
            BoxKey(e);
        return;
    }
    if (H().menuOpen) {
        if (down)
            MenuKey(e);
        return;
    }
    HWND target = KeyWindow();
    if (!target)
        return;
    if (down && (e.modifiers & kAlt) && !(e.modifiers & kControl)) {
        if (e.keyCode == VK_F4) {
            HostCloseRequested(TopOf(target));
            return;
        }
        // Alt and a letter of the active window's menu bar opens that popup.
        HWND top = TopOf(target);
        HMENU bar = GetMenu(top);
        if (bar && IsWindowEnabled(top) && e.keyCode >= '0' && e.keyCode <= 'Z') {
            std::vector<BarItem> items = MenuBarLayout(top);
            for (std::size_t i = 0; i < items.size(); ++i)
                if (MnemonicOf(HostMenuItemAt(bar, items[i].position).text) == char(e.keyCode)) {
                    OpenBarMenu(top, int(i), true);
                    return;
                }
        }
    }
    if (down && e.keyCode == VK_F10 && !(e.modifiers & (kShift | kControl | kAlt))) {
        HWND top = TopOf(target);
        if (GetMenu(top) && IsWindowEnabled(top) && !MenuBarLayout(top).empty()) {
            OpenBarMenu(top, 0, true);
            return;
        }
    }
    HostKey(target, down, e.keyCode, down ? e.character : -1, e.modifiers & kRepeat);
}

} // namespace

void OpenBarMenu(HWND hwnd, int barItem, bool selectFirst) {
    std::vector<BarItem> bar = MenuBarLayout(hwnd);
    if (barItem < 0 || barItem >= int(bar.size()))
        return;
    HMENU menu = GetMenu(hwnd);
    HostMenuItem item = HostMenuItemAt(menu, bar[std::size_t(barItem)].position);
    if (item.flags & (MF_GRAYED | MF_DISABLED))
        return;
    if (!item.popup) {
        CloseMenu();
        HostMenuCommand(hwnd, item.id);
        return;
    }
    // The window may check, gray or rename items before they show.
    SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.popup),
                MAKELPARAM(WORD(bar[std::size_t(barItem)].position), 0));
    OpenMenu& m = H().menu;
    m.window = hwnd;
    m.barItem = barItem;
    m.popup = item.popup;
    m.selected = -1;
    const RECT& r = bar[std::size_t(barItem)].rect;
    m.rect = PopupRect(item.popup, POINT{r.left, r.bottom + 1});
    H().menuOpen = true;
    H().dirty = true;
    if (selectFirst) {
        int n = HostMenuItemCount(item.popup);
        for (int i = 0; i < n; ++i)
            if (Selectable(item.popup, i)) {
                m.selected = i;
                break;
            }
    }
}

void HandleEvent(const PageEvent& e) {
    if (e.kind == kKeyDown || e.kind == kKeyUp) {
        Key(e);
        return;
    }
    POINT p{e.x, e.y};
    H().cursor = p;
    HostModifiers(e.modifiers & kShift, e.modifiers & kControl, e.modifiers & kAlt);
    if (!H().boxes.empty()) {
        BoxMouse(e, p);
        return;
    }
    if (H().menuOpen) {
        MenuMouse(e, p);
        return;
    }
    WindowMouse(e, p);
}

} // namespace webhost
