// What the window manager draws around a top-level window's client area where no desktop draws
// it: the menu bar (wrapping onto more lines when the window is narrow), the window's own scroll
// bars, and the frame with its caption; and the whole window composed from them, its client
// area and its child windows.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/headless.h"
#include "platform/user/nonclient.h"
#include "platform/user/window_host.h"
#include "platform/user/wm_state.h"

namespace wm {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kNavy = RGB(0, 0, 128);

constexpr int kItemPadding = 8;  // blank on either side of a menu bar title
constexpr int kCheckColumn = 14; // a popup's column for check marks, and its right margin
constexpr int kAccelGap = 16;    // between an item's text and its keys
constexpr int kSeparatorHeight = kMenuSeparatorHeight; // a popup's separator line, centred

// A menu title without its & marks, and where the underlined letter stands (-1: none).
std::string Plain(const std::string& text, int* mnemonic) {
    std::string out;
    *mnemonic = -1;
    // "Save &As" with a tab and keys after it becomes "Save As" with mnemonic 5, an index into the
    // result and not into the source. "R&&D" becomes "R&D" with -1, since a doubled mark stands
    // for the character itself. Only the first marked letter counts, and a lone & at the very end
    // is kept as text.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t')
            break;
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && *mnemonic < 0)
                *mnemonic = int(out.size());
        }
        out += text[i];
    }
    return out;
}

// Holds the DC without owning it; whoever made the DC deletes it.
struct Ink {
    HDC dc;
    void Fill(int l, int t, int r, int b, COLORREF c) const { FillSolid(dc, l, t, r, b, c); }
    // A raised box: black outline, white top and left inside it, grey bottom and right.
    void Raised(int l, int t, int r, int b) const {
        // Each fill covers part of the one before, so their order makes the edges. In a box from 0
        // to 16 the black stays at 0 and 15, the grey at 14 and the white at 1, with the face from
        // 2 up to 14.
        Fill(l, t, r, b, kBlack);
        Fill(l + 1, t + 1, r - 1, b - 1, kShadow);
        Fill(l + 1, t + 1, r - 2, b - 2, kWhite);
        Fill(l + 2, t + 2, r - 2, b - 2, kFace);
    }
    // A solid triangle pointing `dir` (0 up, 1 down, 2 left, 3 right) centred in the box.
    void Arrow(int l, int t, int r, int b, int dir) const {
        const int cx = (l + r) / 2, cy = (t + b) / 2;
        // Four strips of 1, 3, 5 and 7 pixels make the triangle, starting at its tip. Pointing up,
        // the tip is on row cy - 2 and the widest strip on row cy + 1.
        for (int i = 0; i < 4; ++i) {
            switch (dir) {
            case 0:
                Fill(cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i, kBlack);
                break;
            case 1:
                Fill(cx - i, cy + 1 - i, cx + i + 1, cy + 2 - i, kBlack);
                break;
            case 2:
                Fill(cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1, kBlack);
                break;
            default:
                Fill(cx + 1 - i, cy - i, cx + 2 - i, cy + i + 1, kBlack);
            }
        }
    }
};

HFONT MenuFont() {
    return HFONT(GetStockObject(SYSTEM_FONT));
}

// Measures with the font currently selected in the DC, so the menu font must be selected first for
// the width to match what is drawn.
int TextWidth(HDC dc, const std::string& text) {
    SIZE size{};
    GetTextExtentPoint(dc, text.c_str(), int(text.size()), &size);
    return size.cx;
}

} // namespace

void FillSolid(HDC dc, int l, int t, int r, int b, COLORREF c) {
    // An empty or reversed box draws nothing. The drawing code here leans on this when a small
    // size leaves no room between two edges.
    if (r <= l || b <= t)
        return;
    const RECT rc{l, t, r, b};
    HBRUSH brush = CreateSolidBrush(c);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
}

