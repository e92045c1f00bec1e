// The help viewer's button bar: Back, Index and Keywords, raised on the bar's face, pressed while
// the mouse holds them, grayed when they cannot be used, the focused one marked with dots.
#include "platform/help/viewer_layout.h"

namespace help_detail {
namespace {

constexpr int kButtonTop = 5;
constexpr int kButtonHeight = 24;

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(128, 128, 128);

struct ButtonLook {
    const char* label; // with & before the mnemonic
    int left;
    int width;
};
constexpr ButtonLook kButtons[ButtonCount] = {
    {"&Back", 8, 72}, {"&Index", 86, 72}, {"&Keywords", 164, 90}};

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

} // namespace

RECT ButtonRect(int b) {
    return RECT{kButtons[b].left, kButtonTop, kButtons[b].left + kButtons[b].width,
                kButtonTop + kButtonHeight};
}

ButtonBar::ButtonBar() {
    font_.reset(MakeViewerFont(12, FW_NORMAL, false));
    shadowPen_.reset(CreatePen(PS_SOLID, 1, kShadow));
    faceBrush_.reset(CreateSolidBrush(kFace));
}

void ButtonBar::Paint(HDC dc, int width, const bool (&enabled)[ButtonCount], int down,
                      int focus) const {
    RECT bar{0, 0, width, kBarHeight - 1};
    FillRect(dc, &bar, faceBrush_.get());
    HGDIOBJ oldPen = SelectObject(dc, shadowPen_.get());
    Line(dc, 0, kBarHeight - 1, width, kBarHeight - 1);
    SelectObject(dc, oldPen);
    for (int b = 0; b < ButtonCount; ++b)
        PaintButton(dc, b, enabled[b], down == b, focus == b);
}

void ButtonBar::PaintButton(HDC dc, int b, bool enabled, bool down, bool focus) const {
    RECT r = ButtonRect(b);
    FillRect(dc, &r, faceBrush_.get());
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HGDIOBJ oldPen = SelectObject(dc, down ? shadowPen_.get() : GetStockObject(WHITE_PEN));
    Line(dc, r.left + 1, r.bottom - 2, r.left + 1, r.top + 1);
    Line(dc, r.left + 1, r.top + 1, r.right - 1, r.top + 1);
    if (!down) {
        SelectObject(dc, shadowPen_.get());
        Line(dc, r.right - 2, r.top + 1, r.right - 2, r.bottom - 2);
        Line(dc, r.right - 2, r.bottom - 2, r.left, r.bottom - 2);
        Line(dc, r.right - 3, r.top + 2, r.right - 3, r.bottom - 3);
        Line(dc, r.right - 3, r.bottom - 3, r.left + 1, r.bottom - 3);
    }
    // The label, its mnemonic underlined.
    std::string label;
    int mnemonic = -1;
    for (const char* s = kButtons[b].label; *s; ++s) {
        if (*s == '&' && s[1]) {
            mnemonic = int(label.size());
            continue;
        }
        label += *s;
    }
    SelectObject(dc, font_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    SIZE size;
    GetTextExtentPoint(dc, label.c_str(), int(label.size()), &size);
    int x = (r.left + r.right - size.cx) / 2 + (down ? 1 : 0);
    int y = (r.top + r.bottom - size.cy) / 2 + (down ? 1 : 0);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    auto draw = [&](int dx, COLORREF colour) {
        SetTextColor(dc, colour);
        TextOut(dc, x + dx, y + dx, label.c_str(), int(label.size()));
        if (mnemonic >= 0) {
            SIZE before, letter;
            GetTextExtentPoint(dc, label.c_str(), mnemonic, &before);
            GetTextExtentPoint(dc, label.c_str() + mnemonic, 1, &letter);
            HPEN pen = CreatePen(PS_SOLID, 1, colour);
            HGDIOBJ old = SelectObject(dc, pen);
            Line(dc, x + dx + before.cx, y + dx + tm.tmAscent + 1, x + dx + before.cx + letter.cx,
                 y + dx + tm.tmAscent + 1);
            SelectObject(dc, old);
            DeleteObject(pen);
        }
    };
    if (enabled) {
        draw(0, kText);
    } else {
        draw(1, RGB(255, 255, 255));
        draw(0, kShadow);
    }
    if (focus)
        DottedRect(dc, RECT{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4}, kText);
    SelectObject(dc, oldPen);
}

} // namespace help_detail
