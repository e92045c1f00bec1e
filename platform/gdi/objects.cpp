// The registry of live drawing objects and device contexts, the stock objects, and the calls
// that create, select and delete objects.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <utility>

#include "platform/gdi/gdi_internal.h"

namespace gdi_detail {
namespace {

struct Registry {
    std::unordered_set<Object*> objects;
    std::unordered_set<DeviceContext*> dcs;
    DeviceContext* lastDC = nullptr; // the DC found last: painting asks for the same one in a row
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

template <class T> T* MakeStock(T* object) {
    object->stock = true;
    TheRegistry().objects.insert(object);
    return object;
}

} // namespace

Object* Lookup(HGDIOBJ handle) {
    auto* o = static_cast<Object*>(handle);
    return o && TheRegistry().objects.count(o) ? o : nullptr;
}

DeviceContext* AsDC(HDC hdc) {
    auto* dc = reinterpret_cast<DeviceContext*>(hdc);
    Registry& r = TheRegistry();
    if (dc && dc == r.lastDC)
        return dc;
    if (!dc || !r.dcs.count(dc))
        return nullptr;
    r.lastDC = dc;
    return dc;
}

HGDIOBJ Register(Object* object) {
    TheRegistry().objects.insert(object);
    return object;
}

void Unregister(Object* object) {
    TheRegistry().objects.erase(object);
    delete object;
}

HDC RegisterDC(DeviceContext* dc) {
    TheRegistry().dcs.insert(dc);
    return reinterpret_cast<HDC>(dc);
}

void UnregisterDC(DeviceContext* dc) {
    Registry& r = TheRegistry();
    r.dcs.erase(dc);
    if (r.lastDC == dc)
        r.lastDC = nullptr;
    delete dc;
}

bool IsSelectedAnywhere(const Object* object) {
    auto uses = [object](const DCState& s) {
        return s.pen == object || s.brush == object || s.font == object || s.bitmap == object;
    };
    for (DeviceContext* dc : TheRegistry().dcs) {
        if (uses(dc->state) || dc->defaultBitmap == object)
            return true;
        for (const DCState& s : dc->saved)
            if (uses(s))
                return true;
    }
    return false;
}

void MakeSolid(Brush& b, COLORREF color) {
    b.log.lbStyle = BS_SOLID;
    b.log.lbColor = color;
    std::fill(std::begin(b.pattern), std::end(b.pattern), SolidPixel(color));
}

Pen* StockPen(int which) {
    auto make = [](int style, COLORREF color) {
        auto* p = new Pen;
        p->log.lopnStyle = UINT(style);
        p->log.lopnWidth = {1, 0};
        p->log.lopnColor = color;
        return MakeStock(p);
    };
    static Pen* white = make(PS_SOLID, RGB(255, 255, 255));
    static Pen* black = make(PS_SOLID, RGB(0, 0, 0));
    static Pen* none = make(PS_NULL, RGB(0, 0, 0));
    switch (which) {
    case WHITE_PEN:
        return white;
    case BLACK_PEN:
        return black;
    case NULL_PEN:
        return none;
    default:
        return nullptr;
    }
}

Brush* StockBrush(int which) {
    auto make = [](int grey) {
        auto* b = new Brush;
        if (grey < 0) {
            b->log.lbStyle = BS_NULL;
            b->hollow = true;
        } else {
            MakeSolid(*b, RGB(BYTE(grey), BYTE(grey), BYTE(grey)));
        }
        return MakeStock(b);
    };
    static Brush* brushes[] = {make(255), make(192), make(128), make(64), make(0), make(-1)};
    return which >= WHITE_BRUSH && which <= NULL_BRUSH ? brushes[which] : nullptr;
}

Font* StockFont(int which) {
    // The stock fonts are requests like any other; the text code decides which face and size
    // stand in for them (see text.cpp).
    auto make = [](int cell, int weight, BYTE pitch, const char* face) {
        auto* f = new Font;
        f->log.lfHeight = cell;
        f->log.lfWeight = weight;
        f->log.lfPitchAndFamily = pitch;
        std::strncpy(f->log.lfFaceName, face, LF_FACESIZE - 1);
        return MakeStock(f);
    };
    static Font* system = make(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    static Font* ansiVar = make(13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    static Font* ansiFixed = make(13, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
    static Font* oemFixed = make(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal");
    static Font* systemFixed = make(15, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys");
    switch (which) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
        return system;
    case ANSI_VAR_FONT:
        return ansiVar;
    case ANSI_FIXED_FONT:
        return ansiFixed;
    case OEM_FIXED_FONT:
        return oemFixed;
    case SYSTEM_FIXED_FONT:
        return systemFixed;
    default:
        return nullptr;
    }
}

} // namespace gdi_detail

using namespace gdi_detail;

HGDIOBJ GetStockObject(int which) {
    if (Pen* p = StockPen(which))
        return p;
    if (Brush* b = StockBrush(which))
        return b;
    if (Font* f = StockFont(which))
        return f;
    return nullptr;
}

std::size_t CountGdiObjectsForTesting() {
    const auto& objects = TheRegistry().objects;
    return std::size_t(
        std::count_if(objects.begin(), objects.end(), [](const Object* o) { return !o->stock; }));
}

bool IsOwnableGdiObject(HGDIOBJ handle) {
    const Object* o = Lookup(handle);
    return o != nullptr && !o->stock;
}

BOOL DeleteObject(HGDIOBJ handle) {
    Object* o = Lookup(handle);
    if (!o)
        return FALSE;
    if (o->stock)
        return TRUE;
    if (IsSelectedAnywhere(o))
        return FALSE;
    Unregister(o);
    return TRUE;
}

int GetObject(HGDIOBJ handle, int bytes, void* out) {
    Object* o = Lookup(handle);
    if (!o)
        return 0;
    auto copy = [&](const auto& value) {
        int size = int(sizeof(value));
        if (!out)
            return size;
        if (bytes < size)
            return 0;
        std::memcpy(out, &value, sizeof(value));
        return size;
    };
    switch (o->kind) {
    case Kind::Pen:
        return copy(static_cast<Pen*>(o)->log);
    case Kind::Brush:
        return copy(static_cast<Brush*>(o)->log);
    case Kind::Font:
        return copy(static_cast<Font*>(o)->log);
    case Kind::Bitmap: {
        auto* b = static_cast<Bitmap*>(o);
        BITMAP bm;
        bm.bmWidth = b->pixels.width();
        bm.bmHeight = b->pixels.height();
        bm.bmWidthBytes = b->pixels.width() * 4;
        return copy(bm);
    }
    case Kind::Region:
        return 0;
    }
    return 0;
}

BOOL UnrealizeObject(HGDIOBJ handle) {
    Brush* b = AsBrush(handle);
    if (!b)
        return FALSE;
    b->realized = false;
    return TRUE;
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    auto* p = new Pen;
    p->log.lopnStyle = UINT(style);
    p->log.lopnWidth = {std::max(width, 0), 0};
    p->log.lopnColor = color;
    return static_cast<HPEN>(Register(p));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    return pen ? CreatePen(int(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto* b = new Brush;
    MakeSolid(*b, color);
    return static_cast<HBRUSH>(Register(b));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    Bitmap* bm = AsBitmap(bitmap);
    if (!bm || bm->pixels.width() == 0 || bm->pixels.height() == 0)
        return nullptr;
    auto* b = new Brush;
    b->log.lbStyle = BS_PATTERN;
    b->log.lbHatch = reinterpret_cast<std::intptr_t>(bitmap);
    // A smaller bitmap repeats; the brush keeps its own copy, so the bitmap may be deleted.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            b->pattern[y * 8 + x] =
                bm->pixels.pixel(x % bm->pixels.width(), y % bm->pixels.height());
    return static_cast<HBRUSH>(Register(b));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush)
        return nullptr;
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL: {
        auto* b = new Brush;
        b->log.lbStyle = BS_NULL;
        b->hollow = true;
        return static_cast<HBRUSH>(Register(b));
    }
    case BS_PATTERN:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    default:
        return nullptr;
    }
}

HBITMAP CreateBitmapFromFramebuffer(const Framebuffer& pixels) {
    return CreateBitmapFromFramebuffer(Framebuffer(pixels));
}

HBITMAP CreateBitmapFromFramebuffer(Framebuffer&& pixels) {
    auto* b = new Bitmap;
    b->pixels = std::move(pixels);
    return static_cast<HBITMAP>(Register(b));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    // The platform answers a 1 x 1 bitmap for an empty size; huge sizes fail.
    if (width < 0 || height < 0 || std::int64_t(width) * height > (std::int64_t(1) << 26))
        return nullptr;
    auto* b = new Bitmap;
    b->pixels.resize(std::max(width, 1), std::max(height, 1));
    return static_cast<HBITMAP>(Register(b));
}

Framebuffer* GetBitmapFramebuffer(HBITMAP bitmap) {
    Bitmap* b = AsBitmap(bitmap);
    return b ? &b->pixels : nullptr;
}
