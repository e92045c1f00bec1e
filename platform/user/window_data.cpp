// A window's own data: its text, the class's extra bytes, its words and longs, its procedure.
#include <cstddef>

#include "platform/user/wm_state.h"

using namespace wm;

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    return Find(hwnd) ? BOOL(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)))
                      : FALSE;
}

int GetWindowText(HWND hwnd, char* buffer, int bufferSize) {
    if (!Find(hwnd) || !buffer || bufferSize <= 0)
        return 0;
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(bufferSize), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    return Find(hwnd) ? int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

// The class's extra bytes: `size` bytes at `index`, little-endian; false when they do not fit.
static bool ExtraBytes(WindowRecord& w, int index, int size, unsigned char** at) {
    if (index < 0 || std::size_t(index) + std::size_t(size) > w.extra.size())
        return false;
    *at = w.extra.data() + index;
    return true;
}

static DWORD ReadExtra(WindowRecord& w, int index, int size) {
    unsigned char* at = nullptr;
    if (!ExtraBytes(w, index, size, &at))
        return 0;
    DWORD v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | at[i];
    return v;
}

static DWORD WriteExtra(WindowRecord& w, int index, int size, DWORD value) {
    DWORD old = ReadExtra(w, index, size);
    unsigned char* at = nullptr;
    if (ExtraBytes(w, index, size, &at))
        for (int i = 0; i < size; ++i)
            at[i] = (unsigned char)(value >> (8 * i));
    return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
    WindowRecord* w = Find(hwnd);
    return w ? WORD(ReadExtra(*w, index, 2)) : 0;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    WindowRecord* w = Find(hwnd);
    return w ? WORD(WriteExtra(*w, index, 2, value)) : 0;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return 0;
    if (index >= 0)
        return LONG_PTR(LONG(ReadExtra(*w, index, 4)));
    switch (index) {
    case GWL_STYLE:
        return LONG_PTR(w->style);
    case GWL_EXSTYLE:
        return LONG_PTR(w->exStyle);
    case GWL_ID:
        return w->id;
    case GWL_USERDATA:
        return w->userData;
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    }
    return 0;
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongPtr(hwnd, index);
    if (index >= 0) {
        WriteExtra(*w, index, 4, DWORD(value));
        return old;
    }
    switch (index) {
    case GWL_STYLE:
        w->style = DWORD(value);
        break;
    case GWL_EXSTYLE:
        w->exStyle = DWORD(value);
        break;
    case GWL_ID:
        w->id = int(value);
        break;
    case GWL_USERDATA:
        w->userData = value;
        break;
    case GWL_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    }
    return old;
}

LONG GetWindowLong(HWND hwnd, int index) {
    return LONG(GetWindowLongPtr(hwnd, index));
}
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    return LONG(SetWindowLongPtr(hwnd, index, LONG_PTR(value)));
}
WNDPROC GetWindowProc(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? w->proc : nullptr;
}
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc) {
    WindowRecord* w = Find(hwnd);
    if (!w || !proc)
        return nullptr;
    WNDPROC old = w->proc;
    w->proc = proc;
    return old;
}
