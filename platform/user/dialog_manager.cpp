// The dialog manager: the records of dialogs (made from their templates in dialog_create.cpp),
// the default dialog procedure, the dialog keyboard (Tab, Enter, Escape, arrows, Space,
// mnemonics) and the modal loop.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/ascii_case.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user_testing.h"
#include "platform/user/wm_state.h"

namespace wm {

DialogRecord* FindDialog(HWND hwnd) {
    auto& d = S().dialogs;
    auto it = d.find(WordOf(hwnd));
    return (hwnd && it != d.end() && Find(hwnd)) ? &it->second : nullptr;
}

void ForgetDialog(HWND hwnd) {
    auto& d = S().dialogs;
    auto it = d.find(WordOf(hwnd));
    if (it == d.end())
        return;
    HFONT font = it->second.font;
    d.erase(it);
    if (font)
        DeleteObject(font);
}

} // namespace wm

using namespace wm;

namespace {

UINT DlgCode(HWND control, MSG* msg = nullptr) {
    return UINT(SendMessage(control, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg)));
}

bool IsPushButton(UINT code) {
    return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

bool TakesTab(HWND control) {
    return (GetWindowLong(control, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(control) &&
           IsWindowEnabled(control);
}

// The control of the dialog that holds `hwnd` (the dialog's direct child), or null.
HWND ControlOf(HWND dialog, HWND hwnd) {
    while (hwnd && GetParent(hwnd) != dialog) {
        if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
            return nullptr;
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

std::vector<HWND> Controls(HWND dialog) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        out.push_back(c);
    return out;
}

// Puts the focus on a control as the keyboard does: an edit's whole text is selected.
void FocusControl(HWND control) {
    if (!control)
        return;
    SetFocus(control);
    if (DlgCode(control) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, -1);
}

int DefaultId(HWND dialog) {
    LRESULT r = SendMessage(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(DWORD(r)) == DC_HASDEFID)
        return LOWORD(DWORD(r));
    return IDOK;
}

// Sends the dialog the command of a button as its click would.
void Command(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (control && !IsWindowEnabled(control))
        return;
    SendMessage(dialog, WM_COMMAND, WPARAM(id), MAKELPARAM(WordOf(control), BN_CLICKED));
}

// The mnemonic of a control's text: the letter after a single `&`, lower case; 0 for none.
int Mnemonic(HWND control) {
    char text[256];
    int n = GetWindowText(control, text, sizeof text);
    for (int i = 0; i + 1 < n; ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return AsciiLower((unsigned char)text[i + 1]);
    }
    return 0;
}

// The control whose mnemonic is `ch`, searching on from the one with the focus.
bool DoMnemonic(HWND dialog, int ch) {
    ch = AsciiLower(ch & 0xFF);
    if (ch <= ' ')
        return false;
    std::vector<HWND> all = Controls(dialog);
    if (all.empty())
        return false;
    HWND focus = ControlOf(dialog, GetFocus());
    std::size_t start = 0;
    if (auto it = std::find(all.begin(), all.end(), focus); it != all.end())
        start = std::size_t(it - all.begin()) + 1;
    for (std::size_t k = 0; k < all.size(); ++k) {
        HWND c = all[(start + k) % all.size()];
        if (!IsWindowVisible(c) || !IsWindowEnabled(c) || Mnemonic(c) != ch)
            continue;
        UINT code = DlgCode(c);
        if (code & DLGC_STATIC) {
            // A label moves the focus to the control it names: the next one that takes it, or,
            // for a label after all of them (one written beside its control's right end), the
            // last one before it.
            const auto takes = [](HWND k) {
                return !(DlgCode(k) & DLGC_STATIC) && IsWindowVisible(k) && IsWindowEnabled(k);
            };
            const auto at = std::find(all.begin(), all.end(), c);
            if (auto next = std::find_if(at + 1, all.end(), takes); next != all.end())
                FocusControl(*next);
            else if (auto before = std::find_if(std::make_reverse_iterator(at), all.rend(), takes);
                     before != all.rend())
                FocusControl(*before);
            return true;
        }
        if (IsPushButton(code)) {
            SendMessage(c, BM_CLICK, 0, 0);
            return true;
        }
        if (code & DLGC_BUTTON) {
            SetFocus(c);
            SendMessage(c, BM_CLICK, 0, 0);
            return true;
        }
        FocusControl(c);
        return true;
    }
    return false;
}

bool Shifted() {
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

void RestoreFocus(HWND dialog, DialogRecord& d) {
    HWND target = d.lastFocus;
    if (!target || !IsWindow(target) || !IsChild(dialog, target) || !IsWindowEnabled(target))
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target)
        FocusControl(target);
}

} // namespace

namespace wm {

void DialogFocusChanged(HWND hwnd) {
    HWND dialog = GetParent(hwnd);
    DialogRecord* d = FindDialog(dialog);
    if (!d || !(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
        return;
    d->lastFocus = hwnd;
    // The default frame follows the focus onto a push button and back to the default button.
    UINT code = DlgCode(hwnd);
    HWND framed = IsPushButton(code) ? hwnd : GetDlgItem(dialog, DefaultId(dialog));
    for (HWND c : Controls(dialog)) {
        UINT cc = DlgCode(c);
        if (c == framed && (cc & DLGC_UNDEFPUSHBUTTON))
            SendMessage(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        else if (c != framed && (cc & DLGC_DEFPUSHBUTTON))
            SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
}

void PumpDialog(HWND dialog) {
    MSG m;
    for (int guard = 0; guard < 100000; ++guard) {
        DialogRecord* d = FindDialog(dialog);
        if (!d || d->ended || !FetchMessage(&m, nullptr, 0, 0, false) || m.message == WM_QUIT) {
            // What the messages painted is shown, as the loop does when it waits.
            PresentDirtyWindows();
            return;
        }
        FetchMessage(&m, nullptr, 0, 0, true);
        if (!IsDialogMessage(dialog, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
}

} // namespace wm

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return CreateDialogParam(instance, templateName, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM initParam) {
    return MakeDialog(instance, templateName, owner, proc, initParam);
}

int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc) {
    return DialogBoxParam(instance, templateName, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                   LPARAM initParam) {
    HWND previousFocus = GetFocus();
    HWND dialog = MakeDialog(instance, templateName, owner, proc, initParam);
    if (!dialog)
        return -1;
    return RunModal(dialog, owner, previousFocus);
}

namespace wm {

int RunModal(HWND dialog, HWND owner, HWND previousFocus) {
    State& s = S();
    HWND top = TopLevelOf(owner);
    FindDialog(dialog)->modal = true;
    bool disabled = false;
    if (top && IsWindowEnabled(top)) {
        EnableWindow(top, FALSE);
        disabled = true;
    }
    if (DialogRecord* d = FindDialog(dialog); d && !d->ended) {
        ShowWindow(dialog, SW_SHOW);
        UpdateWindow(dialog);
    }
    ModalLoop loop; // a quit taken while the dialog runs is posted again as it ends
    if (s.observer && FindDialog(dialog) && !FindDialog(dialog)->ended &&
        !FindDialog(dialog)->messageBox)
        s.observer->ModalDialogShown(dialog);
    for (;;) {
        DialogRecord* d = FindDialog(dialog);
        if (!d || d->ended)
            break;
        MSG m;
        if (!loop.Next(&m))
            continue;
        if (m.message == WM_QUIT) {
            // Ending the program while the dialog runs: the dialog ends as cancelled and the
            // quit goes on to the outer loop.
            EndDialog(dialog, IDCANCEL);
            continue;
        }
        if (!IsDialogMessage(dialog, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    DialogRecord* d = FindDialog(dialog);
    int result = d ? d->result : IDCANCEL;
    // The owner comes back before the dialog goes, so that it gets the activation.
    if (disabled && Find(top))
        EnableWindow(top, TRUE);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    if (Find(previousFocus))
        SetFocus(previousFocus);
    else if (Find(top))
        SetFocus(top);
    return result;
}

} // namespace wm

BOOL EndDialog(HWND dialog, int result) {
    DialogRecord* d = FindDialog(dialog);
    if (!d)
        return FALSE;
    d->ended = true;
    d->result = result;
    if (!d->modal)
        return TRUE;
    // A modal dialog disappears at once; the loop destroys it.
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogRecord* d = FindDialog(dialog);
    if (!d)
        return DefWindowProc(dialog, message, wParam, lParam);
    if (d->proc) {
        SetWindowLong(dialog, DWL_MSGRESULT, 0);
        BOOL handled = d->proc(dialog, message, wParam, lParam);
        if (message == WM_INITDIALOG || message == WM_CTLCOLOR)
            return handled;
        if (handled)
            return GetWindowLong(dialog, DWL_MSGRESULT);
        d = FindDialog(dialog);
        if (!d)
            return 0;
    }
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case DM_GETDEFID:
        return d->defId ? LRESULT(MAKELONG(WORD(d->defId), DC_HASDEFID)) : 0;
    case DM_SETDEFID:
        d->defId = int(wParam);
        if (HWND focus = GetFocus(); focus && IsChild(dialog, focus))
            DialogFocusChanged(ControlOf(dialog, focus));
        return TRUE;
    case WM_SETFOCUS:
        RestoreFocus(dialog, *d);
        return 0;
    case WM_CLOSE:
        // The system menu's Close and Alt+F4 are the Cancel button.
        Command(dialog, IDCANCEL);
        return 0;
    case WM_NEXTDLGCTL: {
        HWND target = LOWORD(lParam)
                          ? reinterpret_cast<HWND>(wParam)
                          : GetNextDlgTabItem(dialog, ControlOf(dialog, GetFocus()), wParam != 0);
        FocusControl(target);
        return 0;
    }
    case WM_COMMAND: {
        // A dialog without a procedure of its own ends with its OK and Cancel buttons.
        int id = LOWORD(DWORD(wParam));
        if (!d->proc && (id == IDOK || id == IDCANCEL))
            EndDialog(dialog, id);
        return 0;
    }
    case WM_SETFONT:
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(d->font);
    case WM_CTLCOLOR:
        return 0;
    }
    return DefWindowProc(dialog, message, wParam, lParam);
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    // Any window with tab-stop children takes this keyboard, a dialog or not.
    if (!msg || !IsWindow(dialog))
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    UINT m = msg->message;
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_CHAR || m == WM_SYSCHAR) {
        HWND focus = GetFocus();
        HWND control = ControlOf(dialog, focus);
        UINT code = focus ? DlgCode(focus, msg) : 0;
        int key = int(msg->wParam);
        if (m == WM_KEYDOWN && !(code & DLGC_WANTALLKEYS)) {
            switch (key) {
            case VK_TAB:
                if (code & DLGC_WANTTAB)
                    break;
                FocusControl(GetNextDlgTabItem(dialog, control, Shifted()));
                return TRUE;
            case VK_RETURN:
                Command(dialog, (control && IsPushButton(code)) ? GetDlgCtrlID(control)
                                                                : DefaultId(dialog));
                return TRUE;
            case VK_ESCAPE:
                Command(dialog, IDCANCEL);
                return TRUE;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN:
                if (control && !(code & DLGC_WANTARROWS) &&
                    (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
                    bool back = key == VK_LEFT || key == VK_UP;
                    FocusControl(GetNextDlgTabItem(dialog, control, back));
                    return TRUE;
                }
                break;
            case VK_SPACE:
                if (control && (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
                    SendMessage(control, BM_CLICK, 0, 0);
                    return TRUE;
                }
                break;
            }
        }
        if (m == WM_SYSCHAR || (m == WM_CHAR && !(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)))) {
            if (DoMnemonic(dialog, key))
                return TRUE;
            if (m == WM_SYSCHAR && key > ' ') {
                MessageBeep(0);
                return TRUE;
            }
        }
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> all = Controls(dialog);
    if (all.empty())
        return nullptr;
    std::size_t n = all.size();
    std::size_t at = n; // before the first (or after the last going back)
    if (auto it = std::find(all.begin(), all.end(), control); it != all.end())
        at = std::size_t(it - all.begin());
    for (std::size_t k = 1; k <= n; ++k) {
        std::size_t i = previous ? (at + n * 2 - k) % n : (at + k) % n;
        if (at == n)
            i = previous ? n - k : k - 1;
        if (TakesTab(all[i]))
            return all[i];
    }
    return control;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    DialogRecord* d = FindDialog(dialog);
    if (!d || !rect)
        return FALSE;
    rect->left = ScaleDialogUnits(rect->left, d->baseX, 4);
    rect->right = ScaleDialogUnits(rect->right, d->baseX, 4);
    rect->top = ScaleDialogUnits(rect->top, d->baseY, 8);
    rect->bottom = ScaleDialogUnits(rect->bottom, d->baseY, 8);
    return TRUE;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowText(c, text) : FALSE;
}

int GetDlgItemText(HWND dialog, int id, char* buffer, int bufferSize) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) {
        if (buffer && bufferSize > 0)
            buffer[0] = 0;
        return 0;
    }
    return GetWindowText(c, buffer, bufferSize);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessage(c, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND c = GetDlgItem(dialog, id);
    if (!c)
        return FALSE;
    SendMessage(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return UINT(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

// ---- The test seam ----

void PumpDialogForTesting(HWND dialog) {
    PumpDialog(dialog);
}

void TypeIntoDialogItemForTesting(HWND dialog, int id, const std::string& text) {
    HWND c = GetDlgItem(dialog, id);
    if (!c)
        return;
    FocusControl(c);
    for (unsigned char ch : text)
        SendMessage(c, WM_CHAR, WPARAM(ch), 1);
}

std::string DialogTemplateNameForTesting(HWND dialog) {
    DialogRecord* d = FindDialog(dialog);
    return d ? d->templateName : std::string();
}
