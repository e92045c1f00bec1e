// The tip a field shows under itself for a moment (when it refuses a character) and the caret of
// the focused field. The tip is a top-level popup of the window manager's own, of the class
// "FieldTip": yellow in a one-pixel black frame with black text in the system font, broken
// between words where it would be wider than half the screen, owned by the field's top-level
// window and never activated. It goes after a few seconds, on the next key, on a press of a
// mouse button anywhere, when its field loses the focus, or with its window. The caret blinks at
// GetCaretBlinkTime while a host shows the windows to a person; without one (a render) it stays
// in its shown phase.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/nonclient.h"

namespace wm {
namespace {

constexpr UINT kTipTimer = 0xFE02;
constexpr UINT kCaretTimer = 0xFE03;
constexpr int kTipPaddingX = 4; // between the frame and the text
constexpr int kTipPaddingY = 2;
UINT gTipMilliseconds = kFieldTipMilliseconds;

int TextWidth(HDC dc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint(dc, text.c_str(), int(text.size()), &size);
    return int(size.cx);
}

LRESULT TipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        FillSolid(dc, 0, 0, r.right, r.bottom, RGB(0, 0, 0));
        FillSolid(dc, 1, 1, r.right - 1, r.bottom - 1, RGB(255, 255, 0));
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 0));
        SetTextAlign(dc, TA_LEFT | TA_TOP);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        char buffer[1024];
        const int n = GetWindowText(hwnd, buffer, sizeof buffer);
        int y = 1 + kTipPaddingY;
        for (const std::string& line : LinesOf(std::string(buffer, std::size_t(n)))) {
            TextOut(dc, 1 + kTipPaddingX, y, line.c_str(), int(line.size()));
            y += tm.tmHeight;
        }
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kTipTimer)
            DestroyWindow(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        if (S().tip == hwnd)
            S().tip = nullptr;
        S().tipField = nullptr;
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void CaretTick(HWND hwnd, UINT, UINT, DWORD) {
    State& s = S();
    if (s.caretWindow != hwnd || GetFocus() != hwnd) {
        KillTimer(hwnd, kCaretTimer);
        return;
    }
    s.caretOn = !s.caretOn;
    InvalidateRect(hwnd, nullptr, FALSE);
}

} // namespace

void ShowFieldTip(HWND field, const std::string& text) {
    DismissFieldTip();
    if (!Find(field))
        return;
    if (!FindClass(kFieldTipClass)) {
        WNDCLASS wc{};
        wc.lpfnWndProc = TipProc;
        wc.lpszClassName = kFieldTipClass;
        wc.style = CS_GLOBALCLASS;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        RegisterClass(&wc);
    }
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    const std::vector<std::string> lines = BreakIntoLines(dc, text, std::max(160, screenW / 2));
    std::string broken;
    int textW = 0;
    for (const std::string& line : lines) {
        textW = std::max(textW, TextWidth(dc, line));
        broken += (broken.empty() ? "" : "\r\n") + line;
    }
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    DeleteDC(dc);
    const int width = textW + 2 * (1 + kTipPaddingX);
    const int height = int(lines.size()) * tm.tmHeight + 2 * (1 + kTipPaddingY);
    // Just below the field, kept on the screen: moved left where it would run off the right
    // edge, above the field where it would run off the bottom.
    RECT r;
    GetWindowRect(field, &r);
    int x = std::max(0, std::min(int(r.left), screenW - width));
    int y = r.bottom;
    if (y + height > screenH)
        y = std::max(0, int(r.top) - height);
    const HWND tip = CreateWindowEx(0, kFieldTipClass, broken.c_str(), WS_POPUP, x, y, width,
                                    height, TopLevelOf(field), nullptr, nullptr, nullptr);
    if (!tip)
        return;
    S().tip = tip;
    S().tipField = field;
    SetTimer(tip, kTipTimer, gTipMilliseconds, nullptr);
    ShowWindow(tip, SW_SHOWNA);
    UpdateWindow(tip);
}

void DismissFieldTip() {
    if (const HWND tip = S().tip) {
        S().tip = nullptr;
        DestroyWindow(tip);
    }
}

void FieldLostFocus(HWND field) {
    if (S().tip && S().tipField == field)
        DismissFieldTip();
    State& s = S();
    if (s.caretWindow == field) {
        KillTimer(field, kCaretTimer);
        s.caretWindow = nullptr;
    }
}

void ShowCaretNow(HWND field) {
    State& s = S();
    s.caretWindow = field;
    s.caretOn = true;
    // Blinking only where a person sees it: a render shows the caret as it stands.
    if (s.host)
        SetTimer(field, kCaretTimer, s.caretBlinkMs, &CaretTick);
}

bool CaretShown(HWND field) {
    return S().caretWindow == field && S().caretOn;
}

} // namespace wm

using namespace wm;

UINT GetCaretBlinkTime() {
    return S().caretBlinkMs;
}

BOOL SetCaretBlinkTime(UINT milliseconds) {
    if (milliseconds == 0)
        return FALSE;
    State& s = S();
    s.caretBlinkMs = milliseconds;
    if (s.caretWindow && s.host)
        SetTimer(s.caretWindow, kCaretTimer, milliseconds, &CaretTick);
    return TRUE;
}

bool HostWindowManagersPopup(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w && !w->isChild() &&
           (w->cls->name == "#32768" || w->cls->name == std::string(kFieldTipClass));
}

void SetFieldTipTimeForTesting(UINT milliseconds) {
    gTipMilliseconds = milliseconds ? milliseconds : kFieldTipMilliseconds;
}
