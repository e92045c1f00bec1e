// Device contexts: creation, selected objects, saved states, mapping and clipping.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/gdi/gdi_internal.h"

namespace gdi_detail {

void ReportProblem(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
}
namespace {

int ScreenWidth = 640;
int ScreenHeight = 480;

// a * b / c, rounded half away from zero, as the platform's MulDiv.
int MulDiv(int a, int b, int c) {
    if (c == 0)
        return 0;
    long long n = (long long)a * b;
    long long q = (std::llabs(n) * 2 + std::llabs(c)) / (std::llabs((long long)c) * 2);
    return int(((n < 0) != (c < 0)) ? -q : q);
}

// In MM_ISOTROPIC one logical unit is as long on both axes: the viewport extent shrinks on the
// axis where it would be longer, keeping its sign.
void AdjustIsotropic(DCState& s) {
    if (s.mapMode != MM_ISOTROPIC || s.windowExt.cx == 0 || s.windowExt.cy == 0)
        return;
    long long xs = std::llabs((long long)s.viewportExt.cx) * std::llabs((long long)s.windowExt.cy);
    long long ys = std::llabs((long long)s.viewportExt.cy) * std::llabs((long long)s.windowExt.cx);
    auto sign = [](int v) { return v < 0 ? -1 : 1; };
    if (xs > ys)
        s.viewportExt.cx = sign(s.viewportExt.cx) *
                           std::abs(MulDiv(std::abs(s.viewportExt.cy), std::abs(s.windowExt.cx),
                                           std::abs(s.windowExt.cy)));
    else if (ys > xs)
        s.viewportExt.cy = sign(s.viewportExt.cy) *
                           std::abs(MulDiv(std::abs(s.viewportExt.cx), std::abs(s.windowExt.cy),
                                           std::abs(s.windowExt.cx)));
}

bool Scaled(const DCState& s) {
    return s.mapMode == MM_ANISOTROPIC || s.mapMode == MM_ISOTROPIC;
}

DWORD Pack(int x, int y) {
    return MAKELONG(WORD(std::int16_t(x)), WORD(std::int16_t(y)));
}

RECT Normalized(POINT a, POINT b) {
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool Intersect(const RECT& a, const RECT& b, RECT* out) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom)
        return false;
    *out = r;
    return true;
}

int RegionType(const std::vector<RECT>& rects) {
    return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Bounds(const std::vector<RECT>& rects) {
    if (rects.empty())
        return RECT{};
    RECT b = rects.front();
    for (const RECT& r : rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

void Realize(DeviceContext& dc, Brush* b) {
    if (b && !b->realized) {
        b->realized = true;
        b->alignment = {dc.state.brushOrg.x + dc.deviceOrigin.x,
                        dc.state.brushOrg.y + dc.deviceOrigin.y};
    }
}

DeviceContext* NewDC() {
    auto* dc = new DeviceContext;
    dc->state = DefaultState();
    return dc;
}

} // namespace

DCState DefaultState() {
    DCState s;
    s.pen = StockPen(BLACK_PEN);
    s.brush = StockBrush(WHITE_BRUSH);
    s.font = StockFont(SYSTEM_FONT);
    return s;
}

// MulDiv(v, num, den), answered without dividing for the usual one-to-one scales (a y-up
// mapping of one unit per pixel is 1 and -1), where MulDiv gives v and -v exactly.
int ScaleAxis(int v, int num, int den) {
    if (num == den && den != 0)
        return v;
    if (num == -den && den != 0)
        return -v;
    return MulDiv(v, num, den);
}

POINT ToDevice(const DCState& s, int x, int y) {
    if (!Scaled(s))
        return POINT{x - s.windowOrg.x + s.viewportOrg.x, y - s.windowOrg.y + s.viewportOrg.y};
    return POINT{ScaleAxis(x - s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx) + s.viewportOrg.x,
                 ScaleAxis(y - s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy) + s.viewportOrg.y};
}

POINT ToLogical(const DCState& s, int x, int y) {
    if (!Scaled(s))
        return POINT{x - s.viewportOrg.x + s.windowOrg.x, y - s.viewportOrg.y + s.windowOrg.y};
    return POINT{MulDiv(x - s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx) + s.windowOrg.x,
                 MulDiv(y - s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy) + s.windowOrg.y};
}

POINT ExtentToDevice(const DCState& s, int dx, int dy) {
    if (!Scaled(s))
        return POINT{dx, dy};
    return POINT{MulDiv(dx, s.viewportExt.cx, s.windowExt.cx),
                 MulDiv(dy, s.viewportExt.cy, s.windowExt.cy)};
}

bool Clip::Allows(int fx, int fy) const {
    if (fx < bounds.left || fy < bounds.top || fx >= bounds.right || fy >= bounds.bottom)
        return false;
    if (!rects || rects->size() == 1)
        return true;
    for (const RECT& r : *rects)
        if (fx >= r.left && fy >= r.top && fx < r.right && fy < r.bottom)
            return true;
    return false;
}

bool PixelAllowed(const DeviceContext& dc, int fx, int fy) {
    const Framebuffer* surface = dc.Surface();
    if (!surface || !surface->contains(fx, fy))
        return false;
    if (!dc.state.clip)
        return true;
    if (dc.state.clip->size() == 1) {
        const RECT& r = dc.state.clip->front();
        const int x = fx - dc.deviceOrigin.x, y = fy - dc.deviceOrigin.y;
        return x >= r.left && y >= r.top && x < r.right && y < r.bottom;
    }
    return ClipOf(dc).Allows(fx, fy);
}

Clip ClipOf(const DeviceContext& dc) {
    Clip c;
    c.surface = dc.Surface();
    RECT whole{0, 0, c.surface ? c.surface->width() : 0, c.surface ? c.surface->height() : 0};
    c.bounds = whole;
    if (!dc.state.clip)
        return c;
    if (dc.state.clip->size() == 1) { // the usual update rectangle: no list to build
        const RECT& r = dc.state.clip->front();
        RECT moved{r.left + dc.deviceOrigin.x, r.top + dc.deviceOrigin.y,
                   r.right + dc.deviceOrigin.x, r.bottom + dc.deviceOrigin.y};
        if (!Intersect(moved, whole, &c.bounds))
            c.bounds = RECT{};
        return c;
    }
    for (const RECT& r : *dc.state.clip) {
        RECT moved{r.left + dc.deviceOrigin.x, r.top + dc.deviceOrigin.y,
                   r.right + dc.deviceOrigin.x, r.bottom + dc.deviceOrigin.y};
        RECT cut;
        if (Intersect(moved, whole, &cut))
            c.storage.push_back(cut);
    }
    c.bounds = c.storage.empty() ? RECT{} : Bounds(c.storage);
    c.rects = &c.storage;
    return c;
}

} // namespace gdi_detail

using namespace gdi_detail;

HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !AsDC(hdc))
        return nullptr;
    DeviceContext* dc = NewDC();
    dc->memory = true;
    auto* one = new Bitmap;
    one->pixels.resize(1, 1);
    Register(one);
    one->selectedInto = dc;
    dc->defaultBitmap = one;
    dc->state.bitmap = one;
    return RegisterDC(dc);
}

