// The basic types, handles and packing helpers that every piece of the platform layer shares.
// Values and widths are those the program relies on: 16-bit WORD, 32-bit DWORD/LONG, signed
// 16-bit screen coordinates packed into LPARAM.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = unsigned int;
using BOOL = int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;
using ATOM = WORD;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// Handles are opaque and distinct, so that a pen cannot be passed where a window is expected.
#define NOX_DECLARE_HANDLE(name)                                                                   \
    struct name##__;                                                                               \
    using name = name##__*
NOX_DECLARE_HANDLE(HWND);
NOX_DECLARE_HANDLE(HDC);
NOX_DECLARE_HANDLE(HINSTANCE);
NOX_DECLARE_HANDLE(HRSRC);
NOX_DECLARE_HANDLE(HMENU);
NOX_DECLARE_HANDLE(HACCEL);
NOX_DECLARE_HANDLE(HCURSOR);
NOX_DECLARE_HANDLE(HICON);
NOX_DECLARE_HANDLE(HPEN);
NOX_DECLARE_HANDLE(HBRUSH);
NOX_DECLARE_HANDLE(HFONT);
NOX_DECLARE_HANDLE(HBITMAP);
NOX_DECLARE_HANDLE(HRGN);
#undef NOX_DECLARE_HANDLE
using HGDIOBJ = void*;  // any drawing object; the typed handles convert to it
using HGLOBAL = WORD;   // a movable memory block; 0 is "no block"
using HMODULE = HINSTANCE;

struct POINT {
    int x = 0;
    int y = 0;
};
struct SIZE {
    int cx = 0;
    int cy = 0;
};
struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }

constexpr WORD LOWORD(DWORD v) { return WORD(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD v) { return WORD((v >> 16) & 0xFFFF); }
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return DWORD(lo) | (DWORD(hi) << 16); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return LPARAM(MAKELONG(lo, hi)); }
// Mouse positions arrive as two signed 16-bit client coordinates in one LPARAM.
constexpr int GET_X_LPARAM(LPARAM lp) { return std::int16_t(LOWORD(DWORD(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return std::int16_t(HIWORD(DWORD(lp))); }

// A resource named by a small integer instead of a string.
using LPCSTR = const char*;
inline LPCSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCSTR>(std::uintptr_t(id)); }
inline bool IS_INTRESOURCE(LPCSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }
