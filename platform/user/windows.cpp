// Window classes and windows: creation and destruction, the tree, placement and the window's
// simple properties.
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

DWORD Now() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return DWORD(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

static ClassRecord* FindRegisteredClass(LPCSTR name) {
    if (name == nullptr || IS_INTRESOURCE(name))
        return nullptr;
    for (auto& c : S().classes)
        if (strcasecmp(c->name.c_str(), name) == 0)
            return c.get();
    return nullptr;
}

// The standard controls are there whenever a program asks for them.
static ClassRecord* FindClass(LPCSTR name) {
    ClassRecord* c = FindRegisteredClass(name);
    if (!c && name && !IS_INTRESOURCE(name) && RegisterStandardControl(name))
        c = FindRegisteredClass(name);
    return c;
}

// The non-client parts of a window of this style, as the host lays them out.
static void ComputeNonClient(WindowRecord& w) {
    HostMetrics m = Metrics();
    w.ncLeft = w.ncTop = w.ncRight = w.ncBottom = 0;
    w.clientX = w.clientY = 0;
    if (w.isChild()) {
        // Our own frames: a 1-pixel line for WS_BORDER, a dialog frame, or a caption.
        int f = 0;
        if ((w.style & WS_CAPTION) == WS_CAPTION)
            f = 1;
        else if (w.style & WS_DLGFRAME)
            f = GetSystemMetrics(SM_CXDLGFRAME);
        else if (w.style & WS_BORDER)
            f = 1;
        w.ncLeft = w.ncTop = w.ncRight = w.ncBottom = f;
        if ((w.style & WS_CAPTION) == WS_CAPTION)
            w.ncTop += GetSystemMetrics(SM_CYCAPTION);
        w.clientX = w.ncLeft;
        w.clientY = w.ncTop;
    } else {
        // The host frames a window with a caption or a sizing border; others are bare.
        bool decorated = (w.style & WS_CAPTION) == WS_CAPTION || (w.style & WS_THICKFRAME);
        if (decorated) {
            w.ncLeft = m.frameLeft;
            w.ncTop = m.frameTop;
            w.ncRight = m.frameRight;
            w.ncBottom = m.frameBottom;
        }
        if (w.menu != nullptr)
            w.ncTop += m.menuHeight;
    }
    if (w.style & WS_VSCROLL)
        w.ncRight += m.scrollExtent;
    if (w.style & WS_HSCROLL)
        w.ncBottom += m.scrollExtent;
}

void ResizePixels(WindowRecord& w) {
    int cw = std::max(0, w.clientWidth());
    int ch = std::max(0, w.clientHeight());
    int fw = w.isChild() ? std::clamp(w.rect.right - w.rect.left, 0, kLargestClientSize) : cw;
    int fh = w.isChild() ? std::clamp(w.rect.bottom - w.rect.top, 0, kLargestClientSize) : ch;
    if (w.pixels.width() != fw || w.pixels.height() != fh) {
        // Keep what was drawn where it still fits; the rest is invalid and gets painted.
        w.pixels.resizeKeeping(fw, fh);
    }
    RECT clip{0, 0, cw, ch};
    if (w.ownDC) {
        SetDCDeviceOrigin(w.ownDC, w.clientX, w.clientY);
        if (!w.inPaint)
            SetDCClipRect(w.ownDC, &clip);
    }
    for (HDC dc : w.dcPool) {
        SetDCDeviceOrigin(dc, w.clientX, w.clientY);
        SetDCClipRect(dc, &clip);
    }
    PaintNonClient(w);
}

void PaintNonClient(WindowRecord& w) {
    if (!w.isChild() || w.ncLeft + w.ncTop + w.ncRight + w.ncBottom == 0)
        return;
    Framebuffer& fb = w.pixels;
    const std::uint32_t black = 0x000000, face = 0xC0C0C0, white = 0xFFFFFF;
    int W = fb.width(), H = fb.height();
    auto put = [&](int x, int y, std::uint32_t c) {
        if (fb.contains(x, y))
            fb.setPixel(x, y, c);
    };
    int fw = (w.style & WS_DLGFRAME) && !((w.style & WS_CAPTION) == WS_CAPTION)
                 ? GetSystemMetrics(SM_CXDLGFRAME)
                 : 1;
    for (int i = 0; i < fw; ++i) {
        // A 1-pixel black outline; a dialog frame adds a light face with a white inner edge.
        std::uint32_t c = i == 0 ? black : (i == fw - 1 ? white : face);
        for (int x = i; x < W - i; ++x) {
            put(x, i, c);
            put(x, H - 1 - i, c);
        }
        for (int y = i; y < H - i; ++y) {
            put(i, y, c);
            put(W - 1 - i, y, c);
        }
    }
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
        int ch = GetSystemMetrics(SM_CYCAPTION);
        for (int y = 1; y < 1 + ch && y < H - 1; ++y)
            for (int x = 1; x < W - 1; ++x)
                put(x, y, y == ch ? black : 0x000080);
    }
    w.pixelsDirty = true;
}

