#include "window/star_map_window.h"

#include <utility>

#include "astro/angles.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/recording.h"
#include "platform/help/help.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "scene/layers.h"
#include "scene/title.h"
#include "toolbar/toolbar.h"
#include "window/paint_overlays.h"

StarMapWindow::StarMapWindow(Window* parent, const char* title, bool buttonBar)
    : Window(parent, title), instance_(GetProgramInstance()), scene_(instance_) {
    Attr.Style |= WS_VSCROLL | WS_HSCROLL | WS_CLIPCHILDREN;
    // Without its layout the bar's creation fails, and with it the window's.
    if (buttonBar)
        mainToolBar_ = ToolBar::Make(this, kMainToolBarLayout, PlacementTop);

    labelFont_ = HFONT(GetStockObject(ANSI_VAR_FONT));
    greekFont_.reset(CreateFont(0, 0, 0, 0, 400, 0, 0, 0, SYMBOL_CHARSET, OUT_TT_PRECIS,
                                CLIP_TT_ALWAYS, PROOF_QUALITY, 4, "Symbol"));
    MakePensAndPictures();

    rightButtonHeld_ = false;
    cursorShown_ = false;
}

StarMapWindow::~StarMapWindow() {
    // The window's own device context keeps the last pen and font that painting selected; put
    // the stock ones back so that the window's own can be deleted when the members go.
    if (HWindow) {
        HDC dc = GetDC(HWindow);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        ReleaseDC(HWindow, dc);
    }

    MessageBeep(MB_ICONASTERISK);
}

LPCSTR StarMapWindow::GetClassName() {
    return "ZORUVUVIR";
}

void StarMapWindow::GetWindowClass(WNDCLASS& windowClass) {
    Window::GetWindowClass(windowClass);
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC;
    windowClass.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    windowClass.hIcon = LoadIcon(instance_, "DOZ");
    windowClass.hCursor = LoadCursor(instance_, "SCOPE");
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

    scene_.SetStartView(ScreenWidth());

    const HDC dc = GetDC(HWindow);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 2, 2);
    SetViewportExt(dc, 2, -2);
    ReleaseDC(HWindow, dc);

    SetScrollRange(HWindow, SB_HORZ, kHorizontalThumbLow, kHorizontalThumbHigh, FALSE);
    SetScrollRange(HWindow, SB_VERT, kVerticalThumbLow, kVerticalThumbHigh, FALSE);
    SetCursor(previous);

    ApplyStartState();
    AdjustStartState();
    RebuildScene(true);
    MessageBeep(MB_ICONEXCLAMATION);
}

void StarMapWindow::ApplyStartState() {
    ReportRefusedLayers(scene_.ApplyStart(start_, ScreenWidth()));
}

void StarMapWindow::UpdateScrollThumbs() {
    const ScrollThumbs thumbs = ThumbsFor(State());
    SetScrollPos(HWindow, SB_HORZ, thumbs.Horizontal, TRUE);
    SetScrollPos(HWindow, SB_VERT, thumbs.Vertical, TRUE);
}

void StarMapWindow::RebuildScene(bool eraseBackground) {
    const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    UpdateScrollThumbs();
    SetWindowText(HWindow, BuildTitle(State()).c_str());
    scene_.Rebuild();

    SetCursor(previous);
    InvalidateRect(HWindow, nullptr, eraseBackground ? TRUE : FALSE);
    UpdateWindow(HWindow);
}

void StarMapWindow::ApplyLayerToggles(const LayerToggles& wanted) {
    const LayerChange change = SwitchLayers(wanted);
    if (change.Added || change.Removed) {
        RebuildScene(change.Removed);
        MessageBeep(MB_ICONQUESTION);
    }
}

LayerChange StarMapWindow::SwitchLayers(const LayerToggles& wanted) {
    const LayerChange change = scene_.SwitchLayers(wanted);
    ReportRefusedLayers(change);
    return change;
}

void StarMapWindow::ReportRefusedLayers(const LayerChange& change) {
    // A layer whose blocks could not be allocated stays off; the person hears why.
    if (change.GridRefused)
        MessageBox(HWindow, "There is not enough memory for the coordinate grid; it stays off.",
                   "Show", MB_OK | MB_ICONEXCLAMATION);
    if (change.HorizonRefused)
        MessageBox(HWindow, "There is not enough memory for the horizon; it stays off.", "Show",
                   MB_OK | MB_ICONEXCLAMATION);
}

void StarMapWindow::CMHelpIndex(Message&) {
    // A missing or damaged help file is said in a message box; the map goes on either way.
    WinHelp(HWindow, "noxtel.hlp", HELP_INDEX, 0);
}

