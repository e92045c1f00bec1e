// The static control "STATIC": text (left, centred or right, a mnemonic underlined) or an icon
// named by its text, on the background its parent asks for.
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"

using namespace wm;

namespace {

void PaintIcon(WindowRecord& w, HICON icon) {
    PictureRecord* p = FindPicture(icon);
    if (!p)
        return;
    for (int y = 0; y < p->pixels.height(); ++y)
        for (int x = 0; x < p->pixels.width(); ++x)
            if (p->opaque[std::size_t(y * p->pixels.width() + x)] &&
                w.pixels.contains(w.clientX + x, w.clientY + y))
                w.pixels.setPixel(w.clientX + x, w.clientY + y, p->pixels.pixel(x, y));
    w.pixelsDirty = true;
}

} // namespace

LRESULT wm::StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return 0;
    StaticRecord* s = ControlRecord<StaticRecord>(*w);
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    DWORD kind = w->style & 0x0F;
    switch (message) {
    case WM_CREATE:
        if (kind == SS_ICON) {
            // The text names the icon; the control takes the icon's size.
            const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            s->icon = LoadIcon(cs->hInstance, w->text.c_str());
            if (PictureRecord* p = FindPicture(s->icon))
                SetWindowPos(hwnd, nullptr, 0, 0, p->pixels.width(), p->pixels.height(),
                             SWP_NOMOVE | SWP_NOZORDER);
        }
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case STM_SETICON: {
        HICON old = s->icon;
        s->icon = reinterpret_cast<HICON>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(s->icon);
    case WM_SETTEXT:
        DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        FillBackground(hwnd, dc, CTLCOLOR_STATIC, &r);
        if (kind == SS_ICON) {
            EndPaint(hwnd, &ps);
            if (WindowRecord* again = Find(hwnd))
                if (StaticRecord* still = ControlRecord<StaticRecord>(*again))
                    PaintIcon(*again, still->icon);
            return 0;
        }
        HGDIOBJ oldFont = s->font ? SelectObject(dc, s->font) : nullptr;
        SetBkMode(dc, TRANSPARENT);
        bool enabled = !(w->style & WS_DISABLED);
        SetTextColor(dc, enabled ? RGB(0, 0, 0) : RGB(0x80, 0x80, 0x80));
        DrawLabel(dc, *w, w->text, 0, 0, r.right, kind <= SS_RIGHT ? kind : SS_LEFT,
                  !(w->style & SS_NOPREFIX));
        if (oldFont)
            SelectObject(dc, oldFont);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}
