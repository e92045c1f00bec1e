// Keyboard and mouse input: the key states, the translation of keys into character codes,
// mouse capture and the routing of the host's input into the queue.
#include <algorithm>

#include "platform/user/wm_state.h"

namespace wm {

static bool Down(int vk) {
    return (S().keyState[vk & 0xFF] & 0x8000) != 0;
}
// The state as of the message being handled.
static bool SyncDown(int vk) {
    return (S().syncKeyState[vk & 0xFF] & 0x8000) != 0;
}

static int Modifiers() {
    return (Down(VK_SHIFT) ? 1 : 0) | (Down(VK_CONTROL) ? 2 : 0) | (Down(VK_MENU) ? 4 : 0);
}
static int SyncModifiers() {
    return (SyncDown(VK_SHIFT) ? 1 : 0) | (SyncDown(VK_CONTROL) ? 2 : 0) |
           (SyncDown(VK_MENU) ? 4 : 0);
}

static void SetDown(int vk, bool down) {
    short& k = S().keyState[vk & 0xFF];
    if (down && !(k & 0x8000))
        k ^= 1; // the toggle flips on each press
    k = short(down ? (k | 0x8000) : (k & 0x7FFF));
}

// The character a key gives with the modifiers held, on a US keyboard; -1 for none.
static int DerivedCharacter(int vk, bool shift, bool control) {
    bool caps = (S().syncKeyState[VK_CAPITAL] & 1) != 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (control)
            return vk - 'A' + 1;
        return (shift != caps) ? vk : vk - 'A' + 'a';
    }
    if (control) {
        switch (vk) {
        case VK_OEM_4:
            return 27;
        case VK_OEM_5:
            return 28;
        case VK_OEM_6:
            return 29;
        case VK_BACK:
            return 127;
        case VK_RETURN:
            return 10;
        case VK_SPACE:
            return ' ';
        case VK_TAB:
        case VK_ESCAPE:
            break;
        default:
            return -1;
        }
    }
    if (vk >= '0' && vk <= '9')
        return shift ? ")!@#$%^&*("[vk - '0'] : vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    case VK_RETURN:
        return 13;
    case VK_ESCAPE:
        return 27;
    case VK_SPACE:
        return ' ';
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    case VK_OEM_1:
        return shift ? ':' : ';';
    case VK_OEM_PLUS:
        return shift ? '+' : '=';
    case VK_OEM_COMMA:
        return shift ? '<' : ',';
    case VK_OEM_MINUS:
        return shift ? '_' : '-';
    case VK_OEM_PERIOD:
        return shift ? '>' : '.';
    case VK_OEM_2:
        return shift ? '?' : '/';
    case VK_OEM_3:
        return shift ? '~' : '`';
    case VK_OEM_4:
        return shift ? '{' : '[';
    case VK_OEM_5:
        return shift ? '|' : '\\';
    case VK_OEM_6:
        return shift ? '}' : ']';
    case VK_OEM_7:
        return shift ? '"' : '\'';
    }
    return -1;
}

static HWND TopOf(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    while (w && w->isChild() && Find(w->parent))
        w = Find(w->parent);
    return w ? w->hwnd : nullptr;
}

void InputWindowDestroyed(HWND hwnd) {
    State& s = S();
    if (s.capture == hwnd)
        ReleaseCapture();
    if (s.focus == hwnd)
        s.focus = nullptr;
    if (s.active == hwnd) {
        WindowRecord* w = Find(hwnd);
        s.active = (w && Find(w->owner)) ? w->owner : nullptr;
        if (s.active && !s.focus)
            SetFocus(s.active);
    }
}

static void QueueInput(const MSG& m) {
    auto& q = S().input;
    State::Input in;
    in.msg = m;
    std::copy(std::begin(S().keyState), std::end(S().keyState), in.keys.begin());
    // Mouse moves do not pile up: a newer position replaces one not yet taken.
    if (m.message == WM_MOUSEMOVE && !q.empty() && q.back().msg.message == WM_MOUSEMOVE &&
        q.back().msg.hwnd == m.hwnd) {
        q.back() = in;
        return;
    }
    q.push_back(in);
}

} // namespace wm

using namespace wm;

short GetAsyncKeyState(int vk) {
    return short(S().keyState[vk & 0xFF] & 0x8000);
}
short GetKeyState(int vk) {
    return S().syncKeyState[vk & 0xFF];
}

void SetKeyStateForTesting(int vk, bool down) {
    SetDown(vk, down);
    S().syncKeyState[vk & 0xFF] = S().keyState[vk & 0xFF];
}

HWND SetCapture(HWND hwnd) {
    State& s = S();
    HWND previous = s.capture;
    if (!Find(hwnd))
        return previous;
    s.capture = hwnd;
    if (s.host && previous != hwnd)
        s.host->CaptureChanged(hwnd);
    return previous;
}

BOOL ReleaseCapture() {
    State& s = S();
    if (s.capture) {
        s.capture = nullptr;
        if (s.host)
            s.host->CaptureChanged(nullptr);
    }
    return TRUE;
}

HWND GetCapture() {
    return S().capture;
}

