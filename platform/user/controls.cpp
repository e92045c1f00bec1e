// The standard controls: the push button "BUTTON" (control_button.cpp), the single-line edit
// "EDIT" (control_edit.cpp), the static text and icon "STATIC" (control_static.cpp) and the
// scroll-bar control "SCROLLBAR" (control_scrollbar.cpp), each keeping its record in its
// window's extra bytes (controls.h). The controls paint themselves; a host shows their pixels.
// Here: what they share, and their classes.
#include "platform/user/controls.h"

#include <strings.h>

#include "platform/ascii_case.h"
#include "platform/gdi/gdi.h"

namespace wm {

void Notify(HWND control, WORD code) {
    WindowRecord* w = Find(control);
    if (w && Find(w->parent))
        SendMessage(w->parent, WM_COMMAND, WPARAM(w->id), MAKELPARAM(WordOf(control), code));
}

void ControlChanged(HWND hwnd) {
    if (S().host)
        S().host->ControlChanged(hwnd);
}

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

void FillBackground(HWND hwnd, HDC dc, WORD kind, RECT* client) {
    GetClientRect(hwnd, client);
    WindowRecord* w = Find(hwnd);
    HBRUSH b = nullptr;
    if (w && Find(w->parent))
        b = reinterpret_cast<HBRUSH>(SendMessage(
            w->parent, WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), MAKELPARAM(WordOf(hwnd), kind)));
    HBRUSH made = b ? nullptr : CreateSolidBrush(RGB(0xC0, 0xC0, 0xC0));
    FillRect(dc, client, b ? b : made);
    if (made)
        DeleteObject(made);
}

bool RegisterStandardControl(const char* name) {
    static const struct {
        const char* name;
        WNDPROC proc;
        int extra; // the control's record
        HCURSOR (*cursor)();
    } controls[] = {
        {"BUTTON", &ButtonProc, int(sizeof(ButtonRecord)),
         [] { return LoadCursor(nullptr, IDC_ARROW); }},
        {"EDIT", &EditProc, int(sizeof(EditRecord)), [] { return LoadCursor(nullptr, IDC_IBEAM); }},
        {"STATIC", &StaticProc, int(sizeof(StaticRecord)),
         [] { return LoadCursor(nullptr, IDC_ARROW); }},
        {"SCROLLBAR", &ScrollBarProc, int(sizeof(ScrollBarRecord)),
         [] { return LoadCursor(nullptr, IDC_ARROW); }},
    };
    for (auto& c : controls) {
        if (!EqualsIgnoringAsciiCase(c.name, name))
            continue;
        WNDCLASS wc{};
        // An edit tells a double click (it selects a word) from two presses.
        wc.style = CS_GLOBALCLASS | (c.proc == &EditProc ? CS_DBLCLKS : 0);
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = c.extra;
        wc.hCursor = c.cursor();
        wc.lpszClassName = c.name;
        return RegisterClass(&wc) != 0;
    }
    return false;
}

} // namespace wm
