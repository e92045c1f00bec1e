// Fonts and text. A logical font request is matched to one of a few font files from Debian
// packages, always by path (never by asking fontconfig for a family):
//   - "Symbol" or SYMBOL_CHARSET: Standard Symbols PS (fonts-urw-base35); bytes go through the
//     Symbol encoding, so 'a' draws α;
//   - "Times New Roman", "Tms Rmn" or the roman family: Nimbus Roman (fonts-urw-base35), in the
//     weight and slant asked for;
//   - fixed pitch ("Courier", "Terminal", ...): DejaVu Sans Mono (fonts-dejavu-core);
//   - everything else, the stock system and variable fonts among them: DejaVu Sans.
// Glyphs come from the drawing layer's rasterizer (platform/gdi/rasterizer.h), without
// antialiasing.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/gdi/charsets.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/rasterizer.h"

using namespace gdi_detail;

namespace {

constexpr const char* UrwDir = "/usr/share/fonts/opentype/urw-base35/";
constexpr const char* DejaVuDir = "/usr/share/fonts/truetype/dejavu/";

// The cell height (ascent + descent) of a request for height 0.
constexpr int DefaultCellHeight = 13;

std::string Lower(const char* s) {
    std::string out;
    for (; *s; ++s)
        out += AsciiLower(*s);
    return out;
}

struct Choice {
    std::string file;
    bool bold = false;   // ask the rasterizer to embolden (no bold file of this face)
    bool italic = false; // ask the rasterizer to slant (no italic file of this face)
    bool symbol = false;
};

Choice Match(const LOGFONT& lf) {
    std::string face = Lower(lf.lfFaceName);
    bool bold = lf.lfWeight >= FW_SEMIBOLD;
    bool italic = lf.lfItalic != 0;
    Choice c;
    if (face == "symbol" || lf.lfCharSet == SYMBOL_CHARSET) {
        c.file = std::string(UrwDir) + "StandardSymbolsPS.otf";
        c.symbol = true;
        c.bold = bold;
        c.italic = italic;
        return c;
    }
    bool roman = face == "times new roman" || face == "tms rmn" || face == "times" ||
                 (face.empty() && (lf.lfPitchAndFamily & 0xF0) == FF_ROMAN);
    if (roman) {
        const char* style = bold && italic ? "BoldItalic"
                            : bold         ? "Bold"
                            : italic       ? "Italic"
                                           : "Regular";
        c.file = std::string(UrwDir) + "NimbusRoman-" + style + ".otf";
        c.bold = bold;
        c.italic = italic;
        return c;
    }
    bool fixed = (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || face == "courier" ||
                 face == "courier new" || face == "terminal" || face == "fixedsys";
    std::string base = fixed ? "DejaVuSansMono" : "DejaVuSans";
    c.file = std::string(DejaVuDir) + base + (bold ? "-Bold" : "") + ".ttf";
    c.bold = bold;
    c.italic = italic;
    return c;
}

void ReportOnce(const std::string& message) {
    static std::map<std::string, bool> told;
    if (!told[message]) {
        told[message] = true;
        gdi_detail::ReportProblem(message);
    }
}

// Opens the rasterizer's font for a logical font once; 0 when no font file could be loaded.
int Realize(Font& font) {
    if (font.raster)
        return font.raster;
    raster::Rasterizer* engine = raster::GetRasterizer();
    const LOGFONT& lf = font.log;
    Choice c = Match(lf);
    raster::FontRequest request;
    request.file = c.file;
    request.bold = c.bold;
    request.italic = c.italic;
    request.underline = lf.lfUnderline != 0;
    request.strikeOut = lf.lfStrikeOut != 0;
    int h = lf.lfHeight == 0 ? DefaultCellHeight : lf.lfHeight;
    request.pixelSize = h < 0 ? -h : raster::PixelSizeForCellHeight(c.file, h);
    std::string error;
    if (lf.lfWidth > 0) {
        int natural = engine->OpenFont(request, &error);
        int average = natural ? engine->Metrics(natural).averageWidth : 0;
        if (average > 0)
            request.stretch = std::max(1, lf.lfWidth * 100 / average);
    }
    int handle = engine->OpenFont(request, &error);
    if (!handle) {
        ReportOnce(error);
        return 0;
    }
    font.raster = handle;
    font.emPixels = request.pixelSize;
    font.symbol = c.symbol;
    // A symbol font either carries the Symbol encoding in its own character map (byte 'a' is
    // its alpha, as in Standard Symbols PS) or is a Unicode font with the Greek letters.
    font.symbolByBytes = c.symbol && !engine->HasGlyph(handle, 0x03B1);
    return handle;
}

// The rasterizer of a realized font (there is one once Realize answered a handle).
raster::Rasterizer& Engine() {
    return *raster::GetRasterizer();
}

Font* CurrentFont(DeviceContext& dc) {
    return dc.state.font ? dc.state.font : StockFont(SYSTEM_FONT);
}

std::u32string Decode(const Font& font, int raster, const char* text, int length) {
    std::u32string out;
    out.reserve(std::size_t(std::max(length, 0)));
    for (int i = 0; i < length; ++i) {
        auto b = static_cast<unsigned char>(text[i]);
        if (!font.symbol) {
            out += WindowsToUnicode(b);
            continue;
        }
        if (font.symbolByBytes) {
            out += char32_t(b);
            continue;
        }
        char32_t alternate = 0;
        char32_t code = SymbolToUnicode(b, &alternate);
        if (alternate && !Engine().HasGlyph(raster, code) && Engine().HasGlyph(raster, alternate))
            code = alternate;
        out += code;
    }
    return out;
}

// A rendered text and its ink as runs of pixels along the mask's rows.
struct RenderedText {
    raster::TextMask mask;
    struct Run {
        int y, x0, x1; // mask row; columns x0 .. x1 - 1
    };
    std::vector<Run> runs;
};

struct TextKey {
    int font;
    std::u32string text;
    bool operator==(const TextKey& o) const { return font == o.font && text == o.text; }
};
struct TextKeyHash {
    std::size_t operator()(const TextKey& k) const {
        return std::hash<std::u32string>()(k.text) * 31u + std::size_t(k.font);
    }
};

// Rendered texts, kept because a map repaints the same labels again and again.
const RenderedText& TextOf(int font, std::u32string text) {
    static std::unordered_map<TextKey, std::unique_ptr<RenderedText>, TextKeyHash> cache;
    TextKey key{font, std::move(text)};
    auto it = cache.find(key);
    if (it != cache.end())
        return *it->second;
    if (cache.size() >= 4096)
        cache.clear();
    auto rendered = std::make_unique<RenderedText>();
    rendered->mask = Engine().RenderText(font, key.text.data(), key.text.size());
    const raster::TextMask& m = rendered->mask;
    for (int y = 0; y < m.height; ++y) {
        const std::uint8_t* row = m.coverage.data() + std::size_t(y) * std::size_t(m.width);
        for (int x = 0; x < m.width;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < m.width && row[x])
                ++x;
            rendered->runs.push_back({y, start, x});
        }
    }
    return *cache.emplace(std::move(key), std::move(rendered)).first->second;
}

} // namespace

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf)
        return nullptr;
    auto* f = new Font;
    f->log = *lf;
    f->log.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(Register(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face) {
    LOGFONT lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight == FW_DONTCARE ? FW_NORMAL : weight;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    if (face)
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc || !tm)
        return FALSE;
    Font* font = CurrentFont(*dc);
    int r = Realize(*font);
    if (!r)
        return FALSE;
    raster::FontMetrics m = Engine().Metrics(r);
    *tm = TEXTMETRIC{};
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmHeight = m.ascent + m.descent;
    tm->tmInternalLeading = std::max(0, tm->tmHeight - font->emPixels);
    tm->tmAveCharWidth = m.averageWidth;
    tm->tmMaxCharWidth = m.maxWidth;
    tm->tmWeight = font->log.lfWeight;
    tm->tmItalic = font->log.lfItalic;
    tm->tmUnderlined = font->log.lfUnderline;
    tm->tmStruckOut = font->log.lfStrikeOut;
    tm->tmPitchAndFamily = font->log.lfPitchAndFamily;
    tm->tmCharSet = font->symbol ? SYMBOL_CHARSET : font->log.lfCharSet;
    return TRUE;
}

