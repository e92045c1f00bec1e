// Making a dialog from its template: the template read, its classes checked, the dialog window
// placed and sized in the dialog units of its font, its controls created in template order with
// that font, a panel stacked under the controls it holds, and WM_INITDIALOG.
#include <algorithm>
#include <cstdio>

#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"
#include "platform/user/resource_text.h"
#include "platform/user/wm_state.h"

using namespace wm;

namespace {} // namespace

// The base units of a dialog font: the average width of the letters and the cell height.
void wm::DialogBaseUnits(HFONT font, int* x, int* y) {
    *x = 8;
    *y = 16;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return;
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm;
    SIZE size{0, 0};
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (GetTextMetrics(dc, &tm) && GetTextExtentPoint(dc, letters, 52, &size) && size.cx > 0) {
        *x = (size.cx / 26 + 1) / 2;
        *y = tm.tmHeight;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
}

namespace {

void BaseUnits(HFONT font, int* x, int* y) {
    DialogBaseUnits(font, x, y);
}

// A panel lies under the controls it holds: the larger control goes below, and among controls
// of one size the earlier in the template lies on top.
void StackControls(HWND dialog) {
    WindowRecord* w = Find(dialog);
    std::vector<HWND> order = w->children;
    auto area = [](HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        return long(r.right - r.left) * long(r.bottom - r.top);
    };
    std::stable_sort(order.begin(), order.end(), [&](HWND a, HWND b) { return area(a) > area(b); });
    // Equal sizes keep the template's order top first.
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j < order.size() && area(order[j]) == area(order[i]))
            ++j;
        std::reverse(order.begin() + long(i), order.begin() + long(j));
        i = j;
    }
    w->stacking = order;
    if (S().host)
        S().host->ChildrenRestacked(dialog);
}

// Reads the dialog template `name`; false, said on standard error, when there is none or it is
// not well formed.
bool LoadDialogTemplate(HINSTANCE instance, LPCSTR name, const std::string& label,
                        DialogTemplate& t) {
    std::string error;
    bool found = WithResourceBytes(instance, name, RT_DIALOG, [&](const char* p, std::size_t n) {
        return ParseDialogText(p, n, t, &error);
    });
    if (!found)
        std::fprintf(stderr, "dialog %s: %s\n", label.c_str(),
                     error.empty() ? "there is no such dialog template" : error.c_str());
    return found;
}

// The template's window class (the plain dialog class, registered when first needed, for a
// template that names none) and its controls' classes are there; else says which is not.
bool ClassesRegistered(HINSTANCE instance, const DialogTemplate& t, const std::string& label) {
    std::string className = t.className.empty() ? "NoxDialog" : t.className;
    WNDCLASS wc;
    if (!GetClassInfo(instance, className.c_str(), &wc)) {
        if (t.className.empty()) {
            WNDCLASS plain{};
            plain.lpfnWndProc = &DefDlgProc;
            plain.cbWndExtra = DLGWINDOWEXTRA;
            plain.hbrBackground = HBRUSH(GetStockObject(LTGRAY_BRUSH));
            plain.lpszClassName = "NoxDialog";
            RegisterClass(&plain);
        } else {
            std::fprintf(stderr, "dialog %s: the window class \"%s\" is not registered\n",
                         label.c_str(), className.c_str());
            return false;
        }
    }
    for (auto& item : t.items) {
        WNDCLASS ic;
        if (!GetClassInfo(instance, item.className.c_str(), &ic)) {
            std::fprintf(stderr, "dialog %s: the control class \"%s\" is not registered\n",
                         label.c_str(), item.className.c_str());
            return false;
        }
    }
    return true;
}

