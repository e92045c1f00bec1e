// The drawing layer's font engine, as an interface. The drawing layer draws every pixel itself;
// glyph pictures come from a Rasterizer: its own, on FreeType (freetype_rasterizer.cpp), unless
// another is installed. Text arrives as Unicode code points; glyphs come back as a
// one-byte-per-pixel coverage mask drawn without antialiasing (every byte is 0 or 255). Nothing
// here needs a host or a display.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace raster {

struct FontRequest {
    std::string file;    // the font file to use, e.g. /usr/share/fonts/.../DejaVuSans.ttf
    int pixelSize = 12;  // em height in pixels
    int stretch = 100;   // horizontal scale in percent
    bool bold = false;   // ask for the file's bold style (or embolden)
    bool italic = false; // ask for the file's italic style (or slant)
    bool underline = false;
    bool strikeOut = false;
};

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int averageWidth = 0;
    int maxWidth = 0;
    std::string family; // the family the engine loaded from the file
};

struct TextMask {
    int width = 0;    // pixels per row
    int height = 0;   // rows
    int originX = 0;  // where the pen starts (left edge of the first advance) inside the mask
    int baseline = 0; // the row of the baseline: the bottom of 'H' is the row above it
    int advance = 0;  // the text's advance width
    std::vector<std::uint8_t> coverage; // width * height, 0 or 255
};

class Rasterizer {
  public:
    virtual ~Rasterizer() = default;
    // Opens (and caches) a font; answers its handle (>= 1), or 0 with a message in `error` when
    // the file cannot be loaded.
    virtual int OpenFont(const FontRequest& request, std::string* error) = 0;
    virtual FontMetrics Metrics(int font) = 0;
    // Whether the font has a glyph of its own for the code point.
    virtual bool HasGlyph(int font, char32_t codePoint) = 0;
    // The advance width of the text in pixels.
    virtual int TextWidth(int font, const char32_t* text, std::size_t length) = 0;
    // Renders the text with its baseline at the mask's `baseline`; glyph parts that reach beyond
    // the advance (italic overhang) are kept in the mask.
    virtual TextMask RenderText(int font, const char32_t* text, std::size_t length) = 0;
};

// Installs the rasterizer the drawing layer uses from now on (not owned; null goes back to the
// built-in one). Font handles belong to the rasterizer that opened them, so one is installed
// before any text.
void SetRasterizer(Rasterizer* rasterizer);
// The installed rasterizer, else the built-in one; never null.
Rasterizer* GetRasterizer();

// The drawing layer's own rasterizer, on FreeType: monochrome-hinted glyphs from the font file
// named in the request, advances as light hinting leaves them.
Rasterizer& BuiltInRasterizer();

// The em size in pixels whose ascent + descent is the largest that still fits `cellHeight` with
// this font file (through the installed rasterizer; cached).
int PixelSizeForCellHeight(const std::string& file, int cellHeight);

} // namespace raster
