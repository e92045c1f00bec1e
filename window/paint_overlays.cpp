#include "window/paint_overlays.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "scene/map_state.h"
#include "scene/markers.h"
#include "scene/overlays.h"

namespace {

// The screen's colours are the map's own; paper's keep each kind of line and label apart in
// darkness: black stars and names, dark grey grid lines, a darker ecliptic, a dark green horizon.
constexpr ChartPalette kScreenPalette{
    .Sky = RGB(0, 0, 0),
    .SpectralStars = true,
    .Star = RGB(255, 255, 255),
    .StarName = RGB(0, 255, 0),
    .BodyLabel = RGB(255, 255, 0),
    .GridLabel = RGB(0, 255, 255),
    .Cardinal = RGB(0, 255, 0),
    .GridLine = RGB(0, 127, 127),
    .Ecliptic = RGB(127, 127, 0),
    .Horizon = RGB(0, 127, 0),
    .PictureRop = SRCPAINT,
};
constexpr ChartPalette kPrintPalette{
    .Sky = RGB(255, 255, 255),
    .SpectralStars = false,
    .Star = RGB(0, 0, 0),
    .StarName = RGB(0, 0, 0),
    .BodyLabel = RGB(0, 0, 0),
    .GridLabel = RGB(64, 64, 64),
    .Cardinal = RGB(0, 80, 0),
    .GridLine = RGB(128, 128, 128),
    .Ecliptic = RGB(64, 64, 64),
    .Horizon = RGB(0, 96, 0),
    .PictureRop = SRCAND,
};
constexpr int kSunMoonPicture = 21;   // pixels square, drawn from the marker's corner
constexpr int kPlanetPicture = 16;    // pixels square, drawn from the marker's corner
constexpr int kSunMoonLabelRise = 22; // baseline one pixel above the 21-pixel pictures
constexpr int kPlanetLabelRise = 15;

void DrawPolyline(HDC dc, const PolylineRecord& record) {
    POINT points[kMaxPolylinePoints];
    const int count = record.count < 0                    ? 0
                      : record.count > kMaxPolylinePoints ? kMaxPolylinePoints
                                                          : record.count;
    for (int i = 0; i < count; ++i) {
        points[i] = POINT{record.points[i].x, record.points[i].y};
    }
    Polyline(dc, points, count);
}

void DrawPolylineSet(HDC dc, HGLOBAL block) {
    LockedBlock<const PolylineSet> set(block);
    if (!set) {
        return;
    }
    const int count = set->count > kMaxPolylines ? kMaxPolylines : set->count;
    for (int i = 0; i < count; ++i) {
        DrawPolyline(dc, set->lines[i]);
    }
}

void DrawPolylineBlock(HDC dc, HGLOBAL block) {
    LockedBlock<const PolylineRecord> record(block);
    if (record) {
        DrawPolyline(dc, *record);
    }
}

// The label style: the label font, baseline-centred, on a transparent background.
void SelectLabelStyle(HDC dc, const OverlayPaint& paint, COLORREF colour) {
    SelectObject(dc, paint.LabelFont);
    SetTextAlign(dc, TA_BASELINE | TA_CENTER);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
}

// The horizon line with pen `pen` and its visible letters in `colour`.
void DrawHorizon(HDC dc, const OverlayPaint& paint, HGDIOBJ pen, COLORREF colour) {
    SelectObject(dc, pen);
    DrawPolylineBlock(dc, paint.Buffers.HorizonBuffer);
    SelectLabelStyle(dc, paint, colour);
    LockedBlock<const CardinalBuffer> cardinals(paint.Buffers.CardinalBuffer);
    if (!cardinals) {
        return;
    }
    for (int k = 0; k < kCardinalCount; ++k) {
        if (cardinals->visible[k] != 0) {
            TextOut(dc, cardinals->points[k].x, cardinals->points[k].y, &cardinals->letters[k], 1);
        }
    }
}

// A picture added onto the sky from its corner at (x, y), through a memory device context made
// for this one picture.
void DrawPicture(HDC dc, HBITMAP bitmap, int x, int y, int size, DWORD rop) {
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(dc, x, y, size, size, memory, 0, 0, rop);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

void DrawBodyLabel(HDC dc, const BodyMarker& marker, int rise, const char* text) {
    TextOut(dc, marker.X, marker.Y + rise, text, int(std::strlen(text)));
}

} // namespace

const ChartPalette& PaletteFor(ChartStyle style) {
    return style == ChartStyle::Print ? kPrintPalette : kScreenPalette;
}

HBITMAP PrintPicture(HBITMAP picture) {
    const Framebuffer* source = GetBitmapFramebuffer(picture);
    if (source == nullptr || source->width() == 0 || source->height() == 0)
        return nullptr;
    Framebuffer print(source->width(), source->height());
    for (int y = 0; y < print.height(); ++y) {
        for (int x = 0; x < print.width(); ++x) {
            const std::uint32_t p = source->pixel(x, y);
            const std::uint32_t r = (p >> 16) & 0xFFu, g = (p >> 8) & 0xFFu, b = p & 0xFFu;
            // The brightness as the eye has it (so that a white core stands out of a magenta
            // disc), and no fainter than half the brightest channel (so that a dim blue
            // outline still prints).
            const std::uint32_t luma = (299 * r + 587 * g + 114 * b + 500) / 1000;
            const std::uint32_t grey = 0xFFu - std::max(luma, std::max({r, g, b}) / 2);
            print.setPixel(x, y, (grey << 16) | (grey << 8) | grey);
        }
    }
    return CreateBitmapFromFramebuffer(print);
}

void PaintGrid(HDC dc, const OverlayPaint& paint) {
    PaintGridLines(dc, paint);
    if (paint.State.Layers()[Layer::SunMoon] != 0 || paint.State.Layers()[Layer::Planets] != 0) {
        PaintEcliptic(dc, paint);
    }
    PaintGridLabels(dc, paint);
}

void PaintGridLines(HDC dc, const OverlayPaint& paint) {
    SelectObject(dc, paint.GridPen);
    DrawPolylineSet(dc, paint.Buffers.MeridiansBuffer);
    DrawPolylineSet(dc, paint.Buffers.ParallelsBuffer);
}

void PaintEcliptic(HDC dc, const OverlayPaint& paint) {
    SelectObject(dc, paint.EclipticPen);
    DrawPolylineBlock(dc, paint.Buffers.EclipticBuffer);
}

void PaintGridLabels(HDC dc, const OverlayPaint& paint) {
    SelectLabelStyle(dc, paint, paint.Palette.GridLabel);
    LockedBlock<const GridLabel> labels(paint.Buffers.GridLabelBuffer);
    if (!labels) {
        return;
    }
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = -kGridRowReach; row <= kGridRowReach; ++row) {
            for (int index : {HourLabelIndex(row, column), DegreeLabelIndex(column, row)}) {
                const GridLabel& label = labels[index];
                if (label.visible != 0) {
                    TextOut(dc, label.x, label.y, label.text, kGridLabelLength);
                }
            }
        }
    }
}

