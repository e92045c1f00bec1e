// "BorShade": the background panels and lines of a dialog — a recessed group panel or a raised
// one, either with an optional bold caption, and dip or bump lines. A shade takes no focus; the
// dialog manager stacks it below the controls placed on it.
#include "bwcc/bwcc.h"
#include "bwcc/controls.h"

namespace bwcc {

namespace {

void Paint(HWND hwnd) {
    ControlState* state = StateOf(hwnd);
    if (!state)
        return;
    HFONT font = ControlFont(hwnd, *state);
    PaintPass pass(hwnd, font);
    HDC dc = pass.dc();
    RECT r = pass.client();
    Fill(dc, r, kFace);
    switch (StyleOf(hwnd) & BSS_KINDMASK) {
    case BSS_HDIP:
        Fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, kShadow);
        Fill(dc, RECT{r.left, r.top + 1, r.right, r.top + 2}, kLight);
        return;
    case BSS_HBUMP:
        Fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, kLight);
        Fill(dc, RECT{r.left, r.top + 1, r.right, r.top + 2}, kShadow);
        return;
    case BSS_VDIP:
        Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, kShadow);
        Fill(dc, RECT{r.left + 1, r.top, r.left + 2, r.bottom}, kLight);
        return;
    case BSS_VBUMP:
        Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, kLight);
        Fill(dc, RECT{r.left + 1, r.top, r.left + 2, r.bottom}, kShadow);
        return;
    case BSS_RAISED:
        Bevel(dc, r, 1, kLight, kShadow);
        break;
    default: // BSS_GROUP
        Bevel(dc, r, 1, kShadow, kLight);
        break;
    }
    Label caption = ParseLabel(TextOf(hwnd));
    if ((StyleOf(hwnd) & BSS_CAPTION) && !caption.text.empty()) {
        HGDIOBJ old = SelectObject(dc, BoldFont(*state, font));
        bool enabled = IsWindowEnabled(hwnd) != FALSE;
        DrawLabel(dc, r.left + 5, r.top + 3, caption, enabled ? kText : kGrayText);
        SelectObject(dc, old);
    }
}

} // namespace

LRESULT ShadeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleCommonMessage(hwnd, message, wParam, lParam, &result))
        return result;
    switch (message) {
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace bwcc
