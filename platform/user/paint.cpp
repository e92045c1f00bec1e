// Painting: the update area of each window (invalid rectangles merge into one paint), erasing
// with the class brush, BeginPaint / EndPaint, and the device contexts of the client area. A
// CS_OWNDC window has one DC for its whole life, its mapping and selections kept between uses.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/wm_state.h"

namespace wm {

static RECT ClientBounds(const WindowRecord& w) {
    return RECT{0, 0, std::max(0, w.clientWidth()), std::max(0, w.clientHeight())};
}

// Points a DC at the window's client area: its origin and its clip.
static HDC AimAtClient(const WindowRecord& w, HDC dc) {
    SetDCDeviceOrigin(dc, w.clientX, w.clientY);
    RECT clip = ClientBounds(w);
    SetDCClipRect(dc, &clip);
    return dc;
}

static HDC MakeDC(WindowRecord& w) {
    return AimAtClient(w, CreateFramebufferDC(&w.pixels));
}

void InvalidateClient(WindowRecord& w, const RECT* rect, bool erase) {
    RECT bounds = ClientBounds(w);
    RECT r = rect ? *rect : bounds;
    if (!IntersectRect(&r, &r, &bounds))
        return;
    if (w.hasUpdate)
        UnionRect(&w.update, &w.update, &r);
    else
        w.update = r;
    w.hasUpdate = true;
    w.erasePending = w.erasePending || erase;
}

void ForgetWindowDCs(WindowRecord& w) {
    if (w.ownDC)
        DeleteDC(w.ownDC);
    w.ownDC = nullptr;
    for (HDC dc : w.dcPool)
        DeleteDC(dc);
    w.dcPool.clear();
    w.dcInUse.clear();
}

static HDC AcquireDC(WindowRecord& w) {
    if (w.cls->wc.style & CS_OWNDC) {
        if (!w.ownDC)
            w.ownDC = MakeDC(w);
        return w.ownDC;
    }
    for (std::size_t i = 0; i < w.dcPool.size(); ++i) {
        if (!w.dcInUse[i]) {
            w.dcInUse[i] = true;
            HDC dc = w.dcPool[i];
            ResetDCState(dc);
            return AimAtClient(w, dc);
        }
    }
    w.dcPool.push_back(MakeDC(w));
    w.dcInUse.push_back(true);
    return w.dcPool.back();
}

static void ReleaseWindowDC(WindowRecord& w, HDC dc) {
    if (dc == w.ownDC) {
        RECT clip = ClientBounds(w);
        SetDCClipRect(dc, &clip);
    }
    for (std::size_t i = 0; i < w.dcPool.size(); ++i)
        if (w.dcPool[i] == dc)
            w.dcInUse[i] = false;
    w.pixelsDirty = true;
}

} // namespace wm

using namespace wm;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return FALSE;
    InvalidateClient(*w, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return FALSE;
    if (!rect) {
        w->hasUpdate = false;
        w->erasePending = false;
        return TRUE;
    }
    // The update area is one rectangle; validating part of it keeps the rest only where that
    // leaves a rectangle.
    if (!w->hasUpdate)
        return TRUE;
    RECT u = w->update, v = *rect;
    if (v.left <= u.left && v.right >= u.right && v.top <= u.top && v.bottom >= u.bottom) {
        w->hasUpdate = false;
        w->erasePending = false;
    } else if (v.left <= u.left && v.right >= u.right) {
        if (v.top <= u.top && v.bottom > u.top)
            u.top = v.bottom;
        else if (v.bottom >= u.bottom && v.top < u.bottom)
            u.bottom = v.top;
        w->update = u;
    } else if (v.top <= u.top && v.bottom >= u.bottom) {
        if (v.left <= u.left && v.right > u.left)
            u.left = v.right;
        else if (v.right >= u.right && v.left < u.right)
            u.right = v.left;
        w->update = u;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->hasUpdate ? w->update : RECT{};
    return w->hasUpdate;
}

BOOL UpdateWindow(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return FALSE;
    if (w->hasUpdate)
        SendMessage(hwnd, WM_PAINT, 0, 0);
    // Children with something to paint follow their parent.
    if (WindowRecord* again = Find(hwnd)) {
        std::vector<HWND> kids = again->children;
        for (HWND c : kids)
            if (WindowRecord* k = Find(c); k && k->hasUpdate && (k->style & WS_VISIBLE))
                UpdateWindow(c);
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    WindowRecord* w = Find(hwnd);
    if (!w || !ps)
        return nullptr;
    *ps = PAINTSTRUCT{};
    RECT area = w->hasUpdate ? w->update : RECT{};
    bool erase = w->erasePending;
    w->hasUpdate = false;
    w->erasePending = false;
    HDC dc = AcquireDC(*w);
    SetDCClipRect(dc, &area);
    w->inPaint = true;
    w->beganPaint = true;
    ps->hdc = dc;
    ps->rcPaint = area;
    if (erase && !IsRectEmpty(&area)) {
        // The erase is clipped to the area being painted, like the paint itself.
        LRESULT erased = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ps->fErase = erased ? FALSE : TRUE;
    }
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return FALSE;
    w->inPaint = false;
    if (ps && ps->hdc)
        ReleaseWindowDC(*w, ps->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return nullptr;
    HDC dc = AcquireDC(*w);
    w->pixelsDirty = true;
    return dc;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    WindowRecord* w = Find(hwnd);
    if (!w || !hdc)
        return 0;
    if (hdc != w->ownDC && std::find(w->dcPool.begin(), w->dcPool.end(), hdc) == w->dcPool.end())
        return 0;
    ReleaseWindowDC(*w, hdc);
    return 1;
}
