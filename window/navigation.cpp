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
    const auto sky = State().SkyAtPixels(float(centred.X), float(centred.Y));
    if (!sky)
        return;
    State().SetView(sky->RA, sky->Dec, State().Field(), ScreenWidth());
    RebuildScene(true);
}

void StarMapWindow::WMVScroll(Message& msg) {
    const std::int16_t position = std::int16_t(LOWORD(DWORD(msg.LParam)));
    switch (msg.WParam) {
    case SB_LINEUP:
        State().PanView(0.0f, Degrees(1.0));
        break;
    case SB_LINEDOWN:
        State().PanView(0.0f, -Degrees(1.0));
        break;
    case SB_PAGEUP:
        State().PanView(0.0f, State().Field() / 2.0f);
        break;
    case SB_PAGEDOWN:
        State().PanView(0.0f, -State().Field() / 2.0f);
        break;
    case SB_THUMBPOSITION:
        State().SetView(State().CentreRA(), Degrees(-position), State().Field(), ScreenWidth());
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
        State().PanView(Degrees(1.0), 0.0f);
        break;
    case SB_LINEDOWN:
        State().PanView(-Degrees(1.0), 0.0f);
        break;
    case SB_PAGEUP:
        State().PanView(State().Field() / 2.0f, 0.0f);
        break;
    case SB_PAGEDOWN:
        State().PanView(-State().Field() / 2.0f, 0.0f);
        break;
    case SB_THUMBPOSITION:
        State().SetView(Degrees(360 - position), State().CentreDec(), State().Field(),
                        ScreenWidth());
        break;
    default:
        return;
    }
    RebuildScene(true);
}

void StarMapWindow::WMKeyDown(Message& msg) {
    const WPARAM key = msg.WParam;
    const bool fine = GetAsyncKeyState(VK_SHIFT) != 0;
    const float s = fine ? Degrees(1.0) : State().Field() / 2.0f;
    const float f = fine ? 1.1f : 1.5f;
    switch (key) {
    case VK_UP:
        State().PanView(0.0f, s);
        break;
    case VK_DOWN:
        State().PanView(0.0f, -s);
        break;
    case VK_LEFT:
        State().PanView(s, 0.0f);
        break;
    case VK_RIGHT:
        State().PanView(-s, 0.0f);
        break;
    case VK_HOME:
        State().PanView(s, s);
        break;
    case VK_PRIOR:
        State().PanView(-s, s);
        break;
    case VK_END:
        State().PanView(s, -s);
        break;
    case VK_NEXT:
        State().PanView(-s, -s);
        break;
    case VK_ADD:
        State().ZoomView(1.0f / f, ScreenWidth());
        break;
    case VK_SUBTRACT:
        State().ZoomView(f, ScreenWidth());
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