void StarMapWindow::Paint(HDC dc, BOOL, PAINTSTRUCT&) {
    DisplayList* const list = std::exchange(recordNextPaint_, nullptr);
    const bool recording = list && SetDCRecording(dc, list);
    PaintMap(dc);
    if (recording)
        SetDCRecording(dc, nullptr);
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
                                 OnCommand(CM_INTERVAL, &StarMapWindow::CMInterval),
                                 OnCommand(CM_MANUAL, &StarMapWindow::CMManual),
                                 OnCommand(CM_AUTO, &StarMapWindow::CMAuto),
                                 OnMessage(WM_TIMER, &StarMapWindow::WMTimer),
                                 OnMessage(WM_RBUTTONDOWN, &StarMapWindow::WMRButtonDown),
                                 OnMessage(WM_RBUTTONUP, &StarMapWindow::WMRButtonUp),
                                 OnMessage(WM_CAPTURECHANGED, &StarMapWindow::WMCaptureChanged),
                                 OnMessage(WM_ACTIVATE, &StarMapWindow::WMActivate),
                                 OnCommand(CM_CURSORPOS, &StarMapWindow::CMCursorPos),
                                 OnMessage(WM_MOUSEMOVE, &StarMapWindow::WMMouseMove),
                                 OnMessage(WM_NCMOUSEMOVE, &StarMapWindow::WMNCMouseMove),
                                 OnMessage(WM_MOVE, &StarMapWindow::WMMove),
                                 OnMessage(WM_SIZE, &StarMapWindow::WMSize),
                                 OnMessage(WM_ERASEBKGND, &StarMapWindow::WMEraseBkgnd),
                                 OnCommand(CM_HELPINDEX, &StarMapWindow::CMHelpIndex),
                                 OnCommand(CM_LOCATION, &StarMapWindow::CmLocation),
                                 OnCommand(CM_SHOW, &StarMapWindow::CmShow),
                                 OnCommand(CM_DATE, &StarMapWindow::CmDate),
                                 OnCommand(CM_TIME, &StarMapWindow::CmTime),
                                 OnCommand(CM_DIRECTION, &StarMapWindow::CmDirection),
                                 OnCommand(CM_HORIZONTAL, &StarMapWindow::CmHorizontal),
                                 OnCommand(CM_ABOUT, &StarMapWindow::CmAbout),
                             });
    return table;
}

void StarMapWindow::SetChartStyle(ChartStyle style) {
    if (style == style_)
        return;
    style_ = style;
    MakePensAndPictures();
}

void StarMapWindow::MakePensAndPictures() {
    const ChartStyle style = style_;
    const ChartPalette& palette = PaletteFor(style);
    gridPen_.reset(CreatePen(PS_SOLID, 1, palette.GridLine));
    eclipticPen_.reset(CreatePen(PS_SOLID, 1, palette.Ecliptic));
    horizonPen_.reset(CreatePen(PS_SOLID, 1, palette.Horizon));
    // The pictures as loaded, or their print forms.
    auto load = [this, style](const char* name) {
        const HBITMAP loaded = LoadBitmap(instance_, name);
        if (style == ChartStyle::Screen || loaded == nullptr)
            return loaded;
        const HBITMAP print = PrintPicture(loaded);
        DeleteObject(loaded);
        return print;
    };
    sunBitmap_.reset(load("SUN"));
    for (int i = 0; i < kMoonPictureCount; ++i)
        moonBitmaps_.reset(i, load(MoonBitmapNames[i]));
    for (int i = 0; i < kDeepSkyPictureCount; ++i)
        deepSkyBitmaps_.reset(i, load(kDeepSkyPictureNames[i]));
    for (int i = 1; i <= kPlanetCount; ++i)
        planetBitmaps_.reset(i, load(PlanetBitmapNames[i]));
}

void StarMapWindow::WMEraseBkgnd(Message& msg) {
    if (style_ == ChartStyle::Screen) {
        DefWndProc(msg);
        return;
    }
    // As the class brush fills it: the client area in device pixels, whatever the mapping.
    const HDC dc = reinterpret_cast<HDC>(msg.WParam);
    const int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetWindowOrg(dc, 0, 0);
    SetViewportOrg(dc, 0, 0);
    RECT client;
    GetClientRect(HWindow, &client);
    const HBRUSH sky = CreateSolidBrush(PaletteFor(style_).Sky);
    FillRect(dc, &client, sky);
    DeleteObject(sky);
    RestoreDC(dc, saved);
    msg.Result = 1;
}

void StarMapWindow::WMSize(Message& msg) {
    NotifyToolbarSize();
    FollowMainWindow();
    DefWndProc(msg);
}

void StarMapWindow::NotifyToolbarSize() {
    if (mainToolBar_ == nullptr || mainToolBar_->HWindow == nullptr)
        return;
    // The bar takes the top of the client area; the map keeps its origin at the centre of the
    // whole client area and lies under the bar there.
    RECT client;
    GetClientRect(HWindow, &client);
    SendMessage(mainToolBar_->HWindow, WM_TOOLBARLAYOUT, 1, reinterpret_cast<LPARAM>(&client));
}
