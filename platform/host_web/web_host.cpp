// The window host of the page: the window manager's windows on one desktop drawn into the page's
// canvas, and the page's input turned into the window manager's. The page's script (page.js)
// queues the browser's events; waiting takes them from the queue, or yields to the browser until
// one comes or the wait is over (the program's loops stay as they are: emscripten's Asyncify
// unwinds them while the browser runs).
#include "platform/host_web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "platform/gdi/gdi.h"
#include "platform/host_web/host_web_internal.h"
#include "platform/kernel/ansi.h"

// ---- The page's side (page.js keeps the queue and the canvas) ----
// Takes the next queued event into `out` (eight ints); false when there is none.
EM_JS(int, nox_page_next_event, (int* out), { return Module.noxtelPage.nextEvent(out); });
// Waits until an event is queued or `ms` milliseconds have passed (-1: no limit).
EM_ASYNC_JS(void, nox_page_wait, (int ms), { await Module.noxtelPage.waitForEvent(ms); });
// Shows the desktop's RGBA pixels.
// Shows the desktop's RGBA pixels, of which the rectangle x, y, w, h changed.
EM_JS(void, nox_page_present,
      (const unsigned char* rgba, int width, int height, int scale, int x, int y, int w, int h),
      { Module.noxtelPage.present(rgba, width, height, scale, x, y, w, h); });
// Tells the page what it shows (JSON), for the `window.noxtel` object.
EM_JS(void, nox_page_describe, (const char* json),
      { Module.noxtelPage.describe(UTF8ToString(json)); });
// A cursor picture (RGBA, with its hot spot), kept by the page under `id`.
EM_JS(void, nox_page_cursor_picture,
      (int id, const unsigned char* rgba, int width, int height, int hotX, int hotY),
      { Module.noxtelPage.definePointer(id, rgba, width, height, hotX, hotY); });
EM_JS(void, nox_page_cursor, (const char* name),
      { Module.noxtelPage.setCursor(UTF8ToString(name)); });
EM_JS(void, nox_page_beep, (), { Module.noxtelPage.beep(); });
EM_JS(void, nox_page_desktop_size, (int* out), { Module.noxtelPage.desktopSize(out); });

