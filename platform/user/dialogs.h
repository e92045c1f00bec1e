// Dialogs and the standard controls: the dialog manager's calls, the dialog keyboard, the
// messages and styles of buttons, edits, statics and scroll-bar controls. Part of the window
// manager's calls (platform/user/user.h, which includes it).
#pragma once

#include "platform/user/user.h"

// WM_GETDLGCODE answers: what keys a control wants and what kind of control it is.
constexpr UINT DLGC_WANTARROWS = 0x0001;
constexpr UINT DLGC_WANTTAB = 0x0002;
constexpr UINT DLGC_WANTALLKEYS = 0x0004;
constexpr UINT DLGC_HASSETSEL = 0x0008;
constexpr UINT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr UINT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr UINT DLGC_RADIOBUTTON = 0x0040;
constexpr UINT DLGC_WANTCHARS = 0x0080;
constexpr UINT DLGC_STATIC = 0x0100;
constexpr UINT DLGC_BUTTON = 0x2000;

// Buttons (the custom controls follow the same messages).
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr WORD BN_CLICKED = 0;
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;
constexpr WPARAM BST_PUSHED = 0x4; // BM_GETSTATE: drawn pressed
constexpr WPARAM BST_FOCUS = 0x8;  // BM_GETSTATE: has the focus
constexpr DWORD BS_TYPEMASK = 0xF; // the button kind in the low four bits of the style

// The single-line edit control "EDIT".
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr UINT EM_GETSEL = 0x00B0;    // answers MAKELONG(start, end)
constexpr UINT EM_SETSEL = 0x00B1;    // wParam start, lParam end (-1: the end of the text)
constexpr UINT EM_LIMITTEXT = 0x00C5; // wParam the most characters typing can enter (0: 30000)
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_MAXTEXT = 0x0501;

// The static control "STATIC": text, or an icon named by its text.
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;

// The scroll-bar control "SCROLLBAR" (SetScrollRange / SetScrollPos with SB_CTL on the control;
// it sends WM_HSCROLL to its parent with HIWORD(lParam) the control).
constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;

// WM_CTLCOLOR kinds (HIWORD(lParam)).
constexpr WORD CTLCOLOR_MSGBOX = 0;
constexpr WORD CTLCOLOR_EDIT = 1;
constexpr WORD CTLCOLOR_LISTBOX = 2;
constexpr WORD CTLCOLOR_DLG = 4;
constexpr WORD CTLCOLOR_SCROLLBAR = 5;
constexpr WORD CTLCOLOR_BTN = 3;
constexpr WORD CTLCOLOR_STATIC = 6;

// Dialog styles and messages.
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;
constexpr UINT DM_GETDEFID = WM_USER + 0; // answers MAKELONG(id, DC_HASDEFID)
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;
// The window extra bytes a dialog class must give (cbWndExtra) and what they hold.
constexpr int DLGWINDOWEXTRA = 30;
constexpr int DWL_MSGRESULT = 0; // what DefDlgProc answers when the dialog procedure said TRUE
constexpr int DWL_USER = 8;

// A dialog procedure answers TRUE when it handled the message (WM_INITDIALOG: TRUE to have the
// focus put on the first control that takes it); the result of a handled message is the
// DWL_MSGRESULT word, except for WM_INITDIALOG and WM_CTLCOLOR, whose answer is the result.
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

// The dialog template resource (type RT_DIALOG) is text; see resources/README.md. The dialog is
// a popup owned by `owner`'s top-level window, placed in `owner`'s client coordinates (screen
// ones without an owner); its window class is the template's (matched without regard to case),
// whose procedure must pass what it does not handle to DefDlgProc. Null when the template is
// missing or bad or a class is not registered (the reason on standard error).
HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                       LPARAM initParam);
// Modal: the owner's top-level window is disabled while the dialog runs, and a loop of the
// dialog's own dispatches every message (timer ticks of other windows among them) until
// EndDialog. Answers EndDialog's result, or -1 when the dialog could not be created.
int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                   LPARAM initParam);
BOOL EndDialog(HWND dialog, int result);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The keyboard of a dialog, or of any window with tab-stop children: Tab and Shift+Tab over the
// WS_TABSTOP controls in template (creation) order, Enter for the default button (DM_GETDEFID,
// else IDOK), Escape for Cancel, arrows between buttons, Space and `&` mnemonics (Alt+letter; a
// plain letter where the focus takes no characters). TRUE when `msg` belonged to the window (it
// was then handled or dispatched).
BOOL IsDialogMessage(HWND dialog, MSG* msg);
// The next (or previous) control after `control` that takes the focus by Tab.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// Dialog units to pixels with the dialog's font: x by a quarter, y by an eighth of the base units.
BOOL MapDialogRect(HWND dialog, RECT* rect);
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text);
int GetDlgItemText(HWND dialog, int id, char* buffer, int bufferSize);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
