// "BorBtn": a push button with the library's look. Buttons 1 (OK) and 2 (Cancel) show the
// standard pictures, a green check mark and a red cross, with "OK" and "Cancel" under or beside
// them; the template's own text replaces the word where it gives one ("&Ok"). Other buttons show
// their text. The default button has a double black frame.
#include <algorithm>

#include "bwcc/controls.h"

namespace bwcc {

namespace {

// The text templates give a button that keeps the standard word.
constexpr const char* kPlaceholderText = "Button";

bool IsDefault(HWND hwnd) {
    return (StyleOf(hwnd) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

Label ButtonLabel(HWND hwnd) {
    std::string text = TextOf(hwnd);
    int id = GetDlgCtrlID(hwnd);
    if ((id == IDOK || id == IDCANCEL) && (text.empty() || text == kPlaceholderText))
        text = id == IDOK ? "OK" : "Cancel";
    return ParseLabel(text);
}

void Paint(HWND hwnd) {
    ControlState* state = StateOf(hwnd);
    if (!state)
        return;
    PaintPass pass(hwnd, ControlFont(hwnd, *state));
    HDC dc = pass.dc();
    RECT r = pass.client();
    int width = r.right, height = r.bottom;
    Fill(dc, r, kFace);

    // The black frame, its corners left out; the default button's is two pixels deep.
    int frame = IsDefault(hwnd) ? 2 : 1;
    for (int i = 0; i < frame; ++i) {
        int cut = i == 0 ? 1 : 0;
        Fill(dc, RECT{i + cut, i, width - i - cut, i + 1}, kDark);
        Fill(dc, RECT{i + cut, height - i - 1, width - i - cut, height - i}, kDark);
        Fill(dc, RECT{i, i + cut, i + 1, height - i - cut}, kDark);
        Fill(dc, RECT{width - i - 1, i + cut, width - i, height - i - cut}, kDark);
    }
    RECT inner{frame, frame, width - frame, height - frame};
    int shift = 0;
    if (state->pushed) {
        Bevel(dc, inner, 1, kShadow, kFace);
        shift = 1;
    } else {
        Bevel(dc, inner, 2, kLight, kShadow);
    }

    // The content: the picture and the label side by side when they fit, else the picture
    // over the label, else the picture alone (or the label alone without a picture).
    RECT area{inner.left + 3, inner.top + 2, inner.right - 3, inner.bottom - 2};
    int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    Label label = ButtonLabel(hwnd);
    SIZE text = MeasureLabel(dc, label);
    BITMAP bm;
    bool picture = state->picture && GetObject(state->picture.get(), sizeof bm, &bm) > 0;
    int pw = picture ? bm.bmWidth : 0, ph = picture ? bm.bmHeight : 0;
    constexpr int kGap = 3;
    int contentWidth, contentHeight;
    int px = 0, py = 0, tx = 0, ty = 0;
    bool showText = true;
    if (!picture) {
        contentWidth = text.cx;
        contentHeight = text.cy;
        tx = 0;
        ty = 0;
    } else if (pw + kGap + text.cx <= areaWidth) {
        contentWidth = pw + kGap + text.cx;
        contentHeight = std::max(ph, int(text.cy));
        py = (contentHeight - ph) / 2;
        tx = pw + kGap;
        ty = (contentHeight - text.cy) / 2;
    } else if (ph + text.cy <= areaHeight && text.cx <= areaWidth) {
        contentWidth = std::max(pw, int(text.cx));
        contentHeight = ph + text.cy;
        px = (contentWidth - pw) / 2;
        tx = (contentWidth - text.cx) / 2;
        ty = ph;
    } else {
        contentWidth = pw;
        contentHeight = ph;
        showText = false;
    }
    int left = area.left + (areaWidth - contentWidth) / 2 + shift;
    int top = area.top + (areaHeight - contentHeight) / 2 + shift;
    if (picture) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, state->picture.get());
        BitBlt(dc, left + px, top + py, pw, ph, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    if (showText) {
        if (!enabled)
            DrawLabel(dc, left + tx + 1, top + ty + 1, label, kLight);
        DrawLabel(dc, left + tx, top + ty, label, enabled ? kText : kGrayText);
    }
    if (state->focused) {
        RECT dots{left - 2, top - 1, left + contentWidth + 2, top + contentHeight + 1};
        IntersectRect(&dots, &dots, &area);
        InflateRect(&dots, 1, 1);
        FocusDots(dc, dots, kDark);
    }
}

void Clicked(HWND hwnd) {
    NotifyClicked(hwnd);
}

} // namespace

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleCommonMessage(hwnd, message, wParam, lParam, &result))
        return result;
    if (HandlePress(hwnd, message, wParam, lParam, Clicked))
        return 0;
    switch (message) {
    case WM_CREATE:
        if (ControlState* state = StateOf(hwnd)) {
            int id = GetDlgCtrlID(hwnd);
            if (id == IDOK || id == IDCANCEL)
                state->picture.reset(
                    LoadBitmap(LibraryModule(), id == IDOK ? "BWCC_OK" : "BWCC_CANCEL"));
        }
        return 0;
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_BUTTON | (IsDefault(hwnd) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_GETSTATE: {
        ControlState* state = StateOf(hwnd);
        return state ? LRESULT((state->pushed ? BST_PUSHED : 0) | (state->focused ? BST_FOCUS : 0))
                     : 0;
    }
    case BM_SETSTYLE: {
        DWORD style = StyleOf(hwnd);
        DWORD kind = DWORD(wParam) & BS_TYPEMASK;
        if ((style & BS_TYPEMASK) != kind) {
            SetWindowLong(hwnd, GWL_STYLE, LONG((style & ~BS_TYPEMASK) | kind));
            if (LOWORD(DWORD(lParam)))
                Redraw(hwnd);
        }
        return 0;
    }
    case BM_GETCHECK:
    case BM_SETCHECK:
        return 0; // a push button has no check
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace bwcc
