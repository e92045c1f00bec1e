// Painting of the overlay layers and the bodies: the grid lines, the ecliptic and the grid
// labels, the horizon with its cardinal letters, the Sun, the Moon and the planets, and the two
// erasing helpers of the animation step. These draw what the scene stored in the window's overlay
// blocks and markers and compute no position. Coordinates are the window's logical ones: origin
// at the client centre, y upward.
#pragma once

#include "platform/windef.h"
#include "scene/overlays.h"

struct MapState;
struct BodyMarkers;

// What these steps draw from: the toggles, the overlay blocks and markers of the last rebuild,
// and the window's pens, label font and pictures. The window hands out one for each paint.
struct OverlayPaint {
    const MapState& State;
    OverlayBuffers Buffers;
    const BodyMarkers& Markers;
    HPEN GridPen;
    HPEN EclipticPen;
    HPEN HorizonPen;
    HFONT LabelFont;
    HBITMAP SunBitmap;
    const HBITMAP* MoonBitmaps;   // in the order of MoonBitmapNames
    const HBITMAP* PlanetBitmaps; // 1..7; entry 0 unused
};

// The steps of the paint, in the order the map is drawn (grid, horizon; then after the deep-sky
// icons, the Sun, the Moon and the planets).
void PaintGrid(HDC dc, const OverlayPaint& paint);
void PaintGridLines(HDC dc, const OverlayPaint& paint);
void PaintEcliptic(HDC dc, const OverlayPaint& paint);
void PaintGridLabels(HDC dc, const OverlayPaint& paint);
void PaintHorizon(HDC dc, const OverlayPaint& paint);
void PaintSun(HDC dc, const OverlayPaint& paint);
void PaintMoon(HDC dc, const OverlayPaint& paint);
void PaintPlanets(HDC dc, const OverlayPaint& paint);

// Draws the stored horizon and its letters in black, removing them from the black sky.
void EraseHorizon(HDC dc, const OverlayPaint& paint);
// Fills a rectangle in logical coordinates with the stock black brush.
void EraseRect(HDC dc, const RECT& rect);

// The resource names of the seven Moon pictures, in the order of the window's pictures: waxing
// crescent, half and gibbous, full, then waning gibbous, half and crescent.
constexpr int kMoonPictureCount = 7;
extern const char* const MoonBitmapNames[kMoonPictureCount];
// The Moon picture for a phase value, as an index into MoonBitmapNames (and MoonBitmaps), and its
// resource name.
int MoonBitmapIndex(float phase);
const char* MoonBitmapName(float phase);
