// The menu bar in use: Alt or F10 selects the bar's first title, Alt and a title's letter (or a
// press on a title) opens its popup; the arrows go from title to title and from item to item,
// Enter or a letter chooses, Escape steps back; the mouse pressed, dragged across the titles and
// released on an item chooses it, a click opens and a second click chooses. While a menu is in
// use a loop of its own takes the keys and the mouse and dispatches everything else (timers,
// paints). The owner hears WM_INITMENU once and WM_INITMENUPOPUP before each popup shows, and
// the chosen item's WM_COMMAND is posted to it. Popups are top-level windows of the class
// "#32768" that the window manager paints itself.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/nonclient.h"
#include "platform/user/wm_state.h"

namespace wm {
namespace {

constexpr char kPopupClass[] = "#32768";

struct Tracking {
    HWND owner = nullptr;
    HMENU bar = nullptr;
    int title = -1; // the selected title (its position in the bar), -1: none
    HMENU popup = nullptr;
    HWND popupWindow = nullptr;
    int item = -1; // the selected item of the open popup, -1: none
    bool done = false;
    UINT command = 0;
    bool pressed = false; // the button that opened the menu is still down
};
Tracking* gTracking = nullptr;

int Lower(int c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

// The letter after a single & of an item's text, lower case; 0 for none.
int MnemonicOf(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return Lower(static_cast<unsigned char>(text[i + 1]));
    }
    return 0;
}

// The bar's screen rectangle and its titles' places.
struct BarPlaces {
    POINT origin{0, 0}; // the bar's top-left corner on the screen
    std::vector<MenuBarPlace> places;
};
BarPlaces PlacesOf(HWND owner) {
    BarPlaces b;
    const WindowRecord* w = Find(owner);
    if (!w || !w->menu)
        return b;
    POINT client{0, 0};
    ClientToScreen(owner, &client);
    const int width =
        std::max(0, w->clientWidth()) + ((w->style & WS_VSCROLL) ? Metrics().scrollExtent : 0);
    int lines = 1;
    b.places = LayOutMenuBar(w->menu, width, Metrics().menuHeight, &lines);
    b.origin = POINT{client.x, client.y - MenuBarHeightInFrame(*w)};
    return b;
}

int TitleAt(HWND owner, POINT screen) {
    const BarPlaces b = PlacesOf(owner);
    for (const MenuBarPlace& p : b.places)
        if (screen.x >= b.origin.x + p.rect.left && screen.x < b.origin.x + p.rect.right &&
            screen.y >= b.origin.y + p.rect.top && screen.y <= b.origin.y + p.rect.bottom)
            return p.index;
    return -1;
}

bool Selectable(const MenuItem& item) {
    return !(item.flags & MF_SEPARATOR);
}
bool Choosable(const MenuItem& item) {
    return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) && !item.popup;
}

void Repaint(Tracking& t) {
    if (S().host)
        S().host->MenuChanged(t.owner);
    if (t.popupWindow)
        InvalidateRect(t.popupWindow, nullptr, FALSE);
}

void ClosePopup(Tracking& t) {
    if (t.popupWindow) {
        const HWND w = t.popupWindow;
        t.popupWindow = nullptr;
        DestroyWindow(w);
    }
    t.popup = nullptr;
    t.item = -1;
}

LRESULT PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (gTracking && gTracking->popupWindow == hwnd) {
            Framebuffer picture = DrawMenuPopup(gTracking->popup, gTracking->item);
            HDC source = CreateFramebufferDC(&picture);
            BitBlt(dc, 0, 0, picture.width(), picture.height(), source, 0, 0, SRCCOPY);
            DeleteDC(source);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (message == WM_ERASEBKGND)
        return 1;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void OpenPopup(Tracking& t, int title, bool selectFirst) {
    ClosePopup(t);
    t.title = title;
    const MenuRecord* bar = FindMenu(t.bar);
    if (!bar || title < 0 || title >= int(bar->items.size()) ||
        !bar->items[std::size_t(title)].popup) {
        Repaint(t);
        return;
    }
    t.popup = bar->items[std::size_t(title)].popup;
    SendMessage(t.owner, WM_INITMENUPOPUP, WPARAM(t.popup), MAKELPARAM(title, 0));
    if (!gTracking || t.done)
        return;
    const MenuRecord* popup = FindMenu(t.popup);
    t.item = -1;
    if (selectFirst && popup)
        for (std::size_t i = 0; i < popup->items.size() && t.item < 0; ++i)
            if (Selectable(popup->items[i]))
                t.item = int(i);
    const BarPlaces b = PlacesOf(t.owner);
    POINT at = b.origin;
    for (const MenuBarPlace& p : b.places)
        if (p.index == title)
            at = POINT{b.origin.x + p.rect.left, b.origin.y + p.rect.bottom + 1};
    const Framebuffer picture = DrawMenuPopup(t.popup, t.item);
    // Kept on the screen: moved left and above the title where it would run off.
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    at.x = std::max(0, std::min(int(at.x), screenW - picture.width()));
    if (at.y + picture.height() > screenH)
        at.y = std::max(0, int(b.origin.y) - picture.height());
    if (!FindClass(kPopupClass)) {
        WNDCLASS wc{};
        wc.lpfnWndProc = PopupProc;
        wc.lpszClassName = kPopupClass;
        wc.style = CS_GLOBALCLASS;
        RegisterClass(&wc);
    }
    t.popupWindow = CreateWindowEx(0, kPopupClass, "", WS_POPUP, at.x, at.y, picture.width(),
                                   picture.height(), t.owner, nullptr, nullptr, nullptr);
    if (t.popupWindow) {
        ShowWindow(t.popupWindow, SW_SHOWNA);
        UpdateWindow(t.popupWindow);
    }
    Repaint(t);
}

void Choose(Tracking& t, int item) {
    const MenuRecord* popup = FindMenu(t.popup);
    if (!popup || item < 0 || item >= int(popup->items.size()))
        return;
    if (!Choosable(popup->items[std::size_t(item)])) {
        if (popup->items[std::size_t(item)].flags & (MF_GRAYED | MF_DISABLED))
            t.done = true; // a grayed item closes the menu and does nothing
        return;
    }
    t.command = popup->items[std::size_t(item)].id;
    t.done = true;
}

void StepItem(Tracking& t, int step) {
    const MenuRecord* popup = FindMenu(t.popup);
    if (!popup || popup->items.empty())
        return;
    const int n = int(popup->items.size());
    int i = t.item;
    for (int k = 0; k < n; ++k) {
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        if (Selectable(popup->items[std::size_t(i)])) {
            t.item = i;
            Repaint(t);
            return;
        }
    }
}

void StepTitle(Tracking& t, int step) {
    const MenuRecord* bar = FindMenu(t.bar);
    if (!bar || bar->items.empty())
        return;
    const int n = int(bar->items.size());
    int i = t.title;
    for (int k = 0; k < n; ++k) {
        i = i < 0 ? 0 : (i + step + n) % n;
        if (!(bar->items[std::size_t(i)].flags & MF_SEPARATOR))
            break;
    }
    if (t.popup)
        OpenPopup(t, i, true);
    else {
        t.title = i;
        Repaint(t);
    }
}

void Key(Tracking& t, int vk) {
    switch (vk) {
    case VK_ESCAPE:
        if (t.popup) {
            ClosePopup(t);
            Repaint(t);
        } else {
            t.done = true;
        }
        break;
    case VK_MENU:
    case VK_F10:
        t.done = true;
        break;
    case VK_LEFT:
        StepTitle(t, -1);
        break;
    case VK_RIGHT:
        StepTitle(t, 1);
        break;
    case VK_DOWN:
        if (t.popup)
            StepItem(t, 1);
        else
            OpenPopup(t, t.title, true);
        break;
    case VK_UP:
        if (t.popup)
            StepItem(t, -1);
        else
            OpenPopup(t, t.title, true);
        break;
    case VK_RETURN:
        // Enter in a popup with no item chosen (opened by the mouse) leaves the menu.
        if (t.popup && t.item < 0)
            t.done = true;
        else if (t.popup)
            Choose(t, t.item);
        else
            OpenPopup(t, t.title, true);
        break;
    }
}

void Character(Tracking& t, int ch) {
    ch = Lower(ch & 0xFF);
    if (t.popup) {
        const MenuRecord* popup = FindMenu(t.popup);
        for (std::size_t i = 0; popup && i < popup->items.size(); ++i)
            if (Selectable(popup->items[i]) && MnemonicOf(popup->items[i].text) == ch) {
                t.item = int(i);
                Choose(t, int(i));
                return;
            }
    } else {
        const MenuRecord* bar = FindMenu(t.bar);
        for (std::size_t i = 0; bar && i < bar->items.size(); ++i)
            if (MnemonicOf(bar->items[i].text) == ch) {
                OpenPopup(t, int(i), true);
                return;
            }
    }
    MessageBeep(0);
}

// The popup's item under a screen point, or -1 (-2: not over the popup at all).
int ItemAt(const Tracking& t, POINT screen) {
    if (!t.popupWindow)
        return -2;
    RECT r;
    GetWindowRect(t.popupWindow, &r);
    if (screen.x < r.left || screen.x >= r.right || screen.y < r.top || screen.y >= r.bottom)
        return -2;
    const MenuRecord* popup = FindMenu(t.popup);
    int y = r.top + 1;
    for (std::size_t i = 0; popup && i < popup->items.size(); ++i) {
        const int h =
            (popup->items[i].flags & MF_SEPARATOR) ? kMenuSeparatorHeight : Metrics().menuHeight;
        if (screen.y >= y && screen.y < y + h)
            return Selectable(popup->items[i]) ? int(i) : -1;
        y += h;
    }
    return -1;
}

void Mouse(Tracking& t, UINT message, POINT screen) {
    const bool press = message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN ||
                       message == WM_RBUTTONDOWN || message == WM_NCRBUTTONDOWN ||
                       message == WM_LBUTTONDBLCLK || message == WM_NCLBUTTONDBLCLK;
    const bool release = message == WM_LBUTTONUP || message == WM_NCLBUTTONUP ||
                         message == WM_RBUTTONUP || message == WM_NCRBUTTONUP;
    const int title = TitleAt(t.owner, screen);
    const int item = ItemAt(t, screen);
    if (title >= 0) {
        if (press && title == t.title && t.popup) {
            // A second click on the open title closes the menu.
            t.done = true;
            return;
        }
        if (press || ((t.pressed || t.popup) && title != t.title))
            OpenPopup(t, title, false);
        if (press)
            t.pressed = true;
        if (release)
            t.pressed = false;
        return;
    }
    if (item != -2) {
        if (item != t.item) {
            t.item = item;
            Repaint(t);
        }
        if (release || press) {
            if (release)
                Choose(t, item);
            t.pressed = false;
        }
        return;
    }
    // Elsewhere: a press ends the menu; the item is no longer chosen.
    if (press) {
        t.done = true;
        return;
    }
    if (release)
        t.pressed = false;
    if (t.item >= 0 && t.popup && !t.pressed) {
        t.item = -1;
        Repaint(t);
    }
}

bool IsMouse(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) ||
           (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

} // namespace

int MenuTitleAt(HWND owner, POINT screen) {
    return TitleAt(owner, screen);
}

int TrackedMenuTitle(HWND owner) {
    return gTracking && gTracking->owner == owner ? gTracking->title : -1;
}

bool TrackMenuBar(HWND hwnd, int title, bool openPopup, bool byMouse) {
    const HWND owner = TopLevelOf(hwnd);
    WindowRecord* w = Find(owner);
    if (!w || !w->menu || gTracking || !IsWindowEnabled(owner))
        return false;
    Tracking t;
    t.owner = owner;
    t.bar = w->menu;
    t.pressed = byMouse;
    gTracking = &t;
    const HWND focus = GetFocus();
    const HWND captured = GetCapture();
    if (captured)
        ReleaseCapture();
    SendMessage(owner, WM_INITMENU, WPARAM(t.bar), 0);
    if (openPopup)
        OpenPopup(t, title, !byMouse);
    else {
        t.title = title;
        Repaint(t);
    }
    ModalLoop loop;
    // Alt pressed while the menu is in use, and let go with nothing between, leaves it (the
    // Alt of the Alt+letter that opened it does not).
    bool altPressed = false;
    while (!t.done && IsWindow(owner)) {
        MSG m;
        if (!loop.Next(&m))
            continue;
        if (loop.quitting)
            break;
        if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
            const int vk = int(m.wParam) & 0xFF;
            if (vk == VK_MENU) {
                altPressed = !(m.lParam & (1 << 30));
                continue;
            }
            altPressed = false;
            if (vk == VK_SHIFT || vk == VK_CONTROL)
                continue;
            if (vk == VK_ESCAPE || vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP ||
                vk == VK_DOWN || vk == VK_RETURN || vk == VK_F10)
                Key(t, vk);
            else
                TranslateMessage(&m);
            continue;
        }
        if ((m.message == WM_SYSKEYUP || m.message == WM_KEYUP) &&
            (int(m.wParam) & 0xFF) == VK_MENU) {
            if (altPressed)
                Key(t, VK_MENU);
            altPressed = false;
            continue;
        }
        if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP)
            continue;
        if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
            Character(t, int(m.wParam));
            continue;
        }
        if (IsMouse(m.message)) {
            Mouse(t, m.message, m.pt);
            continue;
        }
        DispatchMessage(&m);
    }
    ClosePopup(t);
    gTracking = nullptr;
    if (IsWindow(owner))
        Repaint(t);
    if (Find(focus))
        SetFocus(focus);
    if (!loop.quitting && t.command && IsWindow(owner))
        HostMenuCommand(owner, t.command);
    return true;
}

bool MenuMnemonicTitle(HWND hwnd, int ch, int* title) {
    const WindowRecord* w = Find(TopLevelOf(hwnd));
    const MenuRecord* bar = w && w->menu ? FindMenu(w->menu) : nullptr;
    ch = Lower(ch & 0xFF);
    for (std::size_t i = 0; bar && i < bar->items.size(); ++i)
        if (MnemonicOf(bar->items[i].text) == ch) {
            *title = int(i);
            return true;
        }
    return false;
}

} // namespace wm

HMENU HostOpenPopupMenu(HWND* window) {
    const wm::Tracking* t = wm::gTracking;
    if (window)
        *window = t ? t->popupWindow : nullptr;
    return t && t->popupWindow ? t->popup : nullptr;
}
