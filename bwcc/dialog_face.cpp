// "BorDlg": the dialog class of the custom controls. Its window procedure paints the dialog's
// light grey chiselled face — a white edge along the top and left, a dark grey one along the
// bottom and right — gives the standard controls on it the same grey, and leaves everything
// else to the dialog manager.
#include "bwcc/controls.h"

namespace bwcc {

namespace {

// The face brush handed to the standard controls; lives as long as the program (never deleted,
// since controls may still hold it while the program ends).
HBRUSH FaceBrush() {
    static HBRUSH brush = CreateSolidBrush(kFace);
    return brush;
}

void PaintFace(HWND hwnd, HDC dc) {
    RECT r;
    GetClientRect(hwnd, &r);
    Fill(dc, r, kFace);
    Bevel(dc, r, 1, kLight, kShadow);
}

} // namespace

LRESULT DialogFaceProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        PaintFace(hwnd, reinterpret_cast<HDC>(wParam));
        return 1;
    case WM_CTLCOLOR:
        switch (HIWORD(DWORD(lParam))) {
        case CTLCOLOR_STATIC:
        case CTLCOLOR_DLG:
        case CTLCOLOR_BTN:
        case CTLCOLOR_MSGBOX: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, kFace);
            SetTextColor(dc, kText);
            return reinterpret_cast<LRESULT>(FaceBrush());
        }
        }
        break;
    }
    return DefDlgProc(hwnd, message, wParam, lParam);
}

} // namespace bwcc