// Gives the titles' places relative to the bar's own top left. Drawing and capturing both use it,
// and must pass the same width, or the titles wrap differently and the places no longer agree.
std::vector<MenuBarPlace> LayOutMenuBar(HMENU menu, int width, int lineHeight, int* lines) {
    std::vector<MenuBarPlace> places;
    *lines = 0;
    const MenuRecord* m = FindMenu(menu);
    if (!m || m->items.empty())
        return places;
    // A one-pixel buffer is enough, as the DC serves only to measure text.
    Framebuffer scratch(1, 1);
    HDC dc = CreateFramebufferDC(&scratch);
    SelectObject(dc, MenuFont());
    int x = 0, line = 0;
    bool right = false; // from the MF_HELP item on, the titles stand at the line's right end
    std::vector<std::size_t> rightOnes;
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& item = m->items[i];
        // Separators take no place in the bar, so an entry's position in the result can differ
        // from its item index; that is why each place carries its index.
        if (item.flags & MF_SEPARATOR)
            continue;
        int mnemonic;
        const int w = TextWidth(dc, Plain(item.text, &mnemonic)) + 2 * kItemPadding;
        if (x > 0 && x + w > width) {
            ++line;
            x = 0;
        }
        right = right || (item.flags & MF_HELP);
        places.push_back(
            MenuBarPlace{int(i), RECT{x, line * lineHeight, x + w, (line + 1) * lineHeight - 1}});
        if (right)
            rightOnes.push_back(places.size() - 1);
        x += w;
    }
    DeleteDC(dc);
    // The right end's titles move over, as far as the line leaves room.
    int shift = width;
    // Works from the last title back, each ending where the one after it begins. In a bar 300
    // wide, a help title laid out from 40 to 90 moves to 250 to 300. The maximum keeps a title
    // from moving left of its first place, and titles on earlier lines stay put.
    for (auto it = rightOnes.rbegin(); it != rightOnes.rend(); ++it) {
        MenuBarPlace& p = places[*it];
        if (p.rect.top != places.back().rect.top)
            break;
        const int w = p.rect.right - p.rect.left;
        const int left = std::max(int(p.rect.left), shift - w);
        shift = left;
        p.rect.left = left;
        p.rect.right = left + w;
    }
    *lines = line + 1;
    return places;
}

int MenuBarHeight(const WindowRecord& w, int width) {
    const int lineHeight = Metrics().menuHeight;
    if (!w.menu)
        return 0;
    int lines = 1;
    LayOutMenuBar(w.menu, width, lineHeight, &lines);
    // A menu that has no items still takes one line. With a line height of 20, titles that wrap
    // once give 40.
    return std::max(1, lines) * lineHeight;
}

int MenuBarHeightInFrame(const WindowRecord& w) {
    // Derives the height from the window's present non-client top less the frame's own top, so it
    // follows the layout in force and does not wrap the titles again.
    return w.menu ? std::max(0, w.ncTop - TopLevelFrame(w.style).top) : 0;
}