void InvalidateAfterResize(WindowRecord& w, int oldWidth, int oldHeight) {
    UINT cs = w.cls->wc.style;
    if ((w.clientWidth() != oldWidth && (cs & CS_HREDRAW)) ||
        (w.clientHeight() != oldHeight && (cs & CS_VREDRAW))) {
        InvalidateClient(w, nullptr, true);
        return;
    }
    if (w.clientWidth() > oldWidth) {
        RECT strip{oldWidth, 0, w.clientWidth(), w.clientHeight()};
        InvalidateClient(w, &strip, true);
    }
    if (w.clientHeight() > oldHeight) {
        RECT strip{0, oldHeight, w.clientWidth(), w.clientHeight()};
        InvalidateClient(w, &strip, true);
    }
}

int CopyText(const std::string& text, char* out, int size) {
    if (!out || size <= 0)
        return 0;
    int n = std::min<int>(size - 1, int(text.size()));
    std::memcpy(out, text.data(), std::size_t(n));
    out[n] = 0;
    return n;
}

static void SendSizeAndMove(WindowRecord& w, bool sized, bool moved) {
    HWND h = w.hwnd;
    if (sized)
        SendMessage(h, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(WORD(w.clientWidth()), WORD(w.clientHeight())));
    if (moved && Find(h)) {
        POINT p{0, 0};
        ClientToScreen(h, &p);
        if (w.isChild())
            ScreenToClient(w.parent, &p);
        SendMessage(h, WM_MOVE, 0, MAKELPARAM(WORD(p.x), WORD(p.y)));
    }
}

