// Navigation: keys, scroll bars, double clicks and the zoom commands move the view and rebuild
// with erasing; inputs that are not acted on change nothing and repaint nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>

#include "astro/angles.h"
#include "tests/window/main_window_fixture.h"

namespace {

double Deg(float radians) {
    return RadToDeg(radians);
}

class NavigationTest : public MainWindowTest {
  protected:
    // A pixel in the top left corner, where the start-up view has no star: a rebuild with
    // erasing clears it, an input that is not acted on leaves it.
    void MarkCorner() { MutablePixels().setPixel(0, 0, 0xFF00FF); }
    bool CornerMarked() const { return Pixels().pixel(0, 0) == 0xFF00FFu; }

    void ExpectCentre(double raDegrees, double decDegrees) {
        EXPECT_NEAR(Deg(window_->State().CentreRA()), raDegrees, 1e-4);
        EXPECT_NEAR(Deg(window_->State().CentreDec()), decDegrees, 1e-4);
    }
};

struct KeyCase {
    int Key;
    bool Shift;
    double Ra, Dec, Field;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << "key " << c.Key << (c.Shift ? " with Shift" : "");
}

// "PageUpWithShift": the key names the case.
std::string KeyCaseName(const testing::TestParamInfo<KeyCase>& info) {
    static const std::map<int, std::string> keys{
        {VK_UP, "Up"},     {VK_DOWN, "Down"},     {VK_LEFT, "Left"},    {VK_RIGHT, "Right"},
        {VK_HOME, "Home"}, {VK_END, "End"},       {VK_PRIOR, "PageUp"}, {VK_NEXT, "PageDown"},
        {VK_ADD, "Plus"},  {VK_SUBTRACT, "Minus"}};
    return keys.at(info.param.Key) + (info.param.Shift ? "WithShift" : "");
}

class Keys : public NavigationTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, PanOrZoomFromTheStartView) {
    const KeyCase& c = GetParam();
    SetKeyStateForTesting(VK_SHIFT, c.Shift);
    MarkCorner();
    Send(WM_KEYDOWN, WPARAM(c.Key), 0);
    SetKeyStateForTesting(VK_SHIFT, false);
    ExpectCentre(c.Ra, c.Dec);
    EXPECT_NEAR(Deg(window_->State().Field()), c.Field, 1e-4);
    EXPECT_FALSE(CornerMarked()) << "the scene was not rebuilt with erasing";
}

// From 13h (195 degrees), +55 degrees, field 30 degrees: the coarse step is 15 degrees.
INSTANTIATE_TEST_SUITE_P(
    Table, Keys,
    testing::Values(KeyCase{VK_UP, false, 195, 70, 30}, KeyCase{VK_DOWN, false, 195, 40, 30},
                    KeyCase{VK_LEFT, false, 210, 55, 30}, KeyCase{VK_RIGHT, false, 180, 55, 30},
                    KeyCase{VK_HOME, false, 210, 70, 30}, KeyCase{VK_PRIOR, false, 180, 70, 30},
                    KeyCase{VK_END, false, 210, 40, 30}, KeyCase{VK_NEXT, false, 180, 40, 30},
                    KeyCase{VK_PRIOR, true, 194, 56, 30}, KeyCase{VK_LEFT, true, 196, 55, 30},
                    KeyCase{VK_ADD, false, 195, 55, 20}, KeyCase{VK_SUBTRACT, false, 195, 55, 45},
                    KeyCase{VK_ADD, true, 195, 55, 30 / 1.1},
                    KeyCase{VK_SUBTRACT, true, 195, 55, 33}),
    KeyCaseName);

TEST_F(NavigationTest, KeyOutsideTheTableChangesNothing) {
    const std::string title = Title();
    MarkCorner();
    Send(WM_KEYDOWN, 'A', 0);
    ExpectCentre(195, 55);
    EXPECT_EQ(Title(), title);
    EXPECT_TRUE(CornerMarked());
}

