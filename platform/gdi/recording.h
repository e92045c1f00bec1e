// Recording a paint once and playing it many times. A recording device context keeps the
// drawing calls made on it in a display list instead of drawing them, each with the state it
// depends on (the mapping, the clip, copies of the pen, brush and font, the colours and modes,
// the pictures a block transfer copies). The list plays back into any device context's pixels
// through the same drawing calls, so that its picture is the one the recorded DC would have
// drawn, or as vectors, written as SVG or PDF with the same content and placement.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/gdi/framebuffer.h"
#include "platform/gdi/gdi.h"

// The calls a recording DC kept, and its pixels when the recording started (the start picture).
// Move-only.
class DisplayList {
  public:
    DisplayList();
    ~DisplayList();
    DisplayList(DisplayList&&) noexcept;
    DisplayList& operator=(DisplayList&&) noexcept;

    int Width() const; // the start picture's
    int Height() const;
    std::size_t Calls() const; // how many drawing calls it keeps

    struct Data; // platform/gdi's
    Data& Contents() { return *data_; }
    const Data& Contents() const { return *data_; }

  private:
    std::unique_ptr<Data> data_;
};

// Makes `hdc` a recording DC: from now on its drawing calls go into `list` (emptied first, its
// start picture the DC's pixels as they are now) and leave the pixels as they are; the DC's
// state calls work as ever, and GetPixel reads the pixels as they are. With null it draws
// again. FALSE for a DC without pixels. The list must last while the DC records into it.
BOOL SetDCRecording(HDC hdc, DisplayList* list);

// Plays the list's calls into `hdc` through the drawing calls, each in its recorded state, at
// the device pixels it was recorded at; the DC's own state is put back after. FALSE for a DC
// without pixels or one that records into this list.
BOOL PlayDisplayList(HDC hdc, const DisplayList& list);
// The start picture with the list played onto it: what the recorded DC would have drawn.
Framebuffer DisplayListPicture(const DisplayList& list);

// A paint as vectors, in pixels of the recorded surface (device coordinates with the DC's origin
// applied), in drawing order: lines as segments with their pen, texts with their font and
// reference point, and everything else (fills, bitmap copies, single pixels) as the runs of
// pixels the call changed, with their final colours. Lines and texts keep their vector form
// even where they leave the clip area; a writer clips to the surface.
struct VectorPicture {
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
    COLORREF Background = 0;   // what the surface held where nothing was drawn
    std::vector<Item> Items;
};

// Plays the list into `hdc` as PlayDisplayList does, and tells each call as vectors: the DC's
// first pixel before it is the Background, its pixels of other colours the first Pixels item,
// and the runs of a call are the pixels it changed there. Empty for a DC that PlayDisplayList
// refuses.
VectorPicture PlayDisplayListAsVectors(HDC hdc, const DisplayList& list);
// The same played onto a copy of the start picture.
VectorPicture DisplayListVectors(const DisplayList& list);

// The bytes of an SVG or a PDF file of a vector picture, one pixel a unit (a point in PDF).
// Encoding cannot fail: writing the file is the caller's, and reports its own errors.
std::string VectorPictureToSvg(const VectorPicture& picture);
std::string VectorPictureToPdf(const VectorPicture& picture);
// The same of a display list played as vectors.
std::string DisplayListToSvg(const DisplayList& list);
std::string DisplayListToPdf(const DisplayList& list);
