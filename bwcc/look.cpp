// The controls' common look and behaviour: colours, bevels, focus dots, labels, fonts, state,
// and pressing a button.
#include <map>
#include <memory>

#include "bwcc/controls.h"

namespace bwcc {

namespace {

// Never destroyed: the program may end with controls still alive, and the drawing objects the
// states own must not be deleted after the program's drawing layer is gone.
std::map<HWND, std::unique_ptr<ControlState>>& States() {
    static auto* states = new std::map<HWND, std::unique_ptr<ControlState>>;
    return *states;
}

} // namespace

ControlState* StateOf(HWND hwnd) {
    auto it = States().find(hwnd);
    return it == States().end() ? nullptr : it->second.get();
}

ControlState& MakeState(HWND hwnd) {
    auto& slot = States()[hwnd];
    slot = std::make_unique<ControlState>();
    return *slot;
}

void ForgetState(HWND hwnd) {
    States().erase(hwnd);
}

HFONT ControlFont(HWND hwnd, ControlState& state) {
    if (state.font)
        return state.font;
    if (HWND parent = GetParent(hwnd))
        if (auto font = reinterpret_cast<HFONT>(SendMessage(parent, WM_GETFONT, 0, 0)))
            return font;
    if (!state.ownFont)
        state.ownFont.reset(CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
                                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                       VARIABLE_PITCH | FF_SWISS, "Helv"));
    return state.ownFont.get();
}

HFONT BoldFont(ControlState& state, HFONT font) {
    if (!state.boldFont) {
        LOGFONT lf;
        if (!font || GetObject(font, sizeof lf, &lf) != int(sizeof lf))
            return font;
        lf.lfWeight = FW_BOLD;
        state.boldFont.reset(CreateFontIndirect(&lf));
    }
    return state.boldFont ? state.boldFont.get() : font;
}

void Fill(HDC hdc, RECT r, COLORREF colour) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    OwnedBrush brush(CreateSolidBrush(colour));
    FillRect(hdc, &r, brush.get());
}

void Bevel(HDC hdc, RECT r, int depth, COLORREF topLeft, COLORREF bottomRight) {
    for (int i = 0; i < depth; ++i) {
        RECT ring{r.left + i, r.top + i, r.right - i, r.bottom - i};
        if (ring.right - ring.left < 1 || ring.bottom - ring.top < 1)
            break;
        Fill(hdc, RECT{ring.left, ring.bottom - 1, ring.right, ring.bottom}, bottomRight);
        Fill(hdc, RECT{ring.right - 1, ring.top, ring.right, ring.bottom}, bottomRight);
        Fill(hdc, RECT{ring.left, ring.top, ring.right - 1, ring.top + 1}, topLeft);
        Fill(hdc, RECT{ring.left, ring.top, ring.left + 1, ring.bottom - 1}, topLeft);
    }
}

void FocusDots(HDC hdc, RECT r, COLORREF colour) {
    if (r.right - r.left < 1 || r.bottom - r.top < 1)
        return;
    // Walk the edge once around, clockwise from the top-left corner, a dot on every other step.
    int step = 0;
    auto dot = [&](int x, int y) {
        if (step++ % 2 == 0)
            SetPixel(hdc, x, y, colour);
    };
    for (int x = r.left; x < r.right; ++x)
        dot(x, r.top);
    for (int y = r.top + 1; y < r.bottom; ++y)
        dot(r.right - 1, y);
    if (r.bottom - 1 > r.top)
        for (int x = r.right - 2; x >= r.left; --x)
            dot(x, r.bottom - 1);
    if (r.right - 1 > r.left)
        for (int y = r.bottom - 2; y > r.top; --y)
            dot(r.left, y);
}

Label ParseLabel(const std::string& source, bool prefix) {
    Label label;
    if (!prefix) {
        label.text = source;
        return label;
    }
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '&' && i + 1 < source.size()) {
            ++i;
            if (source[i] != '&' && label.mnemonic < 0)
                label.mnemonic = int(label.text.size());
        }
        label.text.push_back(source[i]);
    }
    return label;
}

SIZE MeasureLabel(HDC hdc, const Label& label) {
    SIZE size;
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    if (!label.text.empty())
        GetTextExtentPoint(hdc, label.text.data(), int(label.text.size()), &size);
    size.cy = tm.tmHeight;
    return size;
}

void DrawLabel(HDC hdc, int x, int y, const Label& label, COLORREF colour) {
    if (label.text.empty())
        return;
    SetTextColor(hdc, colour);
    SetBkMode(hdc, TRANSPARENT);
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    TextOut(hdc, x, y, label.text.data(), int(label.text.size()));
    if (label.mnemonic < 0)
        return;
    SIZE before, with;
    GetTextExtentPoint(hdc, label.text.data(), label.mnemonic, &before);
    GetTextExtentPoint(hdc, label.text.data(), label.mnemonic + 1, &with);
    if (label.mnemonic == 0)
        before.cx = 0;
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    int underline = y + tm.tmAscent + 1;
    Fill(hdc, RECT{x + before.cx, underline, x + with.cx, underline + 1}, colour);
}