namespace webhost {

HostState& H() {
    static HostState state;
    return state;
}

namespace {

std::string Json(const std::string& text) {
    std::string out = "\"";
    for (char c : AnsiToUtf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04x", c);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string TitleOf(HWND hwnd) {
    char title[512];
    const int n = GetWindowText(hwnd, title, sizeof title);
    return std::string(title, std::size_t(std::max(n, 0)));
}

std::string JsonRect(RECT r) {
    return "{\"left\":" + std::to_string(r.left) + ",\"top\":" + std::to_string(r.top) +
           ",\"right\":" + std::to_string(r.right) + ",\"bottom\":" + std::to_string(r.bottom) +
           "}";
}

// The page's description of what it shows: its windows from the bottom up (title, class,
// window and client rectangles in desktop pixels, whether active and enabled), the open menu,
// the message boxes.
std::string Describe() {
    HostState& s = H();
    std::string j = "{\"scale\":" + std::to_string(s.scale) +
                    ",\"screen\":{\"width\":" + std::to_string(s.width) +
                    ",\"height\":" + std::to_string(s.height) + "},\"windows\":[";
    bool first = true;
    for (HWND hwnd : s.tops) {
        if (!IsWindowVisible(hwnd))
            continue;
        RECT w{};
        GetWindowRect(hwnd, &w);
        j += std::string(first ? "" : ",") + "{\"title\":" + Json(TitleOf(hwnd)) +
             ",\"class\":" + Json(HostWindowClass(hwnd)) + ",\"rect\":" + JsonRect(w) +
             ",\"client\":" + JsonRect(ClientRectOnScreen(hwnd)) +
             ",\"active\":" + (GetActiveWindow() == hwnd ? "true" : "false") +
             ",\"enabled\":" + (IsWindowEnabled(hwnd) ? "true" : "false") + "}";
        first = false;
    }
    j += "],\"menu\":";
    HWND popupWindow = nullptr;
    if (HMENU popup = HostOpenPopupMenu(&popupWindow)) {
        RECT r{};
        GetWindowRect(popupWindow, &r);
        j += "{\"rect\":" + JsonRect(r) + ",\"items\":[";
        int n = HostMenuItemCount(popup);
        for (int i = 0; i < n; ++i)
            j += (i ? "," : "") + Json(HostMenuItemAt(popup, i).text);
        j += "]}";
    } else {
        j += "null";
    }
    j += ",\"messageBoxes\":[";
    bool firstBox = true;
    for (HWND hwnd : s.tops) {
        std::string text;
        if (!IsWindowVisible(hwnd) || !HostMessageBoxText(hwnd, &text))
            continue;
        RECT r{};
        GetWindowRect(hwnd, &r);
        j += std::string(firstBox ? "" : ",") + "{\"caption\":" + Json(TitleOf(hwnd)) +
             ",\"text\":" + Json(text) + ",\"rect\":" + JsonRect(r) + "}";
        firstBox = false;
    }
    j += "]}";
    return j;
}

// Turns the desktop's pixels inside `r` into the canvas's and shows them.
void Show(const RECT& r) {
    // The canvas's bytes are R, G, B, A: on this little-endian machine the word 0xAABBGGRR.
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    static std::vector<std::uint32_t> rgba;
    const Framebuffer& fb = H().desktop;
    const std::size_t width = std::size_t(fb.width());
    rgba.resize(width * std::size_t(fb.height()));
    const std::uint32_t* p = fb.data();
    for (int y = r.top; y < r.bottom; ++y)
        for (std::size_t i = std::size_t(y) * width + std::size_t(r.left),
                         end = std::size_t(y) * width + std::size_t(r.right);
             i < end; ++i) {
            const std::uint32_t v = p[i];
            rgba[i] = 0xFF000000u | (v & 0x00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
        }
    nox_page_present(reinterpret_cast<const unsigned char*>(rgba.data()), fb.width(), fb.height(),
                     H().scale, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void Present() {
    HostState& s = H();
    if (!s.dirty && s.touched.empty())
        return;
    std::vector<RECT> areas;
    const bool whole = s.dirty;
    if (whole)
        areas.push_back(RECT{0, 0, s.width, s.height});
    else
        areas.swap(s.touched);
    s.dirty = false;
    s.touched.clear();
    for (const RECT& area : areas) {
        PaintDesktop(area, whole);
        if (!IsRectEmpty(&s.clip))
            Show(s.clip);
    }
    nox_page_describe(Describe().c_str());
}

// The window manager lays every decorated window out with the same frame (the metrics'); the
// page draws a popup with a caption (the cursor window) with a one-pixel line, as the period did,
// and tells the window manager where the client area lies then.
void FitFrames() {
    HostState& s = H();
    std::vector<HWND> windows;
    windows.swap(s.unframed);
    for (HWND hwnd : windows) {
        if (std::find(s.tops.begin(), s.tops.end(), hwnd) == s.tops.end() || !Decorated(hwnd))
            continue;
        RECT window{}, client = ClientRectForFrame(hwnd), now = ClientRectOnScreen(hwnd);
        GetWindowRect(hwnd, &window);
        if (!EqualRect(&client, &now) && client.right > client.left && client.bottom > client.top) {
            HostWindowPlaced(hwnd, window, client);
            s.dirty = true;
        }
    }
}

// Only what lies inside `part` of the top-level window of `hwnd` changed (WholeWindow: any of
// it).
enum class Part { WholeWindow, ClientArea, Caption, ScrollBar };
void Touch(HWND hwnd, Part part, int bar = SB_VERT) {
    const bool child = HostWindowStyle(hwnd) & WS_CHILD;
    while (hwnd && (HostWindowStyle(hwnd) & WS_CHILD))
        hwnd = GetParent(hwnd);
    if (!hwnd || !IsWindowVisible(hwnd))
        return;
    if (child)
        part = Part::ClientArea; // a child window lies inside its top-level window's client area
    RECT r{};
    switch (part) {
    case Part::ClientArea:
        r = ClientRectOnScreen(hwnd);
        break;
    case Part::Caption:
        r = CaptionRect(hwnd);
        break;
    case Part::ScrollBar:
        r = ScrollBarRect(hwnd, bar);
        break;
    case Part::WholeWindow:
        break;
    }
    if (IsRectEmpty(&r))
        GetWindowRect(hwnd, &r);
    for (RECT& known : H().touched)
        if (EqualRect(&known, &r))
            return;
    H().touched.push_back(r);
}

void ReadDesktopSize() {
    int size[3] = {640, 480, 1};
    nox_page_desktop_size(size);
    HostState& s = H();
    s.width = std::max(size[0], 200);
    s.height = std::max(size[1], 150);
    s.scale = std::max(size[2], 1);
    s.dirty = true;
    // The drawing layer's HORZRES and VERTRES: the desktop's size.
    SetScreenSize(s.width, s.height);
}

// Takes every queued event; answers whether there was one.
bool TakeEvents() {
    bool any = false;
    int e[8];
    while (nox_page_next_event(e)) {
        any = true;
        PageEvent ev;
        ev.kind = e[0];
        ev.x = e[1];
        ev.y = e[2];
        ev.button = e[3];
        ev.buttons = e[4];
        ev.keyCode = e[5];
        ev.character = e[6];
        ev.modifiers = e[7];
        if (ev.kind == kResize) {
            ReadDesktopSize();
            continue;
        }
        HandleEvent(ev);
    }
    return any;
}

// Shows `cursor` over the canvas: a system cursor by its CSS name, a picture as one the page
// made of its pixels.
void ShowCursor(HCURSOR cursor) {
    static std::map<HCURSOR, int> pictures;
    const Framebuffer* pixels = nullptr;
    const std::vector<unsigned char>* opaque = nullptr;
    int hx = 0, hy = 0, id = 0;
    if (cursor && HostCursorPicture(cursor, &pixels, &opaque, &hx, &hy, &id) && pixels) {
        auto it = pictures.find(cursor);
        if (it == pictures.end()) {
            const int w = pixels->width(), h = pixels->height();
            std::vector<unsigned char> rgba(std::size_t(w) * std::size_t(h) * 4);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::size_t i = std::size_t(y) * std::size_t(w) + std::size_t(x);
                    const std::uint32_t v = pixels->pixel(x, y);
                    rgba[i * 4] = (v >> 16) & 0xFF;
                    rgba[i * 4 + 1] = (v >> 8) & 0xFF;
                    rgba[i * 4 + 2] = v & 0xFF;
                    rgba[i * 4 + 3] = !opaque || i >= opaque->size() || (*opaque)[i] ? 0xFF : 0;
                }
            it = pictures.emplace(cursor, int(pictures.size()) + 1).first;
            nox_page_cursor_picture(it->second, rgba.data(), w, h, hx, hy);
        }
        nox_page_cursor(("picture:" + std::to_string(it->second)).c_str());
        return;
    }
    switch (id) {
    case 32513:
        nox_page_cursor("text");
        break;
    case 32514:
        nox_page_cursor("wait");
        break;
    case 32515:
        nox_page_cursor("crosshair");
        break;
    default:
        nox_page_cursor("default");
    }
}

class WebHost final : public WindowHost {
  public:
    HostMetrics Metrics() override {
        HostMetrics m;
        m.screenWidth = H().width;
        m.screenHeight = H().height;
        m.frameLeft = m.frameRight = m.frameBottom = kFrame;
        m.frameTop = kFrame + kCaption;
        m.windowManagerDrawsMenus = true;
        m.scrollExtent = kScrollBar;
        m.doubleClickWidth = m.doubleClickHeight = 4;
        return m;
    }
    void WindowCreated(HWND hwnd) override {
        if (!(HostWindowStyle(hwnd) & WS_CHILD)) {
            H().tops.push_back(hwnd);
            H().unframed.push_back(hwnd);
        }
        H().dirty = true;
    }
    void WindowDestroyed(HWND hwnd) override {
        auto& tops = H().tops;
        tops.erase(std::remove(tops.begin(), tops.end(), hwnd), tops.end());
        if (H().drag.window == hwnd)
            H().drag = Drag();
        H().dirty = true;
    }
    void GeometryChanged(HWND hwnd) override {
        if (!(HostWindowStyle(hwnd) & WS_CHILD))
            H().unframed.push_back(hwnd);
        H().dirty = true;
    }
    void VisibilityChanged(HWND) override { H().dirty = true; }
    void EnabledChanged(HWND hwnd) override { Touch(hwnd, Part::WholeWindow); }
    void TextChanged(HWND hwnd) override { Touch(hwnd, Part::Caption); }
    void MenuChanged(HWND hwnd) override { Touch(hwnd, Part::WholeWindow); }
    void ScrollBarChanged(HWND hwnd, int bar) override {
        Touch(hwnd, bar == SB_CTL ? Part::ClientArea : Part::ScrollBar, bar);
    }
    void FocusChanged(HWND) override { H().dirty = true; }
    void CaptureChanged(HWND) override {}
    void CursorChanged(HCURSOR cursor) override {
        H().cursorSet = cursor;
        PointerOver(H().pointerWindow);
    }
    void PixelsChanged(HWND hwnd) override { Touch(hwnd, Part::ClientArea); }
    void ControlChanged(HWND hwnd) override { Touch(hwnd, Part::ClientArea); }
    void ChildrenRestacked(HWND hwnd) override { Touch(hwnd, Part::ClientArea); }

    void Wait(int timeoutMs) override {
        using Clock = std::chrono::steady_clock;
        static Clock::time_point lastYield = Clock::now();
        FitFrames();
        if (TakeEvents())
            return;
        Present();
        if (timeoutMs == 0) {
            // A loop that only peeks still lets the browser run now and then.
            if (Clock::now() - lastYield > std::chrono::milliseconds(15)) {
                nox_page_wait(0);
                lastYield = Clock::now();
                TakeEvents();
            }
            return;
        }
        nox_page_wait(timeoutMs);
        lastYield = Clock::now();
        TakeEvents();
    }

    void Beep(UINT) override { nox_page_beep(); }
    POINT CursorPos() override { return H().cursor; }
};

} // namespace

void PointerOver(HWND hwnd) {
    HostState& s = H();
    s.pointerWindow = hwnd;
    // The cursor the program set, else the class cursor of the window under the mouse (an arrow
    // over frames, menus and the desktop).
    HCURSOR cursor = s.cursorSet ? s.cursorSet : hwnd ? HostClassCursor(hwnd) : nullptr;
    if (cursor != s.cursorShown || !s.cursorKnown) {
        s.cursorShown = cursor;
        s.cursorKnown = true;
        ShowCursor(cursor);
    }
}

void ShowPointerShape(const char* name) {
    nox_page_cursor(name);
    H().cursorKnown = false; // the next window under the mouse shows its own again
}

} // namespace webhost

bool StartWebHost() {
    static webhost::WebHost host;
    webhost::ReadDesktopSize();
    SetWindowHost(&host);
    return true;
}

void ShowProgramEnded() {
    webhost::H().ended = true;
    webhost::H().tops.clear();
    webhost::H().dirty = true;
    webhost::Present();
}
