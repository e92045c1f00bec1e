// "BorStatic": one line of text on the dialog's grey face, left-aligned, centred (SS_CENTER) or
// right-aligned (SS_RIGHT), its '&' mnemonic underlined unless SS_NOPREFIX is set.
#include "bwcc/controls.h"

namespace bwcc {

namespace {

void Paint(HWND hwnd) {
    ControlState* state = StateOf(hwnd);
    if (!state)
        return;
    PaintPass pass(hwnd, ControlFont(hwnd, *state));
    HDC dc = pass.dc();
    RECT r = pass.client();
    Fill(dc, r, kFace);
    DWORD style = StyleOf(hwnd);
    Label label = ParseLabel(TextOf(hwnd), !(style & SS_NOPREFIX));
    SIZE text = MeasureLabel(dc, label);
    int x = 0;
    if ((style & 0xF) == SS_CENTER)
        x = (r.right - text.cx) / 2;
    else if ((style & 0xF) == SS_RIGHT)
        x = r.right - text.cx;
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    if (!enabled)
        DrawLabel(dc, x + 1, 1, label, kLight);
    DrawLabel(dc, x, 0, label, enabled ? kText : kGrayText);
}

} // namespace

LRESULT StaticTextProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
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