std::string TextOf(HWND hwnd) {
    int n = GetWindowTextLength(hwnd);
    std::string text(std::size_t(n) + 1, '\0');
    n = GetWindowText(hwnd, text.data(), n + 1);
    text.resize(std::size_t(n));
    return text;
}

DWORD StyleOf(HWND hwnd) {
    return DWORD(GetWindowLong(hwnd, GWL_STYLE));
}

PaintPass::PaintPass(HWND hwnd, HFONT font) : hwnd_(hwnd) {
    BeginPaint(hwnd, &ps_);
    GetClientRect(hwnd, &client_);
    if (font)
        oldFont_ = SelectObject(ps_.hdc, font);
    SetBkMode(ps_.hdc, TRANSPARENT);
}

PaintPass::~PaintPass() {
    if (oldFont_)
        SelectObject(ps_.hdc, oldFont_);
    EndPaint(hwnd_, &ps_);
}

void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

bool HandleCommonMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    ControlState* state = StateOf(hwnd);
    switch (message) {
    case WM_NCCREATE:
        MakeState(hwnd);
        *result = DefWindowProc(hwnd, message, wParam, lParam);
        return true;
    case WM_NCDESTROY:
        ForgetState(hwnd);
        *result = DefWindowProc(hwnd, message, wParam, lParam);
        return true;
    case WM_ERASEBKGND:
        *result = 1; // the paint step covers every pixel
        return true;
    case WM_SETFONT:
        if (state) {
            state->font = reinterpret_cast<HFONT>(wParam);
            state->boldFont.reset();
        }
        if (LOWORD(DWORD(lParam)))
            Redraw(hwnd);
        *result = 0;
        return true;
    case WM_GETFONT:
        *result = state ? reinterpret_cast<LRESULT>(state->font) : 0;
        return true;
    case WM_SETTEXT:
    case WM_ENABLE:
        *result = DefWindowProc(hwnd, message, wParam, lParam);
        Redraw(hwnd);
        return true;
    }
    return false;
}

void NotifyClicked(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    SendMessage(parent, WM_COMMAND, WPARAM(WORD(GetDlgCtrlID(hwnd))),
                LPARAM(MAKELONG(WORD(reinterpret_cast<std::uintptr_t>(hwnd)), BN_CLICKED)));
}

bool HandlePress(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, void (*click)(HWND)) {
    ControlState* state = StateOf(hwnd);
    if (!state)
        return false;
    auto setPushed = [&](bool pushed) {
        if (state->pushed != pushed) {
            state->pushed = pushed;
            Redraw(hwnd);
        }
    };
    auto inside = [&] {
        RECT r;
        GetClientRect(hwnd, &r);
        return PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
    };
    switch (message) {
    case WM_LBUTTONDOWN:
        if (!IsWindowEnabled(hwnd))
            return true;
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        state = StateOf(hwnd); // focus handlers may have run
        if (!state)
            return true;
        state->tracking = true;
        SetCapture(hwnd);
        setPushed(true);
        return true;
    case WM_MOUSEMOVE:
        if (state->tracking)
            setPushed(inside());
        return true;
    case WM_LBUTTONUP:
        if (!state->tracking)
            return true;
        state->tracking = false;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        if (state->pushed) {
            setPushed(false);
            click(hwnd);
        }
        return true;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && !state->tracking) {
            if (!(lParam & 0x40000000)) { // not a repeat
                state->spaceDown = true;
                setPushed(true);
            }
            return true;
        }
        return false;
    case WM_KEYUP:
        if (wParam == VK_SPACE && state->spaceDown) {
            state->spaceDown = false;
            if (state->pushed) {
                setPushed(false);
                click(hwnd);
            }
            return true;
        }
        return false;
    case WM_KILLFOCUS:
        // Losing the focus lets a held button up without a click.
        state->focused = false;
        state->spaceDown = false;
        if (state->tracking) {
            state->tracking = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        state->pushed = false;
        Redraw(hwnd);
        return true;
    case WM_SETFOCUS:
        state->focused = true;
        Redraw(hwnd);
        return true;
    case BM_GETSTATE: // answered by the control's own procedure (it adds the check)
        return false;
    case BM_SETSTATE:
        setPushed(wParam != 0);
        return true;
    case BM_CLICK:
        if (IsWindowEnabled(hwnd))
            click(hwnd);
        return true;
    }
    return false;
}

} // namespace bwcc
