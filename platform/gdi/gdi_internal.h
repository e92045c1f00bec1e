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

// A number no other object made in this process has: kept across copies, so that a copy of an
// object can be told to be one.
inline std::uint64_t NextObjectSerial() {
    static std::uint64_t last = 0;
    return ++last;
}

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;
    std::uint64_t serial = NextObjectSerial();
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

// What a recording device context does with the drawing calls made on it: it keeps each, with
// the state it depends on, in a display list instead of drawing it (recording_dc.cpp). Each
// answers as the drawing call would. The drawing calls (drawing_calls.cpp) hand a call to the
// DC's recorder when it has one and draw it otherwise.
class CallRecorder {
  public:
    virtual ~CallRecorder() = default;
    virtual COLORREF SetPixel(DeviceContext& dc, int x, int y, COLORREF color) = 0;
    virtual BOOL LineTo(DeviceContext& dc, int x, int y) = 0;
    virtual BOOL Polyline(DeviceContext& dc, const POINT* points, int count) = 0;
    virtual BOOL Rectangle(DeviceContext& dc, int left, int top, int right, int bottom) = 0;
    // FillRect, or FrameRect when `frame`.
    virtual int FillRect(DeviceContext& dc, const RECT* rect, HBRUSH brush, bool frame) = 0;
    virtual BOOL PatBlt(DeviceContext& dc, int x, int y, int width, int height, DWORD rop) = 0;
    // BitBlt and StretchBlt (`stretch`).
    virtual BOOL Blt(DeviceContext& dc, int x, int y, int width, int height, HDC source, int sx,
                     int sy, int sw, int sh, DWORD rop, bool stretch) = 0;
    virtual BOOL TextOut(DeviceContext& dc, int x, int y, LPCSTR text, int length) = 0;
    // Whether the calls go into the display list of `contents` (DisplayList::Data).
    virtual bool RecordsInto(const void* contents) const = 0;
};

struct DeviceContext {
    DCState state;
    std::vector<DCState> saved;
    bool memory = false;
    Framebuffer* external = nullptr;        // the framebuffer of a window DC
    std::unique_ptr<CallRecorder> recorder; // a recording DC's: its calls go to a display list
    Bitmap* defaultBitmap = nullptr;        // the 1 x 1 bitmap a memory DC starts with
    POINT deviceOrigin{};

    Framebuffer* Surface() const {
        return memory ? (state.bitmap ? &state.bitmap->pixels : nullptr) : external;
    }
};

// The drawing calls as they draw into a DC's pixels (draw.cpp, text.cpp), answering as the
// calls of gdi.h do (a null DC is a bad handle).
COLORREF RasterSetPixel(DeviceContext* dc, int x, int y, COLORREF color);
BOOL RasterLineTo(DeviceContext* dc, int x, int y);
BOOL RasterPolyline(DeviceContext* dc, const POINT* points, int count);
BOOL RasterRectangle(DeviceContext* dc, int left, int top, int right, int bottom);
int RasterFillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int RasterFrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL RasterPatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL RasterStretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                      int sourceWidth, int sourceHeight, DWORD rop);
BOOL RasterTextOut(DeviceContext* dc, int x, int y, LPCSTR text, int length);

// Where TextOut puts a text with the DC's font, alignment and mapping: device pixels of the DC
// (before its origin).
struct TextLayout {
    Font* font = nullptr; // the DC's font, opened
    int left = 0;         // where the pen starts
    int baseline = 0;     // the row of the baseline
    int advance = 0;      // the width the text takes
    int ascent = 0, descent = 0;
    int nextX = 0;                // with TA_UPDATECP: the logical x the current position moves to
    std::string family;           // the face the font was matched to
    const void* glyphs = nullptr; // the rendered text (text.cpp's)
};
// False when the DC's font cannot be opened.
bool LayOutText(DeviceContext& dc, int x, int y, const char* text, int length, TextLayout& out);
// The two steps of TextOut's drawing: the opaque background box, and the glyphs' ink.
void PaintTextBackground(DeviceContext& dc, const TextLayout& layout);
void PaintTextInk(DeviceContext& dc, const TextLayout& layout);

// Whether the DC has a pen that draws (lines are drawn with it).
bool CanDrawLines(const DeviceContext& dc);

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

// The ternary raster operations that the drawing calls name, by their index (bits 16..23 of a
// raster-operation code): what a pixel becomes from the pattern P, the source S and the
// destination D.
enum RasterOp : std::uint8_t {
    kRopDestination = 0xAA, // D: the destination stays as it is
    kRopSourceCopy = 0xCC,  // S (SRCCOPY)
    kRopSourcePaint = 0xEE, // D | S (SRCPAINT)
    kRopPatternCopy = 0xF0, // P (PATCOPY)
};

// Whether ternary raster operation `index` reads the pattern, or the source.
inline bool UsesPattern(std::uint8_t index) {
    return ((index >> 4) & 0x0F) != (index & 0x0F);
}
inline bool UsesSource(std::uint8_t index) {
    return ((index >> 2) & 0x33) != (index & 0x33);
}

std::uint32_t SolidPixel(COLORREF c);
// Evaluates ternary raster operation `index` on pattern, source and destination pixels.
std::uint32_t Ternary(std::uint8_t index, std::uint32_t p, std::uint32_t s, std::uint32_t d);

// Initialises a brush's pattern as one solid colour.
void MakeSolid(Brush& b, COLORREF color);

} // namespace gdi_detail
