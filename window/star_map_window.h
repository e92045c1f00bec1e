// The planetarium's main window: it owns the view state, the catalogues, the scene lists, the
// overlay buffers, the drawing objects and pictures, and routes the window's messages to the
// rebuild, the painting and the navigation.
//
// Logical coordinates on its own device context: one unit per pixel, y upward, and (after the
// first paint) the origin at the client centre.
#pragma once

#include <memory>

#include "platform/classlib/collection.h"
#include "platform/classlib/window.h"
#include "platform/windef.h"
#include "scene/map_state.h"
#include "scene/markers.h"
#include "scene/overlays.h"
#include "scene/rebuild.h"

// The command identifiers shared by the menu, the accelerators and the toolbar.
enum : WORD {
    CM_HELPINDEX = 103,
    CM_ABOUT = 104,
    CM_SHOW = 105,
    CM_DATE = 106,
    CM_TIME = 107,
    CM_DIRECTION = 108,
    CM_INTERVAL = 110,
    CM_MANUAL = 111,
    CM_LOCATION = 112,
    CM_HORIZONTAL = 113,
    CM_AUTO = 114,
    CM_CURSORPOS = 115,
    CM_ZOOMOUT = 121,
    CM_ZOOMIN = 122,
};

// The six layer toggles in the order of MapState (and of the layer dialog's transfer block).
struct LayerToggles {
    WORD Signs = 0, Grid = 0, Horizon = 0, Planets = 0, SunMoon = 0, Messier = 0;
};

class StarMapWindow : public Window {
  public:
    StarMapWindow(Window* parent, const char* title);
    ~StarMapWindow() override;

    LPCSTR GetClassName() override;
    void GetWindowClass(WNDCLASS& windowClass) override;
    void SetupWindow() override;
    // The paint step: PaintMap on the paint device context.
    void Paint(HDC dc, BOOL erase, PAINTSTRUCT& paint) override;
    const MessageTable& Messages() const override;

    // Recomputes every enabled layer for the current view, sets the title and the scroll thumbs,
    // and has the whole client area repainted at once, erasing it first when `eraseBackground`.
    void RebuildScene(bool eraseBackground);
    void UpdateScrollThumbs();

    // Switches the layers to `wanted`, allocating what a layer switched on needs and releasing
    // what a layer switched off held; then, if anything changed, rebuilds (erasing only when a
    // layer went off) and sounds the question beep. The layer dialog ends in this on OK.
    void ApplyLayerToggles(const LayerToggles& wanted);

    // The display's horizontal resolution, from which the scale follows.
    int ScreenWidth() const;

    // Navigation: the scroll bars, the keys, a double click, the two zoom commands.
    void WMHScroll(Message& msg);
    void WMVScroll(Message& msg);
    void WMKeyDown(Message& msg);
    void WMLButtonDblClk(Message& msg);
    void CMZoomOut(Message& msg);
    void CMZoomIn(Message& msg);

    // ---- What the window owns, in the order of its fields ----
    HGLOBAL StarsResource = 0;
    Collection Stars{kStarsCapacity, kStarsDelta};
    MapState State;         // view, place, layer toggles, date, time and animation
    OverlayBuffers Buffers; // each block exists only while its layer is on
    HGLOBAL MessierResource = 0;
    std::unique_ptr<Collection> DeepSky; // exists only while State.ShowMessier is on
    HPEN GridPen = nullptr;
    HFONT LabelFont = nullptr; // the stock variable-pitch font, not owned
    HFONT GreekFont = nullptr;
    HPEN EclipticPen = nullptr;
    HPEN HorizonPen = nullptr;
    HBITMAP SunBitmap = nullptr;
    // MOON14, MOON12, MOON34, MOON, MOON_34, MOON_12, MOON_14
    HBITMAP MoonBitmaps[7] = {};
    // Mercury to Neptune at 1..7; entry 0 is unused.
    HBITMAP PlanetBitmaps[8] = {};
    // SPIRAL, ELLIPTIC, IRREGULAR, PLANETAR, DIFFUSE, SPHERCOMP, DIFFCOMP, NEBULAE
    HBITMAP DeepSkyBitmaps[8] = {};
    BodyMarkers Markers; // Sun, Moon, MoonPhase and the planets; all invisible at first
    bool RightButtonHeld = false;
    bool CursorShown = false;
    HINSTANCE Instance = nullptr;

  private:
    void PaintMap(HDC dc);
    void PaintStars(HDC dc);
    void PaintStar(HDC dc, const StarItem& star);
    void PaintDeepSky(HDC dc);
    HBITMAP DeepSkyBitmap(char kind) const;
};

// Sets the pixels of a star's dot at logical (x, y): colour by spectral letter, size by class.
void DrawStarDot(HDC dc, int x, int y, int starClass, char letter);
// Adds a picture onto the sky with its lower left corner at logical (x, y), through a memory
// device context of its own.
void DrawPicture(HDC dc, HBITMAP bitmap, int x, int y);