int GetTextFace(HDC hdc, int bytes, char* face) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc || !face || bytes <= 0)
        return 0;
    std::strncpy(face, CurrentFont(*dc)->log.lfFaceName, std::size_t(bytes - 1));
    face[bytes - 1] = '\0';
    return int(std::strlen(face));
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int length, SIZE* size) {
    DeviceContext* dc = AsDC(hdc);
    if (!dc || !size || (length > 0 && !text))
        return FALSE;
    Font* font = CurrentFont(*dc);
    int r = Realize(*font);
    if (!r)
        return FALSE;
    std::u32string u = Decode(*font, r, text, std::max(length, 0));
    int w = Engine().TextWidth(r, u.data(), u.size());
    raster::FontMetrics m = Engine().Metrics(r);
    // The extent is in logical units.
    POINT l0 = ToLogical(dc->state, 0, 0), l1 = ToLogical(dc->state, w, m.ascent + m.descent);
    size->cx = std::abs(l1.x - l0.x);
    size->cy = std::abs(l1.y - l0.y);
    return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int length) {
    SIZE s{};
    if (!GetTextExtentPoint(hdc, text, length, &s))
        return 0;
    return MAKELONG(WORD(s.cx), WORD(s.cy));
}

bool gdi_detail::LayOutText(DeviceContext& dc, int x, int y, const char* text, int length,
                            TextLayout& out) {
    Font* font = CurrentFont(dc);
    int r = Realize(*font);
    if (!r)
        return false;
    const DCState& s = dc.state;
    const bool updateCP = s.textAlign & TA_UPDATECP;
    const POINT at = updateCP ? s.position : POINT{x, y};
    const POINT d = ToDevice(s, at.x, at.y);
    const RenderedText& rendered = TextOf(r, Decode(*font, r, text, length));
    raster::FontMetrics m = Engine().Metrics(r);
    const int w = rendered.mask.advance;
    out.font = font;
    out.glyphs = &rendered;
    out.advance = w;
    out.ascent = m.ascent;
    out.descent = m.descent;
    out.family = std::move(m.family);
    out.left = d.x;
    switch (s.textAlign & TA_CENTER) {
    case TA_CENTER:
        out.left = d.x - w / 2;
        break;
    case TA_RIGHT:
        out.left = d.x - w;
        break;
    default:
        break;
    }
    out.baseline = d.y + m.ascent;
    switch (s.textAlign & TA_BASELINE) {
    case TA_BASELINE:
        out.baseline = d.y;
        break;
    case TA_BOTTOM:
        out.baseline = d.y - m.descent;
        break;
    default:
        break;
    }
    out.nextX = s.position.x;
    if (updateCP) {
        const int advance = (s.textAlign & TA_CENTER) == TA_CENTER  ? 0
                            : (s.textAlign & TA_CENTER) == TA_RIGHT ? -w
                                                                    : w;
        out.nextX = ToLogical(s, d.x + advance, d.y).x;
    }
    return true;
}

