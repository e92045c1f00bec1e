// "BorCheck": a check box with the library's look — a recessed white box with a black check
// mark, the label beside it with its mnemonic underlined. Style BS_AUTOCHECKBOX (3) toggles
// itself on a click, on Space and on BM_CLICK (the dialog manager's mnemonic); BS_CHECKBOX (2)
// only tells its parent and leaves the check to it.
#include <algorithm>

#include "bwcc/controls.h"

namespace bwcc {

namespace {

constexpr int kBox = 12;    // the box's side in pixels
constexpr int kTextGap = 5; // between the box and the label

// The check mark inside the box's 8 x 8 white square, one row a string.
constexpr const char* kCheckMark[8] = {
    "......##", ".....###", "#...###.", "##.###..", "#####...", ".###....", "..#.....", "........",
};

bool IsAutomatic(HWND hwnd) {
    return (StyleOf(hwnd) & BS_TYPEMASK) == BS_AUTOCHECKBOX;
}

void Paint(HWND hwnd) {
    ControlState* state = StateOf(hwnd);
    if (!state)
        return;
    PaintPass pass(hwnd, ControlFont(hwnd, *state));
    HDC dc = pass.dc();
    RECT r = pass.client();
    Fill(dc, r, kFace);
    bool enabled = IsWindowEnabled(hwnd) != FALSE;

    int side = std::min(kBox, int(r.bottom));
    int boxTop = (r.bottom - side) / 2;
    RECT box{0, boxTop, side, boxTop + side};
    Bevel(dc, box, 1, kShadow, kLight);
    RECT ring{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    Bevel(dc, ring, 1, kDark, kFace);
    RECT inside{ring.left + 1, ring.top + 1, ring.right - 1, ring.bottom - 1};
    Fill(dc, inside, state->pushed || !enabled ? kFace : kBoxInside);
    if (state->check & BST_CHECKED) {
        COLORREF mark = enabled ? kDark : kShadow;
        for (int y = 0; y < 8 && inside.top + y < inside.bottom; ++y)
            for (int x = 0; x < 8 && inside.left + x < inside.right; ++x)
                if (kCheckMark[y][x] == '#')
                    SetPixel(dc, inside.left + x, inside.top + y, mark);
    }

    Label label = ParseLabel(TextOf(hwnd));
    SIZE text = MeasureLabel(dc, label);
    int tx = side + kTextGap;
    int ty = (r.bottom - text.cy) / 2;
    if (!enabled)
        DrawLabel(dc, tx + 1, ty + 1, label, kLight);
    DrawLabel(dc, tx, ty, label, enabled ? kText : kGrayText);
    if (state->focused && !label.text.empty()) {
        RECT dots{tx - 2, ty, tx + text.cx + 2, ty + text.cy};
        RECT clip{side + 1, 0, r.right, r.bottom};
        IntersectRect(&dots, &dots, &clip);
        FocusDots(dc, dots, kDark);
    }
}

void Clicked(HWND hwnd) {
    if (IsAutomatic(hwnd))
        if (ControlState* state = StateOf(hwnd)) {
            state->check = (state->check & BST_CHECKED) ? BST_UNCHECKED : BST_CHECKED;
            Redraw(hwnd);
        }
    NotifyClicked(hwnd);
}

} // namespace

LRESULT CheckBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (HandleCommonMessage(hwnd, message, wParam, lParam, &result))
        return result;
    if (HandlePress(hwnd, message, wParam, lParam, Clicked))
        return 0;
    ControlState* state = StateOf(hwnd);
    switch (message) {
    case WM_PAINT:
        Paint(hwnd);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_BUTTON;
    case BM_GETCHECK:
        return state ? LRESULT(state->check) : 0;
    case BM_SETCHECK:
        if (state) {
            UINT check = wParam ? BST_CHECKED : BST_UNCHECKED;
            if (state->check != check) {
                state->check = check;
                Redraw(hwnd);
            }
        }
        return 0;
    case BM_GETSTATE:
        return state ? LRESULT(state->check | (state->pushed ? BST_PUSHED : 0) |
                               (state->focused ? BST_FOCUS : 0))
                     : 0;
    case BM_SETSTYLE: {
        DWORD style = StyleOf(hwnd);
        SetWindowLong(hwnd, GWL_STYLE, LONG((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        if (LOWORD(DWORD(lParam)))
            Redraw(hwnd);
        return 0;
    }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace bwcc
