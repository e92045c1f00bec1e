// The dialog type and its controls: the transfer block, the modal run and the scroll-bar
// control's own answer to its codes.
#include "platform/classlib/dialog.h"

#include <algorithm>
#include <cstring>

#include "platform/classlib/application.h"
#include "platform/kernel/kernel.h"

// ---- Controls ----

Control::Control(Window* parent, int resourceId) : Window(parent, nullptr) {
    Attr.Id = resourceId;
    DisableAutoCreate(); // the template makes the window
}

std::size_t Control::Transfer(void*, TransferDirection) {
    return 0;
}

EditControl::EditControl(Window* parent, int resourceId, int textLen, int capacity)
    : Control(parent, resourceId), TextLen(std::max(1, textLen)), Capacity(capacity) {}

void EditControl::SetupControl() {
    SendMessage(HWindow, EM_LIMITTEXT, WPARAM(Capacity), 0);
}

std::size_t EditControl::Transfer(void* buffer, TransferDirection direction) {
    char* text = static_cast<char*>(buffer);
    if (direction == TransferDirection::Get) {
        GetWindowText(HWindow, text, TextLen);
    } else {
        std::string value(text, strnlen(text, std::size_t(TextLen)));
        SetWindowText(HWindow, value.c_str());
    }
    return TransferSize();
}