void gdi_detail::PaintTextBackground(DeviceContext& dc, const TextLayout& layout) {
    Framebuffer* f = dc.Surface();
    if (!f)
        return;
    const Clip clip = ClipOf(dc);
    const int ox = dc.deviceOrigin.x, oy = dc.deviceOrigin.y;
    const std::uint32_t bk = SolidPixel(dc.state.bkColor);
    for (int yy = layout.baseline - layout.ascent; yy < layout.baseline + layout.descent; ++yy)
        for (int xx = layout.left; xx < layout.left + layout.advance; ++xx)
            if (clip.Allows(xx + ox, yy + oy))
                f->setPixel(xx + ox, yy + oy, bk);
}

void gdi_detail::PaintTextInk(DeviceContext& dc, const TextLayout& layout) {
    Framebuffer* f = dc.Surface();
    if (!f)
        return;
    const auto& rendered = *static_cast<const RenderedText*>(layout.glyphs);
    const raster::TextMask& mask = rendered.mask;
    const Clip clip = ClipOf(dc);
    const int ox = dc.deviceOrigin.x, oy = dc.deviceOrigin.y;
    const std::uint32_t ink = SolidPixel(dc.state.textColor);
    const bool oneRect = !clip.rects || clip.rects->size() == 1;
    for (const RenderedText::Run& run : rendered.runs) {
        const int fy = layout.baseline + (run.y - mask.baseline) + oy;
        if (fy < clip.bounds.top || fy >= clip.bounds.bottom)
            continue;
        const int x0 = layout.left + (run.x0 - mask.originX) + ox;
        const int x1 = layout.left + (run.x1 - mask.originX) + ox;
        if (oneRect) {
            const int from = std::max(x0, int(clip.bounds.left));
            const int to = std::min(x1, int(clip.bounds.right));
            if (from < to)
                f->fillSpan(fy, from, to, ink);
            continue;
        }
        for (int fx = x0; fx < x1; ++fx)
            if (clip.Allows(fx, fy))
                f->setPixel(fx, fy, ink);
    }
}

BOOL gdi_detail::RasterTextOut(DeviceContext* dc, int x, int y, LPCSTR text, int length) {
    if (!dc || (length > 0 && !text))
        return FALSE;
    if (!dc->Surface() || length <= 0)
        return TRUE;
    TextLayout layout;
    if (!LayOutText(*dc, x, y, text, length, layout))
        return FALSE;
    if (dc->state.bkMode == OPAQUE)
        PaintTextBackground(*dc, layout);
    PaintTextInk(*dc, layout);
    if (dc->state.textAlign & TA_UPDATECP)
        dc->state.position.x = layout.nextX;
    return TRUE;
}

bool GetFontFile(HFONT handle, std::string* file, int* emPixels) {
    Font* font = AsFont(handle);
    if (!font)
        return false;
    Choice c = Match(font->log);
    int h = font->log.lfHeight == 0 ? DefaultCellHeight : font->log.lfHeight;
    if (file)
        *file = c.file;
    if (emPixels)
        *emPixels = h < 0 ? -h : raster::PixelSizeForCellHeight(c.file, h);
    return true;
}
