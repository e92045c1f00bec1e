// The message queue: sent and posted messages, the loop's retrieval order (posted, then input,
// then WM_QUIT, then paints, then timers), dispatch, the default window procedure and timers.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/gdi/gdi.h"
#include "platform/user/nonclient.h"
#include "platform/user/wm_state.h"

namespace wm {

static bool Matches(const MSG& m, HWND hwnd, UINT first, UINT last) {
    if (hwnd && m.hwnd != hwnd && !IsChild(hwnd, m.hwnd))
        return false;
    if (first == 0 && last == 0)
        return true;
    return m.message >= first && m.message <= last;
}

static bool TakeFrom(std::deque<MSG>& q, MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (Matches(*it, hwnd, first, last)) {
            *msg = *it;
            if (remove)
                q.erase(it);
            return true;
        }
    }
    return false;
}

// Mouse input stays with a window only while it may take it: a window disabled since the input
// was queued (a modal dialog opened meanwhile over the window clicked on), or a child of one,
// takes none, unless it holds the capture.
static bool MouseInputLapsed(const MSG& m) {
    const bool mouse = (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) ||
                       (m.message >= WM_NCMOUSEMOVE && m.message <= WM_NCMBUTTONDBLCLK);
    if (!mouse || m.hwnd == S().capture)
        return false;
    for (WindowRecord* w = Find(m.hwnd); w; w = w->isChild() ? Find(w->parent) : nullptr)
        if (w->style & WS_DISABLED)
            return true;
    return false;
}

static void Stamp(MSG& m) {
    S().lastMessageTime = m.time;
    S().lastMessagePos = m.pt;
}

bool LoopMessage(MSG* m) {
    if (FetchMessage(m, nullptr, 0, 0, true))
        return true;
    WaitForWork();
    return false;
}

ModalLoop::~ModalLoop() {
    if (quitting)
        PostQuitMessage(quitCode);
}

bool ModalLoop::Next(MSG* m) {
    if (!LoopMessage(m))
        return false;
    if (m->message == WM_QUIT) {
        quitting = true;
        quitCode = int(m->wParam);
    }
    return true;
}

bool FetchMessage(MSG* msg, HWND hwnd, UINT first, UINT last, bool remove) {
    State& s = S();
    if (TakeFrom(s.posted, msg, hwnd, first, last, remove)) {
        if (remove)
            Stamp(*msg);
        return true;
    }
    for (auto it = s.input.begin(); it != s.input.end();) {
        if (MouseInputLapsed(it->msg)) {
            it = s.input.erase(it);
            continue;
        }
        if (Matches(it->msg, hwnd, first, last)) {
            *msg = it->msg;
            if (remove) {
                std::copy(it->keys.begin(), it->keys.end(), s.syncKeyState);
                s.input.erase(it);
                Stamp(*msg);
            }
            return true;
        }
        ++it;
    }
    if (s.quitPending) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = WPARAM(s.quitCode);
        msg->time = Now();
        if (remove)
            s.quitPending = false;
        return true;
    }
    auto wants = [&](UINT m) { return (first == 0 && last == 0) || (m >= first && m <= last); };
    if (wants(WM_PAINT)) {
        for (auto& [h, w] : s.windows) {
            if (w->hasUpdate && IsWindowVisible(w->hwnd) &&
                (!hwnd || w->hwnd == hwnd || IsChild(hwnd, w->hwnd))) {
                *msg = MSG{};
                msg->hwnd = w->hwnd;
                msg->message = WM_PAINT;
                msg->time = Now();
                return true;
            }
        }
    }
    if (wants(WM_TIMER)) {
        auto now = std::chrono::steady_clock::now();
        for (auto& t : s.timers) {
            if (t.due <= now && (!hwnd || t.hwnd == hwnd || IsChild(hwnd, t.hwnd))) {
                *msg = MSG{};
                msg->hwnd = t.hwnd;
                msg->message = WM_TIMER;
                msg->wParam = t.id;
                msg->lParam = reinterpret_cast<LPARAM>(t.proc);
                msg->time = Now();
                if (remove) {
                    // Ticks do not pile up: the next one is a period after this one is taken.
                    t.due = now + std::chrono::milliseconds(t.period);
                    Stamp(*msg);
                }
                return true;
            }
        }
    }
    return false;
}

