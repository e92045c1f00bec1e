// The single-line edit control "EDIT": typing, the caret keys, the selection by keyboard and
// mouse, the clipboard, the capacity (EM_LIMITTEXT), its notifications and its own painting (the
// text in its font, the selection white on navy, a blinking caret while it has the focus), and
// the tip under it that names a character it refuses.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/gdi/charsets.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/window_host.h"

using namespace wm;

namespace {

constexpr int kMargin = 2; // pixels between the client area's edge and the text

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The field's sunken frame: dark grey and white around the window's edge, black and light grey
// just inside it (the window's border and the client area's first pixels).
void DrawSunkenFrame(WindowRecord& w, HDC client, const RECT& r) {
    if (w.ncLeft >= 1 && w.ncTop >= 1) {
        HDC dc = CreateFramebufferDC(&w.pixels);
        const int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
        Line(dc, 0, height - 1, 0, 0, RGB(0x80, 0x80, 0x80));
        Line(dc, 0, 0, width, 0, RGB(0x80, 0x80, 0x80));
        Line(dc, 1, height - 1, width, height - 1, RGB(255, 255, 255));
        Line(dc, width - 1, 0, width - 1, height - 1, RGB(255, 255, 255));
        DeleteDC(dc);
    }
    Line(client, 0, r.bottom - 1, 0, 0, RGB(0, 0, 0));
    Line(client, 0, 0, r.right, 0, RGB(0, 0, 0));
    Line(client, 1, r.bottom - 1, r.right, r.bottom - 1, RGB(0xC0, 0xC0, 0xC0));
    Line(client, r.right - 1, 1, r.right - 1, r.bottom - 1, RGB(0xC0, 0xC0, 0xC0));
}

int Lo(const EditRecord& e) {
    return std::min(e.selStart, e.selEnd);
}
int Hi(const EditRecord& e) {
    return std::max(e.selStart, e.selEnd);
}

// The width of the first `n` characters of the text in the control's font.
struct Measure {
    explicit Measure(HWND hwnd, const EditRecord& e) : hwnd_(hwnd), dc_(GetDC(hwnd)) {
        old_ = e.font ? SelectObject(dc_, e.font) : nullptr;
    }
    ~Measure() {
        if (old_)
            SelectObject(dc_, old_);
        ReleaseDC(hwnd_, dc_);
    }
    int Width(const std::string& t, int n) const {
        SIZE s{0, 0};
        GetTextExtentPoint(dc_, t.c_str(), std::clamp(n, 0, int(t.size())), &s);
        return s.cx;
    }
    HWND hwnd_;
    HDC dc_;
    HGDIOBJ old_;
};

int FieldWidth(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return std::max(0, r.right - 2 * kMargin);
}

// Where the text starts in the client area: aligned when it fits, else scrolled so that the
// caret shows.
int TextLeft(HWND hwnd, const WindowRecord& w, const EditRecord& e, const Measure& m) {
    int field = FieldWidth(hwnd), width = m.Width(w.text, int(w.text.size()));
    if (width <= field) {
        DWORD align = w.style & (ES_CENTER | ES_RIGHT);
        if (align == ES_RIGHT)
            return kMargin + field - width;
        if (align == ES_CENTER)
            return kMargin + (field - width) / 2;
        return kMargin;
    }
    return kMargin - e.scroll;
}

// Keeps the caret inside the field.
void ScrollToCaret(HWND hwnd, const WindowRecord& w, EditRecord& e) {
    Measure m(hwnd, e);
    int field = FieldWidth(hwnd), width = m.Width(w.text, int(w.text.size()));
    if (width <= field) {
        e.scroll = 0;
        return;
    }
    int caret = m.Width(w.text, e.selEnd);
    if (caret - e.scroll > field - 1)
        e.scroll = caret - field + 1;
    if (caret < e.scroll)
        e.scroll = std::max(0, caret - field / 3);
    e.scroll = std::clamp(e.scroll, 0, std::max(0, width - field + 1));
}

void Changed(HWND hwnd, WindowRecord& w, EditRecord& e) {
    ScrollToCaret(hwnd, w, e);
    if (GetFocus() == hwnd)
        ShowCaretNow(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    ControlChanged(hwnd);
}

void SetEditText(WindowRecord& w, EditRecord& e, std::string text, int selStart, int selEnd,
                 bool notify) {
    bool changed = text != w.text;
    w.text = std::move(text);
    int n = int(w.text.size());
    e.selStart = std::clamp(selStart, 0, n);
    e.selEnd = std::clamp(selEnd, 0, n);
    HWND h = w.hwnd;
    Changed(h, w, e);
    if (changed && S().host)
        S().host->TextChanged(h);
    if (changed && notify)
        Notify(h, EN_CHANGE);
}

// Puts `insert` in place of the selection, as far as the capacity lets it.
void ReplaceSelection(WindowRecord& w, EditRecord& e, std::string insert) {
    int a = Lo(e), b = Hi(e);
    int room = e.limit - (int(w.text.size()) - (b - a));
    if (int(insert.size()) > std::max(0, room)) {
        insert.resize(std::size_t(std::max(0, room)));
        Notify(w.hwnd, EN_MAXTEXT);
        if (insert.empty() && a == b)
            return;
    }
    std::string t = w.text;
    t.replace(std::size_t(a), std::size_t(b - a), insert);
    int caret = a + int(insert.size());
    SetEditText(w, e, t, caret, caret, true);
}

void EditChar(WindowRecord& w, EditRecord& e, int ch) {
    if (ch == VK_BACK) {
        int a = Lo(e), b = Hi(e);
        if (a == b && a > 0)
            --a;
        std::string t = w.text;
        t.erase(std::size_t(a), std::size_t(b - a));
        SetEditText(w, e, t, a, a, true);
        return;
    }
    if (ch < ' ' || ch == 127)
        return;
    ReplaceSelection(w, e, std::string(1, char(ch)));
}

std::string Selected(const WindowRecord& w, const EditRecord& e) {
    return w.text.substr(std::size_t(Lo(e)), std::size_t(Hi(e) - Lo(e)));
}

void Copy(const WindowRecord& w, const EditRecord& e) {
    if (Hi(e) > Lo(e))
        SetClipboardTextForWindows(Selected(w, e));
}

void Paste(WindowRecord& w, EditRecord& e) {
    std::string text = ClipboardTextForWindows();
    // One line: the first of several.
    std::size_t end = text.find_first_of("\r\n");
    if (end != std::string::npos)
        text.resize(end);
    std::string clean;
    for (char c : text)
        clean += (unsigned char)c < ' ' ? ' ' : c;
    if (!clean.empty() || Hi(e) > Lo(e))
        ReplaceSelection(w, e, clean);
}

void EditKey(WindowRecord& w, EditRecord& e, int vk) {
    const int n = int(w.text.size());
    const bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    int caret = e.selEnd;
    switch (vk) {
    case VK_LEFT:
        if (!shift && Lo(e) != Hi(e))
            caret = Lo(e);
        else if (control) {
            while (caret > 0 && w.text[std::size_t(caret - 1)] == ' ')
                --caret;
            while (caret > 0 && w.text[std::size_t(caret - 1)] != ' ')
                --caret;
        } else
            caret = std::max(0, caret - 1);
        break;
    case VK_RIGHT:
        if (!shift && Lo(e) != Hi(e))
            caret = Hi(e);
        else if (control) {
            while (caret < n && w.text[std::size_t(caret)] != ' ')
                ++caret;
            while (caret < n && w.text[std::size_t(caret)] == ' ')
                ++caret;
        } else
            caret = std::min(n, caret + 1);
        break;
    case VK_HOME:
        caret = 0;
        break;
    case VK_END:
        caret = n;
        break;
    case VK_DELETE:
        if (shift) { // cut
            Copy(w, e);
            ReplaceSelection(w, e, "");
            return;
        }
        {
            int a = Lo(e), b = Hi(e);
            if (a == b && b < n)
                ++b;
            std::string t = w.text;
            t.erase(std::size_t(a), std::size_t(b - a));
            SetEditText(w, e, t, a, a, true);
        }
        return;
    case VK_INSERT:
        if (control)
            Copy(w, e);
        else if (shift)
            Paste(w, e);
        return;
    case 'A':
    case 'C':
    case 'V':
    case 'X':
        if (!control || GetKeyState(VK_MENU) < 0)
            return;
        if (vk == 'A') {
            e.selStart = 0;
            e.selEnd = n;
            Changed(w.hwnd, w, e);
        } else if (vk == 'C') {
            Copy(w, e);
        } else if (vk == 'V') {
            Paste(w, e);
        } else {
            Copy(w, e);
            ReplaceSelection(w, e, "");
        }
        return;
    default:
        return;
    }
    e.selEnd = caret;
    if (!shift)
        e.selStart = caret;
    Changed(w.hwnd, w, e);
}

// The character position nearest to `x` in the client area.
int PositionAt(HWND hwnd, const WindowRecord& w, const EditRecord& e, int x) {
    Measure m(hwnd, e);
    int left = TextLeft(hwnd, w, e, m);
    int n = int(w.text.size());
    for (int i = 0; i < n; ++i) {
        int a = m.Width(w.text, i), b = m.Width(w.text, i + 1);
        if (x < left + (a + b) / 2)
            return i;
    }
    return n;
}

// A double click selects the word under the mouse (with the spaces after it).
void SelectWord(WindowRecord& w, EditRecord& e, int at) {
    const std::string& t = w.text;
    int n = int(t.size()), a = std::min(at, n), b = a;
    auto word = [&](int i) { return t[std::size_t(i)] != ' '; };
    if (a < n && !word(a)) {
        while (a > 0 && !word(a - 1))
            --a;
        while (b < n && !word(b))
            ++b;
    } else {
        while (a > 0 && word(a - 1))
            --a;
        while (b < n && word(b))
            ++b;
        while (b < n && !word(b))
            ++b;
    }
    e.selStart = a;
    e.selEnd = b;
    Changed(w.hwnd, w, e);
}

void PaintEdit(HWND hwnd, WindowRecord& w, const EditRecord& e) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    bool enabled = !(w.style & WS_DISABLED);
    HBRUSH brush = CreateSolidBrush(enabled ? RGB(255, 255, 255) : RGB(0xC0, 0xC0, 0xC0));
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    HGDIOBJ oldFont = e.font ? SelectObject(dc, e.font) : nullptr;
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    const int top = std::max(0, (r.bottom - tm.tmHeight) / 2);
    int left = kMargin;
    {
        Measure m(hwnd, e);
        left = TextLeft(hwnd, w, e, m);
    }
    HRGN clip = CreateRectRgn(kMargin, 1, std::max(kMargin, r.right - kMargin), r.bottom - 1);
    SelectClipRgn(dc, clip);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, enabled ? RGB(0, 0, 0) : RGB(0x80, 0x80, 0x80));
    TextOut(dc, left, top, w.text.c_str(), int(w.text.size()));
    const bool focused = GetFocus() == hwnd && enabled;
    const int a = Lo(e), b = Hi(e);
    SIZE before{0, 0}, upto{0, 0};
    GetTextExtentPoint(dc, w.text.c_str(), a, &before);
    GetTextExtentPoint(dc, w.text.c_str(), b, &upto);
    if (focused && b > a) {
        // The selection: white on navy.
        RECT sel{left + before.cx, top, left + upto.cx, top + tm.tmHeight};
        HBRUSH navy = CreateSolidBrush(RGB(0, 0, 0x80));
        FillRect(dc, &sel, navy);
        DeleteObject(navy);
        SetTextColor(dc, RGB(255, 255, 255));
        TextOut(dc, left + before.cx, top, w.text.c_str() + a, b - a);
    } else if (focused && CaretShown(hwnd)) {
        SIZE caret{0, 0};
        GetTextExtentPoint(dc, w.text.c_str(), e.selEnd, &caret);
        const int x = std::min(left + caret.cx, std::max(kMargin, r.right - kMargin - 1));
        PatBlt(dc, x, top, 1, tm.tmHeight, BLACKNESS);
    }
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
    if (w.style & WS_BORDER)
        DrawSunkenFrame(w, dc, r);
    if (oldFont)
        SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

} // namespace

