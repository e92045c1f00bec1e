// The standard controls: the push button "BUTTON", the single-line edit "EDIT", the static text and
// icon "STATIC" and the scroll-bar control "SCROLLBAR". Their state lives here; a host may show the
// edit and the scroll bar as native widgets (it reads the state through the Host* calls and reports
// typing back), and the controls paint themselves as well, for headless runs.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/gdi/gdi.h"
#include "platform/user/wm_state.h"

using namespace wm;

namespace {

void Notify(HWND control, WORD code) {
    WindowRecord* w = Find(control);
    if (w && Find(w->parent))
        SendMessage(w->parent, WM_COMMAND, WPARAM(w->id), MAKELPARAM(WordOf(control), code));
}

void ControlChanged(HWND hwnd) {
    if (S().host)
        S().host->ControlChanged(hwnd);
}

// Text drawn with the control's font; `&` marks an underlined mnemonic unless `prefix` is off.
void DrawLabel(HDC dc, const WindowRecord& w, const std::string& raw, int x, int y, int width,
               DWORD align, bool prefix) {
    std::string text;
    int underline = -1;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (prefix && raw[i] == '&' && i + 1 < raw.size()) {
            ++i;
            if (raw[i] != '&' && underline < 0)
                underline = int(text.size());
        }
        text += raw[i];
    }
    SIZE size{0, 0};
    GetTextExtentPoint(dc, text.c_str(), int(text.size()), &size);
    int left = x;
    if (align == SS_CENTER)
        left = x + (width - size.cx) / 2;
    else if (align == SS_RIGHT)
        left = x + width - size.cx;
    TextOut(dc, left, y, text.c_str(), int(text.size()));
    if (underline >= 0) {
        SIZE before{0, 0}, letter{0, 0};
        GetTextExtentPoint(dc, text.c_str(), underline, &before);
        GetTextExtentPoint(dc, text.c_str() + underline, 1, &letter);
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        int uy = y + tm.tmAscent + 1;
        HPEN pen = CreatePen(PS_SOLID, 1, GetTextColor(dc));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, left + before.cx, uy, nullptr);
        LineTo(dc, left + before.cx + letter.cx, uy);
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    (void)w;
}

// The brush the parent wants behind a control (WM_CTLCOLOR), or the dialog grey.
HBRUSH Background(HWND hwnd, HDC dc, WORD kind, HBRUSH* made) {
    WindowRecord* w = Find(hwnd);
    HBRUSH b = nullptr;
    if (w && Find(w->parent))
        b = reinterpret_cast<HBRUSH>(SendMessage(
            w->parent, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), MAKELPARAM(WordOf(hwnd), kind)));
    if (!b) {
        *made = CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0));
        b = *made;
    }
    return b;
}

// ---- EDIT ----

void SetEditText(WindowRecord& w, std::string text, int selStart, int selEnd, bool notify) {
    bool changed = text != w.text;
    w.text = std::move(text);
    int n = int(w.text.size());
    w.selStart = std::clamp(selStart, 0, n);
    w.selEnd = std::clamp(selEnd, 0, n);
    HWND h = w.hwnd;
    InvalidateRect(h, nullptr, TRUE);
    if (changed && S().host)
        S().host->TextChanged(h);
    ControlChanged(h);
    if (changed && notify)
        Notify(h, EN_CHANGE);
}

void EditChar(WindowRecord& w, int ch) {
    int a = std::min(w.selStart, w.selEnd), b = std::max(w.selStart, w.selEnd);
    std::string t = w.text;
    if (ch == VK_BACK) {
        if (a == b && a > 0)
            --a;
        t.erase(std::size_t(a), std::size_t(b - a));
        SetEditText(w, t, a, a, true);
        return;
    }
    if (ch < ' ' || ch == 127)
        return;
    if (int(t.size()) - (b - a) + 1 > w.editLimit) {
        Notify(w.hwnd, EN_MAXTEXT);
        return;
    }
    t.replace(std::size_t(a), std::size_t(b - a), 1, char(ch));
    SetEditText(w, t, a + 1, a + 1, true);
}

