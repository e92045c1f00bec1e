// Menus: the menu bar of a top-level window and its popups, items with command ids, check marks
// and grayed states, loaded from the text menu resource.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/kernel/kernel.h"
#include "platform/user/resource_text.h"
#include "platform/user/wm_state.h"

namespace wm {

MenuRecord* FindMenu(HMENU menu) {
    auto it = S().menus.find(reinterpret_cast<std::uintptr_t>(menu));
    return it == S().menus.end() ? nullptr : it->second.get();
}

static HMENU NewMenu(bool popup) {
    std::uintptr_t id = S().nextMenu++;
    auto m = std::make_unique<MenuRecord>();
    m->isPopup = popup;
    S().menus[id] = std::move(m);
    return reinterpret_cast<HMENU>(id);
}

void DestroyMenuTree(HMENU menu) {
    MenuRecord* m = FindMenu(menu);
    if (!m)
        return;
    std::vector<HMENU> popups;
    for (auto& item : m->items)
        if (item.popup)
            popups.push_back(item.popup);
    S().menus.erase(reinterpret_cast<std::uintptr_t>(menu));
    for (HMENU p : popups)
        DestroyMenuTree(p);
}

// The window that shows `menu` (or the popup's bar), to tell its host about a change.
static HWND WindowShowing(HMENU menu) {
    for (auto& [id, m] : S().menus) {
        if (reinterpret_cast<HMENU>(id) == menu && m->window)
            return m->window;
    }
    for (auto& [id, m] : S().menus)
        for (auto& item : m->items)
            if (item.popup == menu)
                return WindowShowing(reinterpret_cast<HMENU>(id));
    return nullptr;
}

static void Changed(HMENU menu) {
    HWND w = WindowShowing(menu);
    if (w && S().host)
        S().host->MenuChanged(w);
}

// The item named by position, or by command anywhere in the tree.
static MenuItem* FindItem(HMENU menu, UINT item, UINT flags, HMENU* owner = nullptr) {
    MenuRecord* m = FindMenu(menu);
    if (!m)
        return nullptr;
    if (flags & MF_BYPOSITION) {
        if (item >= m->items.size())
            return nullptr;
        if (owner)
            *owner = menu;
        return &m->items[item];
    }
    for (auto& i : m->items) {
        if (!i.popup && !(i.flags & MF_SEPARATOR) && i.id == item) {
            if (owner)
                *owner = menu;
            return &i;
        }
        if (i.popup)
            if (MenuItem* found = FindItem(i.popup, item, flags, owner))
                return found;
    }
    return nullptr;
}

// Sets the flags of `mask` on an item to those of `flags`; answers the previous ones, or -1 when
// there is no such item.
static DWORD SetItemFlags(HMENU menu, UINT item, UINT flags, UINT mask) {
    HMENU owner = nullptr;
    MenuItem* i = FindItem(menu, item, flags, &owner);
    if (!i)
        return DWORD(-1);
    DWORD previous = i->flags & mask;
    i->flags = (i->flags & ~mask) | (flags & mask);
    if (previous != (i->flags & mask))
        Changed(owner);
    return previous;
}

bool WithResourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type,
                       const std::function<bool(const char*, std::size_t)>& use) {
    HRSRC r = FindResource(instance, name, type);
    HGLOBAL g = r ? LoadResource(instance, r) : 0;
    const char* bytes = g ? static_cast<const char*>(LockResource(g)) : nullptr;
    if (!bytes) {
        if (g)
            FreeResource(g);
        return false;
    }
    bool ok = use(bytes, SizeofResource(instance, r));
    UnlockResource(g);
    FreeResource(g);
    return ok;
}

std::string ResourceName(LPCSTR name) {
    return IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name))
                                : std::string(name);
}

bool CommandGrayed(HWND hwnd, UINT id) {
    UINT state = GetMenuState(GetMenu(hwnd), id, MF_BYCOMMAND);
    return state != UINT(-1) && (state & (MF_GRAYED | MF_DISABLED));
}

} // namespace wm

using namespace wm;

HMENU CreateMenu() {
    return NewMenu(false);
}
HMENU CreatePopupMenu() {
    return NewMenu(true);
}

BOOL DestroyMenu(HMENU menu) {
    MenuRecord* m = FindMenu(menu);
    if (!m)
        return FALSE;
    if (m->window)
        if (WindowRecord* w = Find(m->window); w && w->menu == menu)
            w->menu = nullptr;
    DestroyMenuTree(menu);
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, std::uintptr_t item, LPCSTR text) {
    MenuRecord* m = FindMenu(menu);
    if (!m)
        return FALSE;
    MenuItem i;
    i.flags = flags;
    if (flags & MF_POPUP) {
        i.popup = reinterpret_cast<HMENU>(item);
        if (!FindMenu(i.popup))
            return FALSE;
    } else {
        i.id = UINT(item);
    }
    if (!(flags & MF_SEPARATOR) && text)
        i.text = text;
    m->items.push_back(i);
    Changed(menu);
    return TRUE;
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    HMENU menu = nullptr;
    std::string error;
    bool found = WithResourceBytes(instance, name, RT_MENU, [&](const char* text, std::size_t n) {
        menu = ParseMenuText(text, n, &error);
        return true;
    });
    if (found && !menu)
        std::fprintf(stderr, "menu resource %s: %s\n", ResourceName(name).c_str(), error.c_str());
    return menu;
}