LRESULT wm::EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return 0;
    EditRecord* e = ControlRecord<EditRecord>(*w);
    if (!e)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: {
        std::string t = lParam ? reinterpret_cast<const char*>(lParam) : "";
        SetEditText(*w, *e, t, 0, 0, false);
        return TRUE;
    }
    case EM_LIMITTEXT:
        e->limit = wParam ? int(std::min<WPARAM>(wParam, 0x7FFF)) : 30000;
        ControlChanged(hwnd);
        return 0;
    case EM_GETLIMITTEXT:
        return e->limit;
    case EM_SETSEL: {
        int n = int(w->text.size());
        int a = int(short(LOWORD(DWORD(wParam))));
        int b = int(LONG(lParam));
        if (a < 0)
            a = 0;
        if (b < 0 || b > n)
            b = n;
        e->selStart = std::min(a, n);
        e->selEnd = b;
        Changed(hwnd, *w, *e);
        return 0;
    }
    case EM_GETSEL:
        return LRESULT(MAKELONG(WORD(e->selStart), WORD(e->selEnd)));
    case WM_CHAR:
    case WM_KEYDOWN:
        // Every key shows the caret at once, whatever the blink's phase.
        if (GetFocus() == hwnd) {
            if (!CaretShown(hwnd))
                InvalidateRect(hwnd, nullptr, FALSE);
            ShowCaretNow(hwnd);
        }
        if (message == WM_CHAR)
            EditChar(*w, *e, int(wParam & 0xFF));
        else
            EditKey(*w, *e, int(wParam));
        return 0;
    case WM_SETFOCUS:
        ShowCaretNow(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        e->dragging = false;
        FieldLostFocus(hwnd);
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_DESTROY:
        FieldLostFocus(hwnd);
        break;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        int at = PositionAt(hwnd, *w, *e, short(LOWORD(DWORD(lParam))));
        e->selEnd = at;
        if (!(wParam & MK_SHIFT))
            e->selStart = at;
        e->dragging = true;
        SetCapture(hwnd);
        Changed(hwnd, *w, *e);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        SetFocus(hwnd);
        SelectWord(*w, *e, PositionAt(hwnd, *w, *e, short(LOWORD(DWORD(lParam)))));
        return 0;
    case WM_MOUSEMOVE:
        if (e->dragging && (wParam & MK_LBUTTON)) {
            int at = PositionAt(hwnd, *w, *e, short(LOWORD(DWORD(lParam))));
            if (at != e->selEnd) {
                e->selEnd = at;
                Changed(hwnd, *w, *e);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (e->dragging) {
            e->dragging = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        return 0;
    case WM_SETFONT:
        e->font = reinterpret_cast<HFONT>(wParam);
        ControlChanged(hwnd);
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(e->font);
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintEdit(hwnd, *w, *e);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

std::string wm::ClipboardTextForWindows() {
    std::string text;
    if (S().host && S().host->ReadClipboard(&text))
        return text;
    return S().clipboard;
}

void wm::SetClipboardTextForWindows(const std::string& text) {
    if (!S().host || !S().host->WriteClipboard(text))
        S().clipboard = text;
}

void HostCharacterRefused(HWND, const std::string& character) {
    HWND focus = GetFocus();
    WindowRecord* w = focus ? Find(focus) : nullptr;
    if (!w || !ControlRecord<EditRecord>(*w) || w->cls->wc.lpfnWndProc != &EditProc)
        return;
    MessageBeep(0);
    // The tip is drawn in the Windows set, which lacks the character: it names it by its code.
    std::string names;
    for (char32_t u : Utf8ToCodePoints(character)) {
        if (UnicodeToWindows(u) >= 0 || names.size() > 40)
            continue;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", unsigned(u));
        names += (names.empty() ? "" : ", ") + std::string(code);
    }
    if (names.empty())
        return;
    ShowFieldTip(focus, "The character " + names +
                            " cannot be used here: the field takes only characters of the "
                            "Windows (Western European) set.");
}
