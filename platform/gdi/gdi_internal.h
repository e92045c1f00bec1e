// The drawing layer's own objects behind the opaque handles. Internal to platform/gdi.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/framebuffer.h"
#include "platform/gdi/gdi.h"

namespace gdi_detail {

enum class Kind { Pen, Brush, Font, Bitmap, Region };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;
};

struct Pen : Object {
    Pen() : Object(Kind::Pen) {}
    LOGPEN log;
};

struct Brush : Object {
    Brush() : Object(Kind::Brush) {}
    LOGBRUSH log;
    bool hollow = false;
    std::uint32_t pattern[64] = {}; // 8 x 8 pixels 0x00RRGGBB; a solid brush repeats one
    bool realized = false;          // the pattern's alignment is fixed once realized
    POINT alignment{};              // framebuffer pixel where pattern (0, 0) falls
    std::uint32_t At(int fx, int fy) const {
        return pattern[(((fy - alignment.y) & 7) << 3) | ((fx - alignment.x) & 7)];
    }
};

struct Font : Object {
    Font() : Object(Kind::Font) {}
    LOGFONT log;
    int raster = 0;             // the rasterizer's font handle; 0 until first used
    int emPixels = 0;           // the em height the rasterizer was asked for
    bool symbol = false;        // bytes map through the Symbol encoding, not Windows-1252
    bool symbolByBytes = false; // the font's own character map is the Symbol encoding
};

struct Bitmap : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    Framebuffer pixels;
    struct DeviceContext* selectedInto = nullptr;
};

struct Region : Object {
    Region() : Object(Kind::Region) {}
    std::vector<RECT> rects; // a union of non-empty rectangles
};

struct DCState {
    int mapMode = MM_TEXT;
    POINT windowOrg{};
    POINT viewportOrg{};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    Pen* pen = nullptr;
    Brush* brush = nullptr;
    Font* font = nullptr;
    Bitmap* bitmap = nullptr; // memory DCs only
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT position{};
    POINT brushOrg{};
    std::optional<std::vector<RECT>> clip; // device pixels; none: the whole surface
};

struct DeviceContext;

// A text as TextOut draws it, in device pixels of the DC's surface.
struct DrawnText {
    int Left = 0;     // where the pen starts
    int Baseline = 0; // the row of the baseline
    int Advance = 0;  // the width the text takes
    const Font* TextFont = nullptr;
    std::string_view Family; // the face the font was matched to
    std::string_view Bytes;  // the text as the program passed it
};

// What a device context draws, told as it draws it: the vector form of a line or a text, and
// the area of a call that may change any pixels (before it, then after it). The drawing calls
// tell a DC's listener and know nothing more of what it does; a DC without one just draws.
// Positions are device pixels of the surface (the DC's origin applied).
class DrawingListener {
  public:
    virtual ~DrawingListener() = default;
    // A segment from `from` to `to` (the end point not drawn) with the DC's pen.
    virtual void LineDrawn(const DeviceContext& dc, POINT from, POINT to) = 0;
    virtual void TextDrawn(const DeviceContext& dc, const DrawnText& text) = 0;
    // One pixel set from `before` to `after`.
    virtual void PixelSet(const DeviceContext& dc, int fx, int fy, std::uint32_t before,
                          std::uint32_t after) = 0;
    // The pixels of `area` (inside the surface) may change until the matching AreaChanged.
    virtual void AreaChanging(const DeviceContext& dc, const RECT& area) = 0;
    virtual void AreaChanged(const DeviceContext& dc) = 0;
};

struct DeviceContext {
    DCState state;
    std::vector<DCState> saved;
    bool memory = false;
    Framebuffer* external = nullptr;           // the framebuffer of a window DC
    std::unique_ptr<DrawingListener> listener; // told what is drawn, when there is one
    Bitmap* defaultBitmap = nullptr;           // the 1 x 1 bitmap a memory DC starts with
    POINT deviceOrigin{};

    Framebuffer* Surface() const {
        return memory ? (state.bitmap ? &state.bitmap->pixels : nullptr) : external;
    }
};

