// The planetarium's main window: it owns the scene (the view state, the catalogues, the lists,
// the overlay blocks and the markers: scene/scene.h), the drawing objects and pictures, and
// routes the window's messages to the scene's rebuild, the painting and the navigation.
//
// Logical coordinates on its own device context: one unit per pixel, y upward, and (after the
// first paint) the origin at the client centre.
#pragma once

#include <memory>
#include <optional>

#include "platform/classlib/collection.h"
#include "platform/classlib/window.h"
#include "platform/gdi/gdi_object.h"
#include "platform/windef.h"
#include "resources/ids/commands.h"
#include "scene/layers.h"
#include "scene/map_state.h"
#include "scene/markers.h"
#include "scene/overlays.h"
#include "scene/rebuild.h"
#include "scene/scene.h"
#include "window/paint_overlays.h"

class ToolBar;
class DisplayList;

// The button bar's layout: the name of its "ToolBarData" resource (resources/toolbar.manifest;
// the words are resources/toolbar/zivira.words). An internal code word that the resource keeps.
inline constexpr const char* kMainToolBarLayout = "ZIVIRA";

// The deep-sky pictures: their resource names, and the kind letters that the first seven are
// drawn for, in the same order; every other kind (N, '*') gets the last, NEBULAE.
constexpr int kDeepSkyPictureCount = 8;
inline constexpr const char* kDeepSkyPictureNames[kDeepSkyPictureCount] = {
    "SPIRAL", "ELLIPTIC", "IRREGULAR", "PLANETAR", "DIFFUSE", "SPHERCOMP", "DIFFCOMP", "NEBULAE"};
inline constexpr char kDeepSkyPictureKinds[kDeepSkyPictureCount - 1] = {'S', 'E', 'I', 'P',
                                                                        'D', 'R', 'T'};

// Automatic animation runs on this window timer.
constexpr UINT kAnimationTimerId = 1;

class IdentifyPopup;
class CursorWindow;

class StarMapWindow : public Window {
  public:
    // Without `buttonBar` the window has no button bar (a map drawn for a file, where no bar
    // shows): its pictures are not even decoded.
    StarMapWindow(Window* parent, const char* title, bool buttonBar = true);
    ~StarMapWindow() override;

    LPCSTR GetClassName() override;
    void GetWindowClass(WNDCLASS& windowClass) override;
    void SetupWindow() override;
    // The paint step: PaintMap on the paint device context.
    void Paint(HDC dc, BOOL erase, PAINTSTRUCT& paint) override;
    const MessageTable& Messages() const override;

    // Has the scene recompute every enabled layer for the current view, sets the title and the
    // scroll thumbs, and has the whole client area repainted at once, erasing it first when
    // `eraseBackground`.
    void RebuildScene(bool eraseBackground);
    void UpdateScrollThumbs();

    // Switches the layers to `wanted`, allocating what a layer switched on needs and releasing
    // what a layer switched off held; then, if anything changed, rebuilds (erasing only when a
    // layer went off) and sounds the question beep. The layer dialog ends in this on OK.
    void ApplyLayerToggles(const LayerToggles& wanted);
    // The switch alone, without the rebuild and the beep: for a state set up before the first
    // rebuild (see AdjustStartState).
    LayerChange SwitchLayers(const LayerToggles& wanted);

    // The display's horizontal resolution, from which the scale follows.
    int ScreenWidth() const;

    // Navigation: the scroll bars, the keys, a double click, the two zoom commands.
    void WMHScroll(Message& msg);
    void WMVScroll(Message& msg);
    void WMKeyDown(Message& msg);
    void WMLButtonDblClk(Message& msg);
    void CMZoomOut(Message& msg);
    void CMZoomIn(Message& msg);
    // Help index (F1): the index of noxtel.hlp in the help viewer, beside the map.
    void CMHelpIndex(Message& msg);

    // A change of size: the button bar is laid out along the top again and the cursor window is
    // put back near the top right corner.
    void WMSize(Message& msg);
    // Sends the button bar the client rectangle to lay itself out in.
    void NotifyToolbarSize();
    // The button bar along the top of the client area (a child window, deleted with this one).
    ToolBar* MainToolBar() const { return mainToolBar_; }

    // The settings dialogs (settings_dialogs.cpp): place, layers, date, time, direction in
    // equatorial and in horizontal coordinates, and the About box.
    void CmLocation(Message& msg);
    void CmShow(Message& msg);
    void CmDate(Message& msg);
    void CmTime(Message& msg);
    void CmDirection(Message& msg);
    void CmHorizontal(Message& msg);
    void CmAbout(Message& msg);

    // Animation: one step of the date (the Manual command, Space, and every timer tick), and
    // automatic animation on and off (the Auto command, Ctrl+Space) on window timer 1 at
    // TimerSeconds x 1000 ms. A step recomputes and redraws only the Sun, Moon, planets and
    // horizon, and repaints without erasing.
    void AnimationStep();
    // The Interval command (Ctrl+I): the step and the period in the "INTERVAL" dialog.
    void CMInterval(Message& msg);
    void CMManual(Message& msg);
    void CMAuto(Message& msg);
    void WMTimer(Message& msg);
    // (Re)sets window timer 1 to the period TimerSeconds.
    void StartAnimationTimer();

    // The identification popup: shown while the right button is held, the mouse captured.
    void WMRButtonDown(Message& msg);
    void WMRButtonUp(Message& msg);
    void WMCaptureChanged(Message& msg);
    void WMActivate(Message& msg);
    // The popup while the right button is held, else null.
    const IdentifyPopup* ActivePopup() const { return activePopup_; }