TEST_F(NavigationTest, ZoomAtItsLimitStillRebuilds) {
    window_->State().ZoomView(3.0f, 640);
    ASSERT_NEAR(Deg(window_->State().Field()), 60.0, 1e-4);
    MarkCorner();
    Send(WM_KEYDOWN, VK_SUBTRACT, 0);
    EXPECT_NEAR(Deg(window_->State().Field()), 60.0, 1e-4);
    EXPECT_FALSE(CornerMarked());
}

struct ScrollCase {
    UINT Message;
    WPARAM Code;
    int Position;
    double Ra, Dec;
    bool Acts;
};
void PrintTo(const ScrollCase& c, std::ostream* os) {
    *os << (c.Message == WM_HSCROLL ? "horizontal" : "vertical") << " code " << c.Code << " at "
        << c.Position;
}

// "HorizontalThumbPositionAt360": the bar and the code name the case, and the position where it
// matters.
std::string ScrollCaseName(const testing::TestParamInfo<ScrollCase>& info) {
    static const std::map<WPARAM, std::string> codes{{SB_LINEUP, "LineUp"},
                                                     {SB_LINEDOWN, "LineDown"},
                                                     {SB_PAGEUP, "PageUp"},
                                                     {SB_PAGEDOWN, "PageDown"},
                                                     {SB_THUMBPOSITION, "ThumbPosition"},
                                                     {SB_THUMBTRACK, "ThumbTrack"},
                                                     {SB_TOP, "Top"},
                                                     {SB_BOTTOM, "Bottom"},
                                                     {SB_ENDSCROLL, "EndScroll"}};
    const ScrollCase& c = info.param;
    std::string name = (c.Message == WM_HSCROLL ? "Horizontal" : "Vertical") + codes.at(c.Code);
    if (c.Code == SB_THUMBPOSITION || c.Code == SB_THUMBTRACK)
        name += (c.Position < 0 ? "AtMinus" : "At") + std::to_string(std::abs(c.Position));
    return name;
}

class ScrollBars : public NavigationTest, public testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollBars, StepOrJumpFromTheStartView) {
    const ScrollCase& c = GetParam();
    MarkCorner();
    Send(c.Message, c.Code, MAKELPARAM(WORD(std::int16_t(c.Position)), 0));
    ExpectCentre(c.Ra, c.Dec);
    EXPECT_EQ(CornerMarked(), !c.Acts);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScrollBars,
    testing::Values(ScrollCase{WM_HSCROLL, SB_LINEUP, 0, 196, 55, true},
                    ScrollCase{WM_HSCROLL, SB_LINEDOWN, 0, 194, 55, true},
                    ScrollCase{WM_HSCROLL, SB_PAGEUP, 0, 210, 55, true},
                    ScrollCase{WM_HSCROLL, SB_PAGEDOWN, 0, 180, 55, true},
                    ScrollCase{WM_HSCROLL, SB_THUMBPOSITION, 0, 360, 55, true},
                    ScrollCase{WM_HSCROLL, SB_THUMBPOSITION, 360, 0, 55, true},
                    ScrollCase{WM_HSCROLL, SB_THUMBTRACK, 100, 195, 55, false},
                    ScrollCase{WM_HSCROLL, SB_ENDSCROLL, 0, 195, 55, false},
                    ScrollCase{WM_VSCROLL, SB_LINEUP, 0, 195, 56, true},
                    ScrollCase{WM_VSCROLL, SB_LINEDOWN, 0, 195, 54, true},
                    ScrollCase{WM_VSCROLL, SB_PAGEUP, 0, 195, 70, true},
                    ScrollCase{WM_VSCROLL, SB_PAGEDOWN, 0, 195, 40, true},
                    ScrollCase{WM_VSCROLL, SB_THUMBPOSITION, -89, 195, 89, true},
                    ScrollCase{WM_VSCROLL, SB_THUMBPOSITION, 30, 195, -30, true},
                    ScrollCase{WM_VSCROLL, SB_THUMBTRACK, 10, 195, 55, false},
                    ScrollCase{WM_VSCROLL, SB_TOP, 0, 195, 55, false}),
    ScrollCaseName);

