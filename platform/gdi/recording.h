// A recording of what is drawn into a device context, so that one paint can be written out as
// vectors (SVG, PDF) with the same content and placement as its pixels. Everything is in pixels
// of the DC's surface (device coordinates with the DC's origin applied), in drawing order:
// lines as segments with their pen, texts with their font and reference point, and everything
// else (fills, bitmap copies, single pixels) as the runs of pixels the call changed, with their
// final colours. Lines and texts keep their vector form even where they leave the clip area; a
// writer clips to the surface.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/gdi/gdi.h"

struct Recording {
    struct Line {
        int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0; // the end point is not drawn
        COLORREF Color = 0;
        int Width = 1;
        bool Dashed = false;
    };
    struct Text {
        int Left = 0;     // where the pen starts
        int Baseline = 0; // the row of the baseline (the bottom of 'H' is the row above)
        int Advance = 0;  // the width the text takes, in pixels
        int PixelSize = 0;
        COLORREF Color = 0;
        std::string Utf8;   // the text as it reads, Greek letters of the Symbol font as Greek
        std::string Family; // "DejaVu Sans", "Nimbus Roman", "Standard Symbols PS"
        bool Bold = false, Italic = false, Symbol = false;
        std::string Bytes; // the text as the program passed it (its font's own encoding)
    };
    // Pixels a call changed: runs along a row, each of one colour.
    struct Run {
        int X = 0, Y = 0, Length = 0;
        COLORREF Color = 0;
    };
    struct Pixels {
        std::vector<Run> Runs;
    };
    using Item = std::variant<Line, Text, Pixels>;

    int Width = 0, Height = 0; // the surface
    COLORREF Background = 0;   // what the surface held where nothing was recorded
    std::vector<Item> Items;
};

// Starts recording what is drawn into `hdc` into `recording` (its surface's size and, as
// Background, the colour of its first pixel; a surface that held more than one colour keeps its
// other pixels as the first Pixels item), or stops with null. FALSE for a DC without a surface.
BOOL SetDCRecording(HDC hdc, Recording* recording);

// The bytes of an SVG or a PDF file of a recording, one pixel a unit (a point in PDF). Encoding
// cannot fail: writing the file is the caller's, and reports its own errors.
std::string RecordingToSvg(const Recording& recording);
std::string RecordingToPdf(const Recording& recording);
