// The window type: creation with the children, dispatch through the message table, closing.
#include "platform/classlib/window.h"

#include <algorithm>
#include <unordered_map>

#include "platform/classlib/application.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/kernel.h"

namespace {

std::unordered_map<HWND, Window*>& Objects() {
    static std::unordered_map<HWND, Window*> objects;
    return objects;
}

// The object whose platform window is being created: its first messages (WM_NCCREATE,
// WM_CREATE) arrive before CreateWindow has answered the handle.
Window* creating = nullptr;

} // namespace

Window::Window(Window* parent, LPCSTR title) : Parent(parent), Title(title ? title : "") {
    if (parent) {
        Attr.Style = WS_CHILD | WS_VISIBLE;
        parent->AddChild(this);
    } else {
        Attr.Style = WS_OVERLAPPEDWINDOW;
        Attr.X = Attr.Y = Attr.W = Attr.H = CW_USEDEFAULT;
    }
}

Window::~Window() {
    deleting_ = true;
    if (HWindow && IsWindow(HWindow))
        DestroyWindow(HWindow);
    if (HWindow)
        Objects().erase(HWindow);
    HWindow = nullptr;
    std::vector<Window*> kids = children_;
    for (Window* k : kids)
        delete k;
    if (Parent)
        Parent->RemoveChild(this);
    if (Application* app = GetApplicationObject(); app && app->MainWindow == this)
        app->MainWindow = nullptr;
}

LPCSTR Window::GetClassName() {
    return "NoxWindow";
}

void Window::GetWindowClass(WNDCLASS& wc) {
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &Window::ClassProcedure;
    Application* app = GetApplication();
    wc.hInstance = app ? app->hInstance : GetProgramInstance();
    wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = nullptr;
}

void Window::SetupWindow() {
    if (!CreateChildren())
        Status = WindowStatus::InvalidChild;
}

void Window::Paint(HDC, BOOL, PAINTSTRUCT&) {}

BOOL Window::CanClose() {
    for (Window* k : children_)
        if (k->HWindow && !k->CanClose())
            return FALSE;
    return TRUE;
}

const MessageTable& Window::Messages() const {
    static const MessageTable table(nullptr, {
                                                 OnMessage(WM_CREATE, &Window::WMCreate),
                                                 OnMessage(WM_PAINT, &Window::WMPaint),
                                                 OnMessage(WM_CLOSE, &Window::WMClose),
                                                 OnMessage(WM_DESTROY, &Window::WMDestroy),
                                                 OnCommand(CM_EXIT, &Window::CmExit),
                                             });
    return table;
}

BOOL Window::Create() {
    if (HWindow)
        return TRUE;
    if (Status != 0)
        return FALSE; // an object that failed its own set-up gets no window
    Application* app = GetApplication();
    HINSTANCE instance = app ? app->hInstance : GetProgramInstance();
    LPCSTR className = GetClassName();
    WNDCLASS wc;
    if (!GetClassInfo(instance, className, &wc)) {
        wc = WNDCLASS{};
        GetWindowClass(wc);
        wc.lpszClassName = className;
        if (!wc.lpfnWndProc)
            wc.lpfnWndProc = &Window::ClassProcedure;
        if (!RegisterClass(&wc)) {
            Status = WindowStatus::InvalidWindow;
            return FALSE;
        }
    }
    HWND parent = Parent ? Parent->HWindow : nullptr;
    if ((Attr.Style & WS_CHILD) && !parent) {
        Status = WindowStatus::InvalidWindow;
        return FALSE;
    }
    HMENU menu = nullptr;
    if (Attr.Style & WS_CHILD)
        menu = reinterpret_cast<HMENU>(std::uintptr_t(WORD(Attr.Id)));
    else if (Attr.Menu)
        menu = LoadMenu(instance, Attr.Menu);
    Window* outer = creating;
    creating = this;
    HWND hwnd = CreateWindowEx(Attr.ExStyle, className, Title.c_str(), Attr.Style, Attr.X, Attr.Y,
                               Attr.W, Attr.H, parent, menu, instance, Attr.Param);
    creating = outer;
    if (!hwnd) {
        if (HWindow)
            Objects().erase(HWindow);
        HWindow = nullptr;
        if (Status == 0)
            Status = WindowStatus::InvalidWindow;
        return FALSE;
    }
    return TRUE;
}

void Window::CloseWindow() {
    Application* app = GetApplication();
    bool isMain = app && app->MainWindow == this;
    if (isMain ? !app->CanClose() : !CanClose())
        return;
    Destroy();
    delete this;
}

