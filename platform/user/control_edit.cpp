// The single-line edit control "EDIT": typing, the caret keys, the selection, the capacity
// (EM_LIMITTEXT), its notifications, its own painting; what the host reads and types into it.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"

using namespace wm;

namespace {

void SetEditText(WindowRecord& w, EditRecord& e, std::string text, int selStart, int selEnd,
                 bool notify) {
    bool changed = text != w.text;
    w.text = std::move(text);
    int n = int(w.text.size());
    e.selStart = std::clamp(selStart, 0, n);
    e.selEnd = std::clamp(selEnd, 0, n);
    HWND h = w.hwnd;
    InvalidateRect(h, nullptr, TRUE);
    if (changed && S().host)
        S().host->TextChanged(h);
    ControlChanged(h);
    if (changed && notify)
        Notify(h, EN_CHANGE);
}

void EditChar(WindowRecord& w, EditRecord& e, int ch) {
    int a = std::min(e.selStart, e.selEnd), b = std::max(e.selStart, e.selEnd);
    std::string t = w.text;
    if (ch == VK_BACK) {
        if (a == b && a > 0)
            --a;
        t.erase(std::size_t(a), std::size_t(b - a));
        SetEditText(w, e, t, a, a, true);
        return;
    }
    if (ch < ' ' || ch == 127)
        return;
    if (int(t.size()) - (b - a) + 1 > e.limit) {
        Notify(w.hwnd, EN_MAXTEXT);
        return;
    }
    t.replace(std::size_t(a), std::size_t(b - a), 1, char(ch));
    SetEditText(w, e, t, a + 1, a + 1, true);
}

void EditKey(WindowRecord& w, EditRecord& e, int vk) {
    int n = int(w.text.size());
    int caret = e.selEnd;
    switch (vk) {
    case VK_LEFT:
        caret = std::max(0, std::min(e.selStart, e.selEnd) - (e.selStart == e.selEnd ? 1 : 0));
        break;
    case VK_RIGHT:
        caret = std::min(n, std::max(e.selStart, e.selEnd) + (e.selStart == e.selEnd ? 1 : 0));
        break;
    case VK_HOME:
        caret = 0;
        break;
    case VK_END:
        caret = n;
        break;
    case VK_DELETE: {
        int a = std::min(e.selStart, e.selEnd), b = std::max(e.selStart, e.selEnd);
        if (a == b && b < n)
            ++b;
        std::string t = w.text;
        t.erase(std::size_t(a), std::size_t(b - a));
        SetEditText(w, e, t, a, a, true);
        return;
    }
    default:
        return;
    }
    e.selStart = e.selEnd = caret;
    ControlChanged(w.hwnd);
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
        ControlChanged(hwnd);
        return 0;
    }
    case EM_GETSEL:
        return LRESULT(MAKELONG(WORD(e->selStart), WORD(e->selEnd)));
    case WM_CHAR:
        EditChar(*w, *e, int(wParam & 0xFF));
        return 0;
    case WM_KEYDOWN:
        EditKey(*w, *e, int(wParam));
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

void HostEditState(HWND hwnd, std::string* text, int* limit, int* selStart, int* selEnd) {
    WindowRecord* w = Find(hwnd);
    EditRecord* e = w ? ControlRecord<EditRecord>(*w) : nullptr;
    if (text)
        *text = w ? w->text : std::string();
    if (limit)
        *limit = e ? e->limit : 0;
    if (selStart)
        *selStart = e ? e->selStart : 0;
    if (selEnd)
        *selEnd = e ? e->selEnd : 0;
}

void HostEditTyped(HWND hwnd, const std::string& text, int selStart, int selEnd) {
    WindowRecord* w = Find(hwnd);
    EditRecord* e = w ? ControlRecord<EditRecord>(*w) : nullptr;
    if (!e)
        return;
    bool changed = text != w->text;
    w->text = text;
    int n = int(text.size());
    e->selStart = std::clamp(selStart, 0, n);
    e->selEnd = std::clamp(selEnd, 0, n);
    if (changed) {
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, EN_CHANGE);
    }
}