HDC CreateFramebufferDC(Framebuffer* framebuffer) {
    DeviceContext* dc = NewDC();
    dc->external = framebuffer;
    return RegisterDC(dc);
}

BOOL DeleteDC(HDC hdc) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc)
        return FALSE;
    if (dc->state.bitmap)
        dc->state.bitmap->selectedInto = nullptr;
    for (DCState& s : dc->saved)
        if (s.bitmap)
            s.bitmap->selectedInto = nullptr;
    Bitmap* one = dc->defaultBitmap;
    UnregisterDC(dc);
    if (one)
        Unregister(one);
    return TRUE;
}

void SetDCFramebuffer(HDC hdc, Framebuffer* framebuffer) {
    if (DeviceContext* dc = AsDC(hdc); dc && !dc->memory)
        dc->external = framebuffer;
}

Framebuffer* GetDCFramebuffer(HDC hdc) {
    DeviceContext* dc = AsDC(hdc);
    return dc ? dc->Surface() : nullptr;
}

void SetDCDeviceOrigin(HDC hdc, int x, int y) {
    if (DeviceContext* dc = AsDC(hdc))
        dc->deviceOrigin = {x, y};
}

void SetDCClipRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc)
        return;
    if (!rect) {
        dc->state.clip.reset();
        return;
    }
    dc->state.clip = std::vector<RECT>{};
    if (rect->left < rect->right && rect->top < rect->bottom)
        dc->state.clip->push_back(*rect);
}