void PresentDirtyWindows() {
    for (auto& [h, w] : S().windows) {
        bool held = false;
        for (bool used : w->dcInUse)
            held = held || used;
        if (w->pixelsDirty || held || w->ownDC) {
            if (S().host && (w->pixelsDirty || held))
                S().host->PixelsChanged(w->hwnd);
            w->pixelsDirty = false;
        }
    }
    FlushSurfaces();
}

void WaitForWork() {
    State& s = S();
    PresentDirtyWindows();
    int timeout = -1;
    auto now = std::chrono::steady_clock::now();
    for (auto& t : s.timers) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.due - now).count();
        int left = int(std::max<long long>(0, ms));
        timeout = timeout < 0 ? left : std::min(timeout, left);
    }
    if (s.host) {
        s.host->Wait(timeout);
    } else if (timeout >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
    } else {
        // Without a host nothing can ever arrive: end the loop instead of hanging.
        std::fprintf(stderr, "window manager: no window host and nothing to wait for; "
                             "ending the message loop\n");
        PostQuitMessage(1);
    }
}

void RemoveTimersOf(HWND hwnd) {
    auto& v = S().timers;
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& t) { return t.hwnd == hwnd; }), v.end());
}

} // namespace wm

using namespace wm;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Find(hwnd);
    if (!w || !w->proc)
        return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !Find(hwnd))
        return FALSE;
    POINT cursor;
    GetCursorPos(&cursor);
    S().posted.push_back(MakeMessage(hwnd, message, wParam, lParam, cursor));
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    S().quitPending = true;
    S().quitCode = exitCode;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
    MSG local;
    if (!msg)
        msg = &local;
    while (!FetchMessage(msg, hwnd, first, last, true))
        WaitForWork();
    return msg->message != WM_QUIT;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags) {
    MSG local;
    if (!msg)
        msg = &local;
    if (FetchMessage(msg, hwnd, first, last, (flags & PM_REMOVE) != 0))
        return TRUE;
    if (!(flags & PM_NOYIELD) && S().host) {
        PresentDirtyWindows();
        S().host->Wait(0);
        return FetchMessage(msg, hwnd, first, last, (flags & PM_REMOVE) != 0);
    }
    return FALSE;
}

BOOL WaitMessage() {
    MSG m;
    while (!FetchMessage(&m, nullptr, 0, 0, false))
        WaitForWork();
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, UINT(msg->wParam), msg->time);
        return 0;
    }
    WindowRecord* w = Find(msg->hwnd);
    if (!w)
        return 0;
    if (msg->message == WM_PAINT)
        w->beganPaint = false;
    LRESULT r = w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A window procedure that never began a paint must not be asked again and again.
        if (WindowRecord* again = Find(msg->hwnd); again && !again->beganPaint)
            ValidateRect(msg->hwnd, nullptr);
    }
    return r;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

