#include "window/star_map_window.h"

#include <ctime>

#include "astro/angles.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "scene/catalogue.h"
#include "scene/layers.h"
#include "scene/title.h"
#include "window/paint_overlays.h"

namespace {

constexpr const char* kDeepSkyNames[8] = {"SPIRAL",  "ELLIPTIC",  "IRREGULAR", "PLANETAR",
                                          "DIFFUSE", "SPHERCOMP", "DIFFCOMP",  "NEBULAE"};

} // namespace

StarMapWindow::StarMapWindow(Window* parent, const char* title) : Window(parent, title) {
    Attr.Style |= WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN;
    Instance = GetProgramInstance();

    StarsResource = LoadStarsResource(Instance);
    MessierResource = LoadMessierResource(Instance);

    GridPen = CreatePen(PS_SOLID, 1, RGB(0, 127, 127));
    EclipticPen = CreatePen(PS_SOLID, 1, RGB(127, 127, 0));
    HorizonPen = CreatePen(PS_SOLID, 1, RGB(0, 127, 0));
    LabelFont = HFONT(GetStockObject(ANSI_VAR_FONT));
    GreekFont = CreateFont(0, 0, 0, 0, 400, 0, 0, 0, SYMBOL_CHARSET, OUT_TT_PRECIS, CLIP_TT_ALWAYS,
                           PROOF_QUALITY, 4, "Symbol");

    SunBitmap = LoadBitmap(Instance, "SUN");
    for (int i = 0; i < kMoonPictureCount; ++i)
        MoonBitmaps[i] = LoadBitmap(Instance, MoonBitmapNames[i]);
    for (int i = 0; i < 8; ++i)
        DeepSkyBitmaps[i] = LoadBitmap(Instance, kDeepSkyNames[i]);
    for (int i = 1; i <= kPlanetCount; ++i)
        PlanetBitmaps[i] = LoadBitmap(Instance, PlanetBitmapNames[i]);

    State.ShowSigns = State.ShowGrid = State.ShowHorizon = 0;
    State.ShowPlanets = State.ShowSunMoon = State.ShowMessier = 0;

    // The date and time of the system clock, seconds dropped.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    State.Year = WORD(local.tm_year + 1900);
    State.Month = WORD(local.tm_mon + 1);
    State.Day = WORD(local.tm_mday);
    State.Hour = WORD(local.tm_hour);
    State.Minute = WORD(local.tm_min);

    State.StepYears = 0;
    State.StepMonths = 0;
    State.StepDays = 1;
    State.Animating = false;
    RightButtonHeld = false;
    CursorShown = false;
    State.TimerSeconds = 1;
}

StarMapWindow::~StarMapWindow() {
    FreeResource(StarsResource);
    FreeResource(MessierResource);

    Stars.FreeAll();
    DeepSky.reset();
    FreeGridBuffers(Buffers);
    FreeHorizonBuffers(Buffers);

    // The window's own device context keeps the last pen and font that painting selected; put
    // the stock ones back so that the window's own can be deleted.
    if (HWindow) {
        HDC dc = GetDC(HWindow);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        ReleaseDC(HWindow, dc);
    }
    DeleteObject(GreekFont);
    DeleteObject(HorizonPen);
    DeleteObject(EclipticPen);
    DeleteObject(GridPen);
    DeleteObject(SunBitmap);
    for (HBITMAP bitmap : MoonBitmaps)
        DeleteObject(bitmap);
    for (HBITMAP bitmap : DeepSkyBitmaps)
        DeleteObject(bitmap);
    for (int i = 7; i >= 1; --i)
        DeleteObject(PlanetBitmaps[i]);

    MessageBeep(MB_ICONASTERISK);
}

LPCSTR StarMapWindow::GetClassName() {
    return "ZORUVUVIR";
}

void StarMapWindow::GetWindowClass(WNDCLASS& windowClass) {
    Window::GetWindowClass(windowClass);
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC;
    windowClass.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    windowClass.hIcon = LoadIcon(Instance, "DOZ");
    windowClass.hCursor = LoadCursor(Instance, "SCOPE");
    windowClass.lpszMenuName = "NOXMENU";
}

