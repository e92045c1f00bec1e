// Enabling, the focus and the active window.
#include "platform/user/wm_state.h"

using namespace wm;

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (bool(enable) == wasDisabled) {
        if (!enable) {
            SendMessage(hwnd, WM_CANCELMODE, 0, 0);
            if (!(w = Find(hwnd)))
                return FALSE;
        }
        if (enable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
        if (!enable && (S().focus == hwnd || IsChild(hwnd, S().focus)))
            SetFocus(nullptr);
        if (!enable && (S().capture == hwnd || IsChild(hwnd, S().capture)))
            ReleaseCapture();
        if (S().host)
            S().host->EnabledChanged(hwnd);
        SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    }
    return wasDisabled;
}

HWND SetFocus(HWND hwnd) {
    State& s = S();
    HWND previous = s.focus;
    if (hwnd && !Find(hwnd))
        return nullptr;
    if (hwnd == previous)
        return previous;
    if (hwnd) {
        HWND top = TopLevelOf(hwnd);
        if (top != s.active)
            SetActiveWindow(top);
    }
    s.focus = hwnd;
    if (previous && Find(previous))
        SendMessage(previous, WM_KILLFOCUS, WPARAM(WordOf(hwnd)), 0);
    if (hwnd && Find(hwnd) && s.focus == hwnd) {
        SendMessage(hwnd, WM_SETFOCUS, WPARAM(WordOf(previous)), 0);
        if (s.host && s.focus == hwnd)
            s.host->FocusChanged(hwnd);
        if (s.focus == hwnd)
            DialogFocusChanged(hwnd);
    }
    return previous;
}

HWND GetFocus() {
    return S().focus;
}

HWND SetActiveWindow(HWND hwnd) {
    State& s = S();
    HWND previous = s.active;
    hwnd = TopLevelOf(hwnd);
    if (!hwnd || hwnd == previous)
        return previous;
    s.active = hwnd;
    if (previous && Find(previous))
        SendMessage(previous, WM_ACTIVATE, 0, LPARAM(WordOf(hwnd)));
    if (Find(hwnd))
        SendMessage(hwnd, WM_ACTIVATE, 1, LPARAM(WordOf(previous)));
    return previous;
}

HWND GetActiveWindow() {
    return S().active;
}
