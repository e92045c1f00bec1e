// The window manager over a thin host (surface_host.h): one surface per top-level window, each
// frame composed here into palette indices and handed over with the rectangles that changed, and
// the host's input turned into the window manager's (the window, menu bar, scroll bar or frame
// part under the point found here; without a desktop's frames, the caption drag, the border
// sizing, the maximise and close boxes run here too).
//
// Inside, the driver is the window manager's WindowHost: it hears of every change to a window as
// a host does and keeps per surface what changed, and composes when the message loop is idle
// (FlushSurfaces, from PresentDirtyWindows).
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/gdi/charsets.h"
#include "platform/gdi/gdi.h"
#include "platform/user/nonclient.h"
#include "platform/user/surface_host.h"
#include "platform/user/wm_state.h"

namespace wm {
namespace {

constexpr int kTileWidth = 64; // frames are compared in tiles of this many pixels ...
constexpr int kTileHeight = 8; // ... by this many rows
constexpr std::size_t kMostDirtyRects = 2048; // beyond: merged into bands
// The tile grid of a surface starts at its client area's corner, so that a tile of the
// window's own pixels is a tile of the frame.
struct Grid {
    int x = 0, y = 0; // a corner of the grid, 0 .. tile size - 1
    static int Mod(int v, int m) { return ((v % m) + m) % m; }
    int Left(int v) const { return v - Mod(v - x, kTileWidth); } // the tile's edge at or before
    int Top(int v) const { return v - Mod(v - y, kTileHeight); }
    int Right(int v) const { return v + Mod(x - v, kTileWidth); } // at or after
    int Bottom(int v) const { return v + Mod(y - v, kTileHeight); }
    // A tile's place in a table of them, the partial ones at the top and left included.
    int Column(int tx) const { return (tx - x) / kTileWidth + 1; }
    int Row(int ty) const { return (ty - y) / kTileHeight + 1; }
    int Columns(int width) const { return Column(Left(width - 1)) + 1; }
    int Rows(int height) const { return Row(Top(height - 1)) + 1; }
};
constexpr std::uint16_t kUnknown = 0, kSame = 1, kUniform = 2; // a tile of the frame (Surface)
constexpr DWORD kDoubleClickMs = 500;

bool Inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT Intersection(const RECT& a, const RECT& b) {
    RECT r{};
    IntersectRect(&r, &a, &b);
    return r;
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool SameHints(const SurfaceHints& a, const SurfaceHints& b) {
    return a.owner == b.owner && a.framed == b.framed && a.modal == b.modal &&
           a.resizable == b.resizable && a.minimisable == b.minimisable &&
           a.maximisable == b.maximisable && a.popupMenu == b.popupMenu;
}

// What the driver keeps of one surface.
struct Surface {
    HWND hwnd = nullptr;
    // What the host was last told.
    RECT rect{};
    bool shown = false;
    std::string title;
    SurfaceHints hints;
    bool minimised = false;

    // The frame: `shown` is what the host has, `next` what is being composed (the same outside
    // what is being composed).
    int width = 0, height = 0;
    std::vector<std::uint8_t> frame, next;
    // What each tile of `frame` is known to hold: kUnknown, kSame (the top-level window's
    // pixels as they were when last composed) or kUniform + i (those, all index i).
    std::vector<std::uint16_t> known;
    Grid grid;
    RECT client{};       // where the client area lay in the last frame
    bool placed = false; // moved or laid out since: the layout is looked at again
    std::array<std::uint32_t, 256> palette{};
    // Indices below `low` follow the top-level window's own palette (its pixels are copied
    // as they are); from `high` up the other colours (frame, bars, child windows).
    int low = 0;
    int high = 256;
    std::unordered_map<std::uint32_t, std::uint8_t> highIndex;
    bool paletteChanged = true;
    bool resetHigh = false;    // the colours overflowed: start the upper part again next time
    bool whole = true;         // compose everything
    std::vector<RECT> touched; // else these (surface pixels)
};

// A drag of the window manager's own by the caption (move) or the border (size).
struct Drag {
    enum class Kind { None, Move, Size } kind = Kind::None;
    int edges = 0;
    HWND window = nullptr;
    POINT start{};
    RECT startRect{};
};
enum Edge { kLeftEdge = 1, kTopEdge = 2, kRightEdge = 4, kBottomEdge = 8 };

struct Press {
    HWND window = nullptr;
    int hit = 0; // HTCLIENT, HTCAPTION, ...
    UINT message = 0;
    DWORD time = 0;
    POINT at{};
};

class Driver final : public WindowHost {
  public:
    SurfaceHost* host = nullptr;
    std::map<HWND, Surface> surfaces;
    HWND activeTold = nullptr;
    HWND grabTold = nullptr;
    bool grabKnown = false;
    HWND pressedIn = nullptr; // the surface a button went down in, while one is held
    Drag drag;
    Press lastPress;
    std::vector<std::pair<HWND, RECT>> restoreRects; // maximised windows' rectangles before
    Framebuffer scratch;                             // the non-client parts, drawn in pieces
    HCURSOR cursorSet = nullptr;    // what the program's SetCursor asked for (null: none)
    HWND pointerWindow = nullptr;   // the window whose client area the pointer is over
    int pointerShown = -1;          // the shape last shown (a PointerShape, or the picture's
    HCURSOR pictureShown = nullptr; // cursor)
    HostScreen screen;

    HostMetrics Metrics() override {
        screen = host->Screen();
        HostMetrics m;
        m.screenWidth = screen.width;
        m.screenHeight = screen.height;
        const FrameSides f = OwnFrame(WS_OVERLAPPEDWINDOW);
        m.frameLeft = f.left;
        m.frameTop = f.top;
        m.frameRight = f.right;
        m.frameBottom = f.bottom;
        m.desktopFrames = screen.desktopFrames;
        m.windowManagerDrawsMenus = true;
        return m;
    }
    void WindowCreated(HWND hwnd) override;
    void WindowDestroyed(HWND hwnd) override;
    void GeometryChanged(HWND hwnd) override;
    void VisibilityChanged(HWND hwnd) override;
    void EnabledChanged(HWND hwnd) override { TouchWindow(hwnd, true); }
    void TextChanged(HWND hwnd) override;
    void MenuChanged(HWND hwnd) override { TouchNonClient(hwnd, Part::MenuBar); }
    void ScrollBarChanged(HWND hwnd, int bar) override {
        if (bar == SB_CTL)
            TouchWindow(hwnd, false);
        else
            TouchNonClient(hwnd, bar == SB_VERT ? Part::VerticalBar : Part::HorizontalBar);
    }
    void FocusChanged(HWND) override {}
    void CaptureChanged(HWND) override { SyncGrab(); }
    void CursorChanged(HCURSOR cursor) override {
        cursorSet = cursor;
        PointerOver(pointerWindow);
    }
    void PixelsChanged(HWND hwnd) override { TouchWindow(hwnd, false); }
    void ControlChanged(HWND hwnd) override { TouchWindow(hwnd, false); }
    void ChildrenRestacked(HWND hwnd) override { TouchWindow(hwnd, false); }
    void Wait(int timeoutMs) override { host->Wait(timeoutMs); }
    void Beep(UINT) override { host->Beep(); }
    POINT CursorPos() override { return host->PointerPos(); }
    bool ReadClipboard(std::string* text) override {
        *text = Utf8ToWindows(host->ClipboardText());
        return true;
    }
    bool WriteClipboard(const std::string& text) override {
        host->SetClipboardText(WindowsToUtf8(text));
        return true;
    }

    void Flush();
    void Forget() {
        surfaces.clear();
        activeTold = grabTold = pressedIn = nullptr;
        grabKnown = false;
        drag = Drag();
        lastPress = Press();
        restoreRects.clear();
    }
    void Adopt(HWND hwnd) { WindowCreated(hwnd); }

    // Input.
    void Mouse(HWND surface, UINT message, POINT point, WPARAM keyFlags);

  private:
    bool DesktopFrames() const { return screen.desktopFrames; }
    Surface* SurfaceOf(HWND hwnd) {
        auto it = surfaces.find(hwnd);
        return it == surfaces.end() ? nullptr : &it->second;
    }
    RECT SurfaceRect(const WindowRecord& w) const;
    SurfaceHints HintsOf(const WindowRecord& w) const;
    std::string TitleOf(const WindowRecord& w) const { return WindowsToUtf8(w.text); }
    void Tell(Surface& s, const WindowRecord& w); // place, title, hints as they are now
    void TouchWindow(HWND hwnd, bool nonClientToo);
    Surface* LaidOut(HWND top, TopLevelLayout* l);
    // A child window moved, showed or hid: its surface is composed whole (false: no child).
    bool ChildChanged(const WindowRecord& w);
    // What lies around the client area (a part of it) is to be composed again.
    enum class Part { All, Caption, MenuBar, VerticalBar, HorizontalBar };
    void TouchNonClient(HWND hwnd, Part part = Part::All);
    void Touch(Surface& s, RECT r);
    void Compose(Surface& s, const WindowRecord& w);
    void SyncPalette(Surface& s, const WindowRecord& w);
    std::uint8_t HighIndex(Surface& s, std::uint32_t colour);
    void ComposeNonClient(Surface& s, const WindowRecord& w, const TopLevelLayout& l,
                          const ComposeOptions& options, const RECT& piece);
    void ComposeClient(Surface& s, const WindowRecord& w, int x, int y, const RECT& area,
                       bool primary);
    struct Direct {
        std::vector<RECT> rects;             // whole tiles read from the window's own pixels
        const Framebuffer* pixels = nullptr; // the top-level window's
        int ox = 0, oy = 0;                  // where their origin lies in the surface
        int fillIndex = -1; // the index every tile not drawn since the last frame holds, or -1
    };
    std::vector<RECT> Compare(Surface& s, const std::vector<RECT>& regions, const Direct& direct);
    void SyncGrab();
    // The pointer over `hwnd`'s client area (null: elsewhere) shows the cursor the program set,
    // else the window's class cursor; over a border, the sizing arrows of `edges`.
    void PointerOver(HWND hwnd, int edges = 0);

    // Input helpers.
    int HitTest(HWND top, POINT screen) const;
    void NonClientPress(HWND top, int hit, UINT message, POINT screen, bool twice);
    void DragTo(POINT screen, bool done);
    void ToggleMaximized(HWND hwnd);
    void PlaceByWindowManager(HWND hwnd, const RECT& window);
};

Driver& D() {
    static Driver driver;
    return driver;
}

RECT Driver::SurfaceRect(const WindowRecord& w) const {
    RECT r = w.rect;
    if (DesktopFrames()) {
        const FrameSides f = OwnFrame(w.style);
        r.left += f.left;
        r.top += f.top;
        r.right -= f.right;
        r.bottom -= f.bottom;
    }
    return r;
}

SurfaceHints Driver::HintsOf(const WindowRecord& w) const {
    SurfaceHints h;
    const WindowRecord* owner = Find(w.owner);
    h.owner = owner ? TopLevelOf(owner->hwnd) : nullptr;
    h.framed = (w.style & WS_CAPTION) == WS_CAPTION || (w.style & WS_THICKFRAME);
    const DialogRecord* dialog = FindDialog(w.hwnd);
    h.modal = dialog && dialog->modal;
    h.resizable = (w.style & WS_THICKFRAME) != 0;
    h.minimisable = (w.style & WS_MINIMIZEBOX) && !h.owner;
    h.maximisable = (w.style & WS_MAXIMIZEBOX) != 0;
    h.popupMenu = HostWindowManagersPopup(w.hwnd); // a menu's popup or a field's tip
    return h;
}

void Driver::Tell(Surface& s, const WindowRecord& w) {
    const RECT r = SurfaceRect(w);
    if (!EqualRect(&r, &s.rect)) {
        s.rect = r;
        host->SurfacePlaced(s.hwnd, r);
    }
    std::string title = TitleOf(w);
    if (title != s.title) {
        s.title = title;
        host->SurfaceTitle(s.hwnd, s.title);
    }
    const SurfaceHints hints = HintsOf(w);
    if (!SameHints(hints, s.hints)) {
        s.hints = hints;
        host->SurfaceHintsChanged(s.hwnd, hints);
    }
}

void Driver::WindowCreated(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || w->isChild() || surfaces.count(hwnd))
        return;
    Metrics();
    Surface& s = surfaces[hwnd];
    s.hwnd = hwnd;
    s.rect = SurfaceRect(*w);
    s.title = TitleOf(*w);
    s.hints = HintsOf(*w);
    host->SurfaceCreated(hwnd, s.rect, s.hints, s.title);
}

void Driver::WindowDestroyed(HWND hwnd) {
    if (drag.window == hwnd)
        drag = Drag();
    if (pressedIn == hwnd)
        pressedIn = nullptr;
    if (lastPress.window == hwnd)
        lastPress = Press();
    if (activeTold == hwnd)
        activeTold = nullptr;
    restoreRects.erase(std::remove_if(restoreRects.begin(), restoreRects.end(),
                                      [&](const auto& r) { return r.first == hwnd; }),
                       restoreRects.end());
    auto it = surfaces.find(hwnd);
    if (it != surfaces.end()) {
        surfaces.erase(it);
        if (grabTold == hwnd) {
            grabTold = nullptr;
            grabKnown = false;
        }
        host->SurfaceDestroyed(hwnd);
        return;
    }
    // A child window's pixels leave its parent's surface.
    TouchWindow(hwnd, false);
}

bool Driver::ChildChanged(const WindowRecord& w) {
    if (!w.isChild())
        return false;
    // Where it was and where it is now: its surface is composed whole.
    if (Surface* s = SurfaceOf(TopLevelOf(w.hwnd)))
        s->whole = true;
    return true;
}

void Driver::GeometryChanged(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || ChildChanged(*w))
        return;
    if (Surface* s = SurfaceOf(hwnd)) {
        Metrics();
        const RECT before = s->rect;
        Tell(*s, *w);
        // Sized: composed whole; moved, or laid out again inside (a menu bar of another number
        // of lines): composed whole if the parts lie elsewhere in it.
        if (before.right - before.left != s->rect.right - s->rect.left ||
            before.bottom - before.top != s->rect.bottom - s->rect.top)
            s->whole = true;
        s->placed = true;
    }
}

void Driver::VisibilityChanged(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || ChildChanged(*w))
        return;
    Surface* s = SurfaceOf(hwnd);
    if (!s)
        return;
    if (!(w->style & WS_VISIBLE) && s->shown) {
        s->shown = false;
        host->SurfaceShown(hwnd, false);
    }
    // Shown once its first frame is there (Flush).
    s->whole = true;
}