void PaintHorizon(HDC dc, const OverlayPaint& paint) {
    DrawHorizon(dc, paint, paint.HorizonPen, paint.Palette.Cardinal);
}

void EraseHorizon(HDC dc, const OverlayPaint& paint) {
    const COLORREF sky = paint.Palette.Sky;
    if (sky == RGB(0, 0, 0)) {
        DrawHorizon(dc, paint, GetStockObject(BLACK_PEN), sky);
        return;
    }
    const HPEN pen = CreatePen(PS_SOLID, 1, sky);
    DrawHorizon(dc, paint, pen, sky);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

void EraseRect(HDC dc, const RECT& rect, COLORREF sky) {
    if (sky == RGB(0, 0, 0)) {
        FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return;
    }
    const HBRUSH brush = CreateSolidBrush(sky);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

int MoonBitmapIndex(float phase) {
    const float v = phase;
    const float size = std::fabs(v);
    if (size > 0.875f) {
        return 3; // MOON
    }
    if (size > 0.625f) {
        return v > 0 ? 2 : 4; // MOON34, MOON_34
    }
    if (size > 0.375f) {
        return v > 0 ? 1 : 5; // MOON12, MOON_12
    }
    return v > 0 ? 0 : 6; // MOON14, MOON_14
}

const char* const MoonBitmapNames[kMoonPictureCount] = {"MOON14",  "MOON12",  "MOON34", "MOON",
                                                        "MOON_34", "MOON_12", "MOON_14"};

const char* MoonBitmapName(float phase) {
    return MoonBitmapNames[MoonBitmapIndex(phase)];
}

void PaintSun(HDC dc, const OverlayPaint& paint) {
    const BodyMarker& sun = paint.Markers.SunMarker;
    if (sun.Visible == 0) {
        return;
    }
    DrawPicture(dc, paint.SunBitmap, sun.X, sun.Y, kSunMoonPicture, paint.Palette.PictureRop);
    if (paint.State.Layers()[Layer::Signs] != 0) {
        DrawBodyLabel(dc, sun, kSunMoonLabelRise, "Sun");
    }
}

void PaintMoon(HDC dc, const OverlayPaint& paint) {
    const BodyMarker& moon = paint.Markers.MoonMarker;
    if (moon.Visible == 0) {
        return;
    }
    DrawPicture(dc, paint.MoonBitmaps[MoonBitmapIndex(paint.Markers.MoonPhase)], moon.X, moon.Y,
                kSunMoonPicture, paint.Palette.PictureRop);
    if (paint.State.Layers()[Layer::Signs] != 0) {
        DrawBodyLabel(dc, moon, kSunMoonLabelRise, "Moon");
    }
}

void PaintPlanets(HDC dc, const OverlayPaint& paint) {
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ previous = SelectObject(memory, paint.PlanetBitmaps[1]);
    for (int planet = 1; planet <= kPlanetCount; ++planet) {
        const BodyMarker& marker = paint.Markers.PlanetMarkers[planet];
        if (marker.Visible == 0) {
            continue;
        }
        SelectObject(memory, paint.PlanetBitmaps[planet]);
        BitBlt(dc, marker.X, marker.Y, kPlanetPicture, kPlanetPicture, memory, 0, 0,
               paint.Palette.PictureRop);
        if (paint.State.Layers()[Layer::Signs] != 0) {
            DrawBodyLabel(dc, marker, kPlanetLabelRise, PlanetLabels[planet]);
        }
    }
    SelectObject(memory, previous);
    DeleteDC(memory);
}
