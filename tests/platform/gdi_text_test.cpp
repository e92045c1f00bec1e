#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/gdi/charsets.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/rasterizer.h"
#include "tests/platform/gdi_test_support.h"

namespace {

constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Black = RGB(0, 0, 0);

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // inclusive
};

Box InkBox(const Pixels& ink) {
    Box b;
    for (auto [x, y] : ink) {
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
    }
    return b;
}

HFONT SymbolFont() {
    return CreateFont(0, 0, 0, 0, 400, 0, 0, 0, SYMBOL_CHARSET, OUT_TT_PRECIS, CLIP_TT_ALWAYS,
                      PROOF_QUALITY, 4, "Symbol");
}

} // namespace

TEST(Text, BaselineCentredTextIsCentredOnXWithItsBaselineOnY) {
    Canvas canvas(100, 60);
    SelectObject(canvas.dc, GetStockObject(ANSI_VAR_FONT));
    SetBkMode(canvas.dc, TRANSPARENT);
    SetTextColor(canvas.dc, Green);
    SetTextAlign(canvas.dc, TA_BASELINE | TA_CENTER);
    TextOut(canvas.dc, 50, 30, "HH", 2);
    Pixels ink = canvas.Where(Green);
    ASSERT_FALSE(ink.empty());
    // No antialiasing: every pixel is either the sky or the text colour.
    EXPECT_EQ(canvas.Except(Black), ink);
    Box b = InkBox(ink);
    EXPECT_EQ(b.bottom, 29); // the bottom of H is one row above the baseline
    EXPECT_LE(std::abs((b.left + b.right + 1) - 2 * 50), 2) << b.left << ".." << b.right;
}

TEST(Text, AlignmentPlacesTheCellAroundThePoint) {
    struct Case {
        UINT align;
        int cellLeftFromX; // in units of the text width: 0, -1/2, -1
        int cellTopFromY;  // 0: top; 1: minus ascent; 2: minus the whole height
    };
    const Case cases[] = {{TA_LEFT | TA_TOP, 0, 0},     {TA_CENTER | TA_TOP, 1, 0},
                          {TA_RIGHT | TA_TOP, 2, 0},    {TA_LEFT | TA_BASELINE, 0, 1},
                          {TA_RIGHT | TA_BOTTOM, 2, 2}, {TA_CENTER | TA_BOTTOM, 1, 2}};
    for (const Case& c : cases) {
        Canvas canvas(120, 80);
        SelectObject(canvas.dc, GetStockObject(ANSI_VAR_FONT));
        SetBkMode(canvas.dc, OPAQUE);
        SetBkColor(canvas.dc, RGB(0, 0, 255));
        SetTextColor(canvas.dc, Green);
        SetTextAlign(canvas.dc, c.align);
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(canvas.dc, &tm));
        DWORD extent = GetTextExtent(canvas.dc, "Nox", 3);
        int w = LOWORD(extent);
        EXPECT_EQ(HIWORD(extent), tm.tmHeight);
        TextOut(canvas.dc, 60, 40, "Nox", 3);
        // The opaque background is exactly the cell.
        Box cell = InkBox(canvas.Except(Black));
        int left = 60 - (c.cellLeftFromX == 0 ? 0 : c.cellLeftFromX == 1 ? w / 2 : w);
        int top = 40 - (c.cellTopFromY == 0 ? 0 : c.cellTopFromY == 1 ? tm.tmAscent : tm.tmHeight);
        EXPECT_EQ(cell.left, left) << c.align;
        EXPECT_EQ(cell.right, left + w - 1) << c.align;
        EXPECT_EQ(cell.top, top) << c.align;
        EXPECT_EQ(cell.bottom, top + tm.tmHeight - 1) << c.align;
        EXPECT_FALSE(canvas.Where(Green).empty());
    }
}