void Driver::TextChanged(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return;
    if (w->isChild()) {
        TouchWindow(hwnd, false);
        return;
    }
    if (Surface* s = SurfaceOf(hwnd)) {
        Metrics();
        Tell(*s, *w);
        TouchNonClient(hwnd, Part::Caption); // where the window manager draws it
    }
}

void Driver::Touch(Surface& s, RECT r) {
    if (s.whole || IsRectEmpty(&r))
        return;
    for (auto it = s.touched.begin(); it != s.touched.end();) {
        if (Overlap(*it, r)) {
            UnionRect(&r, &r, &*it);
            it = s.touched.erase(it);
            it = s.touched.begin(); // the union may overlap others now
        } else {
            ++it;
        }
    }
    s.touched.push_back(r);
}

// The surface of a top-level window and how the window lies in it (null: none).
Surface* Driver::LaidOut(HWND top, TopLevelLayout* l) {
    Surface* s = SurfaceOf(top);
    const WindowRecord* t = Find(top);
    if (!s || !t)
        return nullptr;
    *l = LayOutTopLevel(*t, !DesktopFrames());
    return s;
}

// The part of the surface a window covers (a child: its rectangle; the top-level window: its
// client area, with `nonClientToo` all of it).
void Driver::TouchWindow(HWND hwnd, bool nonClientToo) {
    const HWND top = TopLevelOf(hwnd);
    TopLevelLayout l;
    Surface* s = LaidOut(top, &l);
    if (!s)
        return;
    const RECT client{l.clientX, l.clientY, l.clientX + l.cw, l.clientY + l.ch};
    if (hwnd == top) {
        if (nonClientToo)
            s->whole = true;
        else
            Touch(*s, client);
        return;
    }
    RECT r{};
    GetWindowRect(hwnd, &r);
    POINT origin{0, 0};
    ClientToScreen(top, &origin);
    OffsetRect(&r, l.clientX - origin.x, l.clientY - origin.y);
    Touch(*s, Intersection(r, client));
}

