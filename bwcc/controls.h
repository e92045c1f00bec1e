// What the custom controls share: their colours, the drawing of bevels, focus dots and labels
// with a mnemonic, the fonts, each control's state, and the press-and-release of the two button
// kinds. Internal to the library.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "platform/user/user.h"

namespace bwcc {

// The grey face of the early custom controls and its bevels.
constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kLight = RGB(255, 255, 255);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kDark = RGB(0, 0, 0);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kGrayText = RGB(128, 128, 128);
constexpr COLORREF kBoxInside = RGB(255, 255, 255);

// What a control remembers between messages. Kept by the library, one per window, from
// WM_NCCREATE to WM_NCDESTROY.
struct ControlState {
    HFONT font = nullptr; // set with WM_SETFONT (not owned)
    OwnedFont ownFont;    // made when nothing set one and the parent has none
    OwnedFont boldFont;   // a shade's caption
    OwnedBitmap picture;  // a button's standard picture
    UINT check = BST_UNCHECKED;
    bool pushed = false; // drawn pressed
    bool focused = false;
    bool tracking = false; // the left button went down on it and has not come up
    bool spaceDown = false;
};
ControlState* StateOf(HWND hwnd);
ControlState& MakeState(HWND hwnd); // a fresh state (WM_NCCREATE)
void ForgetState(HWND hwnd);        // WM_NCDESTROY

// The font to draw with: WM_SETFONT's, else the dialog's (WM_GETFONT to the parent), else a
// sans-serif 8-point font of the control's own.
HFONT ControlFont(HWND hwnd, ControlState& state);
// A bold font of the same size as `font`, made once per control.
HFONT BoldFont(ControlState& state, HFONT font);

// Filled and framed rectangles in client pixels.
void Fill(HDC hdc, RECT r, COLORREF colour);
// `depth` rings just inside `r`: `topLeft` along the top and left edges, `bottomRight` along
// the bottom and right ones; where they meet, the top-left colour takes the top-right and
// bottom-left corners' upper/left half, as a raised frame is drawn.
void Bevel(HDC hdc, RECT r, int depth, COLORREF topLeft, COLORREF bottomRight);
// The dotted focus frame: every other pixel along the edges of `r`, starting at its corner.
void FocusDots(HDC hdc, RECT r, COLORREF colour);

// A text with its '&' mnemonic taken out: `mnemonic` is the index of the underlined character
// in `text`, or -1. "&&" stands for one '&'.
struct Label {
    std::string text;
    int mnemonic = -1;
};
Label ParseLabel(const std::string& source, bool prefix = true);
SIZE MeasureLabel(HDC hdc, const Label& label);
// Draws the label with its top-left corner at (x, y) in `colour`, transparent, and the
// mnemonic's character underlined one pixel below the baseline.
void DrawLabel(HDC hdc, int x, int y, const Label& label, COLORREF colour);

std::string TextOf(HWND hwnd);
DWORD StyleOf(HWND hwnd);
// A paint pass over the whole client area: BeginPaint, the control's font selected,
// transparent text; EndPaint when it goes.
class PaintPass {
  public:
    PaintPass(HWND hwnd, HFONT font);
    ~PaintPass();
    PaintPass(const PaintPass&) = delete;
    PaintPass& operator=(const PaintPass&) = delete;
    HDC dc() const { return ps_.hdc; }
    const RECT& client() const { return client_; }

  private:
    HWND hwnd_;
    PAINTSTRUCT ps_;
    RECT client_;
    HGDIOBJ oldFont_ = nullptr;
};

// The messages every control answers alike (fonts, text, enabling, focus drawing, erasing,
// the state's life); answers true with `result` set when it took the message.
bool HandleCommonMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Press and release of a push button or check box: the left button held on it, or Space while
// it has the focus, draws it pressed (moving out of it while holding the button lets it up
// again); released inside, or Space let go, it is clicked. Answers true when it took the
// message. `click` runs on a click, after the pressed look has gone.
bool HandlePress(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, void (*click)(HWND));
// Tells the parent: WM_COMMAND with the control's id and MAKELONG(hwnd, BN_CLICKED).
void NotifyClicked(HWND hwnd);
void Redraw(HWND hwnd);

// The window procedures.
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CheckBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ShadeProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticTextProc(HWND, UINT, WPARAM, LPARAM);
LRESULT DialogFaceProc(HWND, UINT, WPARAM, LPARAM);

// The library's module (its pictures), set by BWCCRegister.
HINSTANCE LibraryModule();

} // namespace bwcc
