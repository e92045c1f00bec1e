// The push button "BUTTON" (BS_PUSHBUTTON, BS_DEFPUSHBUTTON): a click by the mouse, by Space
// while it has the focus, or by BM_CLICK tells the parent BN_CLICKED. The pressed look lasts while
// the mouse button or Space is held.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"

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

void PaintButton(HWND hwnd, WindowRecord& w, const ButtonRecord& b) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    FillBackground(hwnd, dc, CTLCOLOR_BTN, &r);
    HPEN black = CreatePen(PS_SOLID, IsDefault(w) ? 2 : 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, black);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, r.right, r.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(black);
    HGDIOBJ oldFont = b.font ? SelectObject(dc, b.font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    bool enabled = !(w.style & WS_DISABLED);
    SetTextColor(dc, enabled ? RGB(0, 0, 0) : RGB(0x80, 0x80, 0x80));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    int shift = b.pressed ? 1 : 0;
    DrawLabel(dc, w, w.text, shift, std::max(0, (r.bottom - tm.tmHeight) / 2) + shift, r.right,
              SS_CENTER, true);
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

bool HostButtonPressed(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    ButtonRecord* b = w ? ControlRecord<ButtonRecord>(*w) : nullptr;
    return b && b->pressed;
}

void HostButtonClicked(HWND hwnd) {
    if (Find(hwnd) && IsWindowEnabled(hwnd))
        ClickButton(hwnd);
}