void ResetDCState(HDC hdc) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc)
        return;
    Bitmap* bitmap = dc->state.bitmap;
    dc->state = DefaultState();
    dc->state.bitmap = bitmap;
    dc->saved.clear();
}

void SetScreenSize(int width, int height) {
    gdi_detail::ScreenWidth = width;
    gdi_detail::ScreenHeight = height;
}

int GetDeviceCaps(HDC, int index) {
    switch (index) {
    case HORZRES:
        return gdi_detail::ScreenWidth;
    case VERTRES:
        return gdi_detail::ScreenHeight;
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    default:
        return 0;
    }
}

int SaveDC(HDC hdc) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->state);
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc)
        return FALSE;
    int level = saved < 0 ? int(dc->saved.size()) + 1 + saved : saved;
    if (level < 1 || level > int(dc->saved.size()))
        return FALSE;
    Bitmap* before = dc->state.bitmap;
    dc->state = dc->saved[level - 1];
    dc->saved.resize(level - 1);
    if (before != dc->state.bitmap) {
        if (before)
            before->selectedInto = nullptr;
        if (dc->state.bitmap)
            dc->state.bitmap->selectedInto = dc;
    }
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
    DeviceContext* dc = AsDC(hdc);
    Object* o = Lookup(handle);
    if (!dc || !o)
        return nullptr;
    DCState& s = dc->state;
    switch (o->kind) {
    case Kind::Pen:
        return std::exchange(s.pen, static_cast<Pen*>(o));
    case Kind::Brush: {
        auto* b = static_cast<Brush*>(o);
        Realize(*dc, b);
        return std::exchange(s.brush, b);
    }
    case Kind::Font:
        return std::exchange(s.font, static_cast<Font*>(o));
    case Kind::Bitmap: {
        auto* b = static_cast<Bitmap*>(o);
        // Only a memory DC takes a bitmap, and a bitmap lives in one DC at a time.
        if (!dc->memory || (b->selectedInto && b->selectedInto != dc))
            return nullptr;
        Bitmap* previous = s.bitmap;
        if (previous)
            previous->selectedInto = nullptr;
        b->selectedInto = dc;
        s.bitmap = b;
        return previous;
    }
    case Kind::Region:
        return reinterpret_cast<HGDIOBJ>(std::intptr_t(SelectClipRgn(hdc, HRGN(handle))));
    }
    return nullptr;
}

int SetMapMode(HDC hdc, int mode) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc || (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC))
        return 0;
    int previous = dc->state.mapMode;
    dc->state.mapMode = mode;
    if (mode == MM_TEXT) {
        dc->state.windowExt = {1, 1};
        dc->state.viewportExt = {1, 1};
    }
    AdjustIsotropic(dc->state);
    return previous;
}

int GetMapMode(HDC hdc) {
    DeviceContext* dc = AsDC(hdc);
    return dc ? dc->state.mapMode : 0;
}

namespace {

// Sets one of the DC's two origins, answering the old value in `previous`.
BOOL SetOrigin(HDC hdc, POINT DCState::*origin, int x, int y, POINT* previous) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.*origin;
    dc->state.*origin = {x, y};
    return TRUE;
}

