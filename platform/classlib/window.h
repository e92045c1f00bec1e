// The class library's window type: an object that owns one platform window, creates it from its
// attributes, creates its child windows with it, and dispatches the window's messages through
// its message table. The program derives its windows from it and replaces the virtual
// operations below.
#pragma once

#include <string>
#include <vector>

#include "platform/classlib/commands.h"
#include "platform/classlib/message_table.h"
#include "platform/user/user.h"

class Application;

// Creation status of a window object; 0 is good.
namespace WindowStatus {
constexpr int OutOfMemory = -1;
constexpr int InvalidMainWindow = -2;
constexpr int InvalidChild = -4;  // a child window could not be created
constexpr int InvalidWindow = -6; // the window itself could not be created
} // namespace WindowStatus

struct WindowAttributes {
    DWORD Style = 0;
    DWORD ExStyle = 0;
    // Position in the parent's client pixels (screen for a top-level window) and outer size.
    // The window keeps them equal to the window's real place and size while it is neither
    // minimised nor maximised.
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
    int Id = 0;            // a child's identifier
    LPCSTR Menu = nullptr; // a top-level window's menu resource; null: the class menu
    void* Param = nullptr;
};

class Window {
  public:
    // A window with a parent is a child window (WS_CHILD | WS_VISIBLE) created with its parent;
    // without one it is an overlapped top-level window at the default place and size.
    Window(Window* parent, LPCSTR title);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // ---- Virtual operations ----
    virtual LPCSTR GetClassName();
    // Defaults: CS_HREDRAW | CS_VREDRAW, the arrow cursor, the application icon, a white
    // background, no menu.
    virtual void GetWindowClass(WNDCLASS& wc);
    // Runs once while the window is being created (on WM_CREATE); creates the child windows.
    // A child that cannot be created sets Status to WindowStatus::InvalidChild.
    virtual void SetupWindow();
    // Called on WM_PAINT between BeginPaint and EndPaint with the paint DC.
    virtual void Paint(HDC dc, BOOL erase, PAINTSTRUCT& ps);
    virtual BOOL CanClose();
    virtual const MessageTable& Messages() const;

    // ---- Operations ----
    // Registers the class if needed and creates the platform window (and with it the child
    // windows); FALSE with Status set when that fails, and at once when Status is already bad
    // (an object whose construction failed, e.g. a toolbar without its layout, sets it).
    BOOL Create();
    // Asks CanClose (and, for the main window, the application) and then destroys the window
    // and deletes this object.
    void CloseWindow();
    // Destroys the platform window (the object stays).
    void Destroy();
    // The default processing of a message the table does not bind.
    virtual void DefWndProc(Message& msg);
    // A command the table does not bind: a child passes it to its parent, others to DefWndProc.
    virtual void DefCommandProc(Message& msg);
    // Whether the parent creates this child with itself (on by default).
    void EnableAutoCreate() { autoCreate_ = true; }
    void DisableAutoCreate() { autoCreate_ = false; }

    Window* GetParentObject() const { return Parent; }
    const std::vector<Window*>& Children() const { return children_; }
    Window* ChildWithId(int id) const;
    Application* GetApplication() const;
    // The object that owns a platform window, or null.
    static Window* FromHandle(HWND hwnd);

    // Sends a message to this window's platform window.
    LRESULT SendMessageTo(UINT message, WPARAM wParam, LPARAM lParam) {
        return SendMessage(HWindow, message, wParam, lParam);
    }

    HWND HWindow = nullptr;
    Window* Parent = nullptr;
    std::string Title;
    WindowAttributes Attr;
    int Status = 0;

    // The dispatch of every message of windows made by this library (the class procedure).
    static LRESULT ClassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  protected:
    // Binds this object to a platform window made by someone else (a dialog from its template).
    void AttachHandle(HWND hwnd);
    // Hands a message to the handler the table binds, or to the default processing.
    void Dispatch(Message& msg);

    // Base handlers; derived tables may bind the same messages instead.
    void WMCreate(Message& msg);
    void WMPaint(Message& msg);
    void WMClose(Message& msg);
    void WMDestroy(Message& msg);
    void WMNCDestroy(Message& msg);
    void CmExit(Message& msg);

  private:
    void AddChild(Window* child);
    void RemoveChild(Window* child);
    bool CreateChildren();

    std::vector<Window*> children_;
    bool autoCreate_ = true;
    bool deleting_ = false;
};