TEST(Text, IsUprightInAYUpMapping) {
    Canvas canvas(60, 40);
    canvas.YUp(30, 20);
    SelectObject(canvas.dc, GetStockObject(ANSI_VAR_FONT));
    SetBkMode(canvas.dc, TRANSPARENT);
    SetTextColor(canvas.dc, Green);
    SetTextAlign(canvas.dc, TA_BASELINE);
    TextOut(canvas.dc, 0, 1, "T", 1); // baseline one unit above the centre
    Box b = InkBox(canvas.Where(Green));
    EXPECT_EQ(b.bottom, 18);
    // A T is wider at its top row than at its bottom row.
    int topRow = 0, bottomRow = 0;
    for (int x = 0; x < 60; ++x) {
        topRow += canvas.At(x, b.top) == Green;
        bottomRow += canvas.At(x, b.bottom) == Green;
    }
    EXPECT_GT(topRow, bottomRow);
    // Extents are lengths in logical units, positive whichever way y runs.
    SIZE extent{};
    ASSERT_TRUE(GetTextExtentPoint(canvas.dc, "T", 1, &extent));
    EXPECT_GT(extent.cx, 0);
    EXPECT_GT(extent.cy, 0);
}

TEST(Text, TheSymbolFontDrawsLatinLettersAsGreek) {
    Canvas canvas(40, 30);
    HFONT greek = SymbolFont();
    SelectObject(canvas.dc, greek);
    SetBkMode(canvas.dc, TRANSPARENT);
    SetTextColor(canvas.dc, Green);
    SetTextAlign(canvas.dc, TA_BASELINE);
    TextOut(canvas.dc, 5, 20, "a", 1);
    TEXTMETRIC tm;
    GetTextMetrics(canvas.dc, &tm);
    EXPECT_EQ(tm.tmCharSet, SYMBOL_CHARSET);

    // The same pixels as the font file's glyph for the Symbol code of α (its character map is
    // the Symbol encoding: 'a' is its alpha), and not the Latin letter of the label font.
    raster::FontRequest request;
    request.file = "/usr/share/fonts/opentype/urw-base35/StandardSymbolsPS.otf";
    request.pixelSize = raster::PixelSizeForCellHeight(request.file, tm.tmHeight);
    std::string error;
    raster::Rasterizer* engine = raster::GetRasterizer();
    ASSERT_NE(engine, nullptr);
    int font = engine->OpenFont(request, &error);
    ASSERT_NE(font, 0) << error;
    const char32_t alpha[] = {U'a'};
    raster::TextMask mask = engine->RenderText(font, alpha, 1);
    Pixels expected;
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.coverage[std::size_t(y) * mask.width + x])
                expected.insert({5 + x - mask.originX, 20 + y - mask.baseline});
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(canvas.Where(Green), expected);
    Canvas latin(40, 30);
    SelectObject(latin.dc, GetStockObject(ANSI_VAR_FONT));
    SetTextColor(latin.dc, Green);
    SetBkMode(latin.dc, TRANSPARENT);
    SetTextAlign(latin.dc, TA_BASELINE);
    TextOut(latin.dc, 5, 20, "a", 1);
    EXPECT_NE(latin.Where(Green), expected);

    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(greek);
}

TEST(Text, TheSymbolEncodingMapsTheBayerLettersToGreek) {
    const std::pair<char, char32_t> letters[] = {
        {'a', 0x03B1}, {'b', 0x03B2}, {'g', 0x03B3}, {'d', 0x03B4}, {'e', 0x03B5}, {'z', 0x03B6},
        {'h', 0x03B7}, {'q', 0x03B8}, {'i', 0x03B9}, {'k', 0x03BA}, {'l', 0x03BB}, {'s', 0x03C3},
        {'p', 0x03C0}, {'w', 0x03C9}, {'W', 0x03A9}, {'1', U'1'},   {' ', U' '}};
    for (auto [latin, greek] : letters)
        EXPECT_EQ(SymbolToUnicode(static_cast<unsigned char>(latin), nullptr), greek) << latin;
    EXPECT_EQ(SymbolToUnicode(0xB0, nullptr), U'\u00B0');
    EXPECT_EQ(WindowsToUnicode(0xB0), U'\u00B0'); // degree sign
    EXPECT_EQ(WindowsToUnicode(0xA9), U'\u00A9'); // copyright sign
    EXPECT_EQ(WindowsToUnicode(0x92), U'\u2019');
    EXPECT_EQ(WindowsToUtf8("20\xB0 \xA9"), "20\u00B0 \u00A9");
    EXPECT_EQ(Utf8ToWindows("20\u00B0 \u00A9 \u03B1"), "20\xB0 \xA9 ?");
}