// Creates the dialog window of the template, its client area placed and sized in the dialog
// units of the template's font, and its dialog record, which keeps that font.
HWND CreateDialogWindow(HINSTANCE instance, const DialogTemplate& t, const std::string& label,
                        HWND owner, DLGPROC proc) {
    std::string className = t.className.empty() ? "NoxDialog" : t.className;
    HFONT font = nullptr;
    if (!t.fontName.empty()) {
        HDC screen = GetDC(nullptr);
        int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen)
            ReleaseDC(nullptr, screen);
        if (dpi <= 0)
            dpi = 96;
        font = CreateFont(-ScaleDialogUnits(t.pointSize, dpi, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                          ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, t.fontName.c_str());
    }
    int bx, by;
    BaseUnits(font, &bx, &by);

    // The template places the client area; the frame lies around it.
    POINT origin{ScaleDialogUnits(t.x, bx, 4), ScaleDialogUnits(t.y, by, 8)};
    if (owner && !(t.style & DS_ABSALIGN))
        ClientToScreen(owner, &origin);
    DWORD style = (t.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    const FrameSides frame = TopLevelFrame(style);
    const int fl = frame.left, ft = frame.top, fr = frame.right, fb = frame.bottom;
    int cw = ScaleDialogUnits(t.cx, bx, 4), ch = ScaleDialogUnits(t.cy, by, 8);
    HWND dialog =
        CreateWindowEx(0, className.c_str(), t.caption.c_str(), style, origin.x - fl, origin.y - ft,
                       cw + fl + fr, ch + ft + fb, owner, nullptr, instance, nullptr);
    if (!dialog) {
        if (font)
            DeleteObject(font);
        std::fprintf(stderr, "dialog %s: the dialog window could not be created\n", label.c_str());
        return nullptr;
    }
    DialogRecord& d = S().dialogs[WordOf(dialog)];
    d = DialogRecord{};
    d.proc = proc;
    d.templateName = label;
    d.font = font;
    d.baseX = bx;
    d.baseY = by;
    if (!(t.style & DS_SETFONT) && font)
        SetWindowLong(dialog, GWL_STYLE, LONG(GetWindowLong(dialog, GWL_STYLE) | DS_SETFONT));
    return dialog;
}

// Creates the template's controls in its order, in the dialog's units, each given the dialog's
// font; false (the dialog destroyed, the control named on standard error) when one cannot be
// made.
bool CreateDialogControls(HWND dialog, HINSTANCE instance, const DialogTemplate& t,
                          const std::string& label) {
    const DialogRecord& d = *FindDialog(dialog);
    HFONT font = d.font;
    int bx = d.baseX, by = d.baseY;
    for (auto& item : t.items) {
        HWND c = CreateWindowEx(
            0, item.className.c_str(), item.text.c_str(), item.style | WS_CHILD | WS_VISIBLE,
            ScaleDialogUnits(item.x, bx, 4), ScaleDialogUnits(item.y, by, 8),
            ScaleDialogUnits(item.cx, bx, 4), ScaleDialogUnits(item.cy, by, 8), dialog,
            reinterpret_cast<HMENU>(std::uintptr_t(WORD(item.id))), instance, nullptr);
        if (!c) {
            std::fprintf(stderr, "dialog %s: the control %d (\"%s\") could not be created\n",
                         label.c_str(), item.id, item.className.c_str());
            DestroyWindow(dialog);
            return false;
        }
        if (font)
            SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    }
    return IsWindow(dialog);
}

} // namespace

namespace wm {

int ScaleDialogUnits(int units, int base, int divisor) {
    return int((long(units) * base + (units >= 0 ? divisor / 2 : -divisor / 2)) / divisor);
}

HWND MakeDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
    if (!instance)
        instance = GetProgramInstance();
    DialogTemplate t;
    std::string label = ResourceName(name);
    if (!LoadDialogTemplate(instance, name, label, t))
        return nullptr;
    return MakeDialogFromTemplate(instance, t, label, owner, proc, param);
}

HWND MakeDialogFromTemplate(HINSTANCE instance, const DialogTemplate& t, const std::string& label,
                            HWND owner, DLGPROC proc, LPARAM param) {
    if (!instance)
        instance = GetProgramInstance();
    if (!ClassesRegistered(instance, t, label))
        return nullptr;
    HWND dialog = CreateDialogWindow(instance, t, label, owner, proc);
    if (!dialog || !CreateDialogControls(dialog, instance, t, label))
        return nullptr;
    StackControls(dialog);
    if (DialogRecord* d = FindDialog(dialog); d && d->font)
        SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(d->font), 0);
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (SendMessage(dialog, WM_INITDIALOG, WPARAM(WordOf(first)), param)) {
        if (DialogRecord* again = FindDialog(dialog); again && !again->lastFocus)
            again->lastFocus = first;
    }
    if (!IsWindow(dialog))
        return nullptr;
    if (t.style & WS_VISIBLE)
        ShowWindow(dialog, SW_SHOW);
    return dialog;
}

} // namespace wm
