// Painting the button bar: the highlight row, the frame and the raised or sunken edge of each
// button, the grayed picture's checkerboard, and EnableTool's repaint.
#include "platform/gdi/gdi.h"
#include "tests/toolbar/toolbar_fixture.h"
#include "toolbar/drawing_objects.h"

namespace {

class ToolBarPaint : public ToolBarTest {
  protected:
    void SetUp() override {
        ToolBarTest::SetUp();
        MakeBar("MIXED");
        LayOut();
        DispatchPendingMessages();
    }
    void Repaint() {
        InvalidateRect(bar_->HWindow, nullptr, TRUE);
        UpdateWindow(bar_->HWindow);
    }
    // Expects the frame and the edges of a button of `Bounds` (L, T, R, B).
    void ExpectEdges(const ToolButton& b, bool pressed) {
        const int L = b.Bounds.left, T = b.Bounds.top, R = b.Bounds.right, B = b.Bounds.bottom;
        for (int y = T; y <= B; ++y) {
            EXPECT_EQ(BarPixel(L, y), kBlack) << "left frame, y " << y;
            EXPECT_EQ(BarPixel(R, y), kBlack) << "right frame, y " << y;
        }
        for (int x = L; x <= R; ++x) {
            EXPECT_EQ(BarPixel(x, T), kBlack) << "top frame, x " << x;
            EXPECT_EQ(BarPixel(x, B), kBlack) << "bottom frame, x " << x;
        }
        if (!pressed) {
            for (int y = T + 1; y <= B - 1; ++y)
                EXPECT_EQ(BarPixel(L + 1, y), kWhite) << "light column, y " << y;
            for (int x = L + 1; x <= R - 2; ++x)
                EXPECT_EQ(BarPixel(x, T + 1), kWhite) << "light row, x " << x;
            for (int y = T + 1; y <= B - 2; ++y)
                EXPECT_EQ(BarPixel(R - 1, y), kShadow) << "shadow column, y " << y;
            for (int x = L + 2; x <= R - 1; ++x)
                EXPECT_EQ(BarPixel(x, B - 1), kShadow) << "shadow row, x " << x;
        } else {
            for (int y = T + 1; y <= B - 1; ++y)
                EXPECT_EQ(BarPixel(L + 1, y), kShadow) << "sunken column, y " << y;
            for (int x = L + 1; x <= R - 1; ++x)
                EXPECT_EQ(BarPixel(x, T + 1), kShadow) << "sunken row, x " << x;
            // No light edge and no shadow on the far sides: the face shows there.
            EXPECT_EQ(BarPixel(R - 1, B - 2), kFace);
            EXPECT_EQ(BarPixel(R - 2, B - 1), kFace);
        }
    }
    // Whether the picture of `b` covers exactly the square at offset d inside its frame.
    void ExpectPictureAt(const ToolButton& b, int d, std::uint32_t colour) {
        const int L = b.Bounds.left, T = b.Bounds.top;
        for (int y = 0; y < b.BitmapHeight; ++y)
            for (int x = 0; x < b.BitmapWidth; ++x)
                ASSERT_EQ(BarPixel(L + d + x, T + d + y), colour) << x << ", " << y;
        EXPECT_NE(BarPixel(L + d + b.BitmapWidth, T + d + 1), colour);
        EXPECT_NE(BarPixel(L + d + 1, T + d + b.BitmapHeight), colour);
    }
};

TEST_F(ToolBarPaint, TheBarIsLightGrayWithAWhiteTopRow) {
    RECT client;
    GetClientRect(bar_->HWindow, &client);
    for (int x : {0, 1, 60, int(client.right) - 1})
        EXPECT_EQ(BarPixel(x, 0), kWhite) << x;
    EXPECT_EQ(BarPixel(80, 5), kFace);
    EXPECT_EQ(BarPixel(0, 5), kFace);
}

TEST_F(ToolBarPaint, ARaisedButtonHasALightAndAShadowEdgeAndItsPictureTwoIn) {
    for (int i : {0, 2, 3}) {
        SCOPED_TRACE(i);
        ExpectEdges(Button(i), false);
        ExpectPictureAt(Button(i), 2, i == 3 ? kWhite : kBlack);
    }
}

TEST_F(ToolBarPaint, APressedButtonIsSunkenWithItsPictureOneFurtherIn) {
    ToolButton& b = Button(2);
    Mouse(WM_LBUTTONDOWN, b.Bounds.left + 5, b.Bounds.top + 5);
    ASSERT_TRUE(b.Pressed);
    ExpectEdges(b, true);
    ExpectPictureAt(b, 3, kBlack);
    // The neighbour that shares nothing but the frame is left alone.
    ExpectEdges(Button(0), false);
    Mouse(WM_LBUTTONUP, 0, 40);
    ExpectEdges(b, false);
    ExpectPictureAt(b, 2, kBlack);
}

TEST_F(ToolBarPaint, AGrayedPictureShowsOneCheckerboardAlignedToTheBarOnEveryButton) {
    // The black pictures start at x 4 and x 31: of both parities, so a pattern aligned to each
    // button rather than to the bar would show here.
    bar_->EnableTool(1, false);
    bar_->EnableTool(2, false);
    bar_->EnableTool(3, false);
    Repaint();
    for (int i : {0, 2}) {
        const ToolButton& b = Button(i);
        for (int y = 0; y < b.BitmapHeight; ++y)
            for (int x = 0; x < b.BitmapWidth; ++x) {
                const int cx = b.Bounds.left + 2 + x, cy = b.Bounds.top + 2 + y;
                ASSERT_EQ(BarPixel(cx, cy), (cx + cy) % 2 == 0 ? kFace : kShadow)
                    << "button " << i << " at " << cx << ", " << cy;
            }
    }
    // A white picture vanishes into the face.
    const ToolButton& white = Button(3);
    for (int y = 0; y < white.BitmapHeight; ++y)
        for (int x = 0; x < white.BitmapWidth; ++x)
            ASSERT_EQ(BarPixel(white.Bounds.left + 2 + x, white.Bounds.top + 2 + y), kFace);
    ExpectEdges(Button(3), false);
    // Drawn again while tracking (a press on a grayed button draws nothing new), the same.
    const ToolButton& b = Button(2);
    Mouse(WM_LBUTTONDOWN, b.Bounds.left + 5, b.Bounds.top + 5);
    Mouse(WM_LBUTTONUP, b.Bounds.left + 5, b.Bounds.top + 5);
    const int cx = b.Bounds.left + 2, cy = b.Bounds.top + 2;
    EXPECT_EQ(BarPixel(cx, cy), (cx + cy) % 2 == 0 ? kFace : kShadow);
}

TEST_F(ToolBarPaint, EnableToolRepaintsAButtonOnlyWhenItsStateChanges) {
    ValidateRect(bar_->HWindow, nullptr);
    bar_->EnableTool(77, false); // no button has it
    EXPECT_FALSE(GetUpdateRect(bar_->HWindow, nullptr, FALSE));
    bar_->EnableTool(2, true); // already enabled
    EXPECT_FALSE(GetUpdateRect(bar_->HWindow, nullptr, FALSE));

    bar_->EnableTool(2, false);
    EXPECT_FALSE(Button(2).Enabled);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(bar_->HWindow, &update, FALSE));
    EXPECT_TRUE(EqualRect(&update, &Button(2).Bounds));
    UpdateWindow(bar_->HWindow);
    bar_->EnableTool(2, false);
    EXPECT_FALSE(GetUpdateRect(bar_->HWindow, nullptr, FALSE));
    // The repaint kept the face it did not erase, and grayed the picture.
    const int cx = Button(2).Bounds.left + 2, cy = Button(2).Bounds.top + 2;
    EXPECT_EQ(BarPixel(cx, cy), (cx + cy) % 2 == 0 ? kFace : kShadow);
}

TEST(ToolBarDrawingObjects, AreOneSetOfStockAndOwnObjects) {
    const ToolBarDrawingObjects& objects = StartToolBarModule();
    EXPECT_EQ(&objects, &StartToolBarModule());
    EXPECT_EQ(objects.FramePen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(objects.HighlightPen, GetStockObject(WHITE_PEN));
    EXPECT_EQ(objects.FaceBrush, GetStockObject(LTGRAY_BRUSH));
    LOGPEN shadow;
    ASSERT_NE(GetObject(objects.ShadowPen, sizeof shadow, &shadow), 0);
    EXPECT_EQ(shadow.lopnColor, RGB(128, 128, 128));
    EXPECT_EQ(shadow.lopnStyle, UINT(PS_SOLID));
    EXPECT_EQ(shadow.lopnWidth.x, 1);
    EXPECT_TRUE(IsOwnableGdiObject(objects.ShadowPen));
    LOGBRUSH graying;
    ASSERT_NE(GetObject(objects.GrayingBrush, sizeof graying, &graying), 0);
    EXPECT_EQ(graying.lbStyle, UINT(BS_PATTERN));
}

} // namespace
