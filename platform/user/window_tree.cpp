// The tree of windows: parents and owners, children and their stacking, controls by number.
#include <algorithm>
#include <iterator>

#include "platform/ascii_case.h"
#include "platform/user/wm_state.h"

namespace wm {

std::vector<HWND> StackingOf(const WindowRecord& w) {
    std::vector<HWND> out;
    for (HWND c : w.stacking)
        if (std::find(w.children.begin(), w.children.end(), c) != w.children.end())
            out.push_back(c);
    for (HWND c : w.children)
        if (std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    return out;
}

HWND TopLevelOf(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    while (w && w->isChild() && Find(w->parent))
        w = Find(w->parent);
    return w ? w->hwnd : nullptr;
}

} // namespace wm

using namespace wm;

BOOL IsWindow(HWND hwnd) {
    return Find(hwnd) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    while (w) {
        if (!(w->style & WS_VISIBLE))
            return FALSE;
        if (!w->isChild())
            return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

BOOL IsChild(HWND parent, HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    while (w && w->isChild()) {
        if (w->parent == parent)
            return TRUE;
        w = Find(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return nullptr;
    return w->isChild() ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return nullptr;
    switch (relation) {
    case GW_OWNER:
        return w->owner;
    case GW_CHILD:
        return w->children.empty() ? nullptr : w->children.front();
    case GW_HWNDFIRST:
    case GW_HWNDNEXT: {
        WindowRecord* p = Find(w->parent);
        if (!p)
            return nullptr;
        auto& v = p->children;
        if (relation == GW_HWNDFIRST)
            return v.front();
        auto it = std::find(v.begin(), v.end(), hwnd);
        return (it == v.end() || std::next(it) == v.end()) ? nullptr : *std::next(it);
    }
    }
    return nullptr;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    for (auto& [handle, w] : S().windows)
        if (!w->isChild() && !w->destroying &&
            (!className || EqualsIgnoringAsciiCase(w->cls->name, className)) &&
            (!windowName || w->text == windowName))
            return w->hwnd;
    return nullptr;
}

HWND GetDlgItem(HWND parent, int id) {
    WindowRecord* p = Find(parent);
    if (!p)
        return nullptr;
    for (HWND c : p->children)
        if (Find(c)->id == id)
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? w->id : 0;
}
