// The push button "BUTTON" (BS_PUSHBUTTON, BS_DEFPUSHBUTTON): a click by the mouse, by Space
// while it has the focus, or by BM_CLICK tells the parent BN_CLICKED. The pressed look lasts while
// the mouse button or Space is held.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/nonclient.h"

using namespace wm;

namespace {

bool IsDefault(const WindowRecord& w) {
    return (w.style & 0x0F) == BS_DEFPUSHBUTTON;
}

void SetPressed(WindowRecord& w, ButtonRecord& b, bool pressed) {
    if (b.pressed == pressed)
        return;
    b.pressed = pressed;
    InvalidateRect(w.hwnd, nullptr, TRUE);
    ControlChanged(w.hwnd);
}

void Fill(HDC dc, int l, int t, int r, int b, COLORREF c) {
    FillSolid(dc, l, t, r, b, c);
}

// The period's push button: a black outline with its corners left out (two pixels thick for
// the default button), a raised face (white at the top and left, grey at the bottom and right,
// two pixels each) that sinks while pressed, the text moved a pixel with it, and a dotted frame
// around the text while the button has the focus.
void PaintButton(HWND hwnd, WindowRecord& w, const ButtonRecord& b) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    FillBackground(hwnd, dc, CTLCOLOR_BTN, &r);
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255), grey = RGB(128, 128, 128),
                   face = RGB(192, 192, 192);
    const int W = r.right, H = r.bottom;
    const int o = IsDefault(w) ? 2 : 1; // the outline's thickness
    Fill(dc, 1, 0, W - 1, o, black);
    Fill(dc, 1, H - o, W - 1, H, black);
    Fill(dc, 0, 1, o, H - 1, black);
    Fill(dc, W - o, 1, W, H - 1, black);
    if (o == 2) {
        Fill(dc, 1, 1, 2, 2, black);
        Fill(dc, W - 2, 1, W - 1, 2, black);
        Fill(dc, 1, H - 2, 2, H - 1, black);
        Fill(dc, W - 2, H - 2, W - 1, H - 1, black);
    }
    const int l = o, t = o, rr = W - o, bb = H - o;
    Fill(dc, l, t, rr, bb, face);
    if (b.pressed) {
        Fill(dc, l, t, rr, t + 1, grey);
        Fill(dc, l, t, l + 1, bb, grey);
    } else {
        Fill(dc, l, t, rr - 1, t + 2, white);
        Fill(dc, l, t, l + 2, bb - 1, white);
        Fill(dc, l + 1, bb - 2, rr, bb, grey);
        Fill(dc, rr - 2, t + 1, rr, bb, grey);
        Fill(dc, l, bb - 1, l + 1, bb, grey);
        Fill(dc, rr - 1, t, rr, t + 1, grey);
    }
    HGDIOBJ oldFont = b.font ? SelectObject(dc, b.font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    bool enabled = !(w.style & WS_DISABLED);
    SetTextColor(dc, enabled ? black : grey);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    const int shift = b.pressed ? 1 : 0;
    const int ty = std::max(0, (H - tm.tmHeight) / 2) + shift;
    DrawLabel(dc, w, w.text, shift, ty, W, SS_CENTER, true);
    if (GetFocus() == hwnd) {
        // Dots on every other pixel around the text.
        SIZE size{};
        std::string plain;
        for (std::size_t i = 0; i < w.text.size(); ++i)
            if (w.text[i] != '&' || (i + 1 < w.text.size() && w.text[i + 1] == '&' && ++i))
                plain += w.text[i];
        GetTextExtentPoint(dc, plain.c_str(), int(plain.size()), &size);
        const int fl = std::max(o + 2, (W - int(size.cx)) / 2 - 2 + shift);
        const int fr = std::min(W - o - 2, (W + int(size.cx)) / 2 + 2 + shift);
        const int ft = std::max(o + 2, ty - 1), fb = std::min(H - o - 2, ty + int(tm.tmHeight));
        for (int x = fl; x < fr; x += 2) {
            SetPixel(dc, x, ft, black);
            SetPixel(dc, x, fb, black);
        }
        for (int y = ft; y <= fb; y += 2) {
            SetPixel(dc, fl, y, black);
            SetPixel(dc, fr - 1, y, black);
        }
    }
    if (oldFont)
        SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

} // namespace

void wm::ClickButton(HWND hwnd) {
    if (WindowRecord* w = Find(hwnd))
        if (ButtonRecord* b = ControlRecord<ButtonRecord>(*w))
            SetPressed(*w, *b, false);
    Notify(hwnd, BN_CLICKED);
}

LRESULT wm::ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return 0;
    ButtonRecord* b = ControlRecord<ButtonRecord>(*w);
    if (!b)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_BUTTON | (IsDefault(*w) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_CLICK:
        if (!(w->style & WS_DISABLED))
            ClickButton(hwnd);
        return 0;
    case BM_GETSTATE:
        return (b->pressed ? 0x0004 : 0) | (GetFocus() == hwnd ? 0x0008 : 0);
    case BM_SETSTATE:
        SetPressed(*w, *b, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        w->style = (w->style & ~DWORD(0x0F)) | (DWORD(wParam) & 0x0F);
        ControlChanged(hwnd);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        SetCapture(hwnd);
        SetPressed(*w, *b, true);
        return 0;
    case WM_LBUTTONUP: {
        bool wasPressed = b->pressed;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        RECT r;
        GetClientRect(hwnd, &r);
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (wasPressed && PtInRect(&r, at))
            ClickButton(hwnd);
        else if (WindowRecord* again = Find(hwnd))
            if (ButtonRecord* still = ControlRecord<ButtonRecord>(*again))
                SetPressed(*again, *still, false);
        return 0;
    }
    case WM_KEYDOWN:
        if (int(wParam) == VK_SPACE)
            SetPressed(*w, *b, true);
        return 0;
    case WM_KEYUP:
        if (int(wParam) == VK_SPACE && b->pressed)
            ClickButton(hwnd);
        return 0;
    case WM_KILLFOCUS:
        SetPressed(*w, *b, false);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETTEXT:
        DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case WM_SETFONT:
        b->font = reinterpret_cast<HFONT>(wParam);
        ControlChanged(hwnd);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(b->font);
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        ControlChanged(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintButton(hwnd, *w, *b);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