void EditKey(WindowRecord& w, int vk) {
    int n = int(w.text.size());
    int caret = w.selEnd;
    switch (vk) {
    case VK_LEFT:
        caret = std::max(0, std::min(w.selStart, w.selEnd) - (w.selStart == w.selEnd ? 1 : 0));
        break;
    case VK_RIGHT:
        caret = std::min(n, std::max(w.selStart, w.selEnd) + (w.selStart == w.selEnd ? 1 : 0));
        break;
    case VK_HOME:
        caret = 0;
        break;
    case VK_END:
        caret = n;
        break;
    case VK_DELETE: {
        int a = std::min(w.selStart, w.selEnd), b = std::max(w.selStart, w.selEnd);
        if (a == b && b < n)
            ++b;
        std::string t = w.text;
        t.erase(std::size_t(a), std::size_t(b - a));
        SetEditText(w, t, a, a, true);
        return;
    }
    default:
        return;
    }
    w.selStart = w.selEnd = caret;
    ControlChanged(w.hwnd);
}

void PaintEdit(HWND hwnd, WindowRecord& w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    bool enabled = !(w.style & WS_DISABLED);
    HBRUSH brush = CreateSolidBrush(enabled ? RGB(255, 255, 255) : RGB(0xC0, 0xC0, 0xC0));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    HGDIOBJ oldFont = w.font ? SelectObject(dc, w.font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled ? RGB(0, 0, 0) : RGB(0x80, 0x80, 0x80));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    DWORD align = w.style & (ES_CENTER | ES_RIGHT);
    DrawLabel(dc, w, w.text, 1, std::max(0, (r.bottom - tm.tmHeight) / 2), r.right - 2,
              align == ES_CENTER  ? SS_CENTER
              : align == ES_RIGHT ? SS_RIGHT
                                  : SS_LEFT,
              false);
    if (oldFont)
        SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: {
        std::string t = lParam ? reinterpret_cast<const char*>(lParam) : "";
        SetEditText(*w, t, 0, 0, false);
        return TRUE;
    }
    case EM_LIMITTEXT:
        w->editLimit = wParam ? int(std::min<WPARAM>(wParam, 0x7FFF)) : 30000;
        ControlChanged(hwnd);
        return 0;
    case EM_GETLIMITTEXT:
        return w->editLimit;
    case EM_SETSEL: {
        int n = int(w->text.size());
        int a = int(short(LOWORD(DWORD(wParam))));
        int b = int(LONG(lParam));
        if (a < 0)
            a = 0;
        if (b < 0 || b > n)
            b = n;
        w->selStart = std::min(a, n);
        w->selEnd = b;
        ControlChanged(hwnd);
        return 0;
    }
    case EM_GETSEL:
        return LRESULT(MAKELONG(WORD(w->selStart), WORD(w->selEnd)));
    case WM_CHAR:
        EditChar(*w, int(wParam & 0xFF));
        return 0;
    case WM_KEYDOWN:
        EditKey(*w, int(wParam));
        return 0;
    case WM_SETFOCUS:
        Notify(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        Notify(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        return 0;
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        ControlChanged(hwnd);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintEdit(hwnd, *w);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// ---- STATIC ----

void PaintIcon(WindowRecord& w) {
    PictureRecord* p = FindPicture(w.icon);
    if (!p)
        return;
    for (int y = 0; y < p->pixels.height(); ++y)
        for (int x = 0; x < p->pixels.width(); ++x)
            if (p->opaque[std::size_t(y * p->pixels.width() + x)] &&
                w.pixels.contains(w.clientX + x, w.clientY + y))
                w.pixels.setPixel(w.clientX + x, w.clientY + y, p->pixels.pixel(x, y));
    w.pixelsDirty = true;
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return 0;
    DWORD kind = w->style & 0x0F;
    switch (message) {
    case WM_CREATE:
        if (kind == SS_ICON) {
            // The text names the icon; the control takes the icon's size.
            const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            w->icon = LoadIcon(cs->hInstance, w->text.c_str());
            if (PictureRecord* p = FindPicture(w->icon))
                SetWindowPos(hwnd, nullptr, 0, 0, p->pixels.width(), p->pixels.height(),
                             SWP_NOMOVE | SWP_NOZORDER);
        }
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case STM_SETICON: {
        HICON old = w->icon;
        w->icon = reinterpret_cast<HICON>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(w->icon);
    case WM_SETTEXT:
        DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH made = nullptr;
        FillRect(dc, &r, Background(hwnd, dc, CTLCOLOR_STATIC, &made));
        if (made)
            DeleteObject(made);
        if (kind == SS_ICON) {
            EndPaint(hwnd, &ps);
            if (WindowRecord* again = Find(hwnd))
                PaintIcon(*again);
            return 0;
        }
        HGDIOBJ oldFont = w->font ? SelectObject(dc, w->font) : nullptr;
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

// ---- SCROLLBAR ----

void ScrollCode(HWND hwnd, WPARAM code) {
    HostScroll(hwnd, SB_CTL, code, GetScrollPos(hwnd, SB_CTL));
}

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_CREATE:
        w->hscroll = ScrollBarState{0, 0, 0, true};
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        switch (int(wParam)) {
        case VK_LEFT:
        case VK_UP:
            ScrollCode(hwnd, SB_LINEUP);
            break;
        case VK_RIGHT:
        case VK_DOWN:
            ScrollCode(hwnd, SB_LINEDOWN);
            break;
        case VK_PRIOR:
            ScrollCode(hwnd, SB_PAGEUP);
            break;
        case VK_NEXT:
            ScrollCode(hwnd, SB_PAGEDOWN);
            break;
        case VK_HOME:
            ScrollCode(hwnd, SB_TOP);
            break;
        case VK_END:
            ScrollCode(hwnd, SB_BOTTOM);
            break;
        }
        return 0;
    case WM_KEYUP:
        switch (int(wParam)) {
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_HOME:
        case VK_END:
            ScrollCode(hwnd, SB_ENDSCROLL);
        }
        return 0;
    case WM_LBUTTONDOWN:
        if (w->style & WS_TABSTOP)
            SetFocus(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        // A track with the thumb where the position lies.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        HBRUSH track = CreateSolidBrush(RGB(0xE0, 0xE0, 0xE0));
        FillRect(dc, &r, track);
        DeleteObject(track);
        const ScrollBarState& s = w->hscroll;
        int lo = std::min(s.minPos, s.maxPos), hi = std::max(s.minPos, s.maxPos);
        int size = r.bottom;
        int span = std::max(1, r.right - 3 * size);
        int x = size + (hi > lo ? (s.pos - lo) * span / (hi - lo) : 0);
        RECT thumb{x, 0, x + size, r.bottom};
        HBRUSH face = CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0));
        FillRect(dc, &thumb, face);
        DeleteObject(face);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// ---- BUTTON ----
// Push buttons (BS_PUSHBUTTON, BS_DEFPUSHBUTTON): a click by the mouse, by Space while it has the
// focus, or by BM_CLICK tells the parent BN_CLICKED. The pressed look lasts while the mouse button
// or Space is held.

bool IsDefault(const WindowRecord& w) {
    return (w.style & 0x0F) == BS_DEFPUSHBUTTON;
}

void SetPressed(WindowRecord& w, bool pressed) {
    if (w.buttonPressed == pressed)
        return;
    w.buttonPressed = pressed;
    InvalidateRect(w.hwnd, nullptr, TRUE);
    ControlChanged(w.hwnd);
}

void Click(HWND hwnd) {
    if (WindowRecord* w = Find(hwnd))
        SetPressed(*w, false);
    Notify(hwnd, BN_CLICKED);
}

void PaintButton(HWND hwnd, WindowRecord& w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH made = nullptr;
    FillRect(dc, &r, Background(hwnd, dc, CTLCOLOR_BTN, &made));
    if (made)
        DeleteObject(made);
    HPEN black = CreatePen(PS_SOLID, IsDefault(w) ? 2 : 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(dc, black);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, r.right, r.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(black);
    HGDIOBJ oldFont = w.font ? SelectObject(dc, w.font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    bool enabled = !(w.style & WS_DISABLED);
    SetTextColor(dc, enabled ? RGB(0, 0, 0) : RGB(0x80, 0x80, 0x80));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    int shift = w.buttonPressed ? 1 : 0;
    DrawLabel(dc, w, w.text, shift, std::max(0, (r.bottom - tm.tmHeight) / 2) + shift, r.right,
              SS_CENTER, true);
    if (oldFont)
        SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_BUTTON | (IsDefault(*w) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_CLICK:
        if (!(w->style & WS_DISABLED))
            Click(hwnd);
        return 0;
    case BM_GETSTATE:
        return (w->buttonPressed ? 0x0004 : 0) | (GetFocus() == hwnd ? 0x0008 : 0);
    case BM_SETSTATE:
        SetPressed(*w, wParam != 0);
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
        SetPressed(*w, true);
        return 0;
    case WM_LBUTTONUP: {
        bool wasPressed = w->buttonPressed;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        RECT r;
        GetClientRect(hwnd, &r);
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (wasPressed && PtInRect(&r, at))
            Click(hwnd);
        else if (WindowRecord* again = Find(hwnd))
            SetPressed(*again, false);
        return 0;
    }
    case WM_KEYDOWN:
        if (int(wParam) == VK_SPACE)
            SetPressed(*w, true);
        return 0;
    case WM_KEYUP:
        if (int(wParam) == VK_SPACE && w->buttonPressed)
            Click(hwnd);
        return 0;
    case WM_KILLFOCUS:
        SetPressed(*w, false);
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
        w->font = reinterpret_cast<HFONT>(wParam);
        ControlChanged(hwnd);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(w->font);
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        ControlChanged(hwnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintButton(hwnd, *w);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

namespace wm {

bool RegisterStandardControl(const char* name) {
    static const struct {
        const char* name;
        WNDPROC proc;
        HCURSOR (*cursor)();
    } controls[] = {
        {"BUTTON", &ButtonProc, [] { return LoadCursor(nullptr, IDC_ARROW); }},
        {"EDIT", &EditProc, [] { return LoadCursor(nullptr, IDC_IBEAM); }},
        {"STATIC", &StaticProc, [] { return LoadCursor(nullptr, IDC_ARROW); }},
        {"SCROLLBAR", &ScrollBarProc, [] { return LoadCursor(nullptr, IDC_ARROW); }},
    };
    for (auto& c : controls) {
        if (strcasecmp(c.name, name) != 0)
            continue;
        WNDCLASS wc{};
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = c.proc;
        wc.hCursor = c.cursor();
        wc.lpszClassName = c.name;
        return RegisterClass(&wc) != 0;
    }
    return false;
}

} // namespace wm

// ---- What the host reads and reports ----

std::string HostWindowClass(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? w->cls->name : std::string();
}

std::vector<HWND> HostChildStacking(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? StackingOf(*w) : std::vector<HWND>{};
}

HFONT HostWindowFont(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? w->font : nullptr;
}

void HostEditState(HWND hwnd, std::string* text, int* limit, int* selStart, int* selEnd) {
    WindowRecord* w = Find(hwnd);
    if (text)
        *text = w ? w->text : std::string();
    if (limit)
        *limit = w ? w->editLimit : 0;
    if (selStart)
        *selStart = w ? w->selStart : 0;
    if (selEnd)
        *selEnd = w ? w->selEnd : 0;
}

bool HostButtonPressed(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w && w->buttonPressed;
}

void HostButtonClicked(HWND hwnd) {
    if (Find(hwnd) && IsWindowEnabled(hwnd))
        Click(hwnd);
}

void HostEditTyped(HWND hwnd, const std::string& text, int selStart, int selEnd) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return;
    bool changed = text != w->text;
    w->text = text;
    int n = int(text.size());
    w->selStart = std::clamp(selStart, 0, n);
    w->selEnd = std::clamp(selEnd, 0, n);
    if (changed) {
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, EN_CHANGE);
    }
}