// Sets one of the DC's two extents. Extents count only in the scaled modes, and never 0.
BOOL SetExtent(HDC hdc, SIZE DCState::*extent, int x, int y, SIZE* previous) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.*extent;
    if (!Scaled(dc->state))
        return TRUE;
    if (x == 0 || y == 0)
        return FALSE;
    dc->state.*extent = {x, y};
    AdjustIsotropic(dc->state);
    return TRUE;
}

} // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* previous) {
    return SetOrigin(hdc, &DCState::windowOrg, x, y, previous);
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* previous) {
    return SetOrigin(hdc, &DCState::viewportOrg, x, y, previous);
}
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* previous) {
    return SetExtent(hdc, &DCState::windowExt, x, y, previous);
}
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* previous) {
    return SetExtent(hdc, &DCState::viewportExt, x, y, previous);
}

DWORD SetWindowOrg(HDC hdc, int x, int y) {
    POINT p{};
    return SetWindowOrgEx(hdc, x, y, &p) ? Pack(p.x, p.y) : 0;
}
DWORD SetViewportOrg(HDC hdc, int x, int y) {
    POINT p{};
    return SetViewportOrgEx(hdc, x, y, &p) ? Pack(p.x, p.y) : 0;
}
DWORD SetWindowExt(HDC hdc, int x, int y) {
    SIZE s{};
    return SetWindowExtEx(hdc, x, y, &s) ? Pack(s.cx, s.cy) : 0;
}
DWORD SetViewportExt(HDC hdc, int x, int y) {
    SIZE s{};
    return SetViewportExtEx(hdc, x, y, &s) ? Pack(s.cx, s.cy) : 0;
}
DWORD GetWindowOrg(HDC hdc) {
    DeviceContext* dc = AsDC(hdc);
    return dc ? Pack(dc->state.windowOrg.x, dc->state.windowOrg.y) : 0;
}
DWORD GetViewportOrg(HDC hdc) {
    DeviceContext* dc = AsDC(hdc);
    return dc ? Pack(dc->state.viewportOrg.x, dc->state.viewportOrg.y) : 0;
}
DWORD GetWindowExt(HDC hdc) {
    DeviceContext* dc = AsDC(hdc);
    return dc ? Pack(dc->state.windowExt.cx, dc->state.windowExt.cy) : 0;
}
DWORD GetViewportExt(HDC hdc) {
    DeviceContext* dc = AsDC(hdc);
    return dc ? Pack(dc->state.viewportExt.cx, dc->state.viewportExt.cy) : 0;
}
DWORD OffsetViewportOrg(HDC hdc, int dx, int dy) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc)
        return 0;
    POINT p = dc->state.viewportOrg;
    dc->state.viewportOrg = {p.x + dx, p.y + dy};
    return Pack(p.x, p.y);
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc || (!points && count > 0))
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = ToDevice(dc->state, points[i].x, points[i].y);
    return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* points, int count) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc || (!points && count > 0))
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = ToLogical(dc->state, points[i].x, points[i].y);
    return TRUE;
}

DWORD SetBrushOrg(HDC hdc, int x, int y) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc)
        return 0;
    POINT p = dc->state.brushOrg;
    dc->state.brushOrg = {x, y};
    return Pack(p.x, p.y);
}

DWORD GetBrushOrg(HDC hdc) {
    DeviceContext* dc = AsDC(hdc);
    return dc ? Pack(dc->state.brushOrg.x, dc->state.brushOrg.y) : 0;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = AsDC(hdc);
    return dc ? std::exchange(dc->state.textColor, color) : CLR_INVALID;
}
COLORREF GetTextColor(HDC hdc) {
    DeviceContext* dc = AsDC(hdc);
    return dc ? dc->state.textColor : CLR_INVALID;
}
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = AsDC(hdc);
    return dc ? std::exchange(dc->state.bkColor, color) : CLR_INVALID;
}
COLORREF GetBkColor(HDC hdc) {
    DeviceContext* dc = AsDC(hdc);
    return dc ? dc->state.bkColor : CLR_INVALID;
}
int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    return std::exchange(dc->state.bkMode, mode);
}
int GetBkMode(HDC hdc) {
    DeviceContext* dc = AsDC(hdc);
    return dc ? dc->state.bkMode : 0;
}
UINT SetTextAlign(HDC hdc, UINT align) {
    DeviceContext* dc = AsDC(hdc);
    return dc ? std::exchange(dc->state.textAlign, align) : 0;
}
UINT GetTextAlign(HDC hdc) {
    DeviceContext* dc = AsDC(hdc);
    return dc ? dc->state.textAlign : 0;
}