TEST_F(NavigationTest, ThumbsFollowTheView) {
    Send(WM_HSCROLL, SB_THUMBPOSITION, MAKELPARAM(0, 0));
    EXPECT_EQ(GetScrollPos(hwnd_, SB_HORZ), 0);
    Send(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(GetScrollPos(hwnd_, SB_VERT), -40);
}

TEST_F(NavigationTest, DoubleClickRecentresOnThePointUnderTheMouse) {
    // The client centre is the view centre; 100 pixels to the right lies west of it.
    Send(WM_LBUTTONDBLCLK, 0, MAKELPARAM(kClientWidth / 2, kClientHeight / 2));
    ExpectCentre(195, 55);
    Send(WM_LBUTTONDBLCLK, 0, MAKELPARAM(kClientWidth / 2 + 100, kClientHeight / 2));
    EXPECT_LT(Deg(window_->State().CentreRA()), 195.0);
    EXPECT_NEAR(Deg(window_->State().Field()), 30.0, 1e-4);
    EXPECT_EQ(Title().substr(0, 8), "Nox  A =");
}

TEST_F(NavigationTest, DoubleClickBeyondThePoleRecentresThere) {
    // From the start-up view the star at 1h, +80 degrees lies beyond the pole.
    const auto pixel =
        window_->State().ProjectToScreen(SkyPosition{float(DegToRad(15.0)), float(DegToRad(80.0))});
    ASSERT_TRUE(pixel);
    Send(WM_LBUTTONDBLCLK, 0,
         MAKELPARAM(WORD(kClientWidth / 2 + pixel->X), WORD(kClientHeight / 2 - pixel->Y)));
    // Within a pixel (about a tenth of a degree) of it.
    EXPECT_NEAR(Deg(window_->State().CentreDec()), 80.0, 0.2);
    EXPECT_NEAR(Deg(window_->State().CentreRA()) * std::cos(DegToRad(80.0)),
                15.0 * std::cos(DegToRad(80.0)), 0.2);
}

TEST_F(NavigationTest, DoubleClickThatCannotBeUnprojectedChangesNothing) {
    // At a 60 degree field the scale is 320 / tan 60 = 184.8 pixels per unit: a point 700
    // pixels right of the centre lies at tangent-plane radius 3.79, beyond the visible cap.
    window_->State().ZoomView(3.0f, 640);
    window_->RebuildScene(true);
    const float ra = window_->State().CentreRA();
    const std::string title = Title();
    MarkCorner();
    Send(WM_LBUTTONDBLCLK, 0, MAKELPARAM(kClientWidth / 2 + 700, kClientHeight / 2));
    EXPECT_EQ(window_->State().CentreRA(), ra);
    EXPECT_EQ(Title(), title);
    EXPECT_TRUE(CornerMarked()) << "the window was repainted";
}

TEST_F(NavigationTest, ZoomCommandsActAsTheKeypadKeysWithTheirShiftState) {
    Send(WM_COMMAND, CM_ZOOMOUT, 0);
    EXPECT_NEAR(Deg(window_->State().Field()), 45.0, 1e-4);
    Send(WM_COMMAND, CM_ZOOMIN, 0);
    EXPECT_NEAR(Deg(window_->State().Field()), 30.0, 1e-4);
    SetKeyStateForTesting(VK_SHIFT, true);
    Send(WM_COMMAND, CM_ZOOMIN, 0);
    SetKeyStateForTesting(VK_SHIFT, false);
    EXPECT_NEAR(Deg(window_->State().Field()), 30.0 / 1.1, 1e-4);
    EXPECT_EQ(GetFocus(), hwnd_);
}

} // namespace
