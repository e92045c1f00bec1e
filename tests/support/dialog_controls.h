// Plain stand-ins for the custom-control classes the dialog templates name ("BorDlg",
// "BorBtn", "BorCheck", "BorShade", "BorStatic"), for tests of the dialog manager and of the
// dialogs' handlers: they follow the controls' contract (WM_GETDLGCODE, BM_*, WM_COMMAND with
// BN_CLICKED) and draw nothing of their own. A class already registered is left as it is.
#pragma once

#include <string>
#include <vector>

#include "platform/user/user.h"

namespace test_controls {

// Every WM_COMMAND a stand-in button sent, as (id, control).
inline std::vector<int>& Clicks() {
    static std::vector<int> clicks;
    return clicks;
}

inline LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProc(hwnd, message, wParam, lParam);
}

inline void Click(HWND hwnd) {
    Clicks().push_back(GetDlgCtrlID(hwnd));
    SendMessage(GetParent(hwnd), WM_COMMAND, WPARAM(GetDlgCtrlID(hwnd)),
                MAKELPARAM(WORD(reinterpret_cast<std::uintptr_t>(hwnd)), BN_CLICKED));
}

inline LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_BUTTON |
               ((style & 0xF) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE:
        SetWindowLong(hwnd, GWL_STYLE, LONG((style & ~0xFu) | (DWORD(wParam) & 0xF)));
        return 0;
    case BM_CLICK:
    case WM_LBUTTONUP:
        Click(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

inline LRESULT CheckProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_BUTTON;
    case BM_GETCHECK:
        return GetWindowLong(hwnd, GWL_USERDATA);
    case BM_SETCHECK:
        SetWindowLong(hwnd, GWL_USERDATA, LONG(wParam ? 1 : 0));
        return 0;
    case BM_CLICK:
    case WM_LBUTTONUP:
        SetWindowLong(hwnd, GWL_USERDATA, GetWindowLong(hwnd, GWL_USERDATA) ? 0 : 1);
        Click(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

inline LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE)
        return DLGC_STATIC;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

inline void Register() {
    struct Class {
        const char* name;
        WNDPROC proc;
        int extra;
    };
    const Class classes[] = {
        {"BorDlg", &DialogProc, DLGWINDOWEXTRA},
        {"BorBtn", &ButtonProc, 0},
        {"BorCheck", &CheckProc, 0},
        {"BorShade", &StaticProc, 0},
        {"BorStatic", &StaticProc, 0},
    };
    for (const Class& c : classes) {
        WNDCLASS wc{};
        if (GetClassInfo(nullptr, c.name, &wc))
            continue;
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = c.extra;
        wc.hbrBackground = nullptr;
        wc.lpszClassName = c.name;
        RegisterClass(&wc);
    }
    Clicks().clear();
}

} // namespace test_controls
