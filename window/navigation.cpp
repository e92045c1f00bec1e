// Navigation: the scroll bars, the keys, a double click and the two zoom commands move or zoom
// the view through the view operations and then rebuild the scene with erasing. An input that
// is not acted on causes no rebuild.

#include <cstdint>

#include "astro/angles.h"
#include "platform/user/user.h"
#include "scene/projection.h"
#include "window/star_map_window.h"

namespace {

float Degrees(double degrees) {
    return float(DegToRad(degrees));
}

} // namespace

void StarMapWindow::WMLButtonDblClk(Message& msg) {
    const LPARAM point = msg.LParam;
    RECT client;
    GetClientRect(HWindow, &client);
    const PixelPoint centred =
        ClientToCentred(client.right, client.bottom, std::int16_t(GET_X_LPARAM(point)),
                        std::int16_t(GET_Y_LPARAM(point)));
    const PlanePoint plane{float(centred.X) / state_.ScaleX, float(centred.Y) / state_.ScaleY};
    const auto sky = Unproject(state_.SinCentreDec, state_.CosCentreDec, state_.CentreRA, plane);
    if (!sky)
        return;
    state_.SetView(sky->RA, sky->Dec, state_.Field, ScreenWidth());
    RebuildScene(true);
}

void StarMapWindow::WMVScroll(Message& msg) {
    const std::int16_t position = std::int16_t(LOWORD(DWORD(msg.LParam)));
    switch (msg.WParam) {
    case SB_LINEUP:
        state_.PanView(0.0f, Degrees(1.0));
        break;
    case SB_LINEDOWN:
        state_.PanView(0.0f, -Degrees(1.0));
        break;
    case SB_PAGEUP:
        state_.PanView(0.0f, state_.Field / 2.0f);
        break;
    case SB_PAGEDOWN:
        state_.PanView(0.0f, -state_.Field / 2.0f);
        break;
    case SB_THUMBPOSITION:
        state_.SetView(state_.CentreRA, Degrees(-position), state_.Field, ScreenWidth());
        break;
    default:
        return;
    }
    RebuildScene(true);
}

void StarMapWindow::WMHScroll(Message& msg) {
    const std::int16_t position = std::int16_t(LOWORD(DWORD(msg.LParam)));
    switch (msg.WParam) {
    case SB_LINEUP:
        state_.PanView(Degrees(1.0), 0.0f);
        break;
    case SB_LINEDOWN:
        state_.PanView(-Degrees(1.0), 0.0f);
        break;
    case SB_PAGEUP:
        state_.PanView(state_.Field / 2.0f, 0.0f);
        break;
    case SB_PAGEDOWN:
        state_.PanView(-state_.Field / 2.0f, 0.0f);
        break;
    case SB_THUMBPOSITION:
        state_.SetView(Degrees(360 - position), state_.CentreDec, state_.Field, ScreenWidth());
        break;
    default:
        return;
    }
    RebuildScene(true);
}

void StarMapWindow::WMKeyDown(Message& msg) {
    const WPARAM key = msg.WParam;
    const bool fine = GetAsyncKeyState(VK_SHIFT) != 0;
    const float s = fine ? Degrees(1.0) : state_.Field / 2.0f;
    const float f = fine ? 1.1f : 1.5f;
    switch (key) {
    case VK_UP:
        state_.PanView(0.0f, s);
        break;
    case VK_DOWN:
        state_.PanView(0.0f, -s);
        break;
    case VK_LEFT:
        state_.PanView(s, 0.0f);
        break;
    case VK_RIGHT:
        state_.PanView(-s, 0.0f);
        break;
    case VK_HOME:
        state_.PanView(s, s);
        break;
    case VK_PRIOR:
        state_.PanView(-s, s);
        break;
    case VK_END:
        state_.PanView(s, -s);
        break;
    case VK_NEXT:
        state_.PanView(-s, -s);
        break;
    case VK_ADD:
        state_.ZoomView(1.0f / f, ScreenWidth());
        break;
    case VK_SUBTRACT:
        state_.ZoomView(f, ScreenWidth());
        break;
    default:
        DefWndProc(msg);
        return;
    }
    RebuildScene(true);
}

void StarMapWindow::CMZoomOut(Message&) {
    SendMessage(HWindow, WM_KEYDOWN, VK_SUBTRACT, 0);
    SetFocus(HWindow);
}

void StarMapWindow::CMZoomIn(Message&) {
    SendMessage(HWindow, WM_KEYDOWN, VK_ADD, 0);
    SetFocus(HWindow);
}
