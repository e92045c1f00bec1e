// Decodes the pixel pictures that resources hold as XPM text (XPM 3: a C array of strings with
// "width height colours chars-per-pixel", the colour lines with "c #RRGGBB", "c None" or a few
// colour names, then the pixel rows). Used by LoadBitmap and by the window layer for cursors and
// icons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/framebuffer.h"

struct XpmPicture {
    Framebuffer pixels;               // transparent pixels are 0 (black)
    std::vector<std::uint8_t> opaque; // one byte per pixel, row-major: 1 opaque, 0 "None"
    int hotX = -1;                    // the hot spot given in the header, -1 when none
    int hotY = -1;
};

// Answers false with a message naming the fault (e.g. "row 3 has 5 pixels, expected 9").
bool DecodeXpm(const char* text, std::size_t length, XpmPicture& out, std::string* error);