// ---- Regions ----

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto* r = new Region;
    RECT rect = Normalized({left, top}, {right, bottom});
    if (rect.left < rect.right && rect.top < rect.bottom)
        r->rects.push_back(rect);
    return static_cast<HRGN>(Register(r));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    Region* r = AsRegion(region);
    if (!r)
        return FALSE;
    r->rects.clear();
    RECT rect = Normalized({left, top}, {right, bottom});
    if (rect.left < rect.right && rect.top < rect.bottom)
        r->rects.push_back(rect);
    return TRUE;
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    Region* d = AsRegion(dest);
    Region* ra = AsRegion(a);
    Region* rb = AsRegion(b);
    if (!d || !ra || (mode != RGN_COPY && !rb))
        return ERROR;
    std::vector<RECT> out;
    switch (mode) {
    case RGN_COPY:
        out = ra->rects;
        break;
    case RGN_OR:
        out = ra->rects;
        out.insert(out.end(), rb->rects.begin(), rb->rects.end());
        break;
    case RGN_AND:
        for (const RECT& x : ra->rects)
            for (const RECT& y : rb->rects) {
                RECT cut;
                if (Intersect(x, y, &cut))
                    out.push_back(cut);
            }
        break;
    default:
        return ERROR;
    }
    d->rects = std::move(out);
    return RegionType(d->rects);
}

BOOL PtInRegion(HRGN region, int x, int y) {
    Region* r = AsRegion(region);
    if (!r)
        return FALSE;
    for (const RECT& rect : r->rects)
        if (x >= rect.left && y >= rect.top && x < rect.right && y < rect.bottom)
            return TRUE;
    return FALSE;
}

int GetRgnBox(HRGN region, RECT* box) {
    Region* r = AsRegion(region);
    if (!r || !box)
        return ERROR;
    *box = Bounds(r->rects);
    return RegionType(r->rects);
}

int SelectClipRgn(HDC hdc, HRGN region) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc)
        return ERROR;
    if (!region) {
        dc->state.clip.reset();
        return SIMPLEREGION;
    }
    Region* r = AsRegion(region);
    if (!r)
        return ERROR;
    dc->state.clip = r->rects;
    return RegionType(r->rects);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc)
        return ERROR;
    RECT cut = Normalized(ToDevice(dc->state, left, top), ToDevice(dc->state, right, bottom));
    std::vector<RECT> current;
    if (dc->state.clip) {
        current = *dc->state.clip;
    } else if (Framebuffer* f = dc->Surface()) {
        current.push_back(RECT{-dc->deviceOrigin.x, -dc->deviceOrigin.y,
                               f->width() - dc->deviceOrigin.x, f->height() - dc->deviceOrigin.y});
    }
    std::vector<RECT> out;
    for (const RECT& r : current) {
        RECT piece;
        if (Intersect(r, cut, &piece))
            out.push_back(piece);
    }
    dc->state.clip = out;
    return RegionType(out);
}

int GetClipBox(HDC hdc, RECT* box) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc || !box)
        return ERROR;
    Clip c = ClipOf(*dc);
    RECT b = c.bounds;
    if (b.left >= b.right || b.top >= b.bottom) {
        *box = RECT{};
        return NULLREGION;
    }
    POINT a = ToLogical(dc->state, b.left - dc->deviceOrigin.x, b.top - dc->deviceOrigin.y);
    POINT z = ToLogical(dc->state, b.right - dc->deviceOrigin.x, b.bottom - dc->deviceOrigin.y);
    *box = RECT{std::min(a.x, z.x), std::min(a.y, z.y), std::max(a.x, z.x), std::max(a.y, z.y)};
    return c.rects && c.rects->size() > 1 ? COMPLEXREGION : SIMPLEREGION;
}