TEST(Text, FontsKeepTheRequestedCellHeight) {
    struct Case {
        HGDIOBJ font;
        int height;
    };
    HFONT title =
        CreateFont(25, 12, 0, 0, 900, 1, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                   PROOF_QUALITY, VARIABLE_PITCH | FF_ROMAN, "Times New Roman");
    const Case cases[] = {
        {GetStockObject(ANSI_VAR_FONT), 13}, {GetStockObject(SYSTEM_FONT), 16}, {title, 25}};
    Canvas canvas(200, 40);
    for (const Case& c : cases) {
        SelectObject(canvas.dc, c.font);
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(canvas.dc, &tm));
        EXPECT_LE(tm.tmHeight, c.height);
        EXPECT_GE(tm.tmHeight, c.height - 1);
    }
    SelectObject(canvas.dc, title);
    TEXTMETRIC tm;
    GetTextMetrics(canvas.dc, &tm);
    EXPECT_NEAR(tm.tmAveCharWidth, 12, 2);
    char face[LF_FACESIZE];
    GetTextFace(canvas.dc, LF_FACESIZE, face);
    EXPECT_STREQ(face, "Times New Roman");
    SetTextColor(canvas.dc, Green);
    TextOut(canvas.dc, 10, 5, "Noxtel", 6);
    EXPECT_FALSE(canvas.Where(Green).empty());
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(title);
}

TEST(Text, LengthsCountBytesAndAnEmptyTextDrawsNothing) {
    Canvas canvas(60, 30);
    SelectObject(canvas.dc, GetStockObject(ANSI_VAR_FONT));
    EXPECT_EQ(LOWORD(GetTextExtent(canvas.dc, "Vega, more", 4)),
              LOWORD(GetTextExtent(canvas.dc, "Vega", 4)));
    EXPECT_EQ(LOWORD(GetTextExtent(canvas.dc, "", 0)), 0);
    EXPECT_GT(LOWORD(GetTextExtent(canvas.dc, "20\xB0", 3)),
              LOWORD(GetTextExtent(canvas.dc, "20", 2)));
    TextOut(canvas.dc, 5, 5, "x", 0);
    EXPECT_TRUE(canvas.Except(Black).empty());
}

TEST(Text, ClippedTextKeepsExactlyTheInkInsideTheClip) {
    // Each text drawn once with a clip rectangle and once without: the clipped canvas has the
    // unclipped ink that falls inside the rectangle, and nothing else.
    const RECT clip{10, 4, 30, 14};
    const int xs[] = {-40, -6, 5, 12, 25, 29, 30, 60};
    const int ys[] = {-12, 2, 8, 13, 30};
    for (int x : xs) {
        for (int y : ys) {
            Canvas clipped(40, 20), whole(40, 20);
            for (Canvas* c : {&clipped, &whole}) {
                SelectObject(c->dc, GetStockObject(ANSI_VAR_FONT));
                SetBkMode(c->dc, TRANSPARENT);
                SetTextColor(c->dc, Green);
            }
            SetDCClipRect(clipped.dc, &clip);
            TextOut(clipped.dc, x, y, "Nox W", 5);
            TextOut(whole.dc, x, y, "Nox W", 5);
            Pixels expected;
            for (auto [px, py] : whole.Where(Green))
                if (px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom)
                    expected.insert({px, py});
            EXPECT_EQ(clipped.Where(Green), expected) << x << "," << y;
        }
    }
}