void Driver::TouchNonClient(HWND hwnd, Part part) {
    TopLevelLayout l;
    Surface* s = LaidOut(TopLevelOf(hwnd), &l);
    if (!s)
        return;
    const int right = l.clientX + l.cw, bottom = l.clientY + l.ch;
    switch (part) {
    case Part::Caption:
        Touch(*s, RECT{0, 0, l.width, l.f.top});
        return;
    case Part::MenuBar:
        Touch(*s, RECT{l.f.left, l.f.top, l.width - l.f.right, l.clientY});
        return;
    case Part::VerticalBar:
        Touch(*s, RECT{right, l.clientY, right + l.ext, bottom + (l.h ? l.ext : 0)});
        return;
    case Part::HorizontalBar:
        Touch(*s, RECT{l.clientX, bottom, right + (l.v ? l.ext : 0), bottom + l.ext});
        return;
    case Part::All:
        break;
    }
    // The bands around the client area.
    const RECT bands[] = {
        {0, 0, l.width, l.clientY},
        {0, bottom, l.width, l.height},
        {0, l.clientY, l.clientX, bottom},
        {right, l.clientY, l.width, bottom},
    };
    for (const RECT& b : bands)
        Touch(*s, b);
}

std::uint8_t Driver::HighIndex(Surface& s, std::uint32_t colour) {
    auto it = s.highIndex.find(colour);
    if (it != s.highIndex.end())
        return it->second;
    if (s.high - 1 >= s.low) {
        --s.high;
        s.palette[std::size_t(s.high)] = colour;
        s.highIndex.emplace(colour, std::uint8_t(s.high));
        return std::uint8_t(s.high);
    }
    // More colours than a frame holds: the nearest one for now, and the upper part starts
    // again with the next frame.
    s.resetHigh = true;
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t c = s.palette[std::size_t(i)];
        const long dr = long((c >> 16) & 0xFF) - long((colour >> 16) & 0xFF);
        const long dg = long((c >> 8) & 0xFF) - long((colour >> 8) & 0xFF);
        const long db = long(c & 0xFF) - long(colour & 0xFF);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return std::uint8_t(best);
}

// The lower part of the table follows the top-level window's own palette, so that its pixels
// (most of a frame) are copied without a look-up.
void Driver::SyncPalette(Surface& s, const WindowRecord& w) {
    if (s.resetHigh) {
        s.resetHigh = false;
        s.high = 256;
        s.highIndex.clear();
        s.whole = true;
        s.paletteChanged = true;
    }
    const int n = w.pixels.indexed() ? w.pixels.paletteSize() : 0;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t c = w.pixels.paletteColour(i);
        if (i < s.low && s.palette[std::size_t(i)] != c) {
            // An index the frame uses shows another colour now.
            s.paletteChanged = true;
            s.whole = true;
        }
        s.palette[std::size_t(i)] = c;
    }
    s.low = std::max(s.low, n);
    if (s.low > s.high) {
        // The window's colours grew into the others': those start again.
        s.high = 256;
        s.highIndex.clear();
        s.whole = true;
        s.paletteChanged = true;
    }
}

void Driver::ComposeNonClient(Surface& s, const WindowRecord& w, const TopLevelLayout& l,
                              const ComposeOptions& options, const RECT& piece) {
    const int pw = piece.right - piece.left, ph = piece.bottom - piece.top;
    if (pw <= 0 || ph <= 0)
        return;
    if (scratch.width() != pw || scratch.height() != ph || scratch.indexed())
        scratch.resize(pw, ph, 0);
    else
        scratch.fill(0);
    (void)scratch.data(); // four bytes a pixel: the parts are drawn in any colour
    HDC dc = CreateFramebufferDC(&scratch);
    SetDCDeviceOrigin(dc, -piece.left, -piece.top);
    SetDCClipRect(dc, &piece);
    DrawNonClient(dc, w, l, options);
    DeleteDC(dc);
    std::uint32_t lastColour = 0;
    std::uint8_t lastIndex = HighIndex(s, 0);
    for (int y = 0; y < ph; ++y) {
        const std::uint32_t* from = scratch.row(y);
        std::uint8_t* to = s.next.data() + std::size_t(piece.top + y) * std::size_t(s.width) +
                           std::size_t(piece.left);
        for (int x = 0; x < pw; ++x) {
            if (from[x] != lastColour) {
                lastColour = from[x];
                lastIndex = HighIndex(s, lastColour);
            }
            to[x] = lastIndex;
        }
    }
}

