// The contents of a display list, and the player that both the raster and the vector playback
// use. Internal to platform/gdi.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/recording.h"

namespace gdi_detail {

enum class CallKind : std::uint8_t {
    SetPixel,
    LineTo,
    Polyline,
    Rectangle,
    FillRect,
    FrameRect,
    PatBlt,
    BitBlt,
    StretchBlt,
    TextOut,
};

constexpr std::uint32_t kNone = 0xFFFFFFFF; // no object, or (a source) the recorded DC itself

inline bool operator==(const POINT& a, const POINT& b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator==(const SIZE& a, const SIZE& b) {
    return a.cx == b.cx && a.cy == b.cy;
}

// How a DC maps logical units to its pixels.
struct RecordedMapping {
    int mapMode = MM_TEXT;
    POINT windowOrg{}, viewportOrg{};
    SIZE windowExt{1, 1}, viewportExt{1, 1};
    POINT deviceOrigin{};
    bool operator==(const RecordedMapping&) const = default;
};

// A DC's state as a call was made: its objects and clip as indices into the list's copies.
struct RecordedState {
    RecordedMapping mapping;
    std::uint32_t pen = kNone, brush = kNone, font = kNone;
    std::uint32_t clip = kNone; // kNone: no clip region
    COLORREF textColor = 0, bkColor = 0;
    int bkMode = OPAQUE;
    UINT textAlign = 0;
    POINT position{}, brushOrg{};
    bool operator==(const RecordedState&) const = default;
};

struct RecordedCall {
    CallKind kind = CallKind::SetPixel;
    std::uint32_t state = 0;
    // The call's numbers as it was made: SetPixel, LineTo x y; Rectangle, FillRect, FrameRect
    // left top right bottom; PatBlt x y w h; BitBlt, StretchBlt x y w h sx sy sw sh; TextOut x y.
    int v[8] = {};
    // SetPixel: the colour; FillRect, FrameRect: the brush; Polyline: the first point; TextOut:
    // the first byte; BitBlt, StretchBlt: the source.
    std::uint32_t ref = 0;
    std::uint32_t count = 0; // Polyline: points; TextOut: bytes
    DWORD rop = 0;
};

// The source of a block transfer: a copy of its pixels (or the recorded DC's own) and how the
// source DC mapped them.
struct RecordedSource {
    std::uint32_t picture = kNone;
    RecordedMapping mapping;
};

} // namespace gdi_detail

struct DisplayList::Data {
    // The start picture: its size and format, and its pixels, or (a surface of one colour, as a
    // paint's erased area is) that colour alone.
    int width = 0, height = 0;
    Framebuffer::Format format = Framebuffer::Format::Rgb32;
    bool oneColour = false;
    std::uint32_t colour = 0;
    Framebuffer start; // when not of one colour
    std::vector<gdi_detail::RecordedCall> calls;
    std::vector<gdi_detail::RecordedState> states;
    std::vector<gdi_detail::Pen> pens;
    std::vector<gdi_detail::Brush> brushes;
    std::vector<gdi_detail::Font> fonts;
    std::vector<std::vector<RECT>> clips;
    std::vector<Framebuffer> pictures;
    std::vector<gdi_detail::RecordedSource> sources;
    std::vector<POINT> points;
    std::string bytes;
};

namespace gdi_detail {

// Whether `dc` can play `list`: it has pixels, and does not record into the list itself.
bool CanPlay(const DeviceContext* dc, const DisplayList::Data& list);

// The start picture made whole (one of one colour starts its palette with that colour).
Framebuffer StartPicture(const DisplayList::Data& list);

// Plays a list's calls into a DC with pixels: Apply sets the DC's state to a call's recorded one
// (with copies of the list's objects, made once), Call then makes the call through the drawing
// calls. The DC's own state is put back, and the copies deleted, when the player goes.
class ListPlayer {
  public:
    ListPlayer(HDC target, const DisplayList::Data& list);
    ~ListPlayer();
    ListPlayer(const ListPlayer&) = delete;
    ListPlayer& operator=(const ListPlayer&) = delete;

    DeviceContext& Target() const { return *dc_; }
    void Apply(const RecordedCall& call);
    void Call(const RecordedCall& call);
    // Both, for each call in turn.
    void PlayAll();

  private:
    HDC Source(std::uint32_t index);

    HDC target_;
    DeviceContext* dc_;
    const DisplayList::Data& list_;
    DCState saved_;
    POINT savedOrigin_{};
    std::vector<Pen*> pens_;
    std::vector<Brush*> brushes_;
    std::vector<Font*> fonts_;
    std::vector<HDC> sources_; // a memory DC a source picture, made when first used
    std::vector<HBITMAP> pictures_;
};

// The device pixels of the surface (the DC's origin applied) that `call`, in the DC's present
// state, may change; empty for a line or a text, which the vector playback keeps as such.
RECT CallArea(const DeviceContext& dc, const RecordedCall& call);

} // namespace gdi_detail
