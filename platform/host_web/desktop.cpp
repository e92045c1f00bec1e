// The desktop of the page, painted whole into one framebuffer: the desktop's colour, then each
// top-level window from the bottom up (its frame, title bar, menu bar and scroll bars, and its
// client area as the window manager painted it, child windows included), then an open menu and
// the message boxes.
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

// A small filled triangle pointing `dir` (0 up, 1 down, 2 left, 3 right) centred in `r`.
void Arrow(RECT r, int dir, std::uint32_t colour) {
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        switch (dir) {
        case 0:
            Fill({cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i}, colour);
            break;
        case 1:
            Fill({cx - i, cy + 1 - i, cx + i + 1, cy + 2 - i}, colour);
            break;
        case 2:
            Fill({cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1}, colour);
            break;
        default:
            Fill({cx + 1 - i, cy - i, cx + 2 - i, cy + i + 1}, colour);
        }
    }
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

std::string TitleOf(HWND hwnd) {
    char buffer[512];
    int n = GetWindowText(hwnd, buffer, sizeof buffer);
    return std::string(buffer, std::size_t(std::max(n, 0)));
}

RECT WindowRectOf(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

void PaintClient(HWND hwnd) {
    RECT c = ClientRectOnScreen(hwnd);
    COLORREF background;
    if (HostClassBackground(hwnd, &background))
        Fill(c,
             (GetRValue(background) << 16) | (GetGValue(background) << 8) | GetBValue(background));
    DrawClientArea(hwnd, H().desktop, POINT{c.left, c.top}, H().clip);
}

void PaintMenuBar(HWND hwnd) {
    HMENU menu = GetMenu(hwnd);
    if (!menu)
        return;
    RECT w = WindowRectOf(hwnd);
    int top = w.top + FrameSide(hwnd) + CaptionHeight(hwnd);
    int left = w.left + FrameSide(hwnd);
    int right = w.right - FrameSide(hwnd);
    const RECT bar{left, top, right, top + kMenuBar};
    RECT seen{};
    if (!IntersectRect(&seen, &bar, &H().clip))
        return; // its texts need not be laid out and drawn again
    Fill({left, top, right, top + kMenuBar - 1}, kWhite);
    Fill({left, top + kMenuBar - 1, right, top + kMenuBar}, kBlack);
    bool enabled = IsWindowEnabled(hwnd);
    for (const BarItem& item : MenuBarLayout(hwnd)) {
        HostMenuItem m = HostMenuItemAt(menu, item.position);
        bool open = H().menuOpen && H().menu.window == hwnd &&
                    MenuBarLayout(hwnd)[std::size_t(H().menu.barItem)].position == item.position;
        std::uint32_t colour = kBlack;
        if (open) {
            Fill(item.rect, kHighlight);
            colour = kWhite;
        } else if (!enabled || (m.flags & (MF_GRAYED | MF_DISABLED))) {
            colour = kGrayText;
        }
        Label(item.rect.left + 6, (item.rect.top + item.rect.bottom - TextHeight()) / 2, m.text,
              colour);
    }
}

void PaintScrollBar(HWND hwnd, int bar) {
    RECT r = ScrollBarRect(hwnd, bar);
    if (IsRectEmpty(&r))
        return;
    ScrollParts p = ScrollBarParts(hwnd, bar);
    Fill(r, kFace);
    Frame(r, kBlack);
    bool vertical = bar == SB_VERT;
    Raised(p.less);
    Frame(p.less, kBlack);
    Arrow(p.less, vertical ? 0 : 2, IsWindowEnabled(hwnd) ? kBlack : kGrayText);
    Raised(p.more);
    Frame(p.more, kBlack);
    Arrow(p.more, vertical ? 1 : 3, IsWindowEnabled(hwnd) ? kBlack : kGrayText);
    if (p.thumbShown) {
        Raised(p.thumb);
        Frame(p.thumb, kBlack);
    }
}

void PaintTop(HWND hwnd) {
    if (!IsWindowVisible(hwnd))
        return;
    RECT w = WindowRectOf(hwnd);
    bool active = GetActiveWindow() == hwnd && H().boxes.empty();
    if (Decorated(hwnd)) {
        Fill(w, kFace);
        Frame(w, kBlack);
        const int side = FrameSide(hwnd);
        if (side > 1) {
            RECT inner{w.left + side - 1, w.top + side - 1, w.right - side + 1,
                       w.bottom - side + 1};
            Frame(inner, kBlack);
        }
        RECT caption = CaptionRect(hwnd);
        Fill(caption, active ? kActiveCaption : kInactiveCaption);
        Fill({caption.left, caption.bottom - 1, caption.right, caption.bottom}, kBlack);
        RECT box = SystemBoxRect(hwnd);
        if (!IsRectEmpty(&box)) {
            Fill(box, kFace);
            Fill({box.right - 1, box.top, box.right, box.bottom}, kBlack);
            int cy = (box.top + box.bottom) / 2;
            Fill({box.left + 3, cy - 1, box.right - 4, cy + 2}, kWhite);
            Frame({box.left + 3, cy - 2, box.right - 4, cy + 3}, kBlack);
        }
        RECT title = caption;
        title.left = IsRectEmpty(&box) ? caption.left : box.right;
        RECT maximize = MaximizeBoxRect(hwnd);
        if (!IsRectEmpty(&maximize)) {
            RECT face{maximize.left + 1, maximize.top, maximize.right, maximize.bottom};
            Fill({maximize.left, maximize.top, maximize.left + 1, maximize.bottom}, kBlack);
            Raised(face);
            const bool restore = std::any_of(H().restoreRects.begin(), H().restoreRects.end(),
                                             [&](const auto& r) { return r.first == hwnd; });
            if (restore) {
                Arrow({face.left, face.top - 3, face.right, face.bottom - 3}, 0, kBlack);
                Arrow({face.left, face.top + 4, face.right, face.bottom + 4}, 1, kBlack);
            } else {
                Arrow(face, 0, kBlack);
            }
            title.right = maximize.left;
        }
        RECT seen{};
        if (IntersectRect(&seen, &title, &H().clip))
            TextCentred(title, TitleOf(hwnd), active ? kWhite : kBlack);
    } else if (HostWindowStyle(hwnd) & (WS_BORDER | WS_DLGFRAME)) {
        Frame(w, kBlack);
    }
    PaintMenuBar(hwnd);
    PaintScrollBar(hwnd, SB_VERT);
    PaintScrollBar(hwnd, SB_HORZ);
    RECT v = ScrollBarRect(hwnd, SB_VERT), h = ScrollBarRect(hwnd, SB_HORZ);
    if (!IsRectEmpty(&v) && !IsRectEmpty(&h))
        Fill({v.left, h.top, v.right, h.bottom}, kFace);
    PaintClient(hwnd);
}

void PaintPopup() {
    const OpenMenu& m = H().menu;
    RECT r = m.rect;
    Fill(r, kWhite);
    Frame(r, kBlack);
    Fill({r.left + 2, r.bottom, r.right + 2, r.bottom + 2}, kShadow);
    Fill({r.right, r.top + 2, r.right + 2, r.bottom + 2}, kShadow);
    int n = HostMenuItemCount(m.popup);
    for (int i = 0; i < n; ++i) {
        HostMenuItem item = HostMenuItemAt(m.popup, i);
        RECT ir = PopupItemRect(m, i);
        if (item.flags & MF_SEPARATOR) {
            int y = (ir.top + ir.bottom) / 2;
            Fill({ir.left, y, ir.right, y + 1}, kBlack);
            continue;
        }
        bool grey = item.flags & (MF_GRAYED | MF_DISABLED);
        std::uint32_t colour = grey ? kGrayText : kBlack;
        if (i == m.selected) {
            Fill(ir, kHighlight);
            colour = grey ? kGrayText : kWhite;
        }
        std::string text = item.text, keys;
        if (std::size_t tab = text.find('\t'); tab != std::string::npos) {
            keys = text.substr(tab + 1);
            text = text.substr(0, tab);
        }
        int ty = (ir.top + ir.bottom - TextHeight()) / 2;
        if (item.flags & MF_CHECKED) {
            int cx = ir.left + 6, cy = (ir.top + ir.bottom) / 2;
            for (int k = 0; k < 3; ++k)
                Fill({cx + k, cy + k - 1, cx + k + 1, cy + k + 2}, colour);
            for (int k = 0; k < 5; ++k)
                Fill({cx + 3 + k, cy + 1 - k, cx + 4 + k, cy + 4 - k}, colour);
        }
        Label(ir.left + 18, ty, text, colour);
        if (!keys.empty())
            Label(ir.right - 10 - TextWidth(keys), ty, keys, colour);
    }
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
    return RECT{w.left + side, w.top + side + CaptionHeight(hwnd) + (GetMenu(hwnd) ? kMenuBar : 0),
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

std::vector<BarItem> MenuBarLayout(HWND hwnd) {
    std::vector<BarItem> items;
    HMENU menu = GetMenu(hwnd);
    if (!menu)
        return items;
    RECT w = WindowRectOf(hwnd);
    int inset = FrameSide(hwnd);
    int top = w.top + FrameSide(hwnd) + CaptionHeight(hwnd);
    int x = w.left + inset + 2;
    int n = HostMenuItemCount(menu);
    std::vector<BarItem> right;
    bool help = false;
    for (int i = 0; i < n; ++i) {
        HostMenuItem m = HostMenuItemAt(menu, i);
        if (m.flags & MF_SEPARATOR)
            continue;
        if (m.flags & MF_HELP)
            help = true;
        int width = TextWidth(Plain(m.text, nullptr)) + 12;
        BarItem item;
        item.position = i;
        item.rect = RECT{0, top, width, top + kMenuBar - 1};
        (help ? right : items).push_back(item);
    }
    for (BarItem& item : items) {
        int width = item.rect.right;
        item.rect.left = x;
        item.rect.right = x + width;
        x += width;
    }
    int end = w.right - inset - 2;
    for (auto it = right.rbegin(); it != right.rend(); ++it) {
        int width = it->rect.right;
        it->rect.right = end;
        it->rect.left = end - width;
        end -= width;
    }
    items.insert(items.end(), right.begin(), right.end());
    return items;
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

ScrollParts ScrollBarParts(HWND hwnd, int bar) {
    ScrollParts p;
    RECT r = ScrollBarRect(hwnd, bar);
    if (IsRectEmpty(&r))
        return p;
    bool vertical = bar == SB_VERT;
    int length = vertical ? r.bottom - r.top : r.right - r.left;
    int arrow = std::min(kScrollBar, length / 2);
    if (vertical) {
        p.less = {r.left, r.top, r.right, r.top + arrow};
        p.more = {r.left, r.bottom - arrow, r.right, r.bottom};
        p.track = {r.left, r.top + arrow, r.right, r.bottom - arrow};
    } else {
        p.less = {r.left, r.top, r.left + arrow, r.bottom};
        p.more = {r.right - arrow, r.top, r.right, r.bottom};
        p.track = {r.left + arrow, r.top, r.right - arrow, r.bottom};
    }
    int minPos = 0, maxPos = 0, pos = 0;
    bool shown = false;
    HostScrollState(hwnd, bar, &minPos, &maxPos, &pos, &shown);
    int track = length - 2 * arrow;
    if (maxPos > minPos && track > kScrollBar) {
        int at = int((long long)(pos - minPos) * (track - kScrollBar) / (maxPos - minPos));
        at = std::clamp(at, 0, track - kScrollBar);
        p.thumbShown = true;
        if (vertical)
            p.thumb = {r.left, p.track.top + at, r.right, p.track.top + at + kScrollBar};
        else
            p.thumb = {p.track.left + at, r.top, p.track.left + at + kScrollBar, r.bottom};
    }
    return p;
}

RECT PopupRect(HMENU popup, POINT topLeft) {
    int n = HostMenuItemCount(popup);
    int textWidth = 0, keysWidth = 0, height = 2;
    for (int i = 0; i < n; ++i) {
        HostMenuItem item = HostMenuItemAt(popup, i);
        if (item.flags & MF_SEPARATOR) {
            height += 8;
            continue;
        }
        std::string text = item.text, keys;
        if (std::size_t tab = text.find('\t'); tab != std::string::npos) {
            keys = text.substr(tab + 1);
            text = text.substr(0, tab);
        }
        textWidth = std::max(textWidth, TextWidth(Plain(text, nullptr)));
        keysWidth = std::max(keysWidth, TextWidth(keys));
        height += kMenuItemHeight;
    }
    int width = 18 + textWidth + (keysWidth ? 24 + keysWidth : 0) + 12;
    RECT r{topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
    if (r.right > H().width)
        OffsetRect(&r, H().width - r.right, 0);
    return r;
}

RECT PopupItemRect(const OpenMenu& menu, int item) {
    int y = menu.rect.top + 1;
    for (int i = 0; i < item; ++i)
        y += (HostMenuItemAt(menu.popup, i).flags & MF_SEPARATOR) ? 8 : kMenuItemHeight;
    int h = (HostMenuItemAt(menu.popup, item).flags & MF_SEPARATOR) ? 8 : kMenuItemHeight;
    return RECT{menu.rect.left + 1, y, menu.rect.right - 1, y + h};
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
    if (s.menuOpen)
        PaintPopup();
    for (const Box& b : s.boxes)
        PaintBox(b);
}

} // namespace webhost