// Draws `w`'s pixels with their top-left corner at (x, y) of the frame being composed, inside
// `area`, and its visible child windows over them.
void Driver::ComposeClient(Surface& s, const WindowRecord& w, int x, int y, const RECT& area,
                           bool primary) {
    const RECT own{x, y, x + w.pixels.width(), y + w.pixels.height()};
    const RECT r = Intersection(own, area);
    if (!IsRectEmpty(&r)) {
        const std::size_t stride = std::size_t(s.width);
        const int span = r.right - r.left;
        if (w.pixels.indexed()) {
            std::array<std::uint8_t, 256> map{};
            const int n = w.pixels.paletteSize();
            bool identity = primary;
            if (!primary)
                for (int i = 0; i < n; ++i)
                    map[std::size_t(i)] = HighIndex(s, w.pixels.paletteColour(i));
            for (int row = r.top; row < r.bottom; ++row) {
                const std::uint8_t* from = w.pixels.indexRow(row - y) + (r.left - x);
                std::uint8_t* to = s.next.data() + std::size_t(row) * stride + std::size_t(r.left);
                if (identity) {
                    std::memcpy(to, from, std::size_t(span));
                } else {
                    for (int i = 0; i < span; ++i)
                        to[i] = map[from[i]];
                }
            }
        } else {
            std::uint32_t lastColour = w.pixels.pixel(r.left - x, r.top - y);
            std::uint8_t lastIndex = HighIndex(s, lastColour);
            for (int row = r.top; row < r.bottom; ++row) {
                const std::uint32_t* from = w.pixels.row(row - y) + (r.left - x);
                std::uint8_t* to = s.next.data() + std::size_t(row) * stride + std::size_t(r.left);
                for (int i = 0; i < span; ++i) {
                    if (from[i] != lastColour) {
                        lastColour = from[i];
                        lastIndex = HighIndex(s, lastColour);
                    }
                    to[i] = lastIndex;
                }
            }
        }
    }
    const RECT client{x + w.clientX, y + w.clientY, x + w.clientX + std::max(0, w.clientWidth()),
                      y + w.clientY + std::max(0, w.clientHeight())};
    const RECT inside = Intersection(r, client);
    if (IsRectEmpty(&inside))
        return;
    for (HWND c : StackingOf(w)) {
        const WindowRecord* k = Find(c);
        if (!k || !k->isChild() || !(k->style & WS_VISIBLE))
            continue; // owned windows are surfaces of their own
        ComposeClient(s, *k, client.left + k->rect.left, client.top + k->rect.top, inside, false);
    }
}

// Whether `n` bytes at `a` and `b` differ, a word at a time (a tile's row is short: a call of
// memcmp per row costs more than the comparing).
bool Differ(const std::uint8_t* a, const std::uint8_t* b, std::size_t n) {
    std::uint64_t acc = 0;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        acc |= x ^ y;
    }
    for (; i < n; ++i)
        acc |= std::uint64_t(a[i] ^ b[i]);
    return acc != 0;
}

// The tiles of `regions` (on a grid of the surface) where the frame being composed differs from
// the one shown, copied into it, as rectangles: runs of tiles along a band, bands of the same run
// joined. Inside `direct` (whole tiles that no child window covers) the frame being composed is
// the top-level window's own pixels, read where they lie (`pixels`, with the surface's point
// (ox, oy) at their origin); elsewhere `next`.
std::vector<RECT> Driver::Compare(Surface& s, const std::vector<RECT>& regions,
                                  const Direct& direct) {
    std::vector<RECT> changed;
    const std::size_t stride = std::size_t(s.width);
    const Framebuffer* pixels = direct.pixels;
    const int ox = direct.ox, oy = direct.oy;
    const Grid& g = s.grid;
    const int tilesAcross = g.Columns(s.width);
    for (const RECT& region : regions) {
        const int firstTy = g.Top(region.top);
        const int firstTx = g.Left(region.left);
        std::vector<std::size_t> above; // the rectangles that reach the band's top
        for (int ty = firstTy; ty < region.bottom; ty += kTileHeight) {
            const int y0 = std::max<int>(ty, region.top);
            const int y1 = std::min<int>(ty + kTileHeight, region.bottom);
            RECT run{};
            bool open = false;
            std::vector<RECT> runs;
            for (int tx = firstTx; tx < region.right; tx += kTileWidth) {
                const int x0 = std::max<int>(tx, region.left);
                const int x1 = std::min<int>(tx + kTileWidth, region.right);
                const RECT tile{x0, y0, x1, y1};
                bool fromPixels = false;
                for (const RECT& d : direct.rects)
                    if (x0 >= d.left && x1 <= d.right && y0 >= d.top && y1 <= d.bottom) {
                        fromPixels = true;
                        break;
                    }
                const auto source = [&](int y) {
                    return fromPixels ? pixels->indexRow(y - oy) + (x0 - ox)
                                      : s.next.data() + std::size_t(y) * stride + std::size_t(x0);
                };
                const std::size_t n = std::size_t(x1 - x0);
                const auto shown = [&](int y) {
                    return s.frame.data() + std::size_t(y) * stride + std::size_t(x0);
                };
                std::uint16_t& known = s.known[std::size_t(g.Row(ty)) * std::size_t(tilesAcross) +
                                               std::size_t(g.Column(tx))];
                bool differs = false, decided = false;
                if (!fromPixels) {
                    known = kUnknown; // what it holds came from the composed frame
                } else if (!pixels->drawnIn(x0 - ox, y0 - oy, x1 - ox, y1 - oy)) {
                    // Nothing drawn there since the last frame: unchanged, or one colour.
                    if (!pixels->filledSince()) {
                        decided = known != kUnknown;
                    } else if (direct.fillIndex >= 0) {
                        const std::uint16_t uniform = std::uint16_t(kUniform + direct.fillIndex);
                        decided = true;
                        if (known != uniform) {
                            const std::uint8_t index = std::uint8_t(direct.fillIndex);
                            std::uint8_t flat[kTileWidth];
                            std::memset(flat, index, sizeof flat);
                            for (int y = y0; y < y1 && !differs; ++y)
                                differs = Differ(flat, shown(y), n);
                            for (int y = y0; y < y1 && differs; ++y)
                                std::memset(shown(y), index, n);
                            known = uniform;
                        }
                    }
                }
                if (!decided) {
                    for (int y = y0; y < y1 && !differs; ++y)
                        differs = Differ(source(y), shown(y), n);
                    if (differs)
                        for (int y = y0; y < y1; ++y)
                            std::memcpy(shown(y), source(y), n);
                    if (fromPixels)
                        known = kSame;
                }
                if (differs) {
                    if (open) {
                        run.right = x1;
                    } else {
                        run = tile;
                        open = true;
                    }
                } else if (open) {
                    runs.push_back(run);
                    open = false;
                }
            }
            if (open)
                runs.push_back(run);
            // A run under one of the band above with the same ends joins it.
            std::vector<std::size_t> ending;
            for (const RECT& r : runs) {
                std::size_t at = changed.size();
                for (std::size_t i : above)
                    if (changed[i].left == r.left && changed[i].right == r.right) {
                        at = i;
                        break;
                    }
                if (at == changed.size())
                    changed.push_back(r);
                else
                    changed[at].bottom = r.bottom;
                ending.push_back(at);
            }
            above.swap(ending);
        }
    }
    if (changed.size() > kMostDirtyRects) {
        // Too many to be worth listing: the rectangles of each band of tiles joined.
        std::vector<RECT> bands;
        for (const RECT& r : changed) {
            bool joined = false;
            for (RECT& b : bands)
                if (b.top == r.top && b.bottom == r.bottom) {
                    UnionRect(&b, &b, &r);
                    joined = true;
                    break;
                }
            if (!joined)
                bands.push_back(r);
        }
        changed.swap(bands);
    }
    return changed;
}

