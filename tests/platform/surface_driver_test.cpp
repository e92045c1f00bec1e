// The window manager over a thin host: surfaces made, placed, shown and destroyed with the
// top-level windows, their hints, the frames composed (equal to the window as CaptureWindow draws
// it, the rectangles that changed), and the host's input reaching the right window, menu bar,
// scroll bar or frame part.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

#include "platform/user/surface_host.h"
#include "platform/user/window_host.h"
#include "tests/platform/wm_recorder.h"

namespace {

// A host that records what the window manager tells it and keeps each surface's latest frame
// as pixels. Each Wait runs the next scripted step (a person's next action), if any.
class FakeHost final : public SurfaceHost {
  public:
    HostScreen screen;
    struct Info {
        RECT rect{};
        SurfaceHints hints;
        std::string title;
        bool shown = false;
        Framebuffer pixels; // the frame through its table
        std::vector<RECT> lastDirty;
        bool lastPaletteChanged = false;
        int frames = 0;
    };
    std::map<HWND, Info> surfaces;
    std::vector<std::string> calls; // "created", "placed", ... in order
    std::vector<HWND> activated;
    std::deque<std::function<void()>> script;
    std::string clipboard;

    HostScreen Screen() override { return screen; }
    void SurfaceCreated(HWND s, const RECT& rect, const SurfaceHints& hints,
                        const std::string& title) override {
        calls.push_back("created");
        Info info;
        info.rect = rect;
        info.hints = hints;
        info.title = title;
        surfaces[s] = info;
    }
    void SurfaceDestroyed(HWND s) override {
        calls.push_back("destroyed");
        surfaces.erase(s);
    }
    void SurfacePlaced(HWND s, const RECT& rect) override {
        calls.push_back("placed");
        surfaces[s].rect = rect;
    }
    void SurfaceShown(HWND s, bool shown) override {
        calls.push_back(shown ? "shown" : "hidden");
        surfaces[s].shown = shown;
    }
    void SurfaceTitle(HWND s, const std::string& title) override {
        calls.push_back("title");
        surfaces[s].title = title;
    }
    void SurfaceHintsChanged(HWND s, const SurfaceHints& hints) override {
        calls.push_back("hints");
        surfaces[s].hints = hints;
    }
    void SurfaceActivate(HWND s) override { activated.push_back(s); }
    void ShowFrame(HWND s, const SurfaceFrame& f) override {
        calls.push_back("frame");
        Info& info = surfaces[s];
        if (info.pixels.width() != f.width || info.pixels.height() != f.height)
            info.pixels = Framebuffer(f.width, f.height, 0xFF00FF);
        std::vector<RECT> areas = f.dirty;
        if (f.paletteChanged)
            areas.assign(1, RECT{0, 0, f.width, f.height});
        for (const RECT& r : areas)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    info.pixels.setPixel(
                        x, y, f.palette[f.indices[std::size_t(y) * std::size_t(f.stride) + x]]);
        info.lastDirty = f.dirty;
        info.lastPaletteChanged = f.paletteChanged;
        ++info.frames;
    }
    void GrabPointer(HWND) override {}
    void SetPointer(PointerShape, int, int, const std::uint32_t*, const std::uint8_t*, int,
                    int) override {}
    POINT PointerPos() override { return POINT{0, 0}; }
    std::string ClipboardText() override { return clipboard; }
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    void Beep() override {}
    void Wait(int) override {
        if (script.empty())
            return;
        auto step = std::move(script.front());
        script.pop_front();
        step();
    }
    void Wake() override {}
};

class SurfaceDriver : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetWindowManagerForTesting();
        Recorder::Get().Clear();
        Recorder::Get().handler = nullptr;
        Recorder::Register("PLAIN", CS_DBLCLKS, HBRUSH(GetStockObject(WHITE_BRUSH)));
        SetSurfaceHost(&host);
    }
    void TearDown() override {
        ResetWindowManagerForTesting();
        SetSurfaceHost(nullptr);
    }
    // A framed main window with a menu bar ("&File": "&Open" 100), both scroll bars and a child.
    HWND MakeMain() {
        HMENU bar = CreateMenu(), file = CreatePopupMenu();
        AppendMenu(file, MF_STRING, 100, "&Open");
        AppendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(file), "&File");
        HWND main = CreateWindow("PLAIN", "Main", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 40,
                                 30, 400, 300, nullptr, bar, nullptr, nullptr);
        SetScrollRange(main, SB_VERT, 0, 10, FALSE);
        child = CreateWindow("PLAIN", "", WS_CHILD | WS_VISIBLE, 10, 20, 50, 40, main, nullptr,
                             nullptr, nullptr);
        ShowWindow(main, SW_SHOW);
        DispatchPendingMessages();
        return main;
    }
    // Fills `r` of the window's client area with `c`, as a paint outside WM_PAINT does.
    static void Paint(HWND hwnd, RECT r, COLORREF c) {
        HDC dc = GetDC(hwnd);
        HBRUSH b = CreateSolidBrush(c);
        FillRect(dc, &r, b);
        DeleteObject(b);
        ReleaseDC(hwnd, dc);
    }
    // No windows, the host's screen with or without desktop frames.
    void StartOver(bool desktopFrames) {
        ResetWindowManagerForTesting();
        Recorder::Register("PLAIN", CS_DBLCLKS, HBRUSH(GetStockObject(WHITE_BRUSH)));
        host.screen.desktopFrames = desktopFrames;
        SetSurfaceHost(&host);
    }
    // How many pixels of the host's picture of `main` differ from the window as CaptureWindow
    // draws it (-1: of another size).
    int DifferingFromTheWindow(HWND main) {
        WindowCaptureOptions o;
        o.frame = !host.screen.desktopFrames;
        const Framebuffer want = CaptureWindow(main, o);
        const Framebuffer& got = host.surfaces[main].pixels;
        if (got.width() != want.width() || got.height() != want.height())
            return -1;
        int differing = 0;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x)
                differing += got.pixel(x, y) != want.pixel(x, y);
        return differing;
    }
    // A point of the surface: where (x, y) of the window's client area lies in it.
    POINT InSurface(HWND hwnd, int x, int y) {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        const RECT r = host.surfaces[TopOf(hwnd)].rect;
        return POINT{p.x - r.left, p.y - r.top};
    }
    static HWND TopOf(HWND hwnd) {
        while (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)
            hwnd = GetParent(hwnd);
        return hwnd;
    }
    void Click(HWND surface, POINT p, WPARAM held = MK_LBUTTON) {
        SurfaceMouse(surface, WM_LBUTTONDOWN, p, held);
        SurfaceMouse(surface, WM_LBUTTONUP, p, 0);
    }

    FakeHost host;
    HWND child = nullptr;
};

