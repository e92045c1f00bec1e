// Painting of the overlay layers and the bodies: the grid lines, the ecliptic and the grid
// labels, the horizon with its cardinal letters, the Sun, the Moon and the planets, and the two
// erasing helpers of the animation step. These draw what the scene stored in the window's overlay
// blocks and markers and compute no position. Coordinates are the window's logical ones: origin
// at the client centre, y upward.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/windef.h"
#include "scene/overlays.h"

class MapState;
struct BodyMarkers;

// How a chart is coloured: for the screen (a black sky, the stars in the colours of their
// spectral letters, bright lines, labels and pictures) or for paper (a white sky, black stars,
// dark grey lines, dark labels, the pictures as dark negatives).
enum class ChartStyle { Screen, Print };

struct ChartPalette {
    COLORREF Sky;
    bool SpectralStars; // the stars in their spectral letters' colours, else all in Star
    COLORREF Star;
    COLORREF StarName, BodyLabel, GridLabel, Cardinal;
    COLORREF GridLine, Ecliptic, Horizon; // the pens
    // How a picture goes onto the sky: its colours added onto the black (SRCPAINT), or its
    // print form (PrintPicture) multiplied into the white (SRCAND).
    DWORD PictureRop;
};

const ChartPalette& PaletteFor(ChartStyle style);

// A picture drawn for the black sky made for paper: its black becomes white and every other
// pixel a grey as dark as the pixel is bright, so that the picture's shape and shading print.
// The caller owns the new bitmap; null when `picture` has no pixels.
HBITMAP PrintPicture(HBITMAP picture);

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
    // The label colours and the pictures' raster operation (the pens and pictures above are
    // made for the same palette).
    const ChartPalette& Palette = PaletteFor(ChartStyle::Screen);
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

// Draws the stored horizon and its letters in the sky's colour of the palette, removing them
// from the sky.
void EraseHorizon(HDC dc, const OverlayPaint& paint);
// Fills a rectangle in logical coordinates with the sky's colour (the stock black brush for the
// black sky).
void EraseRect(HDC dc, const RECT& rect, COLORREF sky = RGB(0, 0, 0));

// The resource names of the seven Moon pictures, in the order of the window's pictures: waxing
// crescent, half and gibbous, full, then waning gibbous, half and crescent.
constexpr int kMoonPictureCount = 7;
extern const char* const MoonBitmapNames[kMoonPictureCount];
// The Moon picture for a phase value, as an index into MoonBitmapNames (and MoonBitmaps), and its
// resource name.
int MoonBitmapIndex(float phase);
const char* MoonBitmapName(float phase);
