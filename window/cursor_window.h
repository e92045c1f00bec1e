// The cursor position window: a small captioned window owned by the main window, near its top
// right corner, with one line of the equatorial coordinates under the mouse. Window class
// "CURSOR".
#pragma once

#include <string>

#include "platform/classlib/window.h"

class CursorWindow : public Window {
  public:
    // An owned popup with a caption and no system menu, at the creation placement: in the top
    // right corner of `parent`'s client area, below its menu bar and left of its vertical scroll
    // bar, 140 x 36 pixels. Where the font's line is wider than 140 pixels allow, the window is
    // as much wider, to the left, so that the coordinates are never cut.
    explicit CursorWindow(Window* parent);

    LPCSTR GetClassName() override;
    void GetWindowClass(WNDCLASS& windowClass) override;
    void Paint(HDC dc, BOOL erase, PAINTSTRUCT& paint) override;
    const MessageTable& Messages() const override;

    // With `show`, the line for the right ascension and declination (radians); without, an empty
    // line. Either way the window is repainted at once.
    void SetCursorText(bool show, float ra = 0.0f, float dec = 0.0f);
    const std::string& Text() const { return text_; }

    // Alt and its combinations do nothing while the window has the focus.
    void WMSysKeyDown(Message& msg);
    // Closed from outside (a desktop's close button): the main window switches it off, as the
    // command does, so that its check mark and its pointer to this window go with it.
    void WMClose(Message& msg);

    // The window's width: 140 pixels, or what the widest line in `font` needs.
    static int WidthFor(HFONT font);
    int Width() const { return width_; }

    static constexpr int kWidth = 140;
    static constexpr int kCreationHeight = 36;
    static constexpr int kFollowHeight = 40;

  private:
    std::string text_;
    HFONT font_; // the stock variable-pitch font, not owned
    int width_;
};