// Tells the DC's listener, if it has one, of a segment between two device points (before the
// DC's origin).
inline void TellLine(DeviceContext& dc, POINT from, POINT to) {
    if (dc.listener)
        dc.listener->LineDrawn(dc, POINT{from.x + dc.deviceOrigin.x, from.y + dc.deviceOrigin.y},
                               POINT{to.x + dc.deviceOrigin.x, to.y + dc.deviceOrigin.y});
}

// Handle checks: the object behind a handle, or nullptr when it is not a live one of that kind.
Object* Lookup(HGDIOBJ handle);
template <class T> T* As(HGDIOBJ handle, Kind kind) {
    Object* o = Lookup(handle);
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
inline Pen* AsPen(HGDIOBJ h) {
    return As<Pen>(h, Kind::Pen);
}
inline Brush* AsBrush(HGDIOBJ h) {
    return As<Brush>(h, Kind::Brush);
}
inline Font* AsFont(HGDIOBJ h) {
    return As<Font>(h, Kind::Font);
}
inline Bitmap* AsBitmap(HGDIOBJ h) {
    return As<Bitmap>(h, Kind::Bitmap);
}
inline Region* AsRegion(HGDIOBJ h) {
    return As<Region>(h, Kind::Region);
}
DeviceContext* AsDC(HDC hdc);

HGDIOBJ Register(Object* object); // takes ownership; answers the handle
void Unregister(Object* object);  // deletes it
HDC RegisterDC(DeviceContext* dc);
void UnregisterDC(DeviceContext* dc);
bool IsSelectedAnywhere(const Object* object);

// Tells the person running the program what could not be drawn (a font, a picture): one line on
// standard error under the running program's name.
void ReportProblem(const std::string& message);

Pen* StockPen(int which);
Brush* StockBrush(int which);
Font* StockFont(int which);
DCState DefaultState();

// Mapping from logical units to the DC's device pixels (before the device origin).
POINT ToDevice(const DCState& s, int x, int y);
POINT ToLogical(const DCState& s, int x, int y);
// A logical extent (dx, dy) in device pixels, keeping its sign.
POINT ExtentToDevice(const DCState& s, int dx, int dy);

// Whether a framebuffer pixel may be drawn: inside the surface and the clip.
struct Clip {
    const Framebuffer* surface = nullptr;
    const std::vector<RECT>* rects = nullptr; // framebuffer pixels; null: whole surface
    std::vector<RECT> storage;
    RECT bounds{}; // the surface cut to the clip's bounding box
    bool Allows(int fx, int fy) const;
};
Clip ClipOf(const DeviceContext& dc);
// Whether the clip lets a framebuffer pixel be drawn: Clip::Allows without building the clip for
// the usual cases (no clip region, or one rectangle).
bool PixelAllowed(const DeviceContext& dc, int fx, int fy);

// The area of a device rectangle that a drawing call may change, for the DC's listener: told
// before the call (the rectangle cut to the surface) and, as the object goes, after it. Does
// nothing for a DC without a listener.
class AreaChange {
  public:
    AreaChange(DeviceContext& dc, int left, int top, int right, int bottom);
    ~AreaChange();
    AreaChange(const AreaChange&) = delete;
    AreaChange& operator=(const AreaChange&) = delete;

  private:
    DeviceContext* dc_ = nullptr;
};

// The ternary raster operations that the drawing calls name, by their index (bits 16..23 of a
// raster-operation code): what a pixel becomes from the pattern P, the source S and the
// destination D.
enum RasterOp : std::uint8_t {
    kRopDestination = 0xAA, // D: the destination stays as it is
    kRopSourceCopy = 0xCC,  // S (SRCCOPY)
    kRopSourcePaint = 0xEE, // D | S (SRCPAINT)
    kRopPatternCopy = 0xF0, // P (PATCOPY)
};

std::uint32_t SolidPixel(COLORREF c);
// Evaluates ternary raster operation `index` on pattern, source and destination pixels.
std::uint32_t Ternary(std::uint8_t index, std::uint32_t p, std::uint32_t s, std::uint32_t d);

// Initialises a brush's pattern as one solid colour.
void MakeSolid(Brush& b, COLORREF color);

} // namespace gdi_detail