DWORD GetMessageTime() {
    return S().lastMessageTime;
}
DWORD GetMessagePos() {
    return MAKELONG(WORD(S().lastMessagePos.x), WORD(S().lastMessagePos.y));
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = w->cls->wc.hbrBackground;
        if (!brush)
            return 0;
        HDC dc = reinterpret_cast<HDC>(wParam);
        // The class brush fills the area to paint in device pixels, whatever mapping the
        // window's own DC carries.
        int saved = SaveDC(dc);
        SetMapMode(dc, 1 /* MM_TEXT */);
        SetWindowOrg(dc, 0, 0);
        SetViewportOrg(dc, 0, 0);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, brush); // the DC's clip keeps it to the area being painted
        RestoreDC(dc, saved);
        return 1;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window; F10 selects its menu bar.
        if (wParam == WPARAM(VK_F4) && (lParam & (1 << 29)))
            PostMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        else if (wParam == WPARAM(VK_F10) && !(lParam & (1 << 29)) && WindowManagerMenus())
            TrackMenuBar(hwnd, 0, false, false);
        return 0;
    case WM_SYSKEYUP:
        // Alt pressed and let go with no other key between selects the menu bar.
        if (wParam == WPARAM(VK_MENU) && S().altAlone && WindowManagerMenus()) {
            S().altAlone = false;
            TrackMenuBar(hwnd, 0, false, false);
        }
        return 0;
    case WM_SYSCHAR: {
        // Alt and a title's letter opens its popup; a letter of no title beeps.
        int title = -1;
        if (!WindowManagerMenus() || !GetMenu(TopLevelOf(hwnd)))
            return 0;
        if (MenuMnemonicTitle(hwnd, int(wParam), &title))
            TrackMenuBar(hwnd, title, true, false);
        else if (wParam != WPARAM(' '))
            MessageBeep(0);
        return 0;
    }
    case WM_NCLBUTTONDOWN:
        if ((wParam == WPARAM(HTVSCROLL) || wParam == WPARAM(HTHSCROLL)) && WindowManagerMenus()) {
            const POINT at{short(LOWORD(DWORD(lParam))), short(HIWORD(DWORD(lParam)))};
            const int bar = wParam == WPARAM(HTVSCROLL) ? SB_VERT : SB_HORZ;
            TrackScrollBar(hwnd, bar, bar == SB_VERT, OwnScrollBarRect(hwnd, bar), at);
            return 0;
        }
        if (wParam == WPARAM(HTMENU) && WindowManagerMenus()) {
            const POINT at{short(LOWORD(DWORD(lParam))), short(HIWORD(DWORD(lParam)))};
            const int title = MenuTitleAt(TopLevelOf(hwnd), at);
            if (title >= 0)
                TrackMenuBar(hwnd, title, true, true);
        }
        return 0;
    case WM_SETTEXT: {
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (S().host)
            S().host->TextChanged(hwnd);
        return TRUE;
    }
    case WM_GETTEXT:
        return CopyText(w->text, reinterpret_cast<char*>(lParam), int(wParam));
    case WM_GETTEXTLENGTH:
        return LRESULT(w->text.size());
    case WM_SETCURSOR:
        return FALSE;
    }
    return 0;
}

// ---- Timers ----

UINT SetTimer(HWND hwnd, UINT id, UINT milliseconds, TIMERPROC proc) {
    State& s = S();
    if (hwnd && !Find(hwnd))
        return 0;
    if (!hwnd)
        id = s.nextTimerId++;
    auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (auto& t : s.timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.period = milliseconds;
            t.proc = proc;
            t.due = due;
            return hwnd ? (id ? id : 1) : id;
        }
    }
    s.timers.push_back(TimerRecord{hwnd, id, milliseconds, proc, due});
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto& v = S().timers;
    auto it =
        std::find_if(v.begin(), v.end(), [&](auto& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == v.end())
        return FALSE;
    v.erase(it);
    return TRUE;
}

DWORD GetTickCount() {
    return Now();
}

// ---- Test seams ----

void SetPendingMessageFilter(std::function<bool(MSG&)> filter) {
    S().pendingFilter = std::move(filter);
}

int DispatchPendingMessages() {
    int n = 0;
    MSG m;
    if (S().host)
        S().host->Wait(0);
    while (FetchMessage(&m, nullptr, 0, 0, false) && m.message != WM_QUIT) {
        FetchMessage(&m, nullptr, 0, 0, true);
        if (!S().pendingFilter || !S().pendingFilter(m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
        ++n;
        if (S().host)
            S().host->Wait(0);
    }
    PresentDirtyWindows();
    return n;
}
