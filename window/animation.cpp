// Animation: the date advanced by the interval (the Interval command, Ctrl+I, sets it), one step
// on demand (the Manual command, Space) or on window timer 1 (the Auto command, Ctrl+Space), and
// only what moves with the date redrawn:
// the old Sun, Moon and planet pictures and the old horizon are painted over in black, the
// moving layers recomputed, and the window repainted without erasing.
#include <algorithm>

#include "platform/user/user.h"
#include "scene/date_step.h"
#include "scene/scene.h"
#include "window/paint_overlays.h"
#include "window/settings_dialogs.h"
#include "window/star_map_window.h"

namespace {

// The pictures are squares of these sizes, drawn up and to the right from the marker's corner.
constexpr int kSunMoonPictureSize = 21;
constexpr int kPlanetPictureSize = 16;

// The rectangle, in logical coordinates (y upward), that covers a body's picture of `size`
// pixels at corner (x, y) with a margin of `margin`, and with `signs` also its name above it.
RECT BodyEraseRect(const BodyMarker& old, int size, int margin, bool signs) {
    const int x = old.X;
    const int y = old.Y;
    const int grow = signs ? 16 : 0;
    return RECT{x - margin - grow, y + size + grow, x + size, y - margin};
}

} // namespace

void StarMapWindow::AnimationStep() {
    AdvanceDate(State());

    // The old pictures and the old horizon of the layers that move with the date are painted
    // over in the sky's colour, then the scene recomputes those layers. The window's own device
    // context keeps the origin at the client centre and y upward, as painting left it.
    const LayerToggles moving = scene_.MovingLayers();
    const BodyMarkers old = scene_.Markers();
    const HDC dc = GetDC(HWindow);
    if (moving[Layer::Horizon])
        EraseHorizon(dc, Overlays());
    scene_.Rebuild();
    const bool signs = State().Shows(Layer::Signs);
    const COLORREF sky = PaletteFor(style_).Sky;
    if (moving[Layer::SunMoon]) {
        for (const BodyMarker* body : {&old.SunMarker, &old.MoonMarker})
            if (body->Visible)
                EraseRect(dc, BodyEraseRect(*body, kSunMoonPictureSize, 1, signs), sky);
    }
    if (moving[Layer::Planets]) {
        for (int i = 1; i <= kPlanetCount; ++i)
            if (old.PlanetMarkers[i].Visible)
                EraseRect(dc, BodyEraseRect(old.PlanetMarkers[i], kPlanetPictureSize, 0, signs),
                          sky);
    }
    ReleaseDC(HWindow, dc);

    InvalidateRect(HWindow, nullptr, FALSE);
    UpdateWindow(HWindow);
}

void StarMapWindow::CMManual(Message&) {
    AnimationStep();
}

void StarMapWindow::WMTimer(Message&) {
    // Whatever the timer's identifier: window timer 1 is the only one.
    AnimationStep();
}

void StarMapWindow::CMAuto(Message&) {
    if (State().Animating()) {
        State().SetAnimating(false);
        CheckMenuItem(GetMenu(HWindow), CM_AUTO, MF_BYCOMMAND | MF_UNCHECKED);
        KillTimer(HWindow, kAnimationTimerId);
    } else {
        // A timer that cannot be had is not reported: no ticks arrive, and the command switches
        // the state back as usual.
        State().SetAnimating(true);
        CheckMenuItem(GetMenu(HWindow), CM_AUTO, MF_BYCOMMAND | MF_CHECKED);
        StartAnimationTimer();
    }
}

void StarMapWindow::StartAnimationTimer() {
    // The period is 1..10 seconds; a value outside (set from outside the dialog) is kept within
    // it rather than ticking without pause.
    const UINT seconds = std::clamp<UINT>(State().TimerSeconds(), 1, 10);
    KillTimer(HWindow, kAnimationTimerId);
    SetTimer(HWindow, kAnimationTimerId, seconds * 1000u, nullptr);
}

void StarMapWindow::CMInterval(Message&) {
    IntervalTransfer transfer{};
    FillIntervalTransfer(State(), transfer);
    if (RunModal(this, MakeIntervalDialog(this, transfer)) != IDOK)
        return;
    ReadIntervalTransfer(transfer, State());
    // A running animation takes the new period at once; a stopped one stays stopped.
    if (State().Animating())
        StartAnimationTimer();
}
