// The desktop of the page, painted whole into one framebuffer: the desktop's colour, then each
// top-level window from the bottom up as the window manager draws it where no desktop frames it
// (frame and caption, menu bar, scroll bars, the client area with its child windows; popup menus
// are windows of their own), then the message boxes.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/host_web/host_web_internal.h"
#include "platform/user/headless.h"

namespace webhost {
namespace {

COLORREF Ref(std::uint32_t pixel) {
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

void Fill(RECT r, std::uint32_t colour) {
    Framebuffer& fb = H().desktop;
    const RECT& clip = H().clip;
    r.left = std::max<LONG>(r.left, clip.left);
    r.top = std::max<LONG>(r.top, clip.top);
    r.right = std::min<LONG>(r.right, clip.right);
    r.bottom = std::min<LONG>(r.bottom, clip.bottom);
    for (int y = r.top; y < r.bottom; ++y)
        if (r.left < r.right)
            fb.fillSpan(y, r.left, r.right, colour);
}

void Frame(RECT r, std::uint32_t colour) {
    Fill({r.left, r.top, r.right, r.top + 1}, colour);
    Fill({r.left, r.bottom - 1, r.right, r.bottom}, colour);
    Fill({r.left, r.top, r.left + 1, r.bottom}, colour);
    Fill({r.right - 1, r.top, r.right, r.bottom}, colour);
}

// A raised face: white at the top left, grey shadow at the bottom right.
void Raised(RECT r, bool pressed = false) {
    Fill(r, kFace);
    if (pressed) {
        Frame(r, kShadow);
        return;
    }
    Fill({r.left, r.top, r.right - 1, r.top + 1}, kWhite);
    Fill({r.left, r.top, r.left + 1, r.bottom - 1}, kWhite);
    Fill({r.left, r.bottom - 1, r.right, r.bottom}, kShadow);
    Fill({r.right - 1, r.top, r.right, r.bottom}, kShadow);
}

HDC DesktopDC() {
    static HDC dc = nullptr;
    if (!dc)
        dc = CreateFramebufferDC(&H().desktop);
    SetDCFramebuffer(dc, &H().desktop);
    SetDCClipRect(dc, &H().clip);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    return dc;
}

// The text without its '&' marks, and where the mnemonic (the letter after '&') lies in it.
std::string Plain(const std::string& text, int* mnemonic) {
    std::string out;
    if (mnemonic)
        *mnemonic = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && mnemonic && *mnemonic < 0)
                *mnemonic = int(out.size());
        }
        out += text[i];
    }
    return out;
}

int TextWidth(const std::string& text) {
    SIZE s{};
    GetTextExtentPoint(DesktopDC(), text.c_str(), int(text.size()), &s);
    return s.cx;
}

int TextHeight() {
    SIZE s{};
    GetTextExtentPoint(DesktopDC(), "Xg", 2, &s);
    return s.cy;
}

// Draws a menu or button label at (x, y) with its mnemonic underlined.
void Label(int x, int y, const std::string& text, std::uint32_t colour) {
    int mnemonic;
    std::string plain = Plain(text, &mnemonic);
    HDC dc = DesktopDC();
    SetTextColor(dc, Ref(colour));
    TextOut(dc, x, y, plain.c_str(), int(plain.size()));
    if (mnemonic >= 0) {
        int from = x + TextWidth(plain.substr(0, std::size_t(mnemonic)));
        int to = x + TextWidth(plain.substr(0, std::size_t(mnemonic) + 1));
        int base = y + TextHeight() - 2;
        Fill({from, base, to, base + 1}, colour);
    }
}

void TextCentred(RECT r, const std::string& text, std::uint32_t colour) {
    std::string plain = Plain(text, nullptr);
    int w = TextWidth(plain);
    int x = std::max<int>(r.left + 2, (r.left + r.right - w) / 2);
    Label(x, (r.top + r.bottom - TextHeight()) / 2, text, colour);
}

