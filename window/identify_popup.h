// The identification popup: a small white child window of the main window that names the object
// under the mouse while the right button is held. Window class "NOXINFOWND".
#pragma once

#include <string>

#include "platform/classlib/window.h"

class IdentifyPopup : public Window {
  public:
    // A popup at (x, y) of the parent's client area showing `text` (cut to its capacity), with
    // the parent's text font and its Greek-letter font, both borrowed. Its window is 28 high and
    // 5 pixels per character and 20 more wide, its frame included, or wider where the text as
    // drawn needs it: the same 10 pixels then stay free on each side of a centred text, and on
    // the right of a Greek-lettered name.
    IdentifyPopup(Window* parent, int x, int y, HFONT textFont, HFONT greekFont,
                  const std::string& text);

    LPCSTR GetClassName() override;
    void GetWindowClass(WNDCLASS& windowClass) override;
    // Draws the text on one baseline: a name that begins with "@" as its Greek letter, then the
    // rest from x = 12; any other text centred. Beeps unless the text is "No object".
    void Paint(HDC dc, BOOL erase, PAINTSTRUCT& paint) override;

    const std::string& Text() const { return text_; }

    static constexpr int kHeight = 28;
    // The room the formula leaves on each side of the text, the frame included.
    static constexpr int kMargin = 10;
    static int WidthFor(const std::string& text, HFONT textFont, HFONT greekFont);

  private:
    HFONT textFont_;  // not owned
    HFONT greekFont_; // not owned
    std::string text_;
};
