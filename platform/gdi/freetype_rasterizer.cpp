// The drawing layer's own glyph rasterizer, on FreeType: fonts are loaded from the exact files
// the drawing layer names, glyphs are hinted for monochrome output and rendered as one-bit
// bitmaps, so every coverage byte is 0 or 255. A style the file does not have is made up the
// usual way: a slant of the outline for italic, a thickened outline for bold.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "platform/gdi/rasterizer.h"

namespace raster {
namespace {

// FreeType's 26.6 fixed-point values.
constexpr long RoundPixels(long v) {
    return (v + 32) & ~63L;
}
constexpr int ToPixels(long v) {
    return int(v >> 6);
}

// A rendered glyph: its bitmap (0 or 255 per pixel) placed relative to the pen on the baseline.
struct Glyph {
    int left = 0; // the bitmap's left edge, right of the pen
    int top = 0;  // the bitmap's top row, above the baseline
    int width = 0;
    int rows = 0;
    long advance = 0; // 26.6: the designed advance, not rounded
    std::vector<std::uint8_t> coverage;
};

struct OpenedFont {
    FT_Face face = nullptr; // shared by every size of one file
    FT_Size size = nullptr; // this font's own scale; made active before the face is used
    FontRequest request;
    FontMetrics metrics;
    bool embolden = false;
    bool oblique = false;
    long underlinePosition = 0; // 26.6, below the baseline (positive: down)
    long lineThickness = 0;     // 26.6
    std::unordered_map<FT_UInt, Glyph> glyphs;
};

class FreeTypeRasterizer final : public Rasterizer {
  public:
    ~FreeTypeRasterizer() override;
    int OpenFont(const FontRequest& request, std::string* error) override;
    FontMetrics Metrics(int font) override;
    bool HasGlyph(int font, char32_t codePoint) override;
    int TextWidth(int font, const char32_t* text, std::size_t length) override;
    TextMask RenderText(int font, const char32_t* text, std::size_t length) override;

  private:
    OpenedFont* Find(int font);
    FT_UInt GlyphIndex(OpenedFont& f, char32_t codePoint);
    const Glyph& GlyphOf(OpenedFont& f, FT_UInt index);

    FT_Library library_ = nullptr;
    std::vector<std::unique_ptr<OpenedFont>> opened_;
    std::map<std::string, FT_Face> faces_; // one parsed face per font file
    std::map<std::tuple<std::string, int, int, bool, bool, bool, bool>, int> byKey_;
};

FreeTypeRasterizer::~FreeTypeRasterizer() {
    for (auto& [file, face] : faces_) // their sizes go with them
        FT_Done_Face(face);
    if (library_)
        FT_Done_FreeType(library_);
}

OpenedFont* FreeTypeRasterizer::Find(int font) {
    if (font < 1 || font > int(opened_.size()))
        return nullptr;
    return opened_[std::size_t(font - 1)].get();
}

int FreeTypeRasterizer::OpenFont(const FontRequest& request, std::string* error) {
    auto key = std::make_tuple(request.file, request.pixelSize, request.stretch, request.bold,
                               request.italic, request.underline, request.strikeOut);
    if (auto it = byKey_.find(key); it != byKey_.end())
        return it->second;
    if (!library_ && FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        if (error)
            *error = "cannot start the FreeType library";
        return 0;
    }
    FT_Face face = nullptr;
    if (auto it = faces_.find(request.file); it != faces_.end()) {
        face = it->second;
    } else {
        if (FT_New_Face(library_, request.file.c_str(), 0, &face) != 0) {
            if (error)
                *error = "cannot load the font file " + request.file +
                         "; install the package that holds it (on Debian: fonts-dejavu-core "
                         "for DejaVu, fonts-urw-base35 for the URW fonts)";
            return 0;
        }
        if (!FT_IS_SCALABLE(face)) {
            FT_Done_Face(face);
            if (error)
                *error = "the font file " + request.file + " has no outlines";
            return 0;
        }
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        faces_.emplace(request.file, face);
    }
    FT_Size size = nullptr;
    if (FT_New_Size(face, &size) != 0) {
        if (error)
            *error = "out of memory for the font " + request.file;
        return 0;
    }
    FT_Activate_Size(size);
    const long ysize = long(std::max(1, request.pixelSize)) * 64;
    const long xsize = ysize * std::clamp(request.stretch, 1, 4000) / 100;
    if (FT_Set_Char_Size(face, xsize, ysize, 0, 0) != 0) {
        FT_Done_Size(size);
        if (error)
            *error = "the font file " + request.file + " cannot be scaled to " +
                     std::to_string(request.pixelSize) + " pixels";
        return 0;
    }
    auto f = std::make_unique<OpenedFont>();
    f->face = face;
    f->size = size;
    f->request = request;
    f->oblique = request.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
    if (request.bold && !(face->style_flags & FT_STYLE_FLAG_BOLD) && !FT_IS_FIXED_WIDTH(face)) {
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        f->embolden = !os2 || os2->usWeightClass < 700;
    }
    const FT_Size_Metrics& sm = face->size->metrics;
    f->lineThickness = std::max(64L, RoundPixels(FT_MulFix(face->underline_thickness, sm.y_scale)));
    f->underlinePosition =
        std::max(64L, RoundPixels(-FT_MulFix(face->underline_position, sm.y_scale)));

    FontMetrics& m = f->metrics;
    // The cell from the font's own tables at the em size, each rounded to whole pixels: the
    // Windows ascent and descent of the OS/2 table, or its typographic ones when the font asks
    // for those, else the horizontal header's.
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    double ascent = face->ascender, descent = -face->descender;
    if (hhea && (hhea->Ascender != 0 || hhea->Descender != 0)) {
        ascent = hhea->Ascender;
        descent = -hhea->Descender;
    }
    if (os2 && os2->version != 0xFFFF) {
        constexpr FT_UShort UseTypoMetrics = 0x80;
        if (os2->fsSelection & UseTypoMetrics) {
            if (os2->sTypoAscender != 0 || os2->sTypoDescender != 0) {
                ascent = os2->sTypoAscender;
                descent = -os2->sTypoDescender;
            }
        } else if (os2->usWinAscent != 0 || os2->usWinDescent != 0) {
            ascent = os2->usWinAscent;
            descent = os2->usWinDescent;
        }
    }
    auto scaled = [&](double units) {
        const long fixed = std::lround(units * double(std::max(1, request.pixelSize)) * 64.0 /
                                       double(face->units_per_EM));
        return ToPixels(fixed + 32);
    };
    m.ascent = scaled(ascent);
    m.descent = scaled(descent);
    if (os2 && os2->xAvgCharWidth > 0)
        m.averageWidth = int(std::lround(double(os2->xAvgCharWidth) * double(xsize) / 64.0 /
                                         double(face->units_per_EM)));
    else
        m.averageWidth = ToPixels(RoundPixels(sm.max_advance)) / 2;
    m.maxWidth = ToPixels(RoundPixels(sm.max_advance));
    m.family = face->family_name ? face->family_name : "";
    opened_.push_back(std::move(f));
    const int handle = int(opened_.size());

    byKey_.emplace(key, handle);
    return handle;
}

FontMetrics FreeTypeRasterizer::Metrics(int font) {
    OpenedFont* f = Find(font);
    return f ? f->metrics : FontMetrics{};
}

FT_UInt FreeTypeRasterizer::GlyphIndex(OpenedFont& f, char32_t codePoint) {
    return FT_Get_Char_Index(f.face, FT_ULong(codePoint));
}

bool FreeTypeRasterizer::HasGlyph(int font, char32_t codePoint) {
    OpenedFont* f = Find(font);
    return f && GlyphIndex(*f, codePoint) != 0;
}

const Glyph& FreeTypeRasterizer::GlyphOf(OpenedFont& f, FT_UInt index) {
    if (auto it = f.glyphs.find(index); it != f.glyphs.end())
        return it->second;
    Glyph& g = f.glyphs[index];
    FT_Face face = f.face;
    FT_Activate_Size(f.size);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0)
        return g;
    FT_GlyphSlot slot = face->glyph;
    // Text keeps its designed width: pens move by the unhinted advance and each glyph starts on
    // the pixel its pen position falls in; only the pictures are hinted (for one-bit output).
    long advance = slot->linearHoriAdvance >> 10;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (f.oblique) {
            // A shear of about 12 degrees about the baseline.
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if (f.embolden) {
            const FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
            if (FT_Outline_Embolden(&slot->outline, strength) == 0)
                advance += strength;
        }
    }
    g.advance = advance;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
        return g;
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(bm.width);
    g.rows = int(bm.rows);
    g.coverage.assign(std::size_t(g.width) * std::size_t(g.rows), 0);
    for (int y = 0; y < g.rows; ++y) {
        const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
            const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                                                                : row[x] >= 128;
            if (on)
                g.coverage[std::size_t(y) * std::size_t(g.width) + std::size_t(x)] = 255;
        }
    }
    return g;
}