RECT WindowRectOf(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

void PaintTop(HWND hwnd) {
    if (!IsWindowVisible(hwnd))
        return;
    const RECT w = WindowRectOf(hwnd);
    const bool active = GetActiveWindow() == hwnd && H().boxes.empty();
    DrawWindow(hwnd, H().desktop, POINT{w.left, w.top}, H().clip, active);
    // A bare popup with a border (no caption, no sizing frame) keeps its one-pixel line.
    if (!Decorated(hwnd) && (HostWindowStyle(hwnd) & (WS_BORDER | WS_DLGFRAME)))
        Frame(w, kBlack);
}

void PaintBox(const Box& b) {
    RECT r = b.rect;
    Fill(r, kWhite);
    Frame(r, kBlack);
    RECT inner{r.left + kFrame - 1, r.top + kFrame - 1, r.right - kFrame + 1,
               r.bottom - kFrame + 1};
    Fill({r.left + 1, r.top + 1, r.right - 1, inner.top + 1}, kFace);
    Fill({r.left + 1, inner.bottom - 1, r.right - 1, r.bottom - 1}, kFace);
    Fill({r.left + 1, r.top + 1, inner.left + 1, r.bottom - 1}, kFace);
    Fill({inner.right - 1, r.top + 1, r.right - 1, r.bottom - 1}, kFace);
    Frame(inner, kBlack);
    RECT caption{inner.left + 1, inner.top + 1, inner.right - 1, inner.top + 1 + kCaption};
    Fill(caption, kActiveCaption);
    Fill({caption.left, caption.bottom - 1, caption.right, caption.bottom}, kBlack);
    TextCentred(caption, b.caption, kWhite);
    HDC dc = DesktopDC();
    SetTextColor(dc, RGB(0, 0, 0));
    int y = caption.bottom + 14;
    int x = inner.left + 18;
    std::string text = b.text;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t nl = text.find('\n', at);
        std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        TextOut(dc, x, y, line.c_str(), int(line.size()));
        y += TextHeight();
        if (nl == std::string::npos)
            break;
        at = nl + 1;
    }
    for (int i = 0; i < int(b.buttons.size()); ++i) {
        RECT br = BoxButtonRect(b, i);
        Fill(br, kFace);
        Frame(br, kBlack);
        RECT face{br.left + 1, br.top + 1, br.right - 1, br.bottom - 1};
        Raised(face);
        if (i == b.focus) {
            Frame(br, kBlack);
            Frame({br.left - 1, br.top - 1, br.right + 1, br.bottom + 1}, kBlack);
        }
        TextCentred(br, b.buttons[std::size_t(i)].first, kBlack);
    }
}

} // namespace

bool Decorated(HWND hwnd) {
    DWORD style = HostWindowStyle(hwnd);
    return (style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME);
}

int FrameSide(HWND hwnd) {
    if (!Decorated(hwnd))
        return 0;
    const DWORD style = HostWindowStyle(hwnd);
    return (style & (WS_THICKFRAME | DS_MODALFRAME)) ? kFrame : 1;
}

int CaptionHeight(HWND hwnd) {
    return (HostWindowStyle(hwnd) & WS_CAPTION) == WS_CAPTION ? kCaption : 0;
}

RECT ClientRectForFrame(HWND hwnd) {
    return ClientRectForFrame(hwnd, WindowRectOf(hwnd));
}

RECT ClientRectForFrame(HWND hwnd, const RECT& w) {
    const DWORD style = HostWindowStyle(hwnd);
    const int side = FrameSide(hwnd);
    return RECT{w.left + side, w.top + side + CaptionHeight(hwnd) + HostMenuBarHeight(hwnd),
                w.right - side - ((style & WS_VSCROLL) ? kScrollBar : 0),
                w.bottom - side - ((style & WS_HSCROLL) ? kScrollBar : 0)};
}

int SizingEdgesAt(HWND hwnd, POINT p) {
    if (!(HostWindowStyle(hwnd) & WS_THICKFRAME))
        return 0;
    const RECT w = WindowRectOf(hwnd);
    const int side = FrameSide(hwnd), corner = kCaption + side;
    if (p.x < w.left || p.x >= w.right || p.y < w.top || p.y >= w.bottom)
        return 0;
    const bool onBorder = p.x < w.left + side || p.x >= w.right - side || p.y < w.top + side ||
                          p.y >= w.bottom - side;
    if (!onBorder)
        return 0;
    int edges = 0;
    if (p.x < w.left + corner)
        edges |= kLeftEdge;
    if (p.x >= w.right - corner)
        edges |= kRightEdge;
    if (p.y < w.top + corner)
        edges |= kTopEdge;
    if (p.y >= w.bottom - corner)
        edges |= kBottomEdge;
    return edges;
}

RECT MaximizeBoxRect(HWND hwnd) {
    if (!(HostWindowStyle(hwnd) & WS_MAXIMIZEBOX) || !CaptionHeight(hwnd))
        return RECT{};
    const RECT c = CaptionRect(hwnd);
    return RECT{c.right - kCaption, c.top, c.right, c.bottom - 1};
}

RECT CaptionRect(HWND hwnd) {
    RECT w = WindowRectOf(hwnd);
    if (!Decorated(hwnd))
        return RECT{};
    const int side = FrameSide(hwnd);
    return RECT{w.left + side, w.top + side, w.right - side, w.top + side + CaptionHeight(hwnd)};
}

RECT SystemBoxRect(HWND hwnd) {
    if (!Decorated(hwnd) || !(HostWindowStyle(hwnd) & WS_SYSMENU))
        return RECT{};
    RECT c = CaptionRect(hwnd);
    return RECT{c.left, c.top, c.left + kCaption, c.bottom - 1};
}

RECT ClientRectOnScreen(HWND hwnd) {
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    SIZE size = HostFrameClientSize(hwnd);
    return RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
}

RECT ScrollBarRect(HWND hwnd, int bar) {
    DWORD style = HostWindowStyle(hwnd);
    if (!(style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)))
        return RECT{};
    RECT c = ClientRectOnScreen(hwnd);
    if (bar == SB_VERT)
        return RECT{c.right, c.top, c.right + kScrollBar, c.bottom};
    return RECT{c.left, c.bottom, c.right, c.bottom + kScrollBar};
}

void LayoutBox(Box& box) {
    int lines = 1, widest = 0;
    std::size_t at = 0;
    for (;;) {
        std::size_t nl = box.text.find('\n', at);
        std::string line =
            box.text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        widest = std::max(widest, TextWidth(line));
        if (nl == std::string::npos)
            break;
        ++lines;
        at = nl + 1;
    }
    int buttons = int(box.buttons.size()) * 80 - 10;
    int width =
        std::max({widest + 36, buttons + 36, TextWidth(box.caption) + 60, 200}) + 2 * kFrame;
    width = std::min(width, H().width);
    int height = 2 * kFrame + kCaption + 14 + lines * TextHeight() + 16 + 24 + 14;
    int x = (H().width - width) / 2, y = (H().height - height) / 2;
    box.rect = RECT{x, std::max(0, y), x + width, std::max(0, y) + height};
}

RECT BoxButtonRect(const Box& box, int button) {
    int n = int(box.buttons.size());
    int total = n * 80 - 10;
    int x = (box.rect.left + box.rect.right - total) / 2 + button * 80;
    int y = box.rect.bottom - kFrame - 14 - 24;
    return RECT{x, y, x + 70, y + 24};
}

void PaintDesktop(RECT area, bool background) {
    HostState& s = H();
    if (s.desktop.width() != s.width || s.desktop.height() != s.height) {
        s.desktop.resize(s.width, s.height, kDesktop);
        area = RECT{0, 0, s.width, s.height};
        background = true;
    }
    (void)s.desktop.data(); // the desktop stays four bytes a pixel
    RECT whole{0, 0, s.width, s.height};
    IntersectRect(&s.clip, &area, &whole);
    if (background)
        Fill(s.clip, kDesktop);
    RECT both{};
    for (HWND hwnd : s.tops) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        if (IntersectRect(&both, &r, &s.clip))
            PaintTop(hwnd);
    }
    for (const Box& b : s.boxes)
        PaintBox(b);
}

} // namespace webhost
