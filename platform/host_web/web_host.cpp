// The page's host: a thin host (surface_host.h) whose surfaces lie on one desktop shown in the
// page's canvas (the window manager composes each surface's frame, frame and caption included,
// as no desktop frames them), and the page's input handed to the window manager. The page's
// script (page.js) queues the browser's events; waiting takes them from the queue, or yields to
// the browser until one comes or the wait is over (the program's loops stay as they are:
// emscripten's Asyncify unwinds them while the browser runs).
#include "platform/host_web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "platform/gdi/gdi.h"
#include "platform/host_web/host_web_internal.h"
#include "platform/kernel/ansi.h"
#include "platform/user/window_host.h"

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
// The page's clipboard (UTF-8): what it keeps, and a new text for it and, where the browser lets
// the page write it, the system's.
// The clipboard's text goes into `out` (with a terminating zero) when it fits in `size` bytes;
// answers its length.
EM_JS(int, nox_page_clipboard, (char* out, int size), {
    const bytes = new TextEncoder().encode(Module.noxtelPage.clipboardText());
    if (bytes.length < size) {
        HEAPU8.set(bytes, out);
        HEAPU8[out + bytes.length] = 0;
    }
    return bytes.length;
});
EM_JS(void, nox_page_set_clipboard, (const char* text),
      { Module.noxtelPage.setClipboardText(UTF8ToString(text)); });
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

