// A window class for tests that records every message its windows receive and lets a test
// answer chosen messages itself.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "platform/user/user_testing.h"

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class Recorder {
  public:
    using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

    static Recorder& Get() {
        static Recorder r;
        return r;
    }
    // Registers `name` with the recording procedure.
    static void Register(const char* name, UINT style = CS_HREDRAW | CS_VREDRAW,
                         HBRUSH background = nullptr, LPCSTR menu = nullptr) {
        WNDCLASS wc;
        wc.style = style;
        wc.lpfnWndProc = &Recorder::Proc;
        wc.hbrBackground = background;
        wc.lpszMenuName = menu;
        wc.lpszClassName = name;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        RegisterClass(&wc);
    }
    static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        Recorder& r = Get();
        r.log.push_back({h, m, w, l});
        LRESULT result = 0;
        if (r.handler && r.handler(h, m, w, l, result))
            return result;
        return DefWindowProc(h, m, w, l);
    }
    // The messages of `hwnd` (all windows when null) among `kinds` (all when empty), in order.
    std::vector<UINT> Messages(HWND hwnd = nullptr, std::vector<UINT> kinds = {}) const {
        std::vector<UINT> out;
        for (auto& r : log)
            if ((!hwnd || r.hwnd == hwnd) &&
                (kinds.empty() || std::find(kinds.begin(), kinds.end(), r.message) != kinds.end()))
                out.push_back(r.message);
        return out;
    }
    std::vector<Received> Of(UINT message) const {
        std::vector<Received> out;
        for (auto& r : log)
            if (r.message == message)
                out.push_back(r);
        return out;
    }
    void Clear() { log.clear(); }

    std::vector<Received> log;
    Handler handler;
};
