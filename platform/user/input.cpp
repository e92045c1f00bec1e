// Keyboard and mouse input: the key states, the translation of keys into character codes,
// mouse capture and the routing of the host's input into the queue.
#include <algorithm>

#include "platform/user/controls.h"
#include "platform/user/wm_state.h"

namespace wm {

// Whether a key is down in a key-state table: the present one (keyState) or the one as of the
// message being handled (syncKeyState).
static bool DownIn(const short* keys, int vk) {
    return (keys[vk & 0xFF] & 0x8000) != 0;
}
static bool Down(int vk) {
    return DownIn(S().keyState, vk);
}
static bool SyncDown(int vk) {
    return DownIn(S().syncKeyState, vk);
}

// Shift, Ctrl and Alt as bits 1, 2 and 4.
static int ModifiersIn(const short* keys) {
    return (DownIn(keys, VK_SHIFT) ? 1 : 0) | (DownIn(keys, VK_CONTROL) ? 2 : 0) |
           (DownIn(keys, VK_MENU) ? 4 : 0);
}

void SetKeyDown(int vk, bool down) {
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
    // The other keys that give a character: without Shift, with Shift.
    static const struct {
        int vk;
        char plain, shifted;
    } keys[] = {
        {VK_BACK, 8, 8},          {VK_TAB, 9, 9},           {VK_RETURN, 13, 13},
        {VK_ESCAPE, 27, 27},      {VK_SPACE, ' ', ' '},     {VK_MULTIPLY, '*', '*'},
        {VK_ADD, '+', '+'},       {VK_SUBTRACT, '-', '-'},  {VK_DECIMAL, '.', '.'},
        {VK_DIVIDE, '/', '/'},    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},
        {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'},
        {VK_OEM_2, '/', '?'},     {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
        {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},     {VK_OEM_7, '\'', '"'},
    };
    for (auto& k : keys)
        if (k.vk == vk)
            return shift ? k.shifted : k.plain;
    return -1;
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

static bool PressOfAButton(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        return true;
    }
    return false;
}

static void QueueInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, POINT screen) {
    MSG m = MakeMessage(hwnd, message, wParam, lParam, screen);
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

HWND SetCapture(HWND hwnd) {
    State& s = S();
    HWND previous = s.capture;
    if (!Find(hwnd))
        return previous;
    s.capture = hwnd;
    if (previous != hwnd) {
        if (s.host)
            s.host->CaptureChanged(hwnd);
        if (previous && Find(previous))
            SendMessage(previous, WM_CAPTURECHANGED, 0, LPARAM(WordOf(hwnd)));
    }
    return previous;
}

BOOL ReleaseCapture() {
    State& s = S();
    if (HWND previous = s.capture) {
        s.capture = nullptr;
        if (s.host)
            s.host->CaptureChanged(nullptr);
        if (Find(previous))
            SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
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
    int mods = ModifiersIn(S().syncKeyState);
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
    SetKeyDown(VK_SHIFT, shift);
    SetKeyDown(VK_CONTROL, control);
    SetKeyDown(VK_MENU, alt);
}

void HostMouse(HWND hwnd, UINT message, POINT screen, WPARAM keyFlags) {
    State& s = S();
    if (PressOfAButton(message))
        DismissFieldTip(); // and a press of a mouse button anywhere
    s.cursorPos = screen;
    SetKeyDown(VK_LBUTTON, keyFlags & MK_LBUTTON);
    SetKeyDown(VK_RBUTTON, keyFlags & MK_RBUTTON);
    SetKeyDown(VK_MBUTTON, keyFlags & MK_MBUTTON);
    HWND target = s.capture ? s.capture : hwnd;
    WindowRecord* w = Find(target);
    if (!w)
        return;
    // A disabled window, or a child of one (the main window while a modal dialog runs), takes
    // no mouse input.
    if (!s.capture)
        for (WindowRecord* up = w; up; up = up->isChild() ? Find(up->parent) : nullptr)
            if (up->style & WS_DISABLED)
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
    QueueInput(target, message, keyFlags, MAKELPARAM(WORD(p.x), WORD(p.y)), screen);
}

void HostNonClientMouse(HWND hwnd, UINT message, int hitTest, POINT screen) {
    State& s = S();
    s.altAlone = false;
    if (message == WM_NCMOUSEMOVE || s.capture) {
        HostNonClientMouseMove(hwnd, hitTest, screen);
        return;
    }
    s.cursorPos = screen;
    DismissFieldTip();
    if (Find(hwnd))
        QueueInput(hwnd, message, WPARAM(hitTest), MAKELPARAM(WORD(screen.x), WORD(screen.y)),
                   screen);
}

void HostNonClientMouseMove(HWND hwnd, int hitTest, POINT screen) {
    State& s = S();
    s.cursorPos = screen;
    HWND target = s.capture ? s.capture : hwnd;
    if (!Find(target))
        return;
    if (s.capture) {
        // The capture window gets the move as a client message.
        POINT p = screen;
        ScreenToClient(target, &p);
        QueueInput(target, WM_MOUSEMOVE, 0, MAKELPARAM(WORD(p.x), WORD(p.y)), screen);
    } else {
        QueueInput(target, WM_NCMOUSEMOVE, WPARAM(hitTest),
                   MAKELPARAM(WORD(screen.x), WORD(screen.y)), screen);
    }
}

void HostKey(HWND hwnd, bool down, int vk, int character, bool autoRepeat) {
    State& s = S();
    vk &= 0xFF;
    if (down)
        DismissFieldTip(); // a field's tip stays until the next key
    if (vk == 0) {
        // A key of no virtual key of its own (a letter of a national layout) types its
        // character and nothing else.
        HWND target = s.focus ? s.focus : (s.active ? s.active : TopLevelOf(hwnd));
        if (down && character > 0 && Find(target))
            QueueInput(target, WM_CHAR, WPARAM(character), 1, s.cursorPos);
        return;
    }
    bool wasDown = Down(vk);
    (void)autoRepeat; // a repeat is one more key-down with the previous-state bit set
    if (down && vk == VK_MENU)
        s.altAlone = s.altAlone || !wasDown;
    else if (down)
        s.altAlone = false;
    SetKeyDown(vk, down);
    if (character >= 0 && down)
        s.keyCharacter[vk | (ModifiersIn(s.keyState) << 8)] = character;
    HWND target = s.focus ? s.focus : (s.active ? s.active : TopLevelOf(hwnd));
    if (!Find(target))
        return;
    bool alt = Down(VK_MENU) || (vk == VK_MENU && !down);
    bool sys = (alt && !Down(VK_CONTROL)) || vk == VK_F10;
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    DWORD lp = 1;
    if (alt)
        lp |= 1u << 29;
    if (wasDown)
        lp |= 1u << 30;
    if (!down)
        lp |= 1u << 31;
    QueueInput(target, message, WPARAM(vk), LPARAM(lp), s.cursorPos);
}