TEST_F(SurfaceDriver, EachTopLevelWindowIsASurfaceWithItsHints) {
    HWND main = MakeMain();
    ASSERT_EQ(host.surfaces.size(), 1u) << "a child window is part of its parent's surface";
    EXPECT_TRUE(host.surfaces[main].shown);
    EXPECT_EQ(host.surfaces[main].title, "Main");
    const SurfaceHints& h = host.surfaces[main].hints;
    EXPECT_TRUE(h.framed && h.resizable && h.minimisable && h.maximisable);
    EXPECT_FALSE(h.modal || h.popupMenu || h.owner);

    struct Case {
        DWORD style;
        bool framed, resizable, minimisable;
    } cases[] = {
        {WS_POPUP | WS_CAPTION | WS_SYSMENU, true, false, false},
        {WS_POPUP | WS_BORDER, false, false, false},
        {WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX, true, true, false},
    };
    for (const Case& c : cases) {
        HWND owned =
            CreateWindow("PLAIN", "Owned", c.style, 0, 0, 120, 80, main, nullptr, nullptr, nullptr);
        const SurfaceHints& o = host.surfaces[owned].hints;
        EXPECT_EQ(o.owner, main);
        EXPECT_EQ(o.framed, c.framed) << std::hex << c.style;
        EXPECT_EQ(o.resizable, c.resizable) << std::hex << c.style;
        EXPECT_EQ(o.minimisable, c.minimisable) << "an owned window is never minimised alone";
        EXPECT_FALSE(host.surfaces[owned].shown) << "made hidden";
        DestroyWindow(owned);
        EXPECT_EQ(host.surfaces.count(owned), 0u);
    }

    SetWindowText(main, "Renamed \xE9");
    EXPECT_EQ(host.surfaces[main].title, "Renamed \xC3\xA9") << "titles leave in UTF-8";
    MoveWindow(main, 60, 50, 400, 300, TRUE);
    EXPECT_EQ(host.surfaces[main].rect.left, 60);
    ShowWindow(main, SW_HIDE);
    EXPECT_FALSE(host.surfaces[main].shown);
    DestroyWindow(main);
    EXPECT_TRUE(host.surfaces.empty());
}

