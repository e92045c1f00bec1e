// The standard controls (private to the window manager): what their files share, and the record
// each keeps of itself in its window's extra bytes (the class's cbWndExtra is the record's size),
// as controls keep their state on this platform. The bytes of a new window are zero, which a
// record reads as not made yet: it is made with its defaults on first use.
#pragma once

#include <string>
#include <type_traits>

#include "platform/user/wm_state.h"

namespace wm {

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The push button "BUTTON".
struct ButtonRecord {
    static constexpr WNDPROC kProc = &ButtonProc;
    bool made = true;
    HFONT font = nullptr; // WM_SETFONT
    bool pressed = false; // held down by the mouse or Space
};

// The single-line edit "EDIT" (its text is the window's).
struct EditRecord {
    static constexpr WNDPROC kProc = &EditProc;
    bool made = true;
    HFONT font = nullptr;
    int limit = 30000;            // EM_LIMITTEXT
    int selStart = 0, selEnd = 0; // the anchor and the caret
    int scroll = 0;               // pixels of the text hidden on the left
    bool dragging = false;        // the mouse is selecting
};

// The static text or icon "STATIC".
struct StaticRecord {
    static constexpr WNDPROC kProc = &StaticProc;
    bool made = true;
    HFONT font = nullptr;
    HICON icon = nullptr; // an icon control's picture
};

// The scroll-bar control "SCROLLBAR": its range and thumb (SB_CTL).
struct ScrollBarRecord {
    static constexpr WNDPROC kProc = &ScrollBarProc;
    bool made = true;
    ScrollBarState range;
};

// The record of a window of the control's class, or null for any other window.
template <class Record> Record* ControlRecord(WindowRecord& w) {
    static_assert(std::is_trivially_copyable_v<Record>);
    if (w.cls->wc.lpfnWndProc != Record::kProc || w.extra.size() < sizeof(Record))
        return nullptr;
    auto* record = reinterpret_cast<Record*>(w.extra.data());
    if (!record->made)
        *record = Record{};
    return record;
}

// The clipboard's text in the Windows character set: the host's, or the window manager's own
// where the host has none.
std::string ClipboardTextForWindows();
void SetClipboardTextForWindows(const std::string& text);
// Tells the control's parent `code` (WM_COMMAND).
void Notify(HWND control, WORD code);
// Tells the host that what it shows of the control changed.
void ControlChanged(HWND hwnd);
// Text drawn with the control's font; `&` marks an underlined mnemonic unless `prefix` is off.
void DrawLabel(HDC dc, const WindowRecord& w, const std::string& raw, int x, int y, int width,
               DWORD align, bool prefix);
// Fills the control's client area, which it puts in `*client`, with the brush the parent wants
// behind it (WM_CTLCOLOR with `kind`), or the dialog grey.
void FillBackground(HWND hwnd, HDC dc, WORD kind, RECT* client);
// Presses a push button: its parent hears BN_CLICKED.
void ClickButton(HWND hwnd);

// The tip a field shows under itself (field_tip.cpp): a popup of this class with `text` (Windows
// character set), gone after kFieldTipMilliseconds, on the next key or press of a mouse button,
// when the field loses the focus or with the field's window. One at a time.
constexpr char kFieldTipClass[] = "FieldTip";
constexpr UINT kFieldTipMilliseconds = 5000;
void ShowFieldTip(HWND field, const std::string& text);
void DismissFieldTip();
// The focused field's caret: shown at once (its blink starting over) on focus and on every key
// or move, blinking at GetCaretBlinkTime while a host shows the windows; CaretShown says
// whether the field draws it now. FieldLostFocus ends the blink and takes the field's tip away.
void ShowCaretNow(HWND field);
bool CaretShown(HWND field);
void FieldLostFocus(HWND field);

} // namespace wm
