// noxsky render as SVG and PDF: the same chart as the PNG, its pixel runs where the PNG has
// those colours, its lines through the PNG's line pixels, its labels as text that can be read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

#include "tests/support/noxsky.h"

namespace {

constexpr const char* kChart = "render --size 160x120 --layers all --date 2024-01-15 --time 21:30 "
                               "--place 13.4,52.5 --view 85,5,30";

struct Files {
    std::string base = testing::TempDir() + "noxsky_vector_" + std::to_string(getpid());
    std::string png = base + ".png", svg = base + ".svg", pdf = base + ".pdf";
    ~Files() {
        for (const std::string* f : {&png, &svg, &pdf})
            std::remove(f->c_str());
    }
};

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

unsigned Hex(const std::string& rgb) {
    return unsigned(std::stoul(rgb.substr(1), nullptr, 16));
}

TEST(NoxskyRenderVector, TheSvgHasThePngsPixelsLinesAndLabels) {
    Files f;
    ASSERT_EQ(Noxsky(Words(kChart, {"--output", f.png})).Status, 0);
    const ProgramRun run = Noxsky(Words(kChart, {"--output", f.svg}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const QImage png(QString::fromStdString(f.png));
    ASSERT_EQ(png.size(), QSize(160, 120));
    const std::string svg = Read(f.svg);
    ASSERT_EQ(svg.rfind("<?xml", 0), 0u);
    EXPECT_NE(svg.find("viewBox=\"0 0 160 120\""), std::string::npos);

    // Runs of pixels, painted in the recorded order (later ones over earlier ones), give the
    // PNG's colours: the stars, pictures and markers (the runs that are not the black erase,
    // which lines and texts are drawn over afterwards); a shifted or misread chart would
    // agree almost nowhere.
    const std::regex path("<path fill=\"(#[0-9a-f]{6})\" d=\"([^\"]*)\"/>");
    const std::regex run_("M(-?\\d+) (-?\\d+)h(\\d+)v1");
    std::map<std::pair<int, int>, unsigned> painted;
    for (std::sregex_iterator p(svg.begin(), svg.end(), path), end; p != end; ++p) {
        const unsigned color = Hex((*p)[1]);
        const std::string d = (*p)[2];
        for (std::sregex_iterator r(d.begin(), d.end(), run_); r != end; ++r) {
            const int x = std::stoi((*r)[1]), y = std::stoi((*r)[2]), n = std::stoi((*r)[3]);
            for (int i = 0; i < n; ++i)
                painted[{x + i, y}] = color;
        }
    }
    int drawn = 0, same = 0;
    for (const auto& [at, color] : painted) {
        if (color == 0)
            continue;
        ++drawn;
        same += (png.pixel(at.first, at.second) & 0xFFFFFF) == color;
    }
    EXPECT_GT(drawn, 300);
    EXPECT_GT(same, drawn * 9 / 10) << same << " of " << drawn; // the rest under labels

    // Lines: their first pixel (the start is drawn, the end is not) has the line's colour,
    // again except where something was drawn over it.
    const std::regex line("<path d=\"M(-?[\\d.]+) (-?[\\d.]+)L[^\"]*\" fill=\"none\" "
                          "stroke=\"(#[0-9a-f]{6})\"");
    int lines = 0, onPixel = 0;
    for (std::sregex_iterator l(svg.begin(), svg.end(), line), end; l != end; ++l) {
        const int x = int(std::stod((*l)[1])), y = int(std::stod((*l)[2]));
        if (x < 0 || y < 0 || x >= 160 || y >= 120)
            continue;
        ++lines;
        onPixel += (png.pixel(x, y) & 0xFFFFFF) == Hex((*l)[3]);
    }
    EXPECT_GT(lines, 20);
    EXPECT_GT(onPixel, lines * 9 / 10) << onPixel << " of " << lines;

    // The labels are text: a grid label, a planet's and a star's name after its Greek letter.
    EXPECT_NE(svg.find(">-30°</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Jup</text>"), std::string::npos);
    EXPECT_NE(svg.find(">α</text>"), std::string::npos);
    EXPECT_NE(svg.find("> Ori, Rigel</text>"), std::string::npos);
}

TEST(NoxskyRenderVector, ThePdfOpensAndItsLabelsReadAsText) {
    Files f;
    const ProgramRun run = Noxsky(Words(kChart, {"--output", f.pdf}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const ProgramRun text = RunProgram("/usr/bin/pdftotext", {f.pdf, "-"});
    ASSERT_EQ(text.Status, 0) << text.Err;
    EXPECT_NE(text.Out.find("Ori, Rigel"), std::string::npos) << text.Out;
    EXPECT_NE(text.Out.find("α"), std::string::npos) << text.Out;
    const ProgramRun info = RunProgram("/usr/bin/pdfinfo", {f.pdf});
    ASSERT_EQ(info.Status, 0) << info.Err;
    EXPECT_NE(info.Out.find("160 x 120 pts"), std::string::npos) << info.Out;
}

TEST(NoxskyRenderVector, TheFormatFollowsTheExtensionUnlessItIsGiven) {
    Files f;
    ASSERT_EQ(Noxsky(Words(kChart, {"--output", f.png, "--format", "svg"})).Status, 0);
    EXPECT_EQ(Read(f.png).rfind("<?xml", 0), 0u);
    ASSERT_EQ(Noxsky(Words(kChart, {"--output", f.svg, "--format", "png"})).Status, 0);
    EXPECT_EQ(Read(f.svg).substr(1, 3), "PNG");
    EXPECT_EQ(Noxsky(Words(kChart, {"--output", f.svg, "--format", "gif"})).Status, 2);
    EXPECT_EQ(Noxsky(Words(kChart, {"--output", f.svg, "--window"})).Status, 2);
    // An extension of a format render does not write is refused, the formats listed, and no
    // file is written; without an extension the chart is a PNG.
    const std::string jpg = f.base + ".jpg";
    const ProgramRun refused = Noxsky(Words(kChart, {"--output", jpg}));
    EXPECT_EQ(refused.Status, 2);
    EXPECT_NE(refused.Err.find("render writes PNG, SVG or PDF (.png, .svg or .pdf), not .jpg"),
              std::string::npos)
        << refused.Err;
    EXPECT_FALSE(std::ifstream(jpg));
    ASSERT_EQ(Noxsky(Words(kChart, {"--output", f.base})).Status, 0);
    EXPECT_EQ(Read(f.base).substr(1, 3), "PNG");
    std::remove(f.base.c_str());
}

// Without the font files of its labels render fails and says which file is missing, rather than
// drawing a chart without names. The fonts are hidden in a mount namespace of the run's own
// (which needs root; elsewhere the case is skipped).
TEST(NoxskyRenderVector, AMissingFontFileIsAFailure) {
    Files f;
    const std::string hide = "mount --bind " + testing::TempDir() +
                             " /usr/share/fonts/truetype/dejavu && exec " + NOXSKY_PATH +
                             " render --output " + f.png;
    const ProgramRun run = RunProgram("/usr/bin/unshare", {"-m", "sh", "-c", hide});
    if (run.Status != 1 && run.Err.find("DejaVuSans.ttf") == std::string::npos)
        GTEST_SKIP() << "no mount namespace here: " << run.Err;
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("noxsky: error: render: cannot read the font file "
                           "'/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'"),
              std::string::npos)
        << run.Err;
    EXPECT_EQ(run.Err.find("tools/"), std::string::npos) << run.Err;
    EXPECT_FALSE(std::ifstream(f.png));
}

// The chart for paper: a white sky, the stars black, greys and dark colours only, the same
// labels as text in its PDF; the screen style given or not is the same chart.
TEST(NoxskyRenderVector, ThePrintStyleIsDarkOnWhiteInEveryFormat) {
    Files f;
    constexpr const char* kPrint = "render --size 640x480 --layers all --date 2024-03-15 "
                                   "--time 21:00 --place -70.4,-24.6 --view 75,12,30 "
                                   "--style print";
    ASSERT_EQ(Noxsky(Words(kPrint, {"--output", f.png})).Status, 0);
    const QImage png = QImage(QString::fromStdString(f.png)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(png.size(), QSize(640, 480));
    int white = 0, black = 0, coloured = 0;
    for (int y = 0; y < png.height(); ++y) {
        for (int x = 0; x < png.width(); ++x) {
            const QRgb p = png.pixel(x, y);
            white += p == qRgb(255, 255, 255);
            black += p == qRgb(0, 0, 0);
            // Everything but the white sky is a grey or a dark colour, which print.
            const bool grey = qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
            coloured += !grey && std::max({qRed(p), qGreen(p), qBlue(p)}) > 128;
        }
    }
    EXPECT_GT(white, 640 * 480 * 8 / 10);
    EXPECT_GT(black, 1000); // the stars and the names
    EXPECT_EQ(coloured, 0);
    // Betelgeuse, of class 0, is a black cross-shaped dot at its pixel of the screen chart.
    const ProgramRun where =
        Noxsky({"find", "Betelgeuse", "--tsv", "--view", "75,12,30", "--size", "640x480"});
    ASSERT_EQ(where.Status, 0) << where.Err;
    const std::string row = where.Out.substr(where.Out.find('\n') + 1);
    const std::size_t yTab = row.rfind('\t'), xTab = row.rfind('\t', yTab - 1);
    const int sx = std::stoi(row.substr(xTab + 1)), sy = std::stoi(row.substr(yTab + 1));
    for (const auto& [dx, dy] : {std::pair{0, 0}, {3, 0}, {-3, 0}, {0, 3}, {0, -3}, {1, 1}})
        EXPECT_EQ(png.pixel(sx + dx, sy + dy), qRgb(0, 0, 0)) << sx + dx << "," << sy + dy;

    ASSERT_EQ(Noxsky(Words(kPrint, {"--output", f.pdf})).Status, 0);
    const ProgramRun text = RunProgram("/usr/bin/pdftotext", {f.pdf, "-"});
    ASSERT_EQ(text.Status, 0) << text.Err;
    for (const char* label : {"Ori, Betelgeize", "Tau, Aldebaran", "Moon", "6h"})
        EXPECT_NE(text.Out.find(label), std::string::npos) << label << " in " << text.Out;
    ASSERT_EQ(Noxsky(Words(kPrint, {"--output", f.svg})).Status, 0);
    const std::string svg = Read(f.svg);
    EXPECT_NE(svg.find("fill=\"#ffffff\""), std::string::npos);
    EXPECT_NE(svg.find(">Moon</text>"), std::string::npos);

    ASSERT_EQ(Noxsky(Words(kChart, {"--output", f.png})).Status, 0);
    ASSERT_EQ(
        Noxsky(Words(kChart, {"--output", f.svg, "--format", "png", "--style", "screen"})).Status,
        0);
    EXPECT_EQ(Read(f.png), Read(f.svg));
    EXPECT_EQ(Noxsky(Words(kChart, {"--output", f.png, "--style", "paper"})).Status, 2);
}

} // namespace
