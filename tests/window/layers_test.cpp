// Switching layers on the main window: which switches rebuild, with or without erasing, and sound
// the question beep; the overlays then appear in the painted sky.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "main_window_fixture.h"

namespace {

constexpr std::uint32_t kPaintedOver = 0x010203; // a colour nothing on the map uses

class LayerSwitchTest : public MainWindowTest {
  protected:
    int CountPixels(std::uint32_t value) const {
        const Framebuffer& pixels = Pixels();
        int n = 0;
        for (int y = 0; y < pixels.height(); ++y) {
            for (int x = 0; x < pixels.width(); ++x) {
                n += pixels.pixel(x, y) == value;
            }
        }
        return n;
    }
};

enum class Repaint { None, WithoutErasing, Erasing };

struct SwitchCase {
    const char* name;
    LayerToggles from;
    LayerToggles to;
    Repaint repaint;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class LayerSwitchRules : public LayerSwitchTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(LayerSwitchRules, RebuildAndBeep) {
    const SwitchCase& c = GetParam();
    window_->ApplyLayerToggles(c.from);
    TakeBeepsForTesting();
    // Paint the client area over: a repaint without erasing leaves most of it, an erasing one
    // none of it, and no repaint all of it.
    MutablePixels().fill(kPaintedOver);
    const int all = CountPixels(kPaintedOver);

    window_->ApplyLayerToggles(c.to);
    DispatchPendingMessages();
    const int left = CountPixels(kPaintedOver);
    switch (c.repaint) {
    case Repaint::None:
        EXPECT_EQ(left, all);
        EXPECT_TRUE(TakeBeepsForTesting().empty());
        break;
    case Repaint::WithoutErasing:
        EXPECT_LT(left, all);
        EXPECT_GT(left, all / 2);
        EXPECT_EQ(TakeBeepsForTesting(), std::vector<UINT>{MB_ICONQUESTION});
        break;
    case Repaint::Erasing:
        EXPECT_EQ(left, 0);
        EXPECT_EQ(TakeBeepsForTesting(), std::vector<UINT>{MB_ICONQUESTION});
        break;
    }
    window_->ApplyLayerToggles(LayerToggles{});
}

// Toggle order: signs, grid, horizon, planets, sunmoon, messier.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerSwitchRules,
    testing::Values(
        SwitchCase{"SignsOff", {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, Repaint::Erasing},
        SwitchCase{"SunMoonOn", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0}, Repaint::WithoutErasing},
        SwitchCase{
            "SunMoonOffPlanetsStay", {0, 0, 0, 1, 1, 0}, {0, 0, 0, 1, 0, 0}, Repaint::Erasing},
        SwitchCase{"GridOn", {0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, Repaint::WithoutErasing},
        SwitchCase{"HorizonOnGridOff", {0, 1, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0}, Repaint::Erasing},
        SwitchCase{"NothingChanged", {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, Repaint::None},
        SwitchCase{"AnyNonzeroIsOn", {0, 1, 0, 0, 0, 0}, {0, 2, 0, 0, 0, 0}, Repaint::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayerSwitchTest, TheGridComesAndGoesWithItsBlocks) {
    const std::uint32_t gridPixel = PixelFromColor(RGB(0, 127, 127));
    const std::uint32_t labelPixel = PixelFromColor(RGB(0, 255, 255));
    EXPECT_EQ(CountPixels(gridPixel), 0);
    LayerToggles layers;
    layers[Layer::Grid] = 1;
    window_->ApplyLayerToggles(layers);
    EXPECT_NE(window_->Buffers().ParallelsBuffer, 0);
    EXPECT_NE(window_->Buffers().EclipticBuffer, 0);
    EXPECT_GT(CountPixels(gridPixel), 1000);
    EXPECT_GT(CountPixels(labelPixel), 0);

    window_->ApplyLayerToggles(LayerToggles{});
    EXPECT_EQ(window_->Buffers().ParallelsBuffer, 0);
    EXPECT_EQ(window_->Buffers().MeridiansBuffer, 0);
    EXPECT_EQ(window_->Buffers().GridLabelBuffer, 0);
    EXPECT_EQ(window_->Buffers().EclipticBuffer, 0);
    EXPECT_EQ(CountPixels(gridPixel), 0);
    EXPECT_EQ(CountPixels(labelPixel), 0);
}

} // namespace