TEST_F(SurfaceDriver, AFrameIsTheWindowAsTheWindowManagerDrawsIt) {
    // Without a desktop's frames the surface is the whole window with the window manager's own
    // frame and caption; with them, what lies inside the desktop's frame.
    for (bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "desktop frames" : "no desktop frames");
        StartOver(desktop);
        HWND main = MakeMain();
        Paint(child, RECT{5, 5, 20, 20}, RGB(255, 0, 0));
        DispatchPendingMessages();
        const RECT placed = host.surfaces[main].rect;
        EXPECT_EQ(placed.right - placed.left, host.surfaces[main].pixels.width());
        EXPECT_EQ(DifferingFromTheWindow(main), 0);
        // A bar of more titles than a line holds wraps: the parts below it move down.
        HMENU bar = GetMenu(main);
        for (int i = 0; i < 8; ++i)
            AppendMenu(bar, MF_STRING, 200 + i, "&Longer title");
        DrawMenuBar(main);
        DispatchPendingMessages();
        EXPECT_EQ(DifferingFromTheWindow(main), 0);
        MoveWindow(main, 40, 30, 250, 300, TRUE); // narrower: more lines
        DispatchPendingMessages();
        EXPECT_EQ(DifferingFromTheWindow(main), 0);
    }
}