void DrawMenuBar(HDC dc, const WindowRecord& w, int x, int y, int width, int openItem) {
    const int lineHeight = Metrics().menuHeight;
    int lines = 1;
    const std::vector<MenuBarPlace> places = LayOutMenuBar(w.menu, width, lineHeight, &lines);
    const int height = std::max(1, lines) * lineHeight;
    const Ink ink{dc};
    ink.Fill(x, y, x + width, y + height, kWhite);
    ink.Fill(x, y + height - 1, x + width, y + height, kBlack); // the line under the bar
    const MenuRecord* m = FindMenu(w.menu);
    SelectObject(dc, MenuFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    for (const MenuBarPlace& p : places) {
        // A missing menu gives no places, so m is not dereferenced when it is null.
        const MenuItem& item = m->items[std::size_t(p.index)];
        const bool open = p.index == openItem;
        const bool grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        const RECT r{x + p.rect.left, y + p.rect.top, x + p.rect.right, y + p.rect.bottom};
        if (open)
            ink.Fill(r.left, r.top, r.right, r.bottom, kNavy);
        // An open title is white even when grayed, since grey would be hard to read on navy.
        const COLORREF colour = open ? kWhite : grayed ? kShadow : kBlack;
        SetTextColor(dc, colour);
        int mnemonic;
        const std::string text = Plain(item.text, &mnemonic);
        const int tx = r.left + kItemPadding;
        const int ty = r.top + (r.bottom - r.top - tm.tmHeight) / 2;
        TextOut(dc, tx, ty, text.c_str(), int(text.size()));
        // The underline starts after the width of the text before the letter: for "Save As" with
        // mnemonic 5 that is the width of "Save ". It lies just under the baseline, in the title's
        // own colour.
        if (mnemonic >= 0) {
            const int ux = tx + TextWidth(dc, text.substr(0, std::size_t(mnemonic)));
            const int uw = TextWidth(dc, text.substr(std::size_t(mnemonic), 1));
            const int uy = ty + tm.tmAscent + 1;
            ink.Fill(ux, uy, ux + uw, uy + 1, colour);
        }
    }
}

void DrawScrollBar(HDC dc, const ScrollBarState& bar, bool vertical, int x, int y, int length,
                   int extent) {
    const Ink ink{dc};
    const int l = x, t = y, r = vertical ? x + extent : x + length,
              b = vertical ? y + length : y + extent;
    ink.Fill(l, t, r, b, kBlack);
    // Arrow boxes are square until the bar is too short for two of them. With an extent of 16, a
    // length of 100 leaves a trough from 16 to 84; a length of 20 gives boxes of 10 that meet, and
    // the trough fill is empty.
    const int box = std::min(extent, length / 2);
    // The trough between the arrows, in the face colour, inside the bar's black outline.
    if (vertical)
        ink.Fill(l + 1, t + box, r - 1, b - box, kFace);
    else
        ink.Fill(l + box, t + 1, r - box, b - 1, kFace);
    if (vertical) {
        ink.Raised(l, t, r, t + box);
        ink.Arrow(l, t, r, t + box, 0);
        ink.Raised(l, b - box, r, b);
        ink.Arrow(l, b - box, r, b, 1);
    } else {
        ink.Raised(l, t, l + box, b);
        ink.Arrow(l, t, l + box, b, 2);
        ink.Raised(r - box, t, r, b);
        ink.Arrow(r - box, t, r, b, 3);
    }
    // The thumb is an offset from the start of the bar along its length, and its box is as long as
    // an arrow's.
    const int at = LayOutScrollBar(bar, length, extent).thumb;
    if (at < 0)
        return; // no room, or nothing to scroll: no thumb
    if (vertical)
        ink.Raised(l, t + at, r, t + at + box);
    else
        ink.Raised(l + at, t, l + at + box, b);
}

FrameSides OwnFrame(DWORD style) {
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a
    // window with only a border must not get a caption.
    const bool captioned = (style & WS_CAPTION) == WS_CAPTION;
    if (!captioned && !(style & WS_THICKFRAME))
        return FrameSides{};
    // A sizing border, a dialog's frame, or the one-pixel line of a captioned popup; the
    // caption bar above the client area.
    const int side = (style & WS_THICKFRAME)   ? kSizingBorder
                     : (style & DS_MODALFRAME) ? kDialogFrame
                                               : 1;
    // Only the top side carries the caption's height. The left side is thus the plain border
    // thickness, which DrawFrame reads back from f.left.
    return FrameSides{side, side + (captioned ? kCaptionHeight : 0), side, side};
}

void DrawFrame(HDC dc, const WindowRecord& w, const FrameSides& f, int width, int height,
               bool active) {
    const Ink ink{dc};
    const bool captioned = (w.style & WS_CAPTION) == WS_CAPTION;
    const int side = f.left;
    // The outline, the border's face, and the line inside it.
    ink.Fill(0, 0, width, height, kBlack);
    // A one-pixel frame is just the outline already drawn. A wider one gets its face, then a black
    // inside whose outermost ring remains as the inner line once the contents are drawn over it.
    if (side > 1) {
        ink.Fill(1, 1, width - 1, height - 1, kFace);
        ink.Fill(side - 1, side - 1, width - side + 1, height - side + 1, kBlack);
    }
    if (!captioned)
        return;
    const int top = side, bottom = f.top - 1; // the caption's rows; the line under it below
    const int l = side, r = width - side;
    ink.Fill(l, top, r, bottom, active ? kNavy : kWhite);
    ink.Fill(l, bottom, r, bottom + 1, kBlack);
    // The boxes are as wide as the caption's rows are high. With a border of 4 and a caption of
    // 20, f.top is 24, the rows run from 4 to 23 and a box is 19 wide.
    const int box = bottom - top;
    // These two bounds close in as boxes are placed, and what is left between them belongs to the
    // title.
    int textLeft = l, textRight = r;
    if (w.style & WS_SYSMENU) {
        // The system menu's box: a bar on the face.
        ink.Fill(l, top, l + box, bottom, kFace);
        ink.Fill(l + box, top, l + box + 1, bottom, kBlack);
        ink.Fill(l + 3, top + box / 2 - 1, l + box - 3, top + box / 2 + 2, kWhite);
        // Blackens the last of the three rows just filled white, which gives the bar a shadow.
        ink.Fill(l + 3, top + box / 2 + 1, l + box - 3, top + box / 2 + 2, kBlack);
        textLeft = l + box + 1;
    }
    // Maximize is placed before minimize because boxes are laid from the right edge inwards; a
    // lone minimize box then moves to the edge.
    if (w.style & WS_MAXIMIZEBOX) {
        ink.Raised(textRight - box, top, textRight, bottom);
        ink.Arrow(textRight - box, top, textRight, bottom, 0);
        textRight -= box;
    }
    if (w.style & WS_MINIMIZEBOX) {
        ink.Raised(textRight - box, top, textRight, bottom);
        ink.Arrow(textRight - box, top, textRight, bottom, 1);
        textRight -= box;
    }
    SelectObject(dc, MenuFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, active ? kWhite : kBlack);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    const int tw = TextWidth(dc, w.text);
    // Centred between the boxes, but never starting left of them. Between 20 and 160 a title 60
    // wide starts at 60; one 200 wide would start at -10 and is moved to 22, and the clip cuts its
    // end.
    const int tx = std::max(textLeft + 2, (textLeft + textRight - tw) / 2);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    const RECT clip{textLeft, top, textRight, bottom};
    const HRGN region = CreateRectRgnIndirect(&clip);
    SelectClipRgn(dc, region);
    TextOut(dc, tx, top + (box - tm.tmHeight) / 2, w.text.c_str(), int(w.text.size()));
    // The clip has to go before returning, as DrawNonClient goes on to draw the menu bar and
    // scroll bars with the same DC.
    SelectClipRgn(dc, nullptr);
    DeleteObject(region);
}

Framebuffer DrawMenuPopup(HMENU popup, int selected) {
    const MenuRecord* m = FindMenu(popup);
    const int lineHeight = Metrics().menuHeight;
    Framebuffer scratch(1, 1);
    HDC probe = CreateFramebufferDC(&scratch);
    SelectObject(probe, MenuFont());
    // The height begins at 2 for the outline's top and bottom rows. This first pass only measures,
    // and must add the same heights as the drawing pass below, or rows would fall outside the
    // picture.
    int textW = 0, accelW = 0, height = 2;
    const std::size_t count = m ? m->items.size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const MenuItem& item = m->items[i];
        if (item.flags & MF_SEPARATOR) {
            height += kSeparatorHeight;
            continue;
        }
        int mnemonic;
        textW = std::max(textW, TextWidth(probe, Plain(item.text, &mnemonic)));
        if (const std::size_t tab = item.text.find('\t'); tab != std::string::npos)
            accelW = std::max(accelW, TextWidth(probe, item.text.substr(tab + 1)));
        height += lineHeight;
    }
    DeleteDC(probe);
    // With text 50 wide and keys 30 wide, the keys start at 1 + 14 + 50 + 16 = 81 and the popup is
    // 81 + 30 + 14 + 1 = 126 wide. Without any keys the gap is dropped and the width is 80. An
    // unknown menu yields a bare outline, 30 by 2.
    const int accelX = 1 + kCheckColumn + textW + (accelW > 0 ? kAccelGap : 0);
    const int width = accelX + accelW + kCheckColumn + 1;
    Framebuffer out(width, height);
    HDC dc = CreateFramebufferDC(&out);
    const Ink ink{dc};
    ink.Fill(0, 0, width, height, kBlack);
    ink.Fill(1, 1, width - 1, height - 1, kWhite);
    SelectObject(dc, MenuFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    int y = 1;
    for (std::size_t i = 0; i < count; ++i) {
        const MenuItem& item = m->items[i];
        if (item.flags & MF_SEPARATOR) {
            ink.Fill(1, y + kSeparatorHeight / 2, width - 1, y + kSeparatorHeight / 2 + 1, kBlack);
            y += kSeparatorHeight;
            continue;
        }
        // The selection is an index among all items, separators included, though a separator has
        // already been passed over and is never highlighted. -1 selects none.
        const bool chosen = int(i) == selected;
        const bool grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        if (chosen)
            ink.Fill(1, y, width - 1, y + lineHeight, kNavy);
        const COLORREF colour = chosen ? kWhite : grayed ? kShadow : kBlack;
        SetTextColor(dc, colour);
        const int ty = y + (lineHeight - tm.tmHeight) / 2;
        if (item.flags & MF_CHECKED) {
            // The check mark: a short stroke down and a long one up, two pixels thick.
            const int cx = 1 + 3, cy = y + lineHeight / 2;
            // The short stroke steps down one row per column over three columns, and the long one
            // climbs from its foot over six more. Together they span columns 4 to 12, inside the
            // check column.
            for (int k = 0; k < 3; ++k)
                ink.Fill(cx + k, cy - 1 + k, cx + k + 1, cy + 1 + k, colour);
            for (int k = 0; k < 6; ++k)
                ink.Fill(cx + 3 + k, cy + 1 - k, cx + 4 + k, cy + 3 - k, colour);
        }
        int mnemonic;
        const std::string text = Plain(item.text, &mnemonic);
        const int tx = 1 + kCheckColumn;
        TextOut(dc, tx, ty, text.c_str(), int(text.size()));
        if (mnemonic >= 0) {
            const int ux = tx + TextWidth(dc, text.substr(0, std::size_t(mnemonic)));
            const int uw = TextWidth(dc, text.substr(std::size_t(mnemonic), 1));
            ink.Fill(ux, ty + tm.tmAscent + 1, ux + uw, ty + tm.tmAscent + 2, colour);
        }
        // All keys start at the same x, whatever the length of the item's text, so they line up as
        // a column.
        if (const std::size_t tab = item.text.find('\t'); tab != std::string::npos) {
            const std::string accel = item.text.substr(tab + 1);
            TextOut(dc, accelX, ty, accel.c_str(), int(accel.size()));
        }
        y += lineHeight;
    }
    // The DC draws into out, so it is released before the picture is handed back.
    DeleteDC(dc);
    return out;
}

// Works out the sizes and places for a picture of the window whose top left is 0,0, wherever the
// window stands on screen. DrawNonClient and ComposeTopLevel both take their positions from this
// one result.
TopLevelLayout LayOutTopLevel(const WindowRecord& w, bool frame) {
    TopLevelLayout l;
    l.cw = std::max(0, w.clientWidth());
    l.ch = std::max(0, w.clientHeight());
    l.v = w.style & WS_VSCROLL;
    l.h = w.style & WS_HSCROLL;
    l.ext = Metrics().scrollExtent;
    // The menu bar runs over the vertical scroll bar too, so this width is needed before the bar's
    // height, which depends on wrapping. A client 200 wide with a scroll bar of 16 gives the bar
    // 216.
    l.innerW = l.cw + (l.v ? l.ext : 0);
    l.menuH = w.menu ? MenuBarHeight(w, l.innerW) : 0;
    // Without a frame the sides are all zero and the menu bar, if there is one, begins at the top
    // of the picture.
    l.f = frame ? OwnFrame(w.style) : FrameSides{};
    l.width = l.innerW + l.f.left + l.f.right;
    l.height = l.menuH + l.ch + (l.h ? l.ext : 0) + l.f.top + l.f.bottom;
    l.clientX = l.f.left;
    l.clientY = l.f.top + l.menuH;
    return l;
}

void DrawNonClient(HDC dc, const WindowRecord& w, const TopLevelLayout& l,
                   const ComposeOptions& options) {
    // The frame comes first because it fills the whole picture with black; anything drawn earlier
    // would be lost.
    if (options.frame)
        DrawFrame(dc, w, l.f, l.width, l.height, options.active);
    if (w.menu)
        DrawMenuBar(dc, w, l.f.left, l.f.top, l.innerW, options.openMenuItem);
    if (l.v)
        DrawScrollBar(dc, w.vscroll, true, l.clientX + l.cw, l.clientY, l.ch, l.ext);
    if (l.h)
        DrawScrollBar(dc, w.hscroll, false, l.clientX, l.clientY + l.ch, l.cw, l.ext);
    // Neither scroll bar covers the square where the two meet, so it is filled with the face
    // colour.
    if (l.v && l.h) {
        const RECT corner{l.clientX + l.cw, l.clientY + l.ch, l.clientX + l.cw + l.ext,
                          l.clientY + l.ch + l.ext};
        HBRUSH face = CreateSolidBrush(kFace);
        FillRect(dc, &corner, face);
        DeleteObject(face);
    }
}

Framebuffer ComposeTopLevel(const WindowRecord& w, const ComposeOptions& options,
                            POINT* clientOrigin) {
    const TopLevelLayout l = LayOutTopLevel(w, options.frame);
    Framebuffer out(l.width, l.height);
    HDC dc = CreateFramebufferDC(&out);
    DrawNonClient(dc, w, l, options);
    DeleteDC(dc);
    // The offset moves the window's own client origin to its place in the picture: with w.clientX
    // at 10 and l.clientX at 4, contents shift by -6. The rectangle confines them to the client
    // area, off the frame and bars just drawn.
    DrawComposed(w, out, l.clientX - w.clientX, l.clientY - w.clientY,
                 RECT{l.clientX, l.clientY, l.clientX + l.cw, l.clientY + l.ch});
    if (clientOrigin)
        *clientOrigin = POINT{l.clientX, l.clientY};
    return out;
}

} // namespace wm

