// Windows: the window manager's state, creation and destruction.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/wm_state.h"

namespace wm {

State& S() {
    static State state;
    return state;
}

WindowRecord* Find(HWND hwnd) {
    auto& windows = S().windows;
    auto it = windows.find(WordOf(hwnd));
    if (hwnd == nullptr || it == windows.end() || reinterpret_cast<std::uintptr_t>(hwnd) > 0xFFFF)
        return nullptr;
    return it->second.get();
}

HostMetrics Metrics() {
    HostMetrics m = S().host ? S().host->Metrics() : HostMetrics{};
    if (S().displayWidth > 0) {
        m.screenWidth = S().displayWidth;
        m.screenHeight = S().displayHeight;
    }
    return m;
}

bool WindowManagerMenus() {
    return !S().host || Metrics().windowManagerDrawsMenus;
}

DWORD Now() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return DWORD(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

int CopyText(const std::string& text, char* out, int size) {
    if (!out || size <= 0)
        return 0;
    int n = std::min<int>(size - 1, int(text.size()));
    std::memcpy(out, text.data(), std::size_t(n));
    out[n] = 0;
    return n;
}

static WORD AllocateHandle() {
    State& s = S();
    for (int tries = 0; tries < 0x10000; ++tries) {
        WORD h = s.nextHandle;
        s.nextHandle = WORD(s.nextHandle + 2);
        if (s.nextHandle < 0x0100)
            s.nextHandle = 0x0100;
        if (h >= 0x0100 && s.windows.find(h) == s.windows.end())
            return h;
    }
    return 0;
}

} // namespace wm

using namespace wm;

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu,
                          instance, param);
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param) {
    ClassRecord* cls = FindClass(className);
    if (!cls)
        return nullptr;
    WindowRecord* parentRec = Find(parent);
    if ((style & WS_CHILD) && !parentRec)
        return nullptr;
    WORD handle = AllocateHandle();
    if (handle == 0)
        return nullptr;
    State& s = S();
    auto rec = std::make_unique<WindowRecord>();
    WindowRecord& w = *rec;
    w.handle = handle;
    w.hwnd = HandleOf(handle);
    w.cls = cls;
    w.proc = cls->wc.lpfnWndProc;
    w.style = style & ~WS_VISIBLE;
    w.exStyle = exStyle;
    w.text = windowName ? windowName : "";
    w.instance = instance;
    w.extra.assign(std::size_t(std::max(0, cls->wc.cbWndExtra)), 0);
    if (style & WS_CHILD) {
        w.parent = parent;
        w.id = int(reinterpret_cast<std::uintptr_t>(menu));
    } else {
        w.owner = parent ? TopLevelOf(parent) : nullptr;
        if (menu) {
            w.menu = menu;
        } else if (cls->menuId || !cls->menuName.empty()) {
            w.menu = LoadMenu(cls->instance ? cls->instance : instance,
                              cls->menuId ? MAKEINTRESOURCE(cls->menuId) : cls->menuName.c_str());
            w.ownsMenu = w.menu != nullptr;
        }
        if (MenuRecord* m = FindMenu(w.menu))
            m->window = w.hwnd;
    }
    if (style & WS_VSCROLL)
        w.vscroll.shown = true;
    if (style & WS_HSCROLL)
        w.hscroll.shown = true;

    // Placement: CW_USEDEFAULT for a top-level window picks a place and three quarters of the
    // screen, cascading from one window to the next.
    if (!(style & WS_CHILD)) {
        HostMetrics m = Metrics();
        if (x == CW_USEDEFAULT) {
            int step = 24 * (s.defaultPlacements++ % 6);
            x = m.screenWidth / 8 + step;
            y = m.screenHeight / 8 + step;
        }
        if (width == CW_USEDEFAULT) {
            width = m.screenWidth * 3 / 4;
            height = m.screenHeight * 3 / 4;
        }
    } else {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
    }
    w.rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    ComputeNonClient(w);
    ResizePixels(w);
    HWND hwnd = w.hwnd;
    s.windows[handle] = std::move(rec);
    if (parentRec)
        parentRec->children.push_back(hwnd);
    if (s.host)
        s.host->WindowCreated(hwnd);
    InvalidateClient(w, nullptr, true);

    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = LONG(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    WindowRecord* again = Find(hwnd);
    if (!again)
        return nullptr;
    again->created = true;
    SendSizeAndMove(*again, true, true);
    if ((style & WS_VISIBLE) && Find(hwnd))
        ShowWindow(hwnd, SW_SHOW);
    return Find(hwnd) ? hwnd : nullptr;
}

static void SendDestroyMessages(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return;
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    w = Find(hwnd);
    if (!w)
        return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        SendDestroyMessages(c);
}

static void FreeWindow(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return;
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        FreeWindow(c);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    w = Find(hwnd);
    if (!w)
        return;
    RemoveTimersOf(hwnd);
    InputWindowDestroyed(hwnd);
    ForgetDialog(hwnd);
    ForgetWindowDCs(*w);
    if (w->ownsMenu)
        DestroyMenu(w->menu);
    else if (MenuRecord* m = FindMenu(w->menu))
        m->window = nullptr;
    if (WindowRecord* p = Find(w->parent)) {
        auto& v = p->children;
        v.erase(std::remove(v.begin(), v.end(), hwnd), v.end());
    }
    if (S().host)
        S().host->WindowDestroyed(hwnd);
    S().windows.erase(WordOf(hwnd));
}

BOOL DestroyWindow(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || w->destroying)
        return FALSE;
    w->destroying = true;
    // Owned popups go first, as the platform does.
    std::vector<HWND> owned;
    for (auto& [h, o] : S().windows)
        if (o->owner == hwnd && !o->destroying)
            owned.push_back(o->hwnd);
    for (HWND o : owned)
        DestroyWindow(o);
    if (!Find(hwnd))
        return TRUE;
    if (Find(hwnd)->style & WS_VISIBLE)
        ShowWindow(hwnd, SW_HIDE);
    SendDestroyMessages(hwnd);
    FreeWindow(hwnd);
    return TRUE;
}
