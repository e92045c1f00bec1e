// Cursors and icons: the system's (arrow, wait, ...) and pictures from the program's CURSOR and
// ICON resources (XPM text). The host turns them into Qt cursors and window icons.
#include <cstdio>
#include <map>
#include <strings.h>

#include "platform/ascii_case.h"
#include "platform/gdi/xpm.h"
#include "platform/kernel/kernel.h"
#include "platform/user/wm_state.h"

namespace wm {

PictureRecord* FindPicture(const void* handle) {
    auto it = S().pictures.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == S().pictures.end() ? nullptr : it->second.get();
}

static void* NewPicture(std::unique_ptr<PictureRecord> p) {
    std::uintptr_t id = S().nextPicture++;
    S().pictures[id] = std::move(p);
    return reinterpret_cast<void*>(id);
}

static std::string KeyOf(HINSTANCE instance, LPCSTR name, bool icon) {
    std::string key =
        std::to_string(reinterpret_cast<std::uintptr_t>(instance)) + (icon ? "/icon/" : "/cursor/");
    if (IS_INTRESOURCE(name))
        return key + "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
    std::string n = name;
    for (char& c : n)
        c = AsciiUpper(c);
    return key + n;
}

static void* LoadPicture(HINSTANCE instance, LPCSTR name, bool icon) {
    static std::map<std::string, std::uintptr_t> loaded;
    if (!name)
        return nullptr;
    std::string key = KeyOf(instance, name, icon);
    if (auto it = loaded.find(key); it != loaded.end() && FindPicture((void*)it->second))
        return reinterpret_cast<void*>(it->second);
    auto p = std::make_unique<PictureRecord>();
    p->isIcon = icon;
    if (!instance) {
        if (!IS_INTRESOURCE(name))
            return nullptr;
        int id = int(reinterpret_cast<std::uintptr_t>(name));
        if (id < 32512 || id > 32650)
            return nullptr;
        p->systemId = id;
    } else {
        XpmPicture picture;
        std::string error;
        bool decoded = false;
        bool found = WithResourceBytes(instance, name, icon ? RT_ICON : RT_CURSOR,
                                       [&](const char* text, std::size_t n) {
                                           decoded = DecodeXpm(text, n, picture, &error);
                                           return true;
                                       });
        if (!found)
            return nullptr;
        if (!decoded) {
            std::fprintf(stderr, "%s resource %s: %s\n", icon ? "icon" : "cursor",
                         ResourceName(name).c_str(), error.c_str());
            return nullptr;
        }
        p->pixels = picture.pixels;
        p->opaque = picture.opaque;
        p->hotX = picture.hotX >= 0 ? picture.hotX : picture.pixels.width() / 2;
        p->hotY = picture.hotY >= 0 ? picture.hotY : picture.pixels.height() / 2;
    }
    void* h = NewPicture(std::move(p));
    loaded[key] = reinterpret_cast<std::uintptr_t>(h);
    return h;
}

} // namespace wm

using namespace wm;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    return static_cast<HCURSOR>(LoadPicture(instance, name, false));
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    return static_cast<HICON>(LoadPicture(instance, name, true));
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = S().cursor;
    S().cursor = cursor;
    if (S().host && previous != cursor)
        S().host->CursorChanged(cursor);
    return previous;
}

HCURSOR GetCursor() {
    return S().cursor;
}

int ShowCursor(BOOL show) {
    return show ? ++S().cursorShowCount : --S().cursorShowCount;
}

// Loaded cursors and icons are shared and live as long as the program.
BOOL DestroyCursor(HCURSOR cursor) {
    return FindPicture(cursor) ? TRUE : FALSE;
}
BOOL DestroyIcon(HICON icon) {
    return FindPicture(icon) ? TRUE : FALSE;
}

bool HostCursorPicture(HCURSOR cursor, const Framebuffer** pixels,
                       const std::vector<unsigned char>** opaque, int* hotX, int* hotY,
                       int* systemId) {
    PictureRecord* p = FindPicture(cursor);
    if (systemId)
        *systemId = p ? p->systemId : 0;
    if (!p || p->systemId)
        return false;
    if (pixels)
        *pixels = &p->pixels;
    if (opaque)
        *opaque = &p->opaque;
    if (hotX)
        *hotX = p->hotX;
    if (hotY)
        *hotY = p->hotY;
    return true;
}