// Moves and sizes a window to `r` (its outer rectangle), resizing its pixels, invalidating what
// the class asks for (nothing without `redraw`: the caller invalidates what it wants), and
// sending WM_SIZE / WM_MOVE for what changed.
static void PlaceWindow(WindowRecord& w, RECT r, bool redraw, bool fromHost) {
    RECT old = w.rect;
    int oldCw = w.clientWidth(), oldCh = w.clientHeight();
    w.rect = r;
    ComputeNonClient(w);
    bool sized = w.clientWidth() != oldCw || w.clientHeight() != oldCh;
    bool moved = r.left != old.left || r.top != old.top;
    bool outerSized = (r.right - r.left) != (old.right - old.left) ||
                      (r.bottom - r.top) != (old.bottom - old.top);
    if (sized || outerSized)
        ResizePixels(w);
    if ((sized || outerSized) && redraw)
        InvalidateAfterResize(w, oldCw, oldCh);
    if (!fromHost && S().host && (moved || outerSized))
        S().host->GeometryChanged(w.hwnd);
    SendSizeAndMove(w, sized, moved);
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

std::vector<HWND> StackingOf(const WindowRecord& w) {
    std::vector<HWND> out;
    for (HWND c : w.stacking)
        if (std::find(w.children.begin(), w.children.end(), c) != w.children.end())
            out.push_back(c);
    for (HWND c : w.children)
        if (std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    return out;
}

HWND TopLevelOf(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    while (w && w->isChild() && Find(w->parent))
        w = Find(w->parent);
    return w ? w->hwnd : nullptr;
}

} // namespace wm

using namespace wm;

// ---- Classes ----

ATOM RegisterClass(const WNDCLASS* wc) {
    if (wc == nullptr || wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName) ||
        wc->lpfnWndProc == nullptr)
        return 0;
    if (FindRegisteredClass(wc->lpszClassName))
        return 0;
    auto c = std::make_unique<ClassRecord>();
    c->name = wc->lpszClassName;
    c->wc = *wc;
    c->instance = wc->hInstance;
    if (wc->lpszMenuName) {
        if (IS_INTRESOURCE(wc->lpszMenuName))
            c->menuId = WORD(reinterpret_cast<std::uintptr_t>(wc->lpszMenuName));
        else
            c->menuName = wc->lpszMenuName;
    }
    c->wc.lpszClassName = c->name.c_str();
    c->wc.lpszMenuName = c->menuId             ? MAKEINTRESOURCE(c->menuId)
                         : c->menuName.empty() ? nullptr
                                               : c->menuName.c_str();
    S().classes.push_back(std::move(c));
    return ATOM(0xC000 + S().classes.size());
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    ClassRecord* c = FindClass(className);
    if (!c)
        return FALSE;
    for (auto& [h, w] : S().windows)
        if (w->cls == c)
            return FALSE;
    auto& v = S().classes;
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; }), v.end());
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out) {
    ClassRecord* c = FindClass(className);
    if (!c)
        return FALSE;
    if (out)
        *out = c->wc;
    return TRUE;
}

// ---- Creation and destruction ----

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