void Driver::Compose(Surface& s, const WindowRecord& w) {
    if (!s.whole && s.touched.empty() && !s.placed)
        return; // nothing drawn, moved or changed since the last frame
    s.placed = false;
    const bool frame = !DesktopFrames();
    const TopLevelLayout l = LayOutTopLevel(w, frame);
    if (l.width != s.width || l.height != s.height) {
        s.width = l.width;
        s.height = l.height;
        const std::size_t size = std::size_t(s.width) * std::size_t(s.height);
        s.frame.assign(size, 0);
        s.next.assign(size, 0);
        s.whole = true;
    }
    // The parts laid out otherwise (a menu bar of another number of lines, a scroll bar shown):
    // everything moved.
    const RECT laidOut{l.clientX, l.clientY, l.clientX + l.cw, l.clientY + l.ch};
    if (!EqualRect(&laidOut, &s.client)) {
        s.client = laidOut;
        s.whole = true;
    }
    const Grid grid{Grid::Mod(l.clientX, kTileWidth), Grid::Mod(l.clientY, kTileHeight)};
    if (grid.x != s.grid.x || grid.y != s.grid.y) {
        s.grid = grid;
        s.whole = true;
    }
    if (s.whole)
        s.known.assign(std::size_t(grid.Columns(s.width)) * std::size_t(grid.Rows(s.height)),
                       kUnknown);
    SyncPalette(s, w);
    const RECT all{0, 0, s.width, s.height};
    std::vector<RECT> regions;
    if (s.whole) {
        regions.push_back(all);
    } else {
        for (const RECT& r : s.touched) {
            const RECT in = Intersection(r, all);
            if (!IsRectEmpty(&in))
                regions.push_back(in);
        }
    }
    const bool whole = s.whole;
    s.whole = false;
    s.touched.clear();
    if (regions.empty())
        return;
    ComposeOptions options;
    options.frame = frame;
    options.active = GetActiveWindow() == w.hwnd;
    options.openMenuItem = TrackedMenuTitle(w.hwnd);
    const RECT client{l.clientX, l.clientY, l.clientX + l.cw, l.clientY + l.ch};
    // The window's own pixels are the frame's where its palette is the lower part of the table.
    const bool line = !((w.style & WS_CAPTION) == WS_CAPTION || (w.style & WS_THICKFRAME)) &&
                      (w.style & (WS_BORDER | WS_DLGFRAME));
    const bool directOk = w.pixels.indexed() && !line;
    const int ox = l.clientX - w.clientX, oy = l.clientY - w.clientY;
    Direct direct;
    direct.pixels = &w.pixels;
    direct.ox = ox;
    direct.oy = oy;
    if (directOk && w.pixels.filledSince())
        for (int i = 0; i < w.pixels.paletteSize() && direct.fillIndex < 0; ++i)
            if (w.pixels.paletteColour(i) == w.pixels.filledValue())
                direct.fillIndex = i;
    bool clientWhole = false;
    for (const RECT& region : regions) {
        clientWhole =
            clientWhole || (region.left <= client.left && region.top <= client.top &&
                            region.right >= client.right && region.bottom >= client.bottom);
        // What lies around the client area, in up to four pieces.
        const RECT pieces[] = {
            {region.left, region.top, region.right, std::min(region.bottom, client.top)},
            {region.left, std::max(region.top, client.bottom), region.right, region.bottom},
            {region.left, std::max(region.top, client.top), std::min(region.right, client.left),
             std::min(region.bottom, client.bottom)},
            {std::max(region.left, client.right), std::max(region.top, client.top), region.right,
             std::min(region.bottom, client.bottom)},
        };
        for (const RECT& piece : pieces)
            ComposeNonClient(s, w, l, options, piece);
        const RECT inside = Intersection(region, client);
        if (!IsRectEmpty(&inside)) {
            // Whole tiles of the client area that no child window covers are compared with the
            // window's own pixels where they lie; the rest is composed first.
            RECT fast = inside;
            if (directOk) {
                // Whole tiles (the compared tiles end at the region's edges).
                if (fast.left != region.left)
                    fast.left = grid.Right(fast.left);
                if (fast.top != region.top)
                    fast.top = grid.Bottom(fast.top);
                if (fast.right != region.right)
                    fast.right = grid.Left(fast.right);
                if (fast.bottom != region.bottom)
                    fast.bottom = grid.Top(fast.bottom);
            }
            if (!directOk || IsRectEmpty(&fast)) {
                ComposeClient(s, w, ox, oy, inside, true);
            } else {
                const RECT strips[] = {
                    {inside.left, inside.top, inside.right, fast.top},
                    {inside.left, fast.bottom, inside.right, inside.bottom},
                    {inside.left, fast.top, fast.left, fast.bottom},
                    {fast.right, fast.top, inside.right, fast.bottom},
                };
                for (const RECT& strip : strips)
                    if (!IsRectEmpty(&strip))
                        ComposeClient(s, w, ox, oy, strip, true);
                // Children: the tiles they touch, composed whole.
                std::vector<RECT> covered;
                for (HWND c : StackingOf(w)) {
                    const WindowRecord* k = Find(c);
                    if (!k || !k->isChild() || !(k->style & WS_VISIBLE))
                        continue;
                    RECT r{l.clientX + k->rect.left, l.clientY + k->rect.top,
                           l.clientX + k->rect.right, l.clientY + k->rect.bottom};
                    r.left = grid.Left(r.left);
                    r.top = grid.Top(r.top);
                    r.right = grid.Right(r.right);
                    r.bottom = grid.Bottom(r.bottom);
                    r = Intersection(r, fast);
                    if (!IsRectEmpty(&r)) {
                        ComposeClient(s, w, ox, oy, r, true);
                        covered.push_back(r);
                    }
                }
                // What is left of `fast` in bands between the covered tiles.
                std::vector<RECT> open{fast};
                for (const RECT& c : covered) {
                    std::vector<RECT> rest;
                    for (const RECT& o : open) {
                        if (!Overlap(o, c)) {
                            rest.push_back(o);
                            continue;
                        }
                        const RECT parts[] = {
                            {o.left, o.top, o.right, c.top},
                            {o.left, c.bottom, o.right, o.bottom},
                            {o.left, std::max(o.top, c.top), c.left, std::min(o.bottom, c.bottom)},
                            {c.right, std::max(o.top, c.top), o.right,
                             std::min(o.bottom, c.bottom)},
                        };
                        for (const RECT& part : parts)
                            if (!IsRectEmpty(&part))
                                rest.push_back(part);
                    }
                    open.swap(rest);
                }
                direct.rects.insert(direct.rects.end(), open.begin(), open.end());
            }
        }
        if (line) {
            // A bare popup with a border keeps its one-pixel line over its edges.
            const std::uint8_t black = HighIndex(s, 0);
            for (int y = region.top; y < region.bottom; ++y) {
                std::uint8_t* row = s.next.data() + std::size_t(y) * std::size_t(s.width);
                if (y == 0 || y == s.height - 1) {
                    std::memset(row + region.left, black, std::size_t(region.right - region.left));
                    continue;
                }
                if (region.left == 0)
                    row[0] = black;
                if (region.right == s.width)
                    row[s.width - 1] = black;
            }
        }
    }
    if (s.resetHigh) {
        // Colours ran out while composing: the next frame starts the upper part again.
        s.whole = true;
    }
    std::vector<RECT> dirty = Compare(s, regions, direct);
    if (clientWhole && directOk) {
        // Every tile of the window's pixels was looked at: from here on only what is drawn
        // counts. (The window manager's record is its own; composing changes no pixel.)
        const_cast<Framebuffer&>(w.pixels).forgetDrawn();
    }
    if (whole && s.paletteChanged)
        dirty.assign(1, all);
    if (dirty.empty() && !s.paletteChanged)
        return;
    SurfaceFrame f;
    f.width = s.width;
    f.height = s.height;
    f.indices = s.frame.data();
    f.stride = s.width;
    f.palette = s.palette.data();
    f.paletteChanged = s.paletteChanged;
    f.dirty = std::move(dirty);
    s.paletteChanged = false;
    host->ShowFrame(s.hwnd, f);
}

