// Painting: star dots by class and letter, star names with the Greek letter, deep-sky icons, and
// a paint without erasing that keeps the old picture.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/recording.h"
#include "platform/kernel/kernel.h"
#include "tests/window/main_window_fixture.h"

namespace {

// String identifiers of the test's own names (tests/window/fixture_names.txt).
constexpr std::int16_t kGreekName = 30000; // "@a Lyr, Vega"

constexpr std::uint32_t kWhite = 0xFFFFFF, kYellow = 0xFFFF00, kRed = 0xFF0000, kCyan = 0x00FFFF,
                        kGrey = 0x7F7F7F, kGreen = 0x00FF00;

class PaintTest : public MainWindowTest {
  protected:
    // Replaces the scene's stars by one item and repaints the erased window.
    void PaintOneStar(std::int16_t x, std::int16_t y, int starClass, char letter,
                      std::int16_t number = 1) {
        window_->Stars().FreeAll();
        auto* star = new StarItem;
        star->X = x;
        star->Y = y;
        star->Class = std::int16_t(starClass);
        star->Spectral = letter;
        star->Number = number;
        window_->Stars().Insert(star);
        Repaint();
    }
    void Repaint() {
        InvalidateRect(hwnd_, nullptr, TRUE);
        UpdateWindow(hwnd_);
    }
    // Every lit pixel in device coordinates with its colour.
    std::map<std::pair<int, int>, std::uint32_t> LitPixels() const { return LitPixelsOf(Pixels()); }
    static std::map<std::pair<int, int>, std::uint32_t> LitPixelsOf(const Framebuffer& fb) {
        std::map<std::pair<int, int>, std::uint32_t> lit;
        for (int y = 0; y < fb.height(); ++y)
            for (int x = 0; x < fb.width(); ++x)
                if (fb.pixel(x, y) != 0)
                    lit[{x, y}] = fb.pixel(x, y);
        return lit;
    }
    int Cx() const { return kClientWidth / 2; }
    int Cy() const { return kClientHeight / 2; }
};

TEST_F(PaintTest, BrightAStarLightsExactlyItsTwentyOneWhitePixels) {
    PaintOneStar(0, 0, 0, 'A');
    // Offsets with dy upward, as the dot grows with the class.
    const std::set<std::pair<int, int>> dot = {{0, 0},  {-1, 0}, {1, 0},  {0, 1}, {0, -1}, {-1, -1},
                                               {1, -1}, {-1, 1}, {1, 1},  {2, 2}, {2, -2}, {-2, -2},
                                               {-2, 2}, {0, 2},  {0, -2}, {2, 0}, {-2, 0}, {0, 3},
                                               {0, -3}, {3, 0},  {-3, 0}};
    std::set<std::pair<int, int>> expected;
    for (auto [dx, dy] : dot)
        expected.insert({Cx() + dx, Cy() - dy});
    const auto lit = LitPixels();
    std::set<std::pair<int, int>> got;
    for (auto [position, colour] : lit) {
        got.insert(position);
        EXPECT_EQ(colour, kWhite);
    }
    EXPECT_EQ(got, expected);
}

// A letter of the catalogue as part of a case's name: itself, or what it is.
std::string LetterName(char letter) {
    if (std::isalnum(static_cast<unsigned char>(letter)))
        return std::string(1, letter);
    switch (letter) {
    case ' ':
        return "Space";
    case '?':
        return "QuestionMark";
    case '*':
        return "Asterisk";
    }
    return "Code" + std::to_string(int(static_cast<unsigned char>(letter)));
}

struct DotCase {
    int Class;
    char Letter;
    std::size_t Pixels;
    std::uint32_t Colour;
};
void PrintTo(const DotCase& c, std::ostream* os) {
    *os << "class " << c.Class << " letter '" << c.Letter << "'";
}

class StarDots : public PaintTest, public testing::WithParamInterface<DotCase> {};

TEST_P(StarDots, HaveTheSizeOfTheClassAndTheColourOfTheLetter) {
    const DotCase& c = GetParam();
    PaintOneStar(30, -20, c.Class, c.Letter);
    const auto lit = LitPixels();
    EXPECT_EQ(lit.size(), c.Pixels);
    for (auto [position, colour] : lit)
        EXPECT_EQ(colour, c.Colour);
    EXPECT_EQ(LogicalPixel(30, -20), c.Colour);
}

INSTANTIATE_TEST_SUITE_P(Table, StarDots,
                         testing::Values(DotCase{1, 'B', 21, kWhite}, DotCase{2, 'F', 13, kYellow},
                                         DotCase{3, 'K', 5, kRed}, DotCase{4, 'M', 1, kRed},
                                         DotCase{5, 'G', 1, kYellow}, DotCase{6, 'O', 1, kCyan},
                                         DotCase{7, '?', 1, kGrey}, DotCase{5, 'C', 1, kGrey},
                                         DotCase{5, 'N', 1, kGrey}, DotCase{5, 'W', 1, kGrey},
                                         DotCase{5, ' ', 1, kGrey}),
                         [](const testing::TestParamInfo<DotCase>& info) {
                             return "Class" + std::to_string(info.param.Class) + "Letter" +
                                    LetterName(info.param.Letter);
                         });

TEST_F(PaintTest, NameWithAGreekLetterStandsRightOfTheStarOnABaselineOnePixelUp) {
    window_->State().SetLayer(Layer::Signs, 1);
    PaintOneStar(0, 0, 0, 'A', kGreekName);
    int greekPixels = 0, restPixels = 0;
    int greekBottom = -1, restLeft = kClientWidth;
    for (auto [position, colour] : LitPixels()) {
        const auto [x, y] = position;
        if (std::abs(x - Cx()) <= 3 && std::abs(y - Cy()) <= 3)
            continue; // the dot
        EXPECT_EQ(colour, kGreen) << x << "," << y;
        EXPECT_GE(x, Cx() + 2);
        if (x < Cx() + 12) {
            ++greekPixels;
            greekBottom = std::max(greekBottom, y);
        } else {
            ++restPixels;
            restLeft = std::min(restLeft, x);
        }
    }
    EXPECT_GT(greekPixels, 5);
    EXPECT_GT(restPixels, 30);
    // The baseline is logical y + 1, device row Cy - 1; the alpha sits on it.
    EXPECT_EQ(greekBottom, Cy() - 2);
    // " Lyr, Vega" begins with its space at x + 12.
    EXPECT_GT(restLeft, Cx() + 12);
}

TEST_F(PaintTest, NamesAreDrawnOnlyWithSignsOnAndOnlyForClassesUpToTwo) {
    window_->State().SetLayer(Layer::Signs, 0);
    PaintOneStar(0, 0, 0, 'A', kGreekName);
    EXPECT_EQ(LitPixels().size(), 21u);
    window_->State().SetLayer(Layer::Signs, 1);
    PaintOneStar(0, 0, 3, 'A', kGreekName);
    EXPECT_EQ(LitPixels().size(), 5u);
    PaintOneStar(0, 0, 0, 'A', 1); // a star without a name
    EXPECT_EQ(LitPixels().size(), 21u);
}

TEST_F(PaintTest, PaintAfterARebuildWithoutErasingKeepsTheOldPixels) {
    MutablePixels().setPixel(1, 1, 0xFF00FF);
    window_->RebuildScene(false);
    EXPECT_EQ(Pixels().pixel(1, 1), 0xFF00FFu);
    window_->RebuildScene(true);
    EXPECT_NE(Pixels().pixel(1, 1), 0xFF00FFu);
}

TEST_F(PaintTest, ARecordedPaintLeavesTheSkyErasedAndPlaysAsTheSamePixelsOnce) {
    Repaint();
    const auto painted = LitPixels();
    ASSERT_FALSE(painted.empty()); // the start view's stars

    DisplayList paint;
    window_->RecordNextPaint(&paint);
    Repaint();
    EXPECT_TRUE(LitPixels().empty()); // the erased sky: the paint went into the list
    EXPECT_EQ(paint.Width(), kClientWidth);
    EXPECT_EQ(paint.Height(), kClientHeight);
    EXPECT_EQ(LitPixelsOf(DisplayListPicture(paint)), painted);

    // Only that paint: the next one draws, and leaves the list as it was.
    const std::size_t calls = paint.Calls();
    Repaint();
    EXPECT_EQ(LitPixels(), painted);
    EXPECT_EQ(paint.Calls(), calls);
}

struct IconCase {
    char Kind;
    const char* Picture; // the picture resource drawn for it
};
void PrintTo(const IconCase& c, std::ostream* os) {
    *os << "kind '" << c.Kind << "'";
}

class DeepSkyIcons : public PaintTest, public testing::WithParamInterface<IconCase> {};

TEST_P(DeepSkyIcons, AreTheBitmapOfTheKindAddedOntoTheSky) {
    const IconCase& c = GetParam();
    LayerToggles layers;
    layers[Layer::Messier] = 1;
    window_->ApplyLayerToggles(layers);
    window_->Stars().FreeAll();
    window_->DeepSky()->FreeAll();
    auto* object = new DeepSkyItem;
    object->X = -4;
    object->Y = -4;
    object->Number = 1;
    object->Kind = c.Kind;
    window_->DeepSky()->Insert(object);
    Repaint();

    const OwnedBitmap expected(LoadBitmap(GetProgramInstance(), c.Picture));
    const Framebuffer* icon = GetBitmapFramebuffer(expected.get());
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->width(), 9);
    ASSERT_EQ(icon->height(), 9);
    // The icon covers the logical rectangle from (-4, -4) to (5, 5), whose device rows are those
    // of logical y 5 down to -3 (the rectangle's lower edge row is not part of it, as on the
    // platform). The y-up context turns the picture over: its first stored row is the lowest.
    std::size_t iconLit = 0;
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 9; ++col) {
            iconLit += icon->pixel(col, row) != 0;
            EXPECT_EQ(Pixels().pixel(Cx() - 4 + col, Cy() + 3 - row), icon->pixel(col, row))
                << col << "," << row;
        }
    EXPECT_EQ(LitPixels().size(), iconLit);
}

INSTANTIATE_TEST_SUITE_P(Table, DeepSkyIcons,
                         testing::Values(IconCase{'S', "SPIRAL"}, IconCase{'E', "ELLIPTIC"},
                                         IconCase{'I', "IRREGULAR"}, IconCase{'P', "PLANETAR"},
                                         IconCase{'D', "DIFFUSE"}, IconCase{'R', "SPHERCOMP"},
                                         IconCase{'T', "DIFFCOMP"}, IconCase{'N', "NEBULAE"},
                                         IconCase{'*', "NEBULAE"}),
                         [](const testing::TestParamInfo<IconCase>& info) {
                             return "Kind" + LetterName(info.param.Kind);
                         });

} // namespace