    // The cursor position window (the Cursor position command, Ctrl+C) and what feeds it and
    // keeps it in place.
    void CMCursorPos(Message& msg);
    void WMMouseMove(Message& msg);
    void WMNCMouseMove(Message& msg);
    void WMMove(Message& msg);
    // Puts the cursor window back near the main window's top right corner and empties its line.
    void FollowMainWindow();
    // The cursor position window while it is switched on, else null.
    const CursorWindow* CursorWin() const { return cursorWin_; }

    // The scene the window shows; the tests and benches look into it. The view state is changed
    // from outside too (noxsky render's options, the tests).
    Scene& Sky() { return scene_; }
    const Scene& Sky() const { return scene_; }
    // The parts of the scene, as Scene has them (the paint tests put their own stars in).
    MapState& State() { return scene_.State(); }
    const MapState& State() const { return scene_.State(); }
    Collection& Stars() { return scene_.Stars(); }
    const Collection& Stars() const { return scene_.Stars(); }
    Collection* DeepSky() { return scene_.DeepSky(); }
    const Collection* DeepSky() const { return scene_.DeepSky(); }
    const OverlayBuffers& Buffers() const { return scene_.Buffers(); }
    BodyMarkers& Markers() { return scene_.Markers(); }
    const BodyMarkers& Markers() const { return scene_.Markers(); }

    // The state the window starts in: before the window is created, so that its first rebuild
    // and paint show it.
    void SetStartState(const StartState& start) { start_ = start; }

    // Colours the map for paper rather than the screen (the default): before the window is
    // created, so that its first paint is in the new colours. Remakes the pens and pictures.
    void SetChartStyle(ChartStyle style);
    ChartStyle Style() const { return style_; }

    // Keeps the window's next paint in `list` (a recording of the paint device context from the
    // erased client area on) instead of drawing it: before the window is created, so that the
    // chart that a program writes to a file is painted once, in the first rebuild. The client
    // area is left erased; later paints draw as ever. The list must outlast that paint.
    void RecordNextPaint(DisplayList* list) { recordNextPaint_ = list; }

    // The sky of the print style is white: the background is erased in the palette's sky.
    void WMEraseBkgnd(Message& msg);

  protected:
    // Called by SetupWindow after it has set the planetarium's start (view, place, the date and
    // time of the clock, every layer off) and the start state, and before the first rebuild, so
    // that a program that starts the window in yet another state has it rebuilt and painted
    // once. The default changes nothing.
    virtual void AdjustStartState() {}

  private:
    // Sets what start_ holds, before the first rebuild.
    void ApplyStartState();
    // Says in a message box which layer could not be switched on for want of memory.
    void ReportRefusedLayers(const LayerChange& change);
    // The pens and pictures of the chart style: the pictures as loaded, or their print forms.
    void MakePensAndPictures();
    // After a new date or time: a rebuild with erasing when a layer that moves with time shows.
    void RebuildForTime();
    // What the overlay painting draws from: the state, blocks, markers, pens, font and pictures.
    OverlayPaint Overlays() const;
    // Removes the popup (its window and object) and leaves the identifying state.
    void EndIdentification();
    void PaintMap(HDC dc);
    void PaintStars(HDC dc);
    void PaintStar(HDC dc, const StarItem& star);
    void PaintDeepSky(HDC dc);
    HBITMAP DeepSkyBitmap(char kind) const;

    // ---- What the window owns, in the order of its fields ----
    // The destructor puts the stock pen and font back into the window's own device context
    // (which may still hold the window's own); then the members go, last first, the pictures,
    // fonts and pens deleting their objects, and the scene its catalogues, lists and blocks.
    HINSTANCE instance_ = nullptr;
    Scene scene_; // view, place, layers, date, time and animation; the lists, blocks and markers
    OwnedPen gridPen_;
    OwnedPen eclipticPen_;
    OwnedPen horizonPen_;
    HFONT labelFont_ = nullptr; // the stock variable-pitch font: not owned, never deleted
    OwnedFont greekFont_;
    OwnedBitmap sunBitmap_;
    GdiObjectArray<HBITMAP, kMoonPictureCount> moonBitmaps_;  // in the order of MoonBitmapNames
    GdiObjectArray<HBITMAP, kPlanetCount + 1> planetBitmaps_; // 1..7; entry 0 unused
    GdiObjectArray<HBITMAP, kDeepSkyPictureCount> deepSkyBitmaps_; // as kDeepSkyPictureNames
    IdentifyPopup* activePopup_ = nullptr; // a child window: exists while rightButtonHeld_
    bool rightButtonHeld_ = false;
    CursorWindow* cursorWin_ = nullptr; // an owned window: exists while cursorShown_
    bool cursorShown_ = false;
    ToolBar* mainToolBar_ = nullptr; // a child window: the class library deletes it
    ChartStyle style_ = ChartStyle::Screen;
    DisplayList* recordNextPaint_ = nullptr;
    StartState start_;
};

// Sets the pixels of a star's dot at logical (x, y): colour by spectral letter (or the colour
// given), size by class.
void DrawStarDot(HDC dc, int x, int y, int starClass, char letter);
void DrawStarDot(HDC dc, int x, int y, int starClass, COLORREF colour);
// Puts a picture onto the sky with its lower left corner at logical (x, y), through a memory
// device context of its own: added onto the black sky (SRCPAINT), or a print picture
// multiplied into the white one (SRCAND).
void DrawPicture(HDC dc, HBITMAP bitmap, int x, int y, DWORD rop = SRCPAINT);