void Driver::Flush() {
    Metrics();
    // The active window's surface is raised and gets the keyboard; the captions change.
    const HWND active = GetActiveWindow();
    if (active != activeTold) {
        const HWND before = activeTold;
        activeTold = active;
        if (before && SurfaceOf(before))
            TouchNonClient(before, Part::Caption);
        if (active && SurfaceOf(active)) {
            TouchNonClient(active, Part::Caption);
            host->SurfaceActivate(active);
        }
    }
    std::vector<HWND> toShow;
    for (auto& [hwnd, s] : surfaces) {
        const WindowRecord* w = Find(hwnd);
        if (!w)
            continue;
        Tell(s, *w);
        const bool visible = (w->style & WS_VISIBLE) != 0;
        if (!visible || s.minimised)
            continue;
        Compose(s, *w);
        if (!s.shown)
            toShow.push_back(hwnd);
    }
    for (HWND hwnd : toShow) {
        if (Surface* s = SurfaceOf(hwnd)) {
            s->shown = true;
            host->SurfaceShown(hwnd, true);
        }
    }
    SyncGrab();
}

// The pointer is held by the capture window's surface, a drag's, or the surface a button went
// down in.
void Driver::SyncGrab() {
    HWND grab = nullptr;
    if (HWND capture = GetCapture())
        grab = TopLevelOf(capture);
    else if (drag.kind != Drag::Kind::None)
        grab = drag.window;
    else
        grab = pressedIn;
    if (grab && !SurfaceOf(grab))
        grab = nullptr;
    if (!grabKnown || grab != grabTold) {
        grabKnown = true;
        grabTold = grab;
        host->GrabPointer(grab);
    }
}

void Driver::PointerOver(HWND hwnd, int edges) {
    pointerWindow = hwnd;
    const HCURSOR cursor = edges       ? nullptr
                           : cursorSet ? cursorSet
                           : hwnd      ? HostClassCursor(hwnd)
                                       : nullptr;
    const Framebuffer* pixels = nullptr;
    const std::vector<unsigned char>* opaque = nullptr;
    int hx = 0, hy = 0, id = 0;
    if (cursor && HostCursorPicture(cursor, &pixels, &opaque, &hx, &hy, &id) && pixels) {
        if (pointerShown == int(PointerShape::Picture) && pictureShown == cursor)
            return;
        pointerShown = int(PointerShape::Picture);
        pictureShown = cursor;
        const int w = pixels->width(), h = pixels->height();
        std::vector<std::uint32_t> rgb(std::size_t(w) * std::size_t(h));
        std::vector<std::uint8_t> mask(rgb.size(), 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
                rgb[i] = pixels->pixel(x, y);
                if (opaque && i < opaque->size())
                    mask[i] = (*opaque)[i] ? 1 : 0;
            }
        host->SetPointer(PointerShape::Picture, w, h, rgb.data(), mask.data(), hx, hy);
        return;
    }
    PointerShape shape = PointerShape::Arrow;
    switch (edges) {
    case kLeftEdge:
    case kRightEdge:
        shape = PointerShape::SizeWE;
        break;
    case kTopEdge:
    case kBottomEdge:
        shape = PointerShape::SizeNS;
        break;
    case kLeftEdge | kTopEdge:
    case kRightEdge | kBottomEdge:
        shape = PointerShape::SizeNWSE;
        break;
    case kRightEdge | kTopEdge:
    case kLeftEdge | kBottomEdge:
        shape = PointerShape::SizeNESW;
        break;
    default: {
        // The system cursors by their numbers.
        static const std::pair<int, PointerShape> system[] = {
            {32513, PointerShape::IBeam},   {32514, PointerShape::Wait},
            {32515, PointerShape::Cross},   {32516, PointerShape::UpArrow},
            {32646, PointerShape::SizeAll},
        };
        for (const auto& [number, known] : system)
            if (number == id)
                shape = known;
    }
    }
    if (pointerShown == int(shape))
        return;
    pointerShown = int(shape);
    pictureShown = nullptr;
    host->SetPointer(shape, 0, 0, nullptr, nullptr, 0, 0);
}

// ---- Input ----

