// "BorBtn": a push button with the library's look. Buttons 1 (OK) and 2 (Cancel) show the
// standard pictures, a green check mark and a red cross, with "OK" and "Cancel" beside them where
// both fit, else under them; the template's own text replaces the word where it gives one
// ("&Ok"). Other buttons show their text. The default button has a double black frame.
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

// Where the picture and the label go inside a button of client rectangle `client`: the
// content's size, the picture's and the label's places in it, and the area it is centred in.
struct Arrangement {
    RECT area;
    int width = 0, height = 0;
    int px = 0, py = 0, tx = 0, ty = 0;
};

Arrangement Arrange(HDC dc, RECT client, const Label& label, int pw, int ph) {
    // Inside the deepest frame (the default button's, two pixels) and the two-pixel bevel, so
    // that the default frame moving onto a button or off it leaves the content where it is.
    constexpr int kFrameAndBevel = 4;
    constexpr int kSideGap = 3;  // between the picture and the label beside it
    constexpr int kStackGap = 1; // between the picture and the label under it
    Arrangement a;
    a.area = RECT{client.left + kFrameAndBevel + 1, client.top + kFrameAndBevel,
                  client.right - kFrameAndBevel - 1, client.bottom - kFrameAndBevel};
    const int areaWidth = a.area.right - a.area.left, areaHeight = a.area.bottom - a.area.top;
    const SIZE text = label.text.empty() ? SIZE{0, 0} : MeasureLabel(dc, label);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    if (pw == 0) {
        a.width = text.cx;
        a.height = text.cy;
    } else if (text.cx == 0) {
        a.width = pw;
        a.height = ph;
    } else if (pw + kSideGap + text.cx <= areaWidth && std::max(ph, int(text.cy)) <= areaHeight) {
        a.width = pw + kSideGap + text.cx;
        a.height = std::max(ph, int(text.cy));
        a.py = (a.height - ph) / 2;
        a.tx = pw + kSideGap;
        a.ty = (a.height - text.cy) / 2;
    } else {
        // Stacked, the label's cell counted without the leading above its capitals, which holds
        // no ink: the smallest buttons keep both in their face.
        const int leading = std::min(int(tm.tmInternalLeading), int(text.cy));
        a.width = std::max(pw, int(text.cx));
        a.height = ph + kStackGap + int(text.cy) - leading;
        a.px = (a.width - pw) / 2;
        a.tx = (a.width - text.cx) / 2;
        a.ty = ph + kStackGap - leading;
    }
    return a;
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

    // The content, arranged from the button's size alone (never from its focus, its default
    // frame or its being held down): the picture and the label side by side where both fit,
    // else the picture above the label; both always show.
    Label label = ButtonLabel(hwnd);
    BITMAP bm;
    bool picture = state->picture && GetObject(state->picture.get(), sizeof bm, &bm) > 0;
    int pw = picture ? bm.bmWidth : 0, ph = picture ? bm.bmHeight : 0;
    const Arrangement at = Arrange(dc, r, label, pw, ph);
    const RECT& area = at.area;
    const int contentWidth = at.width, contentHeight = at.height;
    const int left = area.left + (area.right - area.left - contentWidth) / 2 + shift;
    const int top = area.top + (area.bottom - area.top - contentHeight) / 2 + shift;
    const int px = at.px, py = at.py, tx = at.tx, ty = at.ty;
    const bool showText = !label.text.empty();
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
