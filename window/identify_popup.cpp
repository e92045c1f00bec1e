// The identification popup, and the main window's right button: held down over the sky, it
// names the object under the mouse in the popup; released anywhere (the mouse is captured),
// it removes the popup. A capture taken away without a button-up removes the popup at once.
#include "window/identify_popup.h"

#include <algorithm>
#include <cstring>

#include "platform/classlib/application.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "scene/identify.h"
#include "scene/projection.h"
#include "window/star_map_window.h"

namespace {

// The baseline of the text, and where the rest of a Greek-lettered name starts.
constexpr int kBaseline = 13;
constexpr int kGreekLetterX = 2;
constexpr int kGreekRestX = 12;

// The width of `length` characters of `text` in `font`.
int TextWidth(HDC dc, HFONT font, const char* text, int length) {
    if (length <= 0)
        return 0;
    SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint(dc, text, length, &extent);
    return int(extent.cx);
}

} // namespace

int IdentifyPopup::WidthFor(const std::string& text, HFONT textFont, HFONT greekFont) {
    const int length = int(text.size());
    const int formula = 5 * length + 2 * kMargin;
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ previous = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    int needed = 0;
    if (length > 0 && text[0] == '@') {
        // Drawn from the client's left edge: the letter at 2, the rest at 12.
        const int letterEnd = kGreekLetterX + TextWidth(dc, greekFont, text.c_str() + 1, 1);
        const int restEnd = kGreekRestX + TextWidth(dc, textFont, text.c_str() + 2, length - 2);
        needed = GetSystemMetrics(SM_CXDLGFRAME) + std::max(letterEnd, restEnd) + kMargin;
    } else {
        needed = TextWidth(dc, textFont, text.c_str(), length) + 2 * kMargin;
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    return std::max(formula, needed);
}

IdentifyPopup::IdentifyPopup(Window* parent, int x, int y, HFONT textFont, HFONT greekFont,
                             const std::string& text)
    : Window(parent, ""), textFont_(textFont), greekFont_(greekFont),
      text_(text.substr(0, kIdentifyTextCapacity)) {
    Attr.Style = WS_CHILD | WS_VISIBLE | WS_DLGFRAME;
    Attr.X = x;
    Attr.Y = y;
    Attr.W = WidthFor(text_, textFont, greekFont);
    Attr.H = kHeight;
}

LPCSTR IdentifyPopup::GetClassName() {
    return "NOXINFOWND";
}

void IdentifyPopup::GetWindowClass(WNDCLASS& windowClass) {
    Window::GetWindowClass(windowClass);
    windowClass.hbrBackground = HBRUSH(GetStockObject(WHITE_BRUSH));
    windowClass.hIcon = LoadIcon(GetProgramInstance(), "DOZ");
    windowClass.hCursor = LoadCursor(GetProgramInstance(), "SCOPE");
}

void IdentifyPopup::Paint(HDC dc, BOOL, PAINTSTRUCT&) {
    SetBkMode(dc, TRANSPARENT);
    const int length = int(text_.size());
    if (length > 0 && text_[0] == '@') {
        SetTextAlign(dc, TA_LEFT | TA_BASELINE);
        SelectObject(dc, greekFont_);
        TextOut(dc, kGreekLetterX, kBaseline, text_.c_str() + 1, length > 1 ? 1 : 0);
        SelectObject(dc, textFont_);
        if (length > 2)
            TextOut(dc, kGreekRestX, kBaseline, text_.c_str() + 2, length - 2);
    } else {
        RECT client;
        GetClientRect(HWindow, &client);
        SetTextAlign(dc, TA_CENTER | TA_BASELINE);
        SelectObject(dc, textFont_);
        TextOut(dc, client.right / 2, kBaseline, text_.c_str(), length);
    }
    if (text_ != kNoObjectText)
        MessageBeep(0);
}

void StarMapWindow::WMRButtonDown(Message& msg) {
    if (rightButtonHeld_)
        return;
    SetCapture(HWindow);
    rightButtonHeld_ = true;

    const int x = std::int16_t(LOWORD(DWORD(msg.LParam)));
    const int y = std::int16_t(HIWORD(DWORD(msg.LParam)));
    RECT client;
    GetClientRect(HWindow, &client);
    const PixelPoint at =
        ClientToCentred(client.right, client.bottom, std::int16_t(x), std::int16_t(y));
    const IdentifyScene scene{State(),
                              scene_.Stars(),
                              scene_.DeepSky(),
                              scene_.Markers(),
                              scene_.MessierCatalogue(),
                              scene_.Catalogues()};
    const std::string text = IdentifyAt(scene, at.X, at.Y);

    auto* popup = new IdentifyPopup(this, x + 5, y + 5, labelFont_, greekFont_.get(), text);
    Application* app = GetApplication();
    if (app) {
        activePopup_ = static_cast<IdentifyPopup*>(app->MakeWindow(popup));
    } else if (popup->Create()) {
        activePopup_ = popup;
    } else {
        delete popup;
    }
}

void StarMapWindow::WMRButtonUp(Message&) {
    if (!rightButtonHeld_)
        return;
    EndIdentification();
    ReleaseCapture();
}

void StarMapWindow::WMCaptureChanged(Message&) {
    // Another window took the capture, or it went with a disabled or hidden main window.
    if (rightButtonHeld_)
        EndIdentification();
}

void StarMapWindow::WMActivate(Message& msg) {
    // The capture goes when the main window stops being the active one.
    if (LOWORD(DWORD(msg.WParam)) == 0 && rightButtonHeld_) {
        EndIdentification();
        ReleaseCapture();
    }
    DefWndProc(msg);
}

void StarMapWindow::EndIdentification() {
    rightButtonHeld_ = false;
    IdentifyPopup* popup = activePopup_;
    activePopup_ = nullptr;
    delete popup; // destroys its window too
}