HMENU GetMenu(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w && !w->isChild() ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    WindowRecord* w = Find(hwnd);
    if (!w || w->isChild() || (menu && !FindMenu(menu)))
        return FALSE;
    if (MenuRecord* old = FindMenu(w->menu))
        old->window = nullptr;
    if (w->ownsMenu && w->menu != menu)
        DestroyMenu(w->menu);
    w->ownsMenu = false;
    w->menu = menu;
    if (MenuRecord* m = FindMenu(menu))
        m->window = hwnd;
    if (S().host)
        S().host->MenuChanged(hwnd);
    // The menu bar takes or gives back client height.
    RECT r = w->rect;
    SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
    return TRUE;
}

BOOL DrawMenuBar(HWND hwnd) {
    if (!Find(hwnd))
        return FALSE;
    if (S().host)
        S().host->MenuChanged(hwnd);
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuRecord* m = FindMenu(menu);
    if (!m || position < 0 || position >= int(m->items.size()))
        return nullptr;
    return m->items[std::size_t(position)].popup;
}

int GetMenuItemCount(HMENU menu) {
    MenuRecord* m = FindMenu(menu);
    return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    MenuRecord* m = FindMenu(menu);
    if (!m || position < 0 || position >= int(m->items.size()))
        return UINT(-1);
    const MenuItem& i = m->items[std::size_t(position)];
    return i.popup ? UINT(-1) : i.id;
}

int GetMenuString(HMENU menu, UINT item, char* buffer, int bufferSize, UINT flags) {
    MenuItem* i = FindItem(menu, item, flags);
    return i ? CopyText(i->text, buffer, bufferSize) : 0;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuItem* i = FindItem(menu, item, flags);
    if (!i)
        return UINT(-1);
    if (i->popup)
        return (i->flags & 0xFF) | (UINT(GetMenuItemCount(i->popup)) << 8);
    return i->flags;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    return SetItemFlags(menu, item, flags, MF_CHECKED);
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    return BOOL(SetItemFlags(menu, item, flags, MF_GRAYED | MF_DISABLED));
}

int HostMenuItemCount(HMENU menu) {
    return std::max(0, GetMenuItemCount(menu));
}

HostMenuItem HostMenuItemAt(HMENU menu, int position) {
    HostMenuItem out;
    MenuRecord* m = FindMenu(menu);
    if (!m || position < 0 || position >= int(m->items.size()))
        return out;
    const MenuItem& i = m->items[std::size_t(position)];
    out.text = i.text;
    out.id = i.id;
    out.flags = i.flags;
    out.popup = i.popup;
    return out;
}

void HostMenuCommand(HWND hwnd, UINT id) {
    if (!Find(hwnd))
        return;
    // A grayed or disabled item issues nothing.
    if (CommandGrayed(hwnd, id))
        return;
    PostMessage(hwnd, WM_COMMAND, WPARAM(id), 0);
}

// ---- Accelerators ----

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
    if (count < 0 || (count > 0 && !entries))
        return nullptr;
    std::uintptr_t id = S().nextAccel++;
    S().accelerators[id] = std::vector<ACCEL>(entries, entries + count);
    return reinterpret_cast<HACCEL>(id);
}

BOOL DestroyAcceleratorTable(HACCEL table) {
    return S().accelerators.erase(reinterpret_cast<std::uintptr_t>(table)) ? TRUE : FALSE;
}

int CopyAcceleratorTable(HACCEL table, ACCEL* out, int count) {
    auto it = S().accelerators.find(reinterpret_cast<std::uintptr_t>(table));
    if (it == S().accelerators.end())
        return 0;
    if (!out)
        return int(it->second.size());
    int n = std::min<int>(count, int(it->second.size()));
    std::copy_n(it->second.begin(), n, out);
    return n;
}

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name) {
    std::vector<ACCEL> entries;
    std::string error;
    bool parsed = false;
    bool found =
        WithResourceBytes(instance, name, RT_ACCELERATOR, [&](const char* text, std::size_t n) {
            parsed = ParseAcceleratorText(text, n, entries, &error);
            return true;
        });
    if (!found)
        return nullptr;
    if (!parsed) {
        std::fprintf(stderr, "accelerator resource %s: %s\n", ResourceName(name).c_str(),
                     error.c_str());
        return nullptr;
    }
    return CreateAcceleratorTable(entries.data(), int(entries.size()));
}

int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg) {
    auto it = S().accelerators.find(reinterpret_cast<std::uintptr_t>(table));
    if (!msg || !Find(hwnd) || it == S().accelerators.end())
        return 0;
    UINT kind = msg->message;
    bool keyDown = kind == WM_KEYDOWN || kind == WM_SYSKEYDOWN;
    bool character = kind == WM_CHAR || kind == WM_SYSCHAR;
    if (!keyDown && !character)
        return 0;
    bool shift = GetKeyState(VK_SHIFT) & 0x8000;
    bool control = GetKeyState(VK_CONTROL) & 0x8000;
    bool alt = GetKeyState(VK_MENU) & 0x8000;
    for (const ACCEL& a : it->second) {
        bool match;
        if (a.fVirt & FVIRTKEY) {
            match = keyDown && a.key == WORD(msg->wParam) && bool(a.fVirt & FSHIFT) == shift &&
                    bool(a.fVirt & FCONTROL) == control && bool(a.fVirt & FALT) == alt;
        } else {
            // Character entries match the code whatever key gave it; Alt ones only as system
            // characters.
            bool sysChar = kind == WM_SYSCHAR;
            match =
                character && a.key == WORD(msg->wParam & 0xFF) && bool(a.fVirt & FALT) == sysChar;
        }
        if (!match)
            continue;
        // A grayed menu item of the same command takes its accelerator with it.
        if (CommandGrayed(hwnd, a.cmd))
            return 1;
        SendMessage(hwnd, WM_COMMAND, WPARAM(a.cmd), MAKELPARAM(0, 1));
        return 1;
    }
    return 0;
}