BOOL IsWindow(HWND hwnd) {
    return Find(hwnd) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    while (w) {
        if (!(w->style & WS_VISIBLE))
            return FALSE;
        if (!w->isChild())
            return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL IsChild(HWND parent, HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    while (w && w->isChild()) {
        if (w->parent == parent)
            return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return nullptr;
    return w->isChild() ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return nullptr;
    switch (relation) {
    case GW_OWNER:
        return w->owner;
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front();
    case GW_HWNDFIRST:
    case GW_HWNDNEXT: {
        WindowRecord* p = Find(w->parent);
        if (!p)
            return nullptr;
        auto& v = p->children;
        if (relation == GW_HWNDFIRST)
            return v.front();
        auto it = std::find(v.begin(), v.end(), hwnd);
        return (it == v.end() || std::next(it) == v.end()) ? nullptr : *std::next(it);
    }
    }
    return nullptr;
}

HWND GetDlgItem(HWND parent, int id) {
    WindowRecord* p = Find(parent);
    if (!p)
        return nullptr;
    for (HWND c : p->children)
        if (Find(c)->id == id)
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? w->id : 0;
}

// ---- Placement ----

BOOL ShowWindow(HWND hwnd, int how) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return FALSE;
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool show = how != SW_HIDE;
    if (show != wasVisible) {
        SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
        w = Find(hwnd);
        if (!w)
            return wasVisible;
        if (show)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        if (show && !w->everShown) {
            w->everShown = true;
            InvalidateClient(*w, nullptr, true);
        }
        if (S().host)
            S().host->VisibilityChanged(hwnd);
    }
    bool activate = show && !w->isChild() && how != SW_SHOWNA && how != SW_SHOWNOACTIVATE &&
                    how != SW_SHOWMINNOACTIVE;
    if (activate && S().active != hwnd) {
        SetActiveWindow(hwnd);
        if (Find(hwnd))
            SetFocus(hwnd);
    }
    if (!show) {
        // A hidden window keeps neither the focus nor the capture.
        if (S().focus == hwnd || IsChild(hwnd, S().focus))
            SetFocus(nullptr);
        if (S().capture == hwnd)
            ReleaseCapture();
    }
    return wasVisible;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return FALSE;
    PlaceWindow(*w, RECT{x, y, x + std::max(0, width), y + std::max(0, height)}, repaint, false);
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int width, int height, UINT flags) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return FALSE;
    RECT r = w->rect;
    if (flags & SWP_NOMOVE) {
        x = r.left;
        y = r.top;
    }
    if (flags & SWP_NOSIZE) {
        width = r.right - r.left;
        height = r.bottom - r.top;
    }
    PlaceWindow(*w, RECT{x, y, x + std::max(0, width), y + std::max(0, height)},
                !(flags & SWP_NOREDRAW), false);
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    WindowRecord* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = RECT{0, 0, std::max(0, w->clientWidth()), std::max(0, w->clientHeight())};
    return TRUE;
}

// The screen position of a window's outer top-left corner.
static POINT ScreenOrigin(const WindowRecord& w) {
    POINT p{w.rect.left, w.rect.top};
    if (w.isChild()) {
        POINT q{0, 0};
        ClientToScreen(w.parent, &q);
        p.x += q.x;
        p.y += q.y;
    }
    return p;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    WindowRecord* w = Find(hwnd);
    if (!w || !rect)
        return FALSE;
    POINT o = ScreenOrigin(*w);
    *rect =
        RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
    return TRUE;
}

// Moves a point by the screen position of the window's client origin, `sign` times.
static BOOL ShiftByClientOrigin(HWND hwnd, POINT* point, int sign) {
    WindowRecord* w = Find(hwnd);
    if (!w || !point)
        return FALSE;
    POINT o = ScreenOrigin(*w);
    point->x += sign * (o.x + w->ncLeft);
    point->y += sign * (o.y + w->ncTop);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    return ShiftByClientOrigin(hwnd, point, 1);
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    return ShiftByClientOrigin(hwnd, point, -1);
}

static HWND ChildAt(HWND hwnd, POINT screen) {
    WindowRecord* w = Find(hwnd);
    // Later children lie above earlier ones, unless the window stacks them otherwise.
    std::vector<HWND> order = StackingOf(*w);
    std::reverse(order.begin(), order.end());
    for (HWND c : order) {
        RECT r;
        if (IsWindowVisible(c) && GetWindowRect(c, &r) && PtInRect(&r, screen))
            return ChildAt(c, screen);
    }
    return hwnd;
}

HWND WindowFromPoint(POINT screen) {
    // Owned popups lie above their owners; the latest created top-level window is on top.
    HWND best = nullptr;
    for (auto it = S().windows.rbegin(); it != S().windows.rend(); ++it) {
        WindowRecord& w = *it->second;
        if (w.isChild() || !(w.style & WS_VISIBLE))
            continue;
        RECT r;
        GetWindowRect(w.hwnd, &r);
        if (PtInRect(&r, screen)) {
            if (!best || w.owner == best)
                best = w.hwnd;
            if (w.owner == nullptr)
                break;
        }
    }
    return best ? ChildAt(best, screen) : nullptr;
}

// Called by the host when Qt placed a top-level window by itself.
void HostWindowPlaced(HWND hwnd, RECT window, RECT client) {
    WindowRecord* w = Find(hwnd);
    if (!w || w->isChild())
        return;
    int oldW = w->clientWidth(), oldH = w->clientHeight();
    RECT old = w->rect;
    w->rect = window;
    w->ncLeft = client.left - window.left;
    w->ncTop = client.top - window.top;
    w->ncRight = window.right - client.right;
    w->ncBottom = window.bottom - client.bottom;
    bool sized = w->clientWidth() != oldW || w->clientHeight() != oldH;
    bool moved = old.left != window.left || old.top != window.top;
    if (sized) {
        ResizePixels(*w);
        InvalidateAfterResize(*w, oldW, oldH);
    }
    SendSizeAndMove(*w, sized, moved);
}

// ---- Properties ----

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    return Find(hwnd) ? BOOL(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)))
                      : FALSE;
}

