// Window classes: registering, finding (the standard controls on first use) and unregistering.
#include <algorithm>
#include <memory>
#include <strings.h>

#include "platform/ascii_case.h"
#include "platform/user/wm_state.h"

namespace wm {

static ClassRecord* FindRegisteredClass(LPCSTR name) {
    if (name == nullptr || IS_INTRESOURCE(name))
        return nullptr;
    for (auto& c : S().classes)
        if (EqualsIgnoringAsciiCase(c->name.c_str(), name))
            return c.get();
    return nullptr;
}

// The standard controls are there whenever a program asks for them.
ClassRecord* FindClass(LPCSTR name) {
    ClassRecord* c = FindRegisteredClass(name);
    if (!c && name && !IS_INTRESOURCE(name) && RegisterStandardControl(name))
        c = FindRegisteredClass(name);
    return c;
}

} // namespace wm

using namespace wm;

ATOM RegisterClass(const WNDCLASS* wc) {
    if (wc == nullptr || wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName) ||
        wc->lpfnWndProc == nullptr)
        return 0;
    if (FindRegisteredClass(wc->lpszClassName))
        return 0;
    auto c = std::make_unique<ClassRecord>();
    c->name = wc->lpszClassName;
    c->wc = *wc;
    c->instance = wc->hInstance;
    if (wc->lpszMenuName) {
        if (IS_INTRESOURCE(wc->lpszMenuName))
            c->menuId = WORD(reinterpret_cast<std::uintptr_t>(wc->lpszMenuName));
        else
            c->menuName = wc->lpszMenuName;
    }
    c->wc.lpszClassName = c->name.c_str();
    c->wc.lpszMenuName = c->menuId             ? MAKEINTRESOURCE(c->menuId)
                         : c->menuName.empty() ? nullptr
                                               : c->menuName.c_str();
    S().classes.push_back(std::move(c));
    return ATOM(0xC000 + S().classes.size());
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    ClassRecord* c = FindClass(className);
    if (!c)
        return FALSE;
    for (auto& [h, w] : S().windows)
        if (w->cls == c)
            return FALSE;
    auto& v = S().classes;
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; }), v.end());
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out) {
    ClassRecord* c = FindClass(className);
    if (!c)
        return FALSE;
    if (out)
        *out = c->wc;
    return TRUE;
}