void Window::Destroy() {
    if (HWindow && IsWindow(HWindow))
        DestroyWindow(HWindow);
}

void Window::DefWndProc(Message& msg) {
    msg.Result = DefWindowProc(msg.Receiver, msg.Id, msg.WParam, msg.LParam);
}

void Window::DefCommandProc(Message& msg) {
    // A menu or accelerator command that reached a child belongs to the window above it.
    bool fromMenuOrKey = LOWORD(DWORD(msg.LParam)) == 0;
    if (fromMenuOrKey && Parent && Parent->HWindow && (Attr.Style & WS_CHILD)) {
        msg.Result = SendMessage(Parent->HWindow, WM_COMMAND, msg.WParam, msg.LParam);
        return;
    }
    DefWndProc(msg);
}

Window* Window::ChildWithId(int id) const {
    for (Window* k : children_)
        if (k->Attr.Id == id)
            return k;
    return nullptr;
}

Application* Window::GetApplication() const {
    return GetApplicationObject();
}

void Window::AttachHandle(HWND hwnd) {
    HWindow = hwnd;
    Objects()[hwnd] = this;
}

Window* Window::FromHandle(HWND hwnd) {
    auto it = Objects().find(hwnd);
    return it == Objects().end() ? nullptr : it->second;
}

LRESULT Window::ClassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FromHandle(hwnd);
    if (!w && creating && !creating->HWindow) {
        w = creating;
        w->HWindow = hwnd;
        Objects()[hwnd] = w;
    }
    if (!w)
        return DefWindowProc(hwnd, message, wParam, lParam);
    Message m{hwnd, message, wParam, lParam, 0};
    w->Dispatch(m);
    return m.Result;
}

void Window::Dispatch(Message& msg) {
    // The creation attributes follow the window's real place and outer size.
    if (msg.Id == WM_SIZE && msg.WParam == SIZE_RESTORED) {
        RECT r;
        GetWindowRect(HWindow, &r);
        Attr.W = r.right - r.left;
        Attr.H = r.bottom - r.top;
    } else if (msg.Id == WM_MOVE) {
        RECT r;
        GetWindowRect(HWindow, &r);
        POINT p{r.left, r.top};
        if ((Attr.Style & WS_CHILD) && Parent && Parent->HWindow)
            ScreenToClient(Parent->HWindow, &p);
        Attr.X = p.x;
        Attr.Y = p.y;
    }
    if (msg.Id == WM_NCDESTROY) {
        HWND h = HWindow;
        const MessageEntry* e = Messages().Find(MessageEntry::Kind::MessageNumber, msg.Id);
        if (e)
            e->handler(*this, msg);
        else
            DefWndProc(msg);
        Objects().erase(h);
        HWindow = nullptr;
        return;
    }
    const MessageTable& table = Messages();
    if (msg.Id == WM_COMMAND) {
        if (const MessageEntry* e =
                table.Find(MessageEntry::Kind::CommandId, UINT(LOWORD(DWORD(msg.WParam))))) {
            e->handler(*this, msg);
            return;
        }
        if (const MessageEntry* e = table.Find(MessageEntry::Kind::MessageNumber, WM_COMMAND)) {
            e->handler(*this, msg);
            return;
        }
        DefCommandProc(msg);
        return;
    }
    if (const MessageEntry* e = table.Find(MessageEntry::Kind::MessageNumber, msg.Id)) {
        e->handler(*this, msg);
        return;
    }
    DefWndProc(msg);
}

void Window::AddChild(Window* child) {
    children_.push_back(child);
}

void Window::RemoveChild(Window* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

bool Window::CreateChildren() {
    std::vector<Window*> kids = children_;
    for (Window* k : kids)
        if (k->autoCreate_ && !k->HWindow && !k->Create())
            return false;
    return true;
}

void Window::WMCreate(Message& msg) {
    DefWndProc(msg);
    SetupWindow();
    msg.Result = Status == 0 ? 0 : -1;
}

void Window::WMPaint(Message&) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(HWindow, &ps);
    Paint(dc, ps.fErase, ps);
    EndPaint(HWindow, &ps);
}

void Window::WMClose(Message&) {
    CloseWindow();
}

void Window::WMDestroy(Message& msg) {
    if (Application* app = GetApplication(); app && app->MainWindow == this)
        PostQuitMessage(0);
    DefWndProc(msg);
}

void Window::CmExit(Message&) {
    Application* app = GetApplication();
    Window* main = app ? app->MainWindow : nullptr;
    (main ? main : this)->CloseWindow();
}
