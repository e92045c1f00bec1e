// Glyph rasterization and PNG writing, done with Qt for the drawing layer, which itself stays
// free of Qt. Text arrives as Unicode code points; glyphs come back as a one-byte-per-pixel
// coverage mask drawn without antialiasing (every byte is 0 or 255).
//
// Qt needs an application object for fonts. If none exists when a font is first opened, one
// offscreen QGuiApplication is made; the window host replaces it with its widget application when
// it starts later (fonts opened before keep drawing the same pixels).
#pragma once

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
    std::string family; // the family Qt loaded from the file
};

// Opens (and caches) a font; answers its handle (>= 1), or 0 with a message in `error` when the
// file cannot be loaded.
int OpenFont(const FontRequest& request, std::string* error);
// The size of a cell height in pixels to reach `cellHeight` (ascent + descent) with this file.
int PixelSizeForCellHeight(const std::string& file, int cellHeight);
FontMetrics Metrics(int font);
// Whether the font has a glyph of its own for the code point.
bool HasGlyph(int font, char32_t codePoint);
// The advance width of the text in pixels.
int TextWidth(int font, const char32_t* text, std::size_t length);

struct TextMask {
    int width = 0;    // pixels per row
    int height = 0;   // rows
    int originX = 0;  // where the pen starts (left edge of the first advance) inside the mask
    int baseline = 0; // the row of the baseline: the bottom of 'H' is the row above it
    int advance = 0;  // the text's advance width
    std::vector<std::uint8_t> coverage; // width * height, 0 or 255
};
// Renders the text with its baseline at `baseline`; glyph parts that reach beyond the advance
// (italic overhang) are kept in the mask.
TextMask RenderText(int font, const char32_t* text, std::size_t length);

// Writes 0x00RRGGBB pixels, `width` per row, top-down, as a PNG file.
bool WritePng(const std::uint32_t* pixels, int width, int height, const std::string& path,
              std::string* error);

} // namespace raster