// What lies under a screen point of a top-level window: HTCLIENT, HTMENU, HTVSCROLL,
// HTHSCROLL, and without a desktop's frames HTCAPTION, HTSYSMENU, HTMAXBUTTON, HTMINBUTTON,
// HTLEFT ... HTBOTTOMRIGHT, HTBORDER.
int Driver::HitTest(HWND top, POINT screen) const {
    const WindowRecord* w = Find(top);
    if (!w)
        return HTNOWHERE;
    const bool frame = !DesktopFrames();
    const TopLevelLayout l = LayOutTopLevel(*w, frame);
    const RECT outer = SurfaceRect(*w);
    const POINT p{screen.x - outer.left, screen.y - outer.top};
    if (p.x < 0 || p.y < 0 || p.x >= l.width || p.y >= l.height)
        return HTNOWHERE;
    const RECT client{l.clientX, l.clientY, l.clientX + l.cw, l.clientY + l.ch};
    if (Inside(client, p))
        return HTCLIENT;
    if (l.v && Inside(RECT{client.right, client.top, client.right + l.ext, client.bottom}, p))
        return HTVSCROLL;
    if (l.h && Inside(RECT{client.left, client.bottom, client.right, client.bottom + l.ext}, p))
        return HTHSCROLL;
    if (l.menuH && Inside(RECT{l.f.left, l.f.top, l.width - l.f.right, l.f.top + l.menuH}, p))
        return HTMENU;
    if (!frame)
        return HTNOWHERE;
    const bool captioned = (w->style & WS_CAPTION) == WS_CAPTION;
    const int side = l.f.left;
    const RECT caption{side, side, l.width - side, captioned ? l.f.top - 1 : side};
    if ((w->style & WS_THICKFRAME) &&
        (p.x < side || p.y < side || p.x >= l.width - side || p.y >= l.height - side)) {
        const int corner = kCaptionHeight + side;
        const bool left = p.x < corner, right = p.x >= l.width - corner;
        const bool topEdge = p.y < corner, bottom = p.y >= l.height - corner;
        if (topEdge && left)
            return HTTOPLEFT;
        if (topEdge && right)
            return HTTOPRIGHT;
        if (bottom && left)
            return HTBOTTOMLEFT;
        if (bottom && right)
            return HTBOTTOMRIGHT;
        if (p.x < side)
            return HTLEFT;
        if (p.x >= l.width - side)
            return HTRIGHT;
        if (p.y < side)
            return HTTOP;
        return HTBOTTOM;
    }
    if (captioned && Inside(caption, p)) {
        const int box = caption.bottom - caption.top;
        int right = caption.right;
        if ((w->style & WS_SYSMENU) && p.x < caption.left + box)
            return HTSYSMENU;
        if (w->style & WS_MAXIMIZEBOX) {
            if (p.x >= right - box)
                return HTMAXBUTTON;
            right -= box;
        }
        if ((w->style & WS_MINIMIZEBOX) && p.x >= right - box && p.x < right)
            return HTMINBUTTON;
        return HTCAPTION;
    }
    return HTBORDER;
}

int EdgesOf(int hit) {
    switch (hit) {
    case HTLEFT:
        return kLeftEdge;
    case HTRIGHT:
        return kRightEdge;
    case HTTOP:
        return kTopEdge;
    case HTBOTTOM:
        return kBottomEdge;
    case HTTOPLEFT:
        return kTopEdge | kLeftEdge;
    case HTTOPRIGHT:
        return kTopEdge | kRightEdge;
    case HTBOTTOMLEFT:
        return kBottomEdge | kLeftEdge;
    case HTBOTTOMRIGHT:
        return kBottomEdge | kRightEdge;
    }
    return 0;
}

