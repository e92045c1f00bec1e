// The items of a button bar: the abstract tool, the gap between groups of buttons, and the
// three-dimensional bitmap button that posts its command to the bar's parent when it is clicked.
//
// Positions and sizes are pixels in the bar's client coordinates.
#pragma once

#include "platform/classlib/collection.h"
#include "platform/gdi/gdi_object.h"
#include "platform/windef.h"

class ToolBar;

// An item of a bar. The defaults are those of an item that is never hit: it answers no hit and
// no command, draws nothing and ignores the mouse.
class Tool : public Object {
  public:
    explicit Tool(ToolBar* owner) : Owner(owner) {}
    ~Tool() override = default;

    virtual int ToolWidth() const = 0;
    virtual int ToolHeight() const = 0;
    virtual bool HitTest(POINT point) const;
    virtual void PaintTool(HDC dc, HDC memoryDC);
    virtual void MouseDown(POINT point);
    virtual void MouseMove(POINT point);
    // True when the tracking that MouseDown began has ended. Only reached for a tool that was hit.
    virtual bool MouseUp(HWND parentWindow, POINT point);
    virtual bool HasCommand(WORD id) const;
    virtual void SetEnabled(bool enable);
    virtual void SetPosition(int x, int y);

    ToolBar* Owner;
};

// A gap of `Gap` pixels: it only moves the tools after it on.
class ToolSpacer : public Tool {
  public:
    ToolSpacer(ToolBar* owner, short gap) : Tool(owner), Gap(gap) {}

    int ToolWidth() const override { return Gap; }
    int ToolHeight() const override { return Gap; }

    short Gap;
};

// A button showing a picture inside a 2-pixel raised (or sunken) edge and a black frame. A
// 20 x 20 picture makes a 24 x 24 button whose frame covers 25 x 25 pixels, so that neighbours
// share their frame column.
class ToolButton : public Tool {
  public:
    // Takes `bitmap` (which must be a valid picture) and places the button's top-left corner at
    // `position`.
    ToolButton(ToolBar* owner, POINT position, WORD commandId, HBITMAP bitmap);
    // A button still tracking gives its device contexts and the mouse capture back.
    ~ToolButton() override;

    int ToolWidth() const override { return Bounds.right - Bounds.left; }
    int ToolHeight() const override { return Bounds.bottom - Bounds.top; }
    bool HitTest(POINT point) const override;
    void PaintTool(HDC dc, HDC memoryDC) override;
    void MouseDown(POINT point) override;
    void MouseMove(POINT point) override;
    bool MouseUp(HWND parentWindow, POINT point) override;
    bool HasCommand(WORD id) const override { return id == CommandId; }
    void SetEnabled(bool enable) override;
    void SetPosition(int x, int y) override;

    // Draws the frame, the raised or sunken edge and the picture (grayed when not enabled).
    void DrawButton(HDC dc, HDC memoryDC);

    OwnedBitmap ButtonBitmap;
    WORD CommandId;
    bool Tracking = false;
    bool Pressed = false;
    bool Enabled = true;
    RECT Bounds;
    int BitmapWidth = 0;
    int BitmapHeight = 0;
    HDC TrackWindowDC = nullptr; // held only while Tracking
    HDC TrackMemoryDC = nullptr;

  private:
    // What SetPosition does, without the virtual call (the constructor places the button too).
    void PlaceAt(int x, int y);

  private:
    void ReadBitmapSize();
    void Press();
    void Release();
    void EndTracking();
};