// Where a window's client area lies on the desktop.
RECT ClientRectOnScreen(HWND hwnd) {
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const SIZE size = HostFrameClientSize(hwnd);
    return RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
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
    for (HWND hwnd : s.stacking) {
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
    for (HWND hwnd : s.stacking) {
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

// Shows the desktop's pixels inside `r`.
void Show(const RECT& r) {
    HostState& s = H();
    nox_page_present(reinterpret_cast<const unsigned char*>(s.desktop.data()), s.width, s.height,
                     s.scale, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void Present() {
    HostState& s = H();
    if (!s.whole && s.damage.empty())
        return;
    ComposeDamage(&Show);
    nox_page_describe(Describe().c_str());
}

void ReadDesktopSize() {
    int size[3] = {640, 480, 1};
    nox_page_desktop_size(size);
    HostState& s = H();
    s.width = std::max(size[0], 200);
    s.height = std::max(size[1], 150);
    s.scale = std::max(size[2], 1);
    s.whole = true;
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

// The CSS cursor of a pointer shape.
const char* CssCursor(PointerShape shape) {
    switch (shape) {
    case PointerShape::IBeam:
        return "text";
    case PointerShape::Wait:
        return "wait";
    case PointerShape::Cross:
        return "crosshair";
    case PointerShape::UpArrow:
        return "n-resize";
    case PointerShape::SizeAll:
        return "move";
    case PointerShape::SizeWE:
        return "ew-resize";
    case PointerShape::SizeNS:
        return "ns-resize";
    case PointerShape::SizeNWSE:
        return "nwse-resize";
    case PointerShape::SizeNESW:
        return "nesw-resize";
    default:
        return "default";
    }
}

class WebHost final : public SurfaceHost {
  public:
    HostScreen Screen() override {
        HostScreen screen;
        screen.width = H().width;
        screen.height = H().height;
        screen.scale = H().scale;
        return screen;
    }
    void SurfaceCreated(HWND hwnd, const RECT& rect, const SurfaceHints& hints,
                        const std::string& title) override {
        Surface& s = H().surfaces[hwnd];
        s.rect = rect;
        s.hints = hints;
        s.title = title;
        H().stacking.push_back(hwnd);
        Raise(hwnd); // above its owner, below the popup menus
    }
    void SurfaceDestroyed(HWND hwnd) override {
        HostState& h = H();
        auto it = h.surfaces.find(hwnd);
        if (it == h.surfaces.end())
            return;
        if (it->second.shown)
            Damage(it->second.rect);
        h.surfaces.erase(it);
        h.stacking.erase(std::remove(h.stacking.begin(), h.stacking.end(), hwnd), h.stacking.end());
        if (h.grab == hwnd)
            h.grab = nullptr;
        if (h.keys == hwnd)
            h.keys = nullptr;
    }
    void SurfacePlaced(HWND hwnd, const RECT& rect) override {
        Surface& s = H().surfaces[hwnd];
        if (s.shown) {
            Damage(OnDesktop(s));
            Damage(RECT{rect.left, rect.top, rect.left + s.width, rect.top + s.height});
        }
        s.rect = rect;
    }
    void SurfaceShown(HWND hwnd, bool shown) override {
        Surface& s = H().surfaces[hwnd];
        if (s.shown != shown) {
            s.shown = shown;
            Damage(OnDesktop(s));
        }
    }
    void SurfaceTitle(HWND hwnd, const std::string& title) override {
        H().surfaces[hwnd].title = title;
    }
    void SurfaceHintsChanged(HWND hwnd, const SurfaceHints& hints) override {
        H().surfaces[hwnd].hints = hints;
        Raise(hwnd);
    }
    void SurfaceActivate(HWND hwnd) override {
        H().keys = hwnd;
        Raise(hwnd);
    }
    void ShowFrame(HWND hwnd, const SurfaceFrame& frame) override { TakeFrame(hwnd, frame); }
    void GrabPointer(HWND hwnd) override { H().grab = hwnd; }
    void SetPointer(PointerShape shape, int width, int height, const std::uint32_t* pixels,
                    const std::uint8_t* opaque, int hotX, int hotY) override {
        if (shape != PointerShape::Picture || !pixels) {
            nox_page_cursor(CssCursor(shape));
            return;
        }
        // A picture: made once into a CSS cursor, by its pixels.
        std::string key(reinterpret_cast<const char*>(pixels),
                        std::size_t(width) * std::size_t(height) * 4);
        key.append(reinterpret_cast<const char*>(opaque), std::size_t(width) * std::size_t(height));
        key += std::to_string(hotX) + "," + std::to_string(hotY);
        auto it = pictures_.find(key);
        if (it == pictures_.end()) {
            std::vector<unsigned char> rgba(std::size_t(width) * std::size_t(height) * 4);
            for (std::size_t i = 0; i < std::size_t(width) * std::size_t(height); ++i) {
                rgba[i * 4] = (pixels[i] >> 16) & 0xFF;
                rgba[i * 4 + 1] = (pixels[i] >> 8) & 0xFF;
                rgba[i * 4 + 2] = pixels[i] & 0xFF;
                rgba[i * 4 + 3] = opaque[i] ? 0xFF : 0;
            }
            it = pictures_.emplace(key, int(pictures_.size()) + 1).first;
            nox_page_cursor_picture(it->second, rgba.data(), width, height, hotX, hotY);
        }
        nox_page_cursor(("picture:" + std::to_string(it->second)).c_str());
    }
    POINT PointerPos() override { return H().pointer; }
    std::string ClipboardText() override {
        const int length = nox_page_clipboard(nullptr, 0);
        std::string out(std::size_t(length) + 1, '\0');
        nox_page_clipboard(out.data(), length + 1);
        out.resize(std::size_t(length));
        return out;
    }
    void SetClipboardText(const std::string& text) override {
        nox_page_set_clipboard(text.c_str());
    }
    void Beep() override { nox_page_beep(); }

    void Wait(int timeoutMs) override {
        using Clock = std::chrono::steady_clock;
        static Clock::time_point lastYield = Clock::now();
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
    void Wake() override {} // one thread: a wait ends with the page's next event

  private:
    static RECT OnDesktop(const Surface& s) {
        return RECT{s.rect.left, s.rect.top, s.rect.left + s.width, s.rect.top + s.height};
    }
    std::map<std::string, int> pictures_;
};

} // namespace

} // namespace webhost

bool StartWebHost() {
    static webhost::WebHost host;
    webhost::ReadDesktopSize();
    SetSurfaceHost(&host);
    return true;
}

void ShowProgramEnded() {
    webhost::HostState& s = webhost::H();
    s.ended = true;
    for (auto& [hwnd, surface] : s.surfaces)
        surface.shown = false;
    s.whole = true;
    webhost::Present();
}