int FreeTypeRasterizer::TextWidth(int font, const char32_t* text, std::size_t length) {
    OpenedFont* f = Find(font);
    if (!f)
        return 0;
    long width = 0;
    for (std::size_t i = 0; i < length; ++i)
        width += GlyphOf(*f, GlyphIndex(*f, text[i])).advance;
    return ToPixels(RoundPixels(width));
}

TextMask FreeTypeRasterizer::RenderText(int font, const char32_t* text, std::size_t length) {
    TextMask mask;
    OpenedFont* f = Find(font);
    if (!f || length == 0)
        return mask;
    mask.advance = TextWidth(font, text, length);
    // Room on both sides and above and below for overhangs (italics, accents).
    const int pad = std::max(2, f->request.pixelSize / 2);
    mask.originX = pad;
    mask.baseline = pad + f->metrics.ascent;
    mask.width = mask.advance + 2 * pad;
    mask.height = f->metrics.ascent + f->metrics.descent + 2 * pad;
    mask.coverage.assign(std::size_t(mask.width) * std::size_t(mask.height), 0);
    auto set = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < mask.width && y < mask.height)
            mask.coverage[std::size_t(y) * std::size_t(mask.width) + std::size_t(x)] = 255;
    };
    long pen = 0; // 26.6, from the origin
    for (std::size_t i = 0; i < length; ++i) {
        const Glyph& g = GlyphOf(*f, GlyphIndex(*f, text[i]));
        const int at = mask.originX + ToPixels(pen);
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x)
                if (g.coverage[std::size_t(y) * std::size_t(g.width) + std::size_t(x)])
                    set(at + g.left + x, mask.baseline - g.top + y);
        pen += g.advance;
    }
    // Underline and strike-out run the whole advance.
    const int thickness = ToPixels(f->lineThickness);
    auto rule = [&](int top) {
        for (int y = top; y < top + thickness; ++y)
            for (int x = mask.originX; x < mask.originX + mask.advance; ++x)
                set(x, y);
    };
    if (f->request.underline)
        rule(mask.baseline + ToPixels(f->underlinePosition) - thickness / 2);
    if (f->request.strikeOut)
        rule(mask.baseline - ToPixels(RoundPixels(f->metrics.ascent * 64L / 3)) - thickness / 2);
    return mask;
}

} // namespace

Rasterizer& BuiltInRasterizer() {
    static FreeTypeRasterizer rasterizer;
    return rasterizer;
}

} // namespace raster
