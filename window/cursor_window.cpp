// The cursor position window, and the main window's side of it: the Cursor position command
// switches it on and off, mouse moves over the sky fill in its line, moves over the frame, menu
// bar or scroll bars empty it, and after every move or resize of the main window it is put back
// near the main window's top right corner.
#include "window/cursor_window.h"

#include <algorithm>
#include <cstring>

#include "platform/classlib/application.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "scene/cursor_line.h"
#include "scene/projection.h"
#include "window/star_map_window.h"

namespace {

// Where the line is drawn in the client area.
constexpr int kTextX = 10;
constexpr int kTextY = 2;
// The follow placement, from the main window's top right corner.
constexpr int kFollowLeft = 160;
constexpr int kFollowDown = 20;

// The widest line the window shows: widest digits, a southern declination.
constexpr const char* kWidestLine = "A =20h 00m   D =-80\xB0 00' ";

} // namespace

int CursorWindow::WidthFor(HFONT font) {
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint(dc, kWidestLine, int(std::strlen(kWidestLine)), &extent);
    SelectObject(dc, previous);
    DeleteDC(dc);
    // The line from x = 10, as much room after it, and the window's border.
    const int needed = int(extent.cx) + 2 * kTextX + 2 * GetSystemMetrics(SM_CXBORDER);
    return std::max(kWidth, needed);
}

CursorWindow::CursorWindow(Window* parent)
    : Window(parent, "Cursor"), font_(HFONT(GetStockObject(ANSI_VAR_FONT))),
      width_(WidthFor(font_)) {
    Attr.Style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
    RECT main;
    GetWindowRect(parent->HWindow, &main);
    Attr.X = main.right - GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXHTHUMB) - width_;
    Attr.Y = main.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME) +
             GetSystemMetrics(SM_CYMENU);
    Attr.W = width_;
    Attr.H = kCreationHeight;
}

LPCSTR CursorWindow::GetClassName() {
    return "CURSOR";
}

void CursorWindow::GetWindowClass(WNDCLASS& windowClass) {
    Window::GetWindowClass(windowClass);
    windowClass.hIcon = LoadIcon(GetProgramInstance(), "DOZ");
}

const MessageTable& CursorWindow::Messages() const {
    static const MessageTable table(&Window::Messages(),
                                    {
                                        OnMessage(WM_SYSKEYDOWN, &CursorWindow::WMSysKeyDown),
                                        OnMessage(WM_CLOSE, &CursorWindow::WMClose),
                                    });
    return table;
}

void CursorWindow::WMSysKeyDown(Message&) {}

void CursorWindow::WMClose(Message&) {
    if (Parent && Parent->HWindow)
        SendMessage(Parent->HWindow, WM_COMMAND, CM_CURSORPOS, 0);
    else
        CloseWindow();
}

void CursorWindow::Paint(HDC dc, BOOL, PAINTSTRUCT&) {
    SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    TextOut(dc, kTextX, kTextY, text_.c_str(), int(text_.size()));
}

void CursorWindow::SetCursorText(bool show, float ra, float dec) {
    text_ = show ? BuildCursorLine(ra, dec) : std::string();
    InvalidateRect(HWindow, nullptr, TRUE);
    UpdateWindow(HWindow);
}

void StarMapWindow::CMCursorPos(Message&) {
    if (cursorShown_) {
        cursorShown_ = false;
        CheckMenuItem(GetMenu(HWindow), CM_CURSORPOS, MF_BYCOMMAND | MF_UNCHECKED);
        CursorWindow* window = cursorWin_;
        cursorWin_ = nullptr;
        delete window; // destroys its window too
        return;
    }
    cursorShown_ = true;
    CheckMenuItem(GetMenu(HWindow), CM_CURSORPOS, MF_BYCOMMAND | MF_CHECKED);
    auto* window = new CursorWindow(this);
    Application* app = GetApplication();
    if (app)
        cursorWin_ = static_cast<CursorWindow*>(app->MakeWindow(window));
    else if (window->Create())
        cursorWin_ = window;
    else
        delete window;
    if (!cursorWin_) {
        // No window could be made: the command stays off rather than claiming a window.
        cursorShown_ = false;
        CheckMenuItem(GetMenu(HWindow), CM_CURSORPOS, MF_BYCOMMAND | MF_UNCHECKED);
    }
    SetFocus(HWindow);
}

void StarMapWindow::WMMouseMove(Message& msg) {
    if (!cursorShown_ || !cursorWin_)
        return;
    RECT client;
    GetClientRect(HWindow, &client);
    const PixelPoint at =
        ClientToCentred(client.right, client.bottom, std::int16_t(LOWORD(DWORD(msg.LParam))),
                        std::int16_t(HIWORD(DWORD(msg.LParam))));
    const auto sky = State().SkyAtPixels(float(at.X), float(at.Y));
    if (sky)
        cursorWin_->SetCursorText(true, sky->RA, sky->Dec);
}

void StarMapWindow::WMNCMouseMove(Message& msg) {
    if (cursorShown_ && cursorWin_)
        cursorWin_->SetCursorText(false);
    DefWndProc(msg);
}

void StarMapWindow::WMMove(Message& msg) {
    FollowMainWindow();
    DefWndProc(msg);
}

void StarMapWindow::FollowMainWindow() {
    if (!cursorShown_ || !cursorWin_)
        return;
    RECT main;
    GetWindowRect(HWindow, &main);
    // The right edge stays 20 pixels inside the main window's, also when the window is wider
    // than 140 pixels to hold its line.
    const int width = cursorWin_->Width();
    MoveWindow(cursorWin_->HWindow, main.right - kFollowLeft + CursorWindow::kWidth - width,
               main.top + kFollowDown, width, CursorWindow::kFollowHeight, FALSE);
    SendMessage(HWindow, WM_NCMOUSEMOVE, 0, 0);
}