int StarMapWindow::ScreenWidth() const {
    const HDC dc = GetDC(HWindow);
    const int width = GetDeviceCaps(dc, HORZRES);
    ReleaseDC(HWindow, dc);
    return width;
}

void StarMapWindow::SetupWindow() {
    Window::SetupWindow();
    const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));

    State.SetView(float(DegToRad(195.0)), float(DegToRad(55.0)), float(DegToRad(30.0)),
                  ScreenWidth());
    State.Longitude = float(DegToRad(15.0 * JoinAngle(2, 2, 0.0)));
    State.Latitude = float(DegToRad(JoinAngle(59, 56, 0.0)));

    const HDC dc = GetDC(HWindow);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 2, 2);
    SetViewportExt(dc, 2, -2);
    ReleaseDC(HWindow, dc);

    SetScrollRange(HWindow, SB_HORZ, 0, 360, FALSE);
    SetScrollRange(HWindow, SB_VERT, -89, 89, FALSE);
    SetCursor(previous);

    RebuildScene(true);
    MessageBeep(MB_ICONEXCLAMATION);
}

void StarMapWindow::UpdateScrollThumbs() {
    const ScrollThumbs thumbs = ThumbsFor(State);
    SetScrollPos(HWindow, SB_HORZ, thumbs.Horizontal, TRUE);
    SetScrollPos(HWindow, SB_VERT, thumbs.Vertical, TRUE);
}

void StarMapWindow::RebuildScene(bool eraseBackground) {
    const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    UpdateScrollThumbs();
    SetWindowText(HWindow, BuildTitle(State).c_str());

    RebuildStars(State, StarsResource, Stars);
    if (State.ShowGrid)
        ComputeGrid(State, Buffers);
    if (State.ShowHorizon)
        ComputeHorizon(State, Buffers);
    if (State.ShowSunMoon)
        ComputeSunMoonMarkers(State, Markers);
    if (State.ShowPlanets)
        ComputePlanetMarkers(State, Markers);
    if (State.ShowMessier && DeepSky)
        RebuildDeepSky(State, MessierResource, *DeepSky);

    SetCursor(previous);
    InvalidateRect(HWindow, nullptr, eraseBackground ? TRUE : FALSE);
    UpdateWindow(HWindow);
}

void StarMapWindow::ApplyLayerToggles(const LayerToggles& wanted) {
    const MapState before = State;
    State.ShowSigns = wanted.Signs;
    State.ShowGrid = wanted.Grid;
    State.ShowHorizon = wanted.Horizon;
    State.ShowPlanets = wanted.Planets;
    State.ShowSunMoon = wanted.SunMoon;
    State.ShowMessier = wanted.Messier;
    const LayerChange change = ApplyLayerChanges(before, State, Buffers);
    if (change.MessierOn)
        DeepSky = std::make_unique<Collection>(kDeepSkyCapacity, kDeepSkyDelta);
    if (change.MessierOff)
        DeepSky.reset();
    if (change.Added || change.Removed) {
        RebuildScene(change.Removed);
        MessageBeep(MB_ICONQUESTION);
    }
}

void StarMapWindow::Paint(HDC dc, BOOL, PAINTSTRUCT&) {
    PaintMap(dc);
}

const MessageTable& StarMapWindow::Messages() const {
    static const MessageTable table(
        &Window::Messages(), {
                                 OnMessage(WM_HSCROLL, &StarMapWindow::WMHScroll),
                                 OnMessage(WM_VSCROLL, &StarMapWindow::WMVScroll),
                                 OnMessage(WM_KEYDOWN, &StarMapWindow::WMKeyDown),
                                 OnMessage(WM_LBUTTONDBLCLK, &StarMapWindow::WMLButtonDblClk),
                                 OnCommand(CM_ZOOMOUT, &StarMapWindow::CMZoomOut),
                                 OnCommand(CM_ZOOMIN, &StarMapWindow::CMZoomIn),
                             });
    return table;
}