int GetWindowText(HWND hwnd, char* buffer, int bufferSize) {
    if (!Find(hwnd) || !buffer || bufferSize <= 0)
        return 0;
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(bufferSize), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    return Find(hwnd) ? int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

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

// The class's extra bytes: `size` bytes at `index`, little-endian; false when they do not fit.
static bool ExtraBytes(WindowRecord& w, int index, int size, unsigned char** at) {
    if (index < 0 || std::size_t(index) + std::size_t(size) > w.extra.size())
        return false;
    *at = w.extra.data() + index;
    return true;
}

static DWORD ReadExtra(WindowRecord& w, int index, int size) {
    unsigned char* at = nullptr;
    if (!ExtraBytes(w, index, size, &at))
        return 0;
    DWORD v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | at[i];
    return v;
}

static DWORD WriteExtra(WindowRecord& w, int index, int size, DWORD value) {
    DWORD old = ReadExtra(w, index, size);
    unsigned char* at = nullptr;
    if (ExtraBytes(w, index, size, &at))
        for (int i = 0; i < size; ++i)
            at[i] = (unsigned char)(value >> (8 * i));
    return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
    WindowRecord* w = Find(hwnd);
    return w ? WORD(ReadExtra(*w, index, 2)) : 0;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    WindowRecord* w = Find(hwnd);
    return w ? WORD(WriteExtra(*w, index, 2, value)) : 0;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return 0;
    if (index >= 0)
        return LONG_PTR(LONG(ReadExtra(*w, index, 4)));
    switch (index) {
    case GWL_STYLE:
        return LONG_PTR(w->style);
    case GWL_EXSTYLE:
        return LONG_PTR(w->exStyle);
    case GWL_ID:
        return w->id;
    case GWL_USERDATA:
        return w->userData;
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    }
    return 0;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    if (index >= 0) {
        WriteExtra(*w, index, 4, DWORD(value));
        return old;
    }
    switch (index) {
    case GWL_STYLE:
        w->style = DWORD(value);
        break;
    case GWL_EXSTYLE:
        w->exStyle = DWORD(value);
        break;
    case GWL_ID:
        w->id = int(value);
        break;
    case GWL_USERDATA:
        w->userData = value;
        break;
    case GWL_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    }
    return old;
}

LONG GetWindowLong(HWND hwnd, int index) {
    return LONG(GetWindowLongPtr(hwnd, index));
}
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    return LONG(SetWindowLongPtr(hwnd, index, LONG_PTR(value)));
}
WNDPROC GetWindowProc(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? w->proc : nullptr;
}
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
    WindowRecord* w = Find(hwnd);
    if (!w || !proc)
        return nullptr;
    WNDPROC old = w->proc;
    w->proc = proc;
    return old;
}

// ---- Host queries ----

DWORD HostWindowStyle(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? w->style : 0;
}
const Framebuffer* HostWindowPixels(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? &w->pixels : nullptr;
}
SIZE HostFrameClientSize(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? SIZE{std::max(0, w->frameClientWidth()), std::max(0, w->frameClientHeight())}
             : SIZE{0, 0};
}
bool HostClassBackground(HWND hwnd, COLORREF* color) {
    WindowRecord* w = Find(hwnd);
    LOGBRUSH brush{};
    if (!w || !w->cls->wc.hbrBackground ||
        GetObject(w->cls->wc.hbrBackground, sizeof brush, &brush) != int(sizeof brush))
        return false;
    *color = brush.lbColor;
    return true;
}
HCURSOR HostClassCursor(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? w->cls->wc.hCursor : nullptr;
}
HICON HostClassIcon(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? w->cls->wc.hIcon : nullptr;
}
void HostCloseRequested(HWND hwnd) {
    // A disabled window (the owner of a running modal dialog) cannot be closed from its frame.
    if (Find(hwnd) && IsWindowEnabled(hwnd))
        PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}
void HostFocusIn(HWND hwnd) {
    if (Find(hwnd) && S().focus != hwnd && !IsChild(hwnd, S().focus))
        SetFocus(hwnd);
}