BOOL GetCursorPos(POINT* point) {
    if (!point)
        return FALSE;
    *point = S().host ? S().host->CursorPos() : S().cursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    S().cursorPos = POINT{x, y};
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    int vk = int(msg->wParam) & 0xFF;
    int mods = SyncModifiers();
    int ch;
    auto it = S().keyCharacter.find(vk | (mods << 8));
    if (it != S().keyCharacter.end())
        ch = it->second;
    else
        ch = DerivedCharacter(vk, SyncDown(VK_SHIFT), SyncDown(VK_CONTROL));
    if (ch < 0)
        return FALSE;
    UINT kind = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    if (kind == WM_SYSCHAR && !SyncDown(VK_MENU))
        return FALSE; // F10 alone gives no character
    PostMessage(msg->hwnd, kind, WPARAM(ch & 0xFF), msg->lParam);
    return TRUE;
}

void HostModifiers(bool shift, bool control, bool alt) {
    SetDown(VK_SHIFT, shift);
    SetDown(VK_CONTROL, control);
    SetDown(VK_MENU, alt);
}

void HostMouse(HWND hwnd, UINT message, POINT screen, WPARAM keyFlags) {
    State& s = S();
    s.cursorPos = screen;
    SetDown(VK_LBUTTON, keyFlags & MK_LBUTTON);
    SetDown(VK_RBUTTON, keyFlags & MK_RBUTTON);
    SetDown(VK_MBUTTON, keyFlags & MK_MBUTTON);
    HWND target = s.capture ? s.capture : hwnd;
    WindowRecord* w = Find(target);
    if (!w)
        return;
    if (!s.capture && !IsWindowEnabled(target))
        return;
    POINT p = screen;
    ScreenToClient(target, &p);
    if (!s.capture) {
        RECT outer;
        GetWindowRect(target, &outer);
        if (!PtInRect(&outer, screen)) {
            // Qt keeps sending a drag to the widget it started in; without a capture the
            // platform sends it to the window under the mouse.
            HWND under = WindowFromPoint(screen);
            if (!under || under == target)
                return;
            HostMouse(under, message, screen, keyFlags);
            return;
        }
        RECT client;
        GetClientRect(target, &client);
        if (!PtInRect(&client, p)) {
            // Over a child's own frame: a non-client message.
            if (message == WM_MOUSEMOVE)
                HostNonClientMouseMove(target, HTBORDER, screen);
            return;
        }
    }
    if (!(w->cls->wc.style & CS_DBLCLKS)) {
        if (message == WM_LBUTTONDBLCLK)
            message = WM_LBUTTONDOWN;
        else if (message == WM_RBUTTONDBLCLK)
            message = WM_RBUTTONDOWN;
        else if (message == WM_MBUTTONDBLCLK)
            message = WM_MBUTTONDOWN;
    }
    if (Down(VK_SHIFT))
        keyFlags |= MK_SHIFT;
    if (Down(VK_CONTROL))
        keyFlags |= MK_CONTROL;
    MSG m;
    m.hwnd = target;
    m.message = message;
    m.wParam = keyFlags;
    m.lParam = MAKELPARAM(WORD(p.x), WORD(p.y));
    m.time = Now();
    m.pt = screen;
    QueueInput(m);
}

void HostNonClientMouseMove(HWND hwnd, int hitTest, POINT screen) {
    State& s = S();
    s.cursorPos = screen;
    HWND target = s.capture ? s.capture : hwnd;
    if (!Find(target))
        return;
    MSG m;
    m.hwnd = target;
    if (s.capture) {
        // The capture window gets the move as a client message.
        POINT p = screen;
        ScreenToClient(target, &p);
        m.message = WM_MOUSEMOVE;
        m.lParam = MAKELPARAM(WORD(p.x), WORD(p.y));
    } else {
        m.message = WM_NCMOUSEMOVE;
        m.wParam = WPARAM(hitTest);
        m.lParam = MAKELPARAM(WORD(screen.x), WORD(screen.y));
    }
    m.time = Now();
    m.pt = screen;
    QueueInput(m);
}

void HostKey(HWND hwnd, bool down, int vk, int character, bool autoRepeat) {
    State& s = S();
    vk &= 0xFF;
    bool wasDown = Down(vk);
    (void)autoRepeat; // a repeat is one more key-down with the previous-state bit set
    SetDown(vk, down);
    if (character >= 0 && down)
        s.keyCharacter[vk | (Modifiers() << 8)] = character;
    HWND target = s.focus ? s.focus : (s.active ? s.active : TopOf(hwnd));
    if (!Find(target))
        return;
    bool alt = Down(VK_MENU) || (vk == VK_MENU && !down);
    bool sys = (alt && !Down(VK_CONTROL)) || vk == VK_F10;
    MSG m;
    m.hwnd = target;
    m.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    m.wParam = WPARAM(vk);
    DWORD lp = 1;
    if (alt)
        lp |= 1u << 29;
    if (wasDown)
        lp |= 1u << 30;
    if (!down)
        lp |= 1u << 31;
    m.lParam = LPARAM(lp);
    m.time = Now();
    m.pt = s.cursorPos;
    QueueInput(m);
}
