// A small framebuffer with a DC on it, and helpers that read pixels back.
#pragma once

#include <set>
#include <utility>

#include "platform/gdi/gdi.h"

struct Canvas {
    Framebuffer fb;
    HDC dc;
    Canvas(int w, int h, COLORREF background = RGB(0, 0, 0))
        : fb(w, h, PixelFromColor(background)), dc(CreateFramebufferDC(&fb)) {}
    ~Canvas() { DeleteDC(dc); }
    COLORREF At(int x, int y) const { return ColorFromPixel(fb.pixel(x, y)); }
    // The sky map's mapping: one logical unit per pixel, y upward, logical (0, 0) at pixel (x, y).
    void YUp(int x, int y) const {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowExt(dc, 2, 2);
        SetViewportExt(dc, 2, -2);
        SetViewportOrg(dc, x, y);
    }
    // Every pixel of the given colour.
    std::set<std::pair<int, int>> Where(COLORREF c) const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < fb.height(); ++y)
            for (int x = 0; x < fb.width(); ++x)
                if (fb.pixel(x, y) == PixelFromColor(c))
                    out.insert({x, y});
        return out;
    }
    // Every pixel that is not the given colour.
    std::set<std::pair<int, int>> Except(COLORREF c) const {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < fb.height(); ++y)
            for (int x = 0; x < fb.width(); ++x)
                if (fb.pixel(x, y) != PixelFromColor(c))
                    out.insert({x, y});
        return out;
    }
};

using Pixels = std::set<std::pair<int, int>>;