int HostMenuBarHeight(HWND hwnd) {
    const wm::WindowRecord* w = wm::Find(hwnd);
    // An unknown window, a child or a window without a menu answers 0, which HostMenuBarPixels
    // takes to mean there is nothing to draw.
    return w && !w->isChild() ? wm::MenuBarHeightInFrame(*w) : 0;
}

Framebuffer HostMenuBarPixels(HWND hwnd) {
    const wm::WindowRecord* w = wm::Find(hwnd);
    const int height = HostMenuBarHeight(hwnd);
    if (!w || height <= 0)
        return Framebuffer();
    // The same width rule as in LayOutTopLevel, so the titles wrap alike in both.
    const int width =
        std::max(0, w->clientWidth()) + ((w->style & WS_VSCROLL) ? wm::Metrics().scrollExtent : 0);
    // The picture is at least one pixel wide even when the client area has shrunk to nothing.
    Framebuffer out(std::max(1, width), height);
    HDC dc = CreateFramebufferDC(&out);
    wm::DrawMenuBar(dc, *w, 0, 0, width, wm::TrackedMenuTitle(hwnd));
    DeleteDC(dc);
    return out;
}

Framebuffer CaptureWindow(HWND hwnd, const WindowCaptureOptions& options) {
    wm::WindowRecord* w = wm::Find(hwnd);
    // Only top-level windows can be captured; a child or an unknown handle gives an empty picture.
    if (!w || w->isChild())
        return Framebuffer();
    wm::ComposeOptions compose;
    compose.frame = options.frame;
    compose.active = GetActiveWindow() == hwnd;
    compose.openMenuItem = options.openMenuItem;
    POINT at{0, 0};
    Framebuffer out = wm::ComposeTopLevel(*w, compose, &at);
    if (options.openMenuItem >= 0 && w->menu) {
        // The open title's popup under it, its first item chosen (as Alt and the title's
        // letter open it).
        int lines = 1;
        // The client's left offset is the frame's side, and both sides are equal, so taking it off
        // twice gives back the width the bar was drawn with.
        const int barWidth = out.width() - 2 * (at.x > 0 ? at.x : 0);
        const std::vector<wm::MenuBarPlace> places =
            wm::LayOutMenuBar(w->menu, barWidth, wm::Metrics().menuHeight, &lines);
        const wm::MenuRecord* bar = wm::FindMenu(w->menu);
        for (const wm::MenuBarPlace& p : places) {
            if (p.index != options.openMenuItem || !bar->items[std::size_t(p.index)].popup)
                continue;
            const HMENU popup = bar->items[std::size_t(p.index)].popup;
            // Stays -1 when every item is a separator, grayed or disabled, and then the popup is
            // drawn with none chosen.
            int first = -1;
            if (const wm::MenuRecord* pm = wm::FindMenu(popup))
                for (std::size_t i = 0; i < pm->items.size() && first < 0; ++i)
                    if (!(pm->items[i].flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)))
                        first = int(i);
            const Framebuffer picture = wm::DrawMenuPopup(popup, first);
            const int menuTop = at.y - (w->menu ? wm::MenuBarHeight(*w, barWidth) : 0);
            // A place's bottom is one pixel short of its line, so adding 1 puts the popup on the
            // first row below it: with lines of 20 a title on the first line ends at 19 and its
            // popup starts at 20.
            const int ox = at.x + p.rect.left, oy = menuTop + p.rect.bottom + 1;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    if (out.contains(ox + x, oy + y))
                        out.setPixel(ox + x, oy + y, picture.pixel(x, y));
        }
    }
    if (!options.owned)
        return out;
    // The visible windows it owns (a dialog, a message box, the cursor window) over it, framed,
    // where they stand on the screen against its client area.
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    for (const auto& [handle, k] : wm::S().windows) {
        // Only direct ownership counts, so a window owned by one of these is not drawn. Where
        // several overlap, the order of the window table decides which ends on top.
        if (k->isChild() || k->hwnd == hwnd || !(k->style & WS_VISIBLE) || k->owner != hwnd)
            continue;
        wm::ComposeOptions kid;
        kid.frame = options.frame; // framed as the window is: by the window manager or not
        kid.active = GetActiveWindow() == k->hwnd;
        POINT kidAt{0, 0};
        const Framebuffer picture = wm::ComposeTopLevel(*k, kid, &kidAt);
        POINT kidOrigin{0, 0};
        ClientToScreen(k->hwnd, &kidOrigin);
        // Screen distance between the two client origins, moved into the picture and then back by
        // the owned window's own frame. With at.x 4, origins at 100 and 150 and kidAt.x 1, the
        // picture goes to 4 + 50 - 1 = 53.
        const int ox = at.x + (kidOrigin.x - origin.x) - kidAt.x;
        const int oy = at.y + (kidOrigin.y - origin.y) - kidAt.y;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (out.contains(ox + x, oy + y))
                    out.setPixel(ox + x, oy + y, picture.pixel(x, y));
    }
    return out;
}