TEST_F(SurfaceDriver, OnlyWhatChangedIsHandedOver) {
    HWND main = MakeMain();
    FakeHost::Info& info = host.surfaces[main];
    const int frames = info.frames;
    DispatchPendingMessages();
    EXPECT_EQ(info.frames, frames) << "nothing changed, no frame";

    // Drawing, a title and a thumb before the loop is idle: one frame with all of them.
    HDC first = GetDC(main);
    RECT corner{0, 0, 4, 4};
    FillRect(first, &corner, HBRUSH(GetStockObject(BLACK_BRUSH)));
    FillRect(first, &corner, HBRUSH(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(main, first);
    SetWindowText(main, "Main again");
    SetScrollPos(main, SB_VERT, 2, TRUE);
    EXPECT_EQ(info.frames, frames) << "nothing shown before the loop is idle";
    DispatchPendingMessages();
    EXPECT_EQ(info.frames, frames + 1);
    EXPECT_EQ(DifferingFromTheWindow(main), 0);

    // A small change gives a small rectangle around it.
    HDC dc = GetDC(main);
    RECT spot{200, 100, 203, 102};
    FillRect(dc, &spot, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(main, dc);
    DispatchPendingMessages();
    ASSERT_EQ(info.frames, frames + 2);
    ASSERT_EQ(info.lastDirty.size(), 1u);
    const POINT at = InSurface(main, 200, 100);
    const RECT d = info.lastDirty[0];
    EXPECT_TRUE(d.left <= at.x && d.top <= at.y && d.right >= at.x + 3 && d.bottom >= at.y + 2);
    EXPECT_LE((d.right - d.left) * (d.bottom - d.top), 64 * 16 * 2);
    EXPECT_FALSE(info.lastPaletteChanged);

    // A scroll bar's thumb: only its bar.
    SetScrollPos(main, SB_VERT, 5, TRUE);
    DispatchPendingMessages();
    ASSERT_FALSE(info.lastDirty.empty());
    for (const RECT& r : info.lastDirty)
        EXPECT_GE(r.right, InSurface(main, 400 - 8 - 16 - 16, 0).x) << "right of the client area";

    // The window's colours start again with other colours at the same indices: the whole
    // frame, with a new table.
    dc = GetDC(main);
    for (int i = 0; i < 80; ++i) {
        RECT one{i, 0, i + 1, 1};
        HBRUSH b = CreateSolidBrush(RGB(i, 200, 255 - i));
        FillRect(dc, &one, b);
        DeleteObject(b);
    }
    ReleaseDC(main, dc);
    DispatchPendingMessages();
    Paint(main, RECT{0, 0, 2000, 2000}, RGB(0, 128, 0));
    DispatchPendingMessages();
    EXPECT_TRUE(info.lastPaletteChanged);
    EXPECT_EQ(info.pixels.pixel(InSurface(main, 300, 200).x, InSurface(main, 300, 200).y),
              0x008000u);
}

TEST_F(SurfaceDriver, TheHostsPictureFollowsEveryKindOfDrawing) {
    // Only what was drawn is compared again: after each kind of drawing the host's picture, made
    // of the changed rectangles alone, is still the window (with and without desktop frames).
    for (bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "desktop frames" : "no desktop frames");
        StartOver(desktop);
        HWND main = MakeMain();
        const auto fill = [](HDC dc, RECT r, COLORREF c) {
            HBRUSH b = CreateSolidBrush(c);
            FillRect(dc, &r, b);
            DeleteObject(b);
        };
        const std::vector<std::pair<const char*, std::function<void(HDC)>>> steps = {
            {"whole fill",
             [&](HDC dc) {
                 fill(dc, RECT{0, 0, 2000, 2000}, RGB(0, 0, 0));
             }},
            {"dots",
             [](HDC dc) {
                 for (int i = 0; i < 40; ++i)
                     SetPixel(dc, 7 * i, 5 * i, RGB(255, 255, 0));
             }},
            {"whole fill again",
             [&](HDC dc) {
                 fill(dc, RECT{0, 0, 2000, 2000}, RGB(0, 0, 0));
             }},
            {"lines",
             [](HDC dc) {
                 HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
                 HGDIOBJ old = SelectObject(dc, pen);
                 MoveTo(dc, 3, 250);
                 LineTo(dc, 370, 4);
                 MoveTo(dc, 0, 130);
                 LineTo(dc, 400, 131);
                 SelectObject(dc, old);
                 DeleteObject(pen);
             }},
            {"text",
             [](HDC dc) {
                 SetTextColor(dc, RGB(255, 255, 255));
                 SetBkMode(dc, TRANSPARENT);
                 TextOut(dc, 150, 200, "Betelgeuse", 10);
             }},
            {"a blit", [](HDC dc) { BitBlt(dc, 200, 50, 60, 40, dc, 0, 120, SRCCOPY); }},
            {"a part filled",
             [&](HDC dc) {
                 fill(dc, RECT{100, 100, 180, 140}, RGB(0, 0, 128));
             }},
            {"nothing", [](HDC) {}},
        };
        for (const auto& [what, draw] : steps) {
            SCOPED_TRACE(what);
            HDC dc = GetDC(main);
            draw(dc);
            ReleaseDC(main, dc);
            if (std::string(what) == "a blit")
                MoveWindow(child, 60, 90, 50, 40, TRUE); // the child moves too
            DispatchPendingMessages();
            EXPECT_EQ(DifferingFromTheWindow(main), 0);
        }
    }
}

TEST_F(SurfaceDriver, TheMouseReachesTheWindowOrPartUnderIt) {
    HWND main = MakeMain();
    Recorder::Get().Clear();
    // The child under the point, in its own client coordinates; a quick second press is a
    // double click for a class that asks for them.
    Click(main, InSurface(child, 7, 9));
    Click(main, InSurface(child, 7, 9));
    DispatchPendingMessages();
    const auto downs = Recorder::Get().Messages(child, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    EXPECT_EQ(downs, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
    const auto first = Recorder::Get().Of(WM_LBUTTONDOWN);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0].lParam, MAKELPARAM(7, 9));

    // The vertical bar's lower arrow scrolls a line; the button's release ends it.
    RECT client{};
    GetClientRect(main, &client);
    const POINT arrow = InSurface(main, client.right + 8, client.bottom - 8);
    host.script.push_back([&] { SurfaceMouse(main, WM_LBUTTONUP, arrow, 0); });
    Recorder::Get().Clear();
    SurfaceMouse(main, WM_LBUTTONDOWN, arrow, MK_LBUTTON);
    DispatchPendingMessages();
    bool lineDown = false;
    for (const Received& r : Recorder::Get().Of(WM_VSCROLL))
        lineDown = lineDown || LOWORD(r.wParam) == SB_LINEDOWN;
    EXPECT_TRUE(lineDown);

    // A press on the menu bar's title opens its popup as a surface of its own; Escape twice
    // leaves the menu.
    bool popupSeen = false;
    host.script.push_back([&] {
        for (auto& [s, info] : host.surfaces)
            popupSeen = popupSeen || (info.hints.popupMenu && info.shown);
        SurfaceMouse(main, WM_LBUTTONUP, InSurface(main, 10, -10), 0);
    });
    host.script.push_back([&] {
        for (auto& [s, info] : host.surfaces)
            popupSeen = popupSeen || (info.hints.popupMenu && info.shown);
        SurfaceKey(main, true, VK_ESCAPE, 27, false);
        SurfaceKey(main, true, VK_ESCAPE, 27, false);
    });
    SurfaceMouse(main, WM_LBUTTONDOWN, InSurface(main, 10, -10), MK_LBUTTON);
    DispatchPendingMessages();
    EXPECT_TRUE(popupSeen);
    host.script.clear();
}

// A field's tip is a surface of its own with a menu popup's hints (no frame, no focus, above
// everything), shown in its yellow, and gone with the next key.
TEST_F(SurfaceDriver, AFieldsTipIsABarePopupSurfaceUntilTheNextKey) {
    HWND main = MakeMain();
    HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 80, 20, 100, 20, main,
                             nullptr, nullptr, nullptr);
    SetFocus(edit);
    HostCharacterRefused(main, "\xD0\x96");
    DispatchPendingMessages();
    HWND tip = nullptr;
    for (auto& [s, info] : host.surfaces)
        if (s != main)
            tip = s;
    ASSERT_NE(tip, nullptr);
    const FakeHost::Info& info = host.surfaces[tip];
    EXPECT_TRUE(info.shown);
    EXPECT_TRUE(info.hints.popupMenu);
    EXPECT_FALSE(info.hints.framed);
    ASSERT_GT(info.pixels.width(), 2);
    EXPECT_EQ(info.pixels.pixel(0, 0), 0x000000u);
    EXPECT_EQ(info.pixels.pixel(1, 1), 0xFFFF00u);
    EXPECT_EQ(GetFocus(), edit);
    SurfaceKey(main, true, VK_RIGHT, -1, false);
    DispatchPendingMessages();
    EXPECT_EQ(host.surfaces.count(tip), 0u);
}

TEST_F(SurfaceDriver, WithoutADesktopTheWindowManagerMovesAndSizesByTheFrame) {
    HWND main = MakeMain();
    RECT before{};
    GetWindowRect(main, &before);
    // The caption: pressed, dragged, let go.
    SurfaceMouse(main, WM_LBUTTONDOWN, POINT{150, 10}, MK_LBUTTON);
    SurfaceMouse(main, WM_MOUSEMOVE, POINT{180, 40}, MK_LBUTTON);
    SurfaceMouse(main, WM_LBUTTONUP, POINT{150, 10}, 0); // the surface has moved meanwhile
    RECT after{};
    GetWindowRect(main, &after);
    EXPECT_EQ(after.left - before.left, 30);
    EXPECT_EQ(after.top - before.top, 30);
    EXPECT_EQ(host.surfaces[main].rect.left, after.left) << "the host hears where it went";

    // The bottom-right corner sizes it.
    const int w = after.right - after.left, h = after.bottom - after.top;
    SurfaceMouse(main, WM_LBUTTONDOWN, POINT{w - 1, h - 1}, MK_LBUTTON);
    SurfaceMouse(main, WM_MOUSEMOVE, POINT{w + 19, h + 9}, MK_LBUTTON);
    SurfaceMouse(main, WM_LBUTTONUP, POINT{w + 19, h + 9}, 0);
    GetWindowRect(main, &after);
    EXPECT_EQ(after.right - after.left, w + 20);
    EXPECT_EQ(after.bottom - after.top, h + 10);

    // The maximise box fills the screen and gives the place back.
    const RECT sized = after;
    const POINT box{after.right - after.left - 4 - 5, 10};
    Click(main, box, MK_LBUTTON);
    GetWindowRect(main, &after);
    EXPECT_EQ(after.right - after.left, host.screen.width + 8);
    const RECT s = host.surfaces[main].rect;
    Click(main, POINT{(s.right - s.left) - 4 - 5, 10});
    GetWindowRect(main, &after);
    EXPECT_TRUE(EqualRect(&after, &sized));

    // Two quick presses on the system box close the window.
    Recorder::Get().Clear();
    Click(main, POINT{10, 10});
    Click(main, POINT{10, 10});
    DispatchPendingMessages();
    bool close = false;
    for (const Received& r : Recorder::Get().Of(WM_SYSCOMMAND))
        close = close || r.wParam == SC_CLOSE;
    EXPECT_TRUE(close);
}

TEST_F(SurfaceDriver, KeysGoToTheFocusAndTheDesktopsRequestsAreHeard) {
    HWND main = MakeMain();
    SetFocus(child);
    Recorder::Get().Clear();
    SurfaceKey(main, true, 'A', 'a', false);
    SurfaceKey(main, false, 'A', -1, false);
    DispatchPendingMessages();
    EXPECT_EQ(Recorder::Get().Messages(child, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
              (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    const auto chars = Recorder::Get().Of(WM_CHAR);
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, WPARAM('a'));

    // The desktop's close button and a focus given by the desktop.
    HWND other = CreateWindow("PLAIN", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                              nullptr, nullptr, nullptr, nullptr);
    DispatchPendingMessages();
    SurfaceFocus(main, true);
    EXPECT_EQ(GetActiveWindow(), main);
    // While a window it owns keeps it disabled, the owner hands the keyboard to that one.
    HWND owned = CreateWindow("PLAIN", "Owned", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 100, 60,
                              main, nullptr, nullptr, nullptr);
    EnableWindow(main, FALSE);
    SurfaceFocus(other, true);
    SurfaceFocus(main, true);
    EXPECT_EQ(GetActiveWindow(), owned);
    EnableWindow(main, TRUE);
    DestroyWindow(owned);
    SurfaceFocus(main, true);
    EXPECT_EQ(GetActiveWindow(), main);
    DispatchPendingMessages();
    ASSERT_FALSE(host.activated.empty());
    EXPECT_EQ(host.activated.back(), main);
    // The desktop moved and sized it: the window follows, and the host hears nothing back.
    RECT was{};
    GetWindowRect(main, &was);
    RECT moved = host.surfaces[main].rect;
    OffsetRect(&moved, 10, 5);
    moved.right += 20;
    const std::size_t calls = host.calls.size();
    SurfaceMovedByDesktop(main, moved);
    DispatchPendingMessages();
    RECT now{};
    GetWindowRect(main, &now);
    EXPECT_EQ(now.left, was.left + 10);
    EXPECT_EQ(now.right, was.right + 30);
    for (std::size_t i = calls; i < host.calls.size(); ++i)
        EXPECT_NE(host.calls[i], "placed");
    EXPECT_EQ(DifferingFromTheWindow(main), 0) << "composed again at its new size";

    Recorder::Get().Clear();
    SurfaceCloseRequested(other);
    DispatchPendingMessages();
    EXPECT_EQ(Recorder::Get().Of(WM_SYSCOMMAND).size(), 1u);
}

} // namespace

namespace {

TEST_F(SurfaceDriver, AMinimisedSurfaceWaitsAndWhatTheHostGetsWrongChangesNothing) {
    HWND main = MakeMain();
    FakeHost::Info& info = host.surfaces[main];
    SurfaceMinimised(main, true);
    HDC dc = GetDC(main);
    RECT r{0, 0, 50, 50};
    FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(main, dc);
    const int frames = info.frames;
    DispatchPendingMessages();
    EXPECT_EQ(info.frames, frames) << "no frames while minimised";
    SurfaceMinimised(main, false);
    DispatchPendingMessages();
    EXPECT_EQ(info.frames, frames + 1);
    EXPECT_EQ(DifferingFromTheWindow(main), 0);

    // Handles that are no surface, a child's among them, and a rectangle turned inside out.
    HWND strangers[] = {nullptr, reinterpret_cast<HWND>(std::uintptr_t(0x7FFE)), child};
    for (HWND h : strangers) {
        SurfaceMouse(h, WM_LBUTTONDOWN, POINT{5, 5}, MK_LBUTTON);
        SurfaceMouse(h, WM_LBUTTONUP, POINT{5, 5}, 0);
        SurfaceKey(h, true, 'A', 'a', false);
        SurfaceKey(h, false, 'A', -1, false);
        SurfaceFocus(h, true);
        SurfaceCloseRequested(h);
        SurfaceMovedByDesktop(h, RECT{10, 10, 20, 20});
        SurfaceMinimised(h, true);
    }
    DispatchPendingMessages();
    EXPECT_TRUE(IsWindow(child)) << "a child is no surface a desktop could close";
    SurfaceMovedByDesktop(main, RECT{300, 300, 100, 100});
    DispatchPendingMessages();
    EXPECT_TRUE(IsWindow(main));
    EXPECT_EQ(DifferingFromTheWindow(main), 0);
    SurfaceMouse(main, WM_LBUTTONDOWN, POINT{-50, 100000}, MK_LBUTTON);
    SurfaceMouse(main, WM_LBUTTONUP, POINT{-50, 100000}, 0);
    DispatchPendingMessages();
    EXPECT_TRUE(IsWindow(main));
}

} // namespace
