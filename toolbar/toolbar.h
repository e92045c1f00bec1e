// The button bar: a light gray child window that shows a row (or a column) of bitmap buttons
// separated by gaps, read from a "ToolBarData" layout resource. A click on a button posts
// WM_COMMAND with the button's command identifier (lParam 0) to the parent, as a menu item
// would. The parent lays the bar out with WM_TOOLBARLAYOUT whenever its client area changes.
//
// The layout resource: little-endian 16-bit words, the count of entries and then per entry two
// words, a BITMAP resource id (0 for a gap) and the button's command id (or the gap in pixels).
#pragma once

#include <string>
#include <utility>

#include "platform/classlib/collection.h"
#include "platform/classlib/window.h"
#include "platform/windef.h"
#include "toolbar/tools.h"

// Sent by the parent with the address of a RECT in its client coordinates (right and bottom
// exclusive) holding the part of the client area still free; the bar places itself along that
// part (when wParam is non-zero; with 0 it only computes) and leaves the rest in the RECT.
constexpr UINT WM_TOOLBARLAYOUT = WM_USER + 120; // 0x0478

// Where the bar lies in its parent.
constexpr int PlacementTop = 1;   // along the top, tools left to right
constexpr int PlacementLeft = 2;  // down the left side, tools top to bottom
constexpr int PlacementRight = 4; // down the right side, tools top to bottom

class ToolBar : public Window {
  public:
    // `layoutName` is a resource name (copied) or MAKEINTRESOURCE(id). The bar has no tools
    // until LoadTools reads the layout; Make does both.
    ToolBar(Window* parent, LPCSTR layoutName, int placement);
    ~ToolBar() override;

    // Makes a bar of type T (ToolBar, or a bar of its own with other CreateTool or
    // AdvancePosition) and reads its layout once the object is whole, so that T's overrides
    // make and place the tools. The parent deletes it.
    template <class T = ToolBar, class... Args> static T* Make(Args&&... args) {
        T* bar = new T(std::forward<Args>(args)...);
        bar->LoadTools();
        return bar;
    }

    LPCSTR GetClassName() override;
    void GetWindowClass(WNDCLASS& wc) override;
    void Paint(HDC dc, BOOL erase, PAINTSTRUCT& ps) override;
    const MessageTable& Messages() const override;

    // Makes the tool for one layout entry at `position`: a gap for bitmap id 0, else a button;
    // none when the tool cannot be made.
    virtual Tool* CreateTool(POINT position, WORD secondWord, WORD bitmapId);
    // Enables or grays the first tool with command `commandId`; repaints it only on a change.
    virtual void EnableTool(WORD commandId, bool enable);
    // Moves `position` past `tool` and grows the bar's creation size across the direction of
    // travel.
    virtual void AdvancePosition(POINT& position, const Tool& tool);
    // Reads the layout and makes its tools (CreateTool, AdvancePosition) after those it has. A
    // layout that cannot be found, loaded or locked leaves the bar without tools and with Status
    // WindowStatus::InvalidChild, so that its parent's creation fails.
    virtual void LoadTools();
    virtual int GetPlacement() const { return Placement; }
    // Lays the tools out anew for `value` and gives the bar its new size at (-1, -1); the parent
    // places it with its next WM_TOOLBARLAYOUT.
    virtual void SetPlacement(int value);

    const Collection& Tools() const { return tools_; }
    Tool* ToolAt(int index) const { return static_cast<Tool*>(tools_.At(index)); }
    Tool* CapturedTool() const { return capturedTool_; }

  protected:
    void WMToolBarLayout(Message& msg);
    void WMLButtonDown(Message& msg);
    void WMMouseMove(Message& msg);
    void WMLButtonUp(Message& msg);
    // The capture went elsewhere, or the bar's window is being disabled: a button held down is
    // let up without its command.
    void WMCaptureChanged(Message& msg);
    void WMCancelMode(Message& msg);

  private:
    LPCSTR LayoutResourceName() const;
    void AbandonCapturedTool();

    bool layoutIsId_ = false;
    WORD layoutId_ = 0;
    std::string layoutText_;
    Collection tools_{8, 8};
    Tool* capturedTool_ = nullptr;
    int Placement;
};