std::size_t CheckBox::Transfer(void* buffer, TransferDirection direction) {
    WORD state;
    if (direction == TransferDirection::Get) {
        state = WORD(SendMessage(HWindow, BM_GETCHECK, 0, 0) ? 1 : 0);
        std::memcpy(buffer, &state, sizeof state);
    } else {
        std::memcpy(&state, buffer, sizeof state);
        SendMessage(HWindow, BM_SETCHECK, state ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TransferSize();
}

std::size_t ScrollBarControl::Transfer(void* buffer, TransferDirection direction) {
    ScrollBarData data;
    if (direction == TransferDirection::Get) {
        int lo = 0, hi = 0;
        GetScrollRange(HWindow, SB_CTL, &lo, &hi);
        data.LowValue = std::int16_t(lo);
        data.HighValue = std::int16_t(hi);
        data.Position = std::int16_t(GetScrollPos(HWindow, SB_CTL));
        std::memcpy(buffer, &data, sizeof data);
    } else {
        std::memcpy(&data, buffer, sizeof data);
        SetScrollRange(HWindow, SB_CTL, data.LowValue, data.HighValue, FALSE);
        SetScrollPos(HWindow, SB_CTL, data.Position, TRUE);
    }
    return sizeof data;
}

void ScrollBarControl::Scroll(WPARAM code, int thumb) {
    int lo = 0, hi = 0;
    GetScrollRange(HWindow, SB_CTL, &lo, &hi);
    int pos = GetScrollPos(HWindow, SB_CTL);
    switch (code) {
    case SB_LINEUP:
        pos -= LineMagnitude;
        break;
    case SB_LINEDOWN:
        pos += LineMagnitude;
        break;
    case SB_PAGEUP:
        pos -= PageMagnitude;
        break;
    case SB_PAGEDOWN:
        pos += PageMagnitude;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        pos = thumb;
        break;
    case SB_TOP:
        pos = std::min(lo, hi);
        break;
    case SB_BOTTOM:
        pos = std::max(lo, hi);
        break;
    default:
        return;
    }
    SetScrollPos(HWindow, SB_CTL, std::clamp(pos, std::min(lo, hi), std::max(lo, hi)), TRUE);
}

// ---- Dialog ----

Dialog::Dialog(Window* parent, LPCSTR templateName)
    : Window(parent, nullptr), TemplateName(templateName ? templateName : "") {
    Attr.Style = WS_POPUP;
    DisableAutoCreate();
}

Dialog::~Dialog() = default;

int Dialog::Execute() {
    // A block that does not fit the fields would be read and written beside its bytes.
    if (transferBuffer_ && TransferFieldsSize() != transferBufferSize_) {
        Status = WindowStatus::InvalidWindow;
        return -1;
    }
    Application* app = GetApplication();
    HINSTANCE instance = app ? app->hInstance : GetProgramInstance();
    HWND owner = Parent ? Parent->HWindow : nullptr;
    int result = DialogBoxParam(instance, TemplateName.c_str(), owner, &Dialog::DialogProcedure,
                                reinterpret_cast<LPARAM>(this));
    if (result < 0)
        Status = WindowStatus::InvalidWindow;
    return result;
}

std::size_t Dialog::TransferFieldsSize() const {
    std::size_t size = 0;
    for (Window* child : Children())
        if (auto* control = dynamic_cast<Control*>(child))
            size += control->TransferSize();
    return size;
}

bool Dialog::TransferData(TransferDirection direction) {
    if (!transferBuffer_)
        return true;
    if (TransferFieldsSize() != transferBufferSize_)
        return false;
    auto* at = static_cast<unsigned char*>(transferBuffer_);
    for (Window* child : Children())
        if (auto* control = dynamic_cast<Control*>(child)) {
            // A control the template lacks has no window: its field is passed over.
            if (control->HWindow)
                control->Transfer(at, direction);
            at += control->TransferSize();
        }
    return true;
}

void Dialog::SetupWindow() {
    for (Window* child : Children())
        if (auto* control = dynamic_cast<Control*>(child)) {
            control->HWindow = GetDlgItem(HWindow, WORD(control->Attr.Id));
            if (control->HWindow)
                control->SetupControl();
        }
    Window::SetupWindow();
    TransferData(TransferDirection::Set);
}

void Dialog::Ok(Message&) {
    if (!CanClose())
        return;
    TransferData(TransferDirection::Get);
    EndDialog(HWindow, IDOK);
}

void Dialog::Cancel(Message&) {
    EndDialog(HWindow, IDCANCEL);
}

void Dialog::DefWndProc(Message&) {
    handled_ = false;
}

void Dialog::LeaveToDialogManager(Message& msg) {
    DefWndProc(msg);
}

void Dialog::WMInitDialog(Message& msg) {
    SetupWindow();
    msg.Result = TRUE; // the focus goes to the first control that takes it
}

void Dialog::WMScroll(Message& msg) {
    HWND bar = reinterpret_cast<HWND>(std::uintptr_t(HIWORD(DWORD(msg.LParam))));
    for (Window* child : Children())
        if (auto* control = dynamic_cast<ScrollBarControl*>(child);
            control && control->HWindow == bar && bar) {
            control->Scroll(msg.WParam, int(std::int16_t(LOWORD(DWORD(msg.LParam)))));
            return;
        }
    DefWndProc(msg);
}

void Dialog::WMNCDestroyDialog(Message& msg) {
    // The template's controls go with the dialog; their objects stay until the dialog object.
    for (Window* child : Children())
        if (dynamic_cast<Control*>(child))
            child->HWindow = nullptr;
    DefWndProc(msg);
}

const MessageTable& Dialog::Messages() const {
    static const MessageTable table(&Window::Messages(),
                                    {
                                        OnMessage(WM_INITDIALOG, &Dialog::WMInitDialog),
                                        OnMessage(WM_HSCROLL, &Dialog::WMScroll),
                                        OnMessage(WM_VSCROLL, &Dialog::WMScroll),
                                        OnMessage(WM_NCDESTROY, &Dialog::WMNCDestroyDialog),
                                        // The dialog manager paints, closes and destroys a dialog.
                                        OnMessage(WM_CREATE, &Dialog::LeaveToDialogManager),
                                        OnMessage(WM_PAINT, &Dialog::LeaveToDialogManager),
                                        OnMessage(WM_CLOSE, &Dialog::LeaveToDialogManager),
                                        OnCommand(IDOK, &Dialog::Ok),
                                        OnCommand(IDCANCEL, &Dialog::Cancel),
                                    });
    return table;
}

BOOL Dialog::DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* dialog = dynamic_cast<Dialog*>(FromHandle(hwnd));
    if (!dialog && message == WM_INITDIALOG && lParam) {
        dialog = reinterpret_cast<Dialog*>(lParam);
        dialog->AttachHandle(hwnd);
    }
    if (!dialog)
        return FALSE;
    Message m{hwnd, message, wParam, lParam, 0};
    bool outer = dialog->handled_;
    dialog->handled_ = true;
    dialog->Dispatch(m);
    bool handled = dialog->handled_;
    dialog->handled_ = outer;
    if (message == WM_INITDIALOG)
        return handled ? BOOL(m.Result) : TRUE;
    if (handled)
        SetWindowLong(hwnd, DWL_MSGRESULT, LONG(m.Result));
    return handled ? TRUE : FALSE;
}