// Moves or sizes a top-level window as the window manager's own drag or box asks.
void Driver::PlaceByWindowManager(HWND hwnd, const RECT& window) {
    SetWindowPos(hwnd, nullptr, window.left, window.top, window.right - window.left,
                 window.bottom - window.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Driver::ToggleMaximized(HWND hwnd) {
    auto it = std::find_if(restoreRects.begin(), restoreRects.end(),
                           [&](const auto& r) { return r.first == hwnd; });
    if (it != restoreRects.end()) {
        const RECT back = it->second;
        restoreRects.erase(it);
        PlaceByWindowManager(hwnd, back);
        return;
    }
    RECT now{};
    GetWindowRect(hwnd, &now);
    restoreRects.emplace_back(hwnd, now);
    const WindowRecord* w = Find(hwnd);
    const int side = w ? OwnFrame(w->style).left : 0;
    PlaceByWindowManager(hwnd, RECT{-side, -side, screen.width + side, screen.height + side});
}

void Driver::DragTo(POINT p, bool done) {
    if (drag.kind == Drag::Kind::Move) {
        RECT moved = drag.startRect;
        OffsetRect(&moved, p.x - drag.start.x, p.y - drag.start.y);
        PlaceByWindowManager(drag.window, moved);
    } else if (drag.kind == Drag::Kind::Size) {
        RECT r = drag.startRect;
        const int dx = p.x - drag.start.x, dy = p.y - drag.start.y;
        const int minWidth = GetSystemMetrics(SM_CXMIN), minHeight = GetSystemMetrics(SM_CYMIN);
        if (drag.edges & kLeftEdge)
            r.left = std::min<LONG>(r.left + dx, r.right - minWidth);
        if (drag.edges & kRightEdge)
            r.right = std::max<LONG>(r.right + dx, r.left + minWidth);
        if (drag.edges & kTopEdge)
            r.top = std::min<LONG>(r.top + dy, r.bottom - minHeight);
        if (drag.edges & kBottomEdge)
            r.bottom = std::max<LONG>(r.bottom + dy, r.top + minHeight);
        PlaceByWindowManager(drag.window, r);
    }
    if (done)
        drag = Drag();
}

// A press on the window manager's frame (no desktop frames it): the caption moves the window,
// the border sizes it, the maximise box fills the screen with it (or gives back its place),
// a second quick press on the caption does the same, one on the system box closes it.
void Driver::NonClientPress(HWND top, int hit, UINT message, POINT screen, bool twice) {
    if (message != WM_LBUTTONDOWN)
        return;
    const WindowRecord* w = Find(top);
    if (!w)
        return;
    switch (hit) {
    case HTSYSMENU:
        if (twice)
            HostCloseRequested(top);
        return;
    case HTMAXBUTTON:
        ToggleMaximized(top);
        return;
    case HTMINBUTTON:
        return; // nowhere to put an icon without a desktop
    case HTCAPTION:
        if (twice && (w->style & WS_MAXIMIZEBOX)) {
            ToggleMaximized(top);
            return;
        }
        drag.kind = Drag::Kind::Move;
        break;
    default:
        if (!EdgesOf(hit))
            return;
        drag.kind = Drag::Kind::Size;
        drag.edges = EdgesOf(hit);
        break;
    }
    drag.window = top;
    drag.start = screen;
    GetWindowRect(top, &drag.startRect);
}

UINT PressOf(UINT message) {
    switch (message) {
    case WM_LBUTTONDBLCLK:
        return WM_LBUTTONDOWN;
    case WM_RBUTTONDBLCLK:
        return WM_RBUTTONDOWN;
    case WM_MBUTTONDBLCLK:
        return WM_MBUTTONDOWN;
    }
    return message;
}

bool IsPress(UINT m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN;
}
bool IsRelease(UINT m) {
    return m == WM_LBUTTONUP || m == WM_RBUTTONUP || m == WM_MBUTTONUP;
}

void Driver::Mouse(HWND surface, UINT message, POINT point, WPARAM keyFlags) {
    Surface* s = SurfaceOf(surface);
    if (!s)
        return;
    Metrics();
    message = PressOf(message); // quick second presses are found here
    const POINT screenPoint{s->rect.left + point.x, s->rect.top + point.y};
    const bool buttonsHeld = (keyFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0;
    if (IsPress(message))
        pressedIn = surface;
    else if (!buttonsHeld)
        pressedIn = nullptr;
    const auto done = [&] { SyncGrab(); };
    if (drag.kind != Drag::Kind::None) {
        if (message == WM_MOUSEMOVE || IsRelease(message))
            DragTo(screenPoint, IsRelease(message));
        done();
        return;
    }
    if (HWND capture = GetCapture()) {
        PointerOver(capture);
        HostMouse(capture, message, screenPoint, keyFlags);
        done();
        return;
    }
    // The surface under the point: the one reported, unless the point lies outside it (the
    // pointer held by another surface).
    HWND top = surface;
    if (HitTest(top, screenPoint) == HTNOWHERE) {
        HWND under = WindowFromPoint(screenPoint);
        top = under ? TopLevelOf(under) : nullptr;
        if (!top || !SurfaceOf(top)) {
            done();
            return;
        }
    }
    const WindowRecord* w = Find(top);
    const bool press = IsPress(message);
    if (!w->created || !IsWindowEnabled(top)) {
        if (press)
            MessageBeep(0);
        done();
        return;
    }
    const int hit = HitTest(top, screenPoint);
    bool twice = false;
    if (press) {
        const DWORD now = Now();
        twice = lastPress.window == top && lastPress.hit == hit && lastPress.message == message &&
                now - lastPress.time <= kDoubleClickMs &&
                std::abs(lastPress.at.x - screenPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                std::abs(lastPress.at.y - screenPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK);
        lastPress = twice ? Press() : Press{top, hit, message, now, screenPoint};
    }
    const bool popupMenu = HostWindowManagersPopup(top);
    if (hit == HTCLIENT) {
        // A popup menu takes no focus of its own: its menu bar's window keeps the keys.
        if (press && GetActiveWindow() != top && !popupMenu)
            HostFocusIn(top);
        HWND target = WindowFromPoint(screenPoint);
        if (!target || TopLevelOf(target) != top)
            target = top;
        UINT m = message;
        if (twice)
            m = message == WM_LBUTTONDOWN   ? WM_LBUTTONDBLCLK
                : message == WM_RBUTTONDOWN ? WM_RBUTTONDBLCLK
                                            : WM_MBUTTONDBLCLK;
        PointerOver(target);
        HostMouse(target, m, screenPoint, keyFlags);
        done();
        return;
    }
    if (hit == HTMENU || hit == HTVSCROLL || hit == HTHSCROLL) {
        PointerOver(nullptr);
        // The window manager's own parts: a second press on an arrow or a title is one more.
        HostNonClientMouse(top, message - (WM_MOUSEMOVE - WM_NCMOUSEMOVE), hit, screenPoint);
        done();
        return;
    }
    PointerOver(nullptr, EdgesOf(hit));
    if (!press) {
        if (message == WM_MOUSEMOVE)
            HostNonClientMouseMove(top, hit, screenPoint);
        done();
        return;
    }
    if (GetActiveWindow() != top && !popupMenu)
        HostFocusIn(top);
    NonClientPress(top, hit, message, screenPoint, twice);
    done();
}

} // namespace

bool SurfaceDriven() {
    return D().host != nullptr && S().host == &D();
}

// Whether `hwnd` is a surface the host was told of.
static bool KnownSurface(HWND hwnd) {
    return SurfaceDriven() && D().surfaces.count(hwnd) != 0;
}

void FlushSurfaces() {
    if (SurfaceDriven())
        D().Flush();
}

} // namespace wm

using namespace wm;

void SetSurfaceHost(SurfaceHost* host) {
    Driver& d = D();
    if (d.host && S().host == &d) {
        S().host = nullptr;
        for (auto& [hwnd, s] : d.surfaces)
            d.host->SurfaceDestroyed(hwnd);
    }
    d.Forget();
    d.host = host;
    if (!host)
        return;
    S().host = &d;
    // Windows made before the host came get their surfaces now.
    for (auto& [handle, w] : S().windows)
        if (!w->isChild())
            d.Adopt(w->hwnd);
    const HostMetrics m = d.Metrics();
    SetScreenSize(S().displayWidth > 0 ? S().displayWidth : m.screenWidth,
                  S().displayHeight > 0 ? S().displayHeight : m.screenHeight);
}

SurfaceHost* GetSurfaceHost() {
    return SurfaceDriven() ? D().host : nullptr;
}

void SurfaceMouse(HWND surface, UINT message, POINT point, WPARAM keyFlags) {
    if (SurfaceDriven())
        D().Mouse(surface, message, point, keyFlags);
}

void SurfaceKey(HWND surface, bool down, int vk, int character, bool autoRepeat) {
    if (!SurfaceDriven())
        return;
    HWND target = GetActiveWindow();
    if (!target || !IsWindowVisible(target))
        target = surface;
    if (!Find(target))
        return;
    if (down && vk == VK_F4 && GetAsyncKeyState(VK_MENU) && !GetAsyncKeyState(VK_CONTROL)) {
        // Alt+F4 closes the active window (the window manager's, where no desktop does).
        HostCloseRequested(TopLevelOf(target));
        return;
    }
    HostKey(target, down, vk, down ? character : -1, autoRepeat);
}

void SurfaceModifiers(bool shift, bool control, bool alt) {
    HostModifiers(shift, control, alt);
}

void SurfaceFocus(HWND surface, bool in) {
    const WindowRecord* w = Find(surface);
    if (!KnownSurface(surface) || !w || !in || HostWindowManagersPopup(surface))
        return;
    if (IsWindowEnabled(surface)) {
        HostFocusIn(surface);
        return;
    }
    // A window that a modal dialog disabled hands the keyboard to the dialog.
    for (auto it = S().windows.rbegin(); it != S().windows.rend(); ++it) {
        const WindowRecord& k = *it->second;
        if (!k.isChild() && k.owner == surface && (k.style & WS_VISIBLE) &&
            !(k.style & WS_DISABLED)) {
            HostFocusIn(k.hwnd);
            return;
        }
    }
}

void SurfaceCloseRequested(HWND surface) {
    if (KnownSurface(surface))
        HostCloseRequested(surface);
}

void SurfaceMovedByDesktop(HWND surface, const RECT& rect) {
    WindowRecord* w = Find(surface);
    if (!KnownSurface(surface) || !w)
        return;
    D().Metrics();
    // The window's rectangle round the surface: the window manager's frame measures kept.
    RECT window = rect;
    if (D().screen.desktopFrames) {
        const FrameSides f = OwnFrame(w->style);
        window.left -= f.left;
        window.top -= f.top;
        window.right += f.right;
        window.bottom += f.bottom;
    }
    const RECT client{window.left + w->ncLeft, window.top + w->ncTop, window.right - w->ncRight,
                      window.bottom - w->ncBottom};
    auto it = D().surfaces.find(surface);
    if (it != D().surfaces.end()) {
        // The host knows where it put the surface; what changed size is composed again.
        const RECT before = it->second.rect;
        it->second.rect = rect;
        if (before.right - before.left != rect.right - rect.left ||
            before.bottom - before.top != rect.bottom - rect.top)
            it->second.whole = true;
    }
    HostWindowPlaced(surface, window, client);
    if (Find(surface))
        D().GeometryChanged(surface);
}

void SurfaceMinimised(HWND surface, bool minimised) {
    if (!SurfaceDriven())
        return;
    Driver& d = D();
    auto it = d.surfaces.find(surface);
    if (it == d.surfaces.end())
        return;
    it->second.minimised = minimised;
    if (!minimised)
        it->second.whole = true;
}
