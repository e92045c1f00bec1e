// Qt's font engine and PNG writer behind the drawing layer's Rasterizer: fonts are loaded from
// the exact files the drawing layer names (no guessing by family), glyphs are drawn without
// antialiasing. It needs the Qt application, which StartQtApplication makes before it installs
// this rasterizer.
#include "platform/gdi/rasterizer.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cmath>
#include <map>
#include <memory>

#include "platform/host/host_internal.h"

namespace host {
namespace {

using raster::FontMetrics;
using raster::FontRequest;
using raster::TextMask;

struct OpenedFont {
    QFont font;
    FontMetrics metrics;
};

struct Fonts {
    std::map<std::string, QString> families; // file -> family
    std::vector<std::unique_ptr<OpenedFont>> opened;
    std::map<std::tuple<std::string, int, int, bool, bool, bool, bool>, int> byKey;
};

Fonts& TheFonts() {
    static Fonts fonts;
    return fonts;
}

QString FamilyOf(const std::string& file, std::string* error) {
    Fonts& f = TheFonts();
    if (auto it = f.families.find(file); it != f.families.end())
        return it->second;
    int id = QFontDatabase::addApplicationFont(QString::fromStdString(file));
    QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        if (error)
            *error = "cannot load the font file " + file +
                     " (is its Debian package installed? see tools/debian-packages.txt)";
        return QString();
    }
    f.families.emplace(file, families.front());
    return families.front();
}

QString ToQString(const char32_t* text, std::size_t length) {
    return QString::fromUcs4(text, qsizetype(length));
}

class Qt6Rasterizer final : public raster::Rasterizer {
  public:
    int OpenFont(const FontRequest& request, std::string* error) override;
    FontMetrics Metrics(int font) override;
    bool HasGlyph(int font, char32_t codePoint) override;
    int TextWidth(int font, const char32_t* text, std::size_t length) override;
    TextMask RenderText(int font, const char32_t* text, std::size_t length) override;
    bool WritePng(const std::uint32_t* pixels, int width, int height, const std::string& path,
                  std::string* error) override;
};

} // namespace

raster::Rasterizer& QtRasterizer() {
    static Qt6Rasterizer rasterizer;
    return rasterizer;
}

int Qt6Rasterizer::OpenFont(const FontRequest& request, std::string* error) {
    Fonts& f = TheFonts();
    auto key = std::make_tuple(request.file, request.pixelSize, request.stretch, request.bold,
                               request.italic, request.underline, request.strikeOut);
    if (auto it = f.byKey.find(key); it != f.byKey.end())
        return it->second;
    QString family = FamilyOf(request.file, error);
    if (family.isEmpty())
        return 0;
    auto opened = std::make_unique<OpenedFont>();
    QFont& font = opened->font;
    font.setFamily(family);
    font.setPixelSize(std::max(1, request.pixelSize));
    font.setStretch(std::clamp(request.stretch, 1, 4000));
    font.setWeight(request.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(request.italic);
    font.setUnderline(request.underline);
    font.setStrikeOut(request.strikeOut);
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    if (!QFontInfo(font).family().startsWith(family)) { // may carry a foundry: "X [urw]"
        if (error)
            *error = "the font " + family.toStdString() + " from " + request.file +
                     " was replaced by " + QFontInfo(font).family().toStdString();
        return 0;
    }
    QFontMetrics fm(font);
    opened->metrics.ascent = fm.ascent();
    opened->metrics.descent = fm.descent();
    opened->metrics.averageWidth = fm.averageCharWidth();
    opened->metrics.maxWidth = fm.maxWidth();
    opened->metrics.family = family.toStdString();
    f.opened.push_back(std::move(opened));
    int handle = int(f.opened.size());
    f.byKey.emplace(key, handle);
    return handle;
}

FontMetrics Qt6Rasterizer::Metrics(int font) {
    Fonts& f = TheFonts();
    if (font < 1 || font > int(f.opened.size()))
        return {};
    return f.opened[font - 1]->metrics;
}

bool Qt6Rasterizer::HasGlyph(int font, char32_t codePoint) {
    Fonts& f = TheFonts();
    if (font < 1 || font > int(f.opened.size()))
        return false;
    return QFontMetrics(f.opened[font - 1]->font).inFontUcs4(uint(codePoint));
}

int Qt6Rasterizer::TextWidth(int font, const char32_t* text, std::size_t length) {
    Fonts& f = TheFonts();
    if (font < 1 || font > int(f.opened.size()) || length == 0)
        return 0;
    return QFontMetrics(f.opened[font - 1]->font).horizontalAdvance(ToQString(text, length));
}

TextMask Qt6Rasterizer::RenderText(int font, const char32_t* text, std::size_t length) {
    TextMask mask;
    Fonts& f = TheFonts();
    if (font < 1 || font > int(f.opened.size()) || length == 0)
        return mask;
    const OpenedFont& of = *f.opened[font - 1];
    QString s = ToQString(text, length);
    QFontMetrics fm(of.font);
    mask.advance = fm.horizontalAdvance(s);
    // Room on both sides and above and below for overhangs (italics, accents).
    int pad = std::max(2, of.font.pixelSize() / 2);
    mask.originX = pad;
    mask.baseline = pad + of.metrics.ascent;
    mask.width = mask.advance + 2 * pad;
    mask.height = of.metrics.ascent + of.metrics.descent + 2 * pad;
    QImage image(mask.width, mask.height, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setFont(of.font);
        painter.setPen(Qt::white);
        painter.drawText(QPoint(mask.originX, mask.baseline), s);
    }
    mask.coverage.resize(std::size_t(mask.width) * mask.height);
    for (int y = 0; y < mask.height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < mask.width; ++x)
            mask.coverage[std::size_t(y) * mask.width + x] = qGreen(row[x]) >= 128 ? 255 : 0;
    }
    return mask;
}

bool Qt6Rasterizer::WritePng(const std::uint32_t* pixels, int width, int height,
                             const std::string& path, std::string* error) {
    if (width <= 0 || height <= 0) {
        if (error)
            *error = "cannot write an empty picture to " + path;
        return false;
    }
    QImage image(reinterpret_cast<const uchar*>(pixels), width, height, width * 4,
                 QImage::Format_RGB32);
    if (!image.save(QString::fromStdString(path), "PNG")) {
        if (error)
            *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace host
