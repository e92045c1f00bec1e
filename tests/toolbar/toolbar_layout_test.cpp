// The button bar's layout resource and placement: where its tools stand, how big it is made,
// and how WM_TOOLBARLAYOUT places it in its parent and reduces the free rectangle.
#include <vector>

#include "tests/toolbar/toolbar_fixture.h"

namespace {

std::vector<int> ButtonLefts(const ToolBar& bar) {
    std::vector<int> lefts;
    for (int i = 0; i < bar.Tools().Count(); ++i)
        if (auto* b = dynamic_cast<ToolButton*>(bar.ToolAt(i)))
            lefts.push_back(b->Bounds.left);
    return lefts;
}

TEST_F(ToolBarTest, TheMainLayoutPlacesThirteenButtonsInItsGroups) {
    parent_ = std::make_unique<CommandRecorder>();
    bar_ = ToolBar::Make(parent_.get(), "ZIVIRA", PlacementTop);
    EXPECT_EQ(bar_->Status, 0);
    EXPECT_EQ(bar_->Tools().Count(), 21); // the spacers are tools too, the last one of 0
    EXPECT_EQ(ButtonLefts(*bar_),
              (std::vector<int>{2, 34, 66, 98, 122, 154, 178, 210, 234, 258, 290, 314, 346}));
    const WORD commands[] = {103, 105, 115, 106, 107, 121, 122, 108, 113, 112, 114, 110, 24340};
    int n = 0;
    for (int i = 0; i < bar_->Tools().Count(); ++i)
        if (auto* b = dynamic_cast<ToolButton*>(bar_->ToolAt(i))) {
            EXPECT_EQ(b->CommandId, commands[n++]);
            EXPECT_EQ(b->Bounds.top, 2);
            EXPECT_EQ(b->ToolWidth(), 24);
            EXPECT_EQ(b->ToolHeight(), 24);
        }
    // A top bar grows in height only: max(5, 24, 8) + 8 high, 5 + 8 wide.
    EXPECT_EQ(bar_->Attr.W, 13);
    EXPECT_EQ(bar_->Attr.H, 32);
    ASSERT_TRUE(parent_->Create());
    RECT r;
    GetWindowRect(bar_->HWindow, &r);
    EXPECT_EQ(r.right - r.left, 13);
    EXPECT_EQ(r.bottom - r.top, 32);
}

TEST_F(ToolBarTest, ALayoutOfNoEntriesMakesAnEmptyBarThirteenSquare) {
    ToolBar& bar = MakeBar("EMPTY");
    EXPECT_EQ(bar.Tools().Count(), 0);
    EXPECT_EQ(bar.Attr.W, 13);
    EXPECT_EQ(bar.Attr.H, 13);
}

TEST_F(ToolBarTest, SpacersMoveTheNextToolOnAndMakeTheBarAtLeastTheirGapHigh) {
    ToolBar& bar = MakeBar("SPACERS");
    ASSERT_EQ(bar.Tools().Count(), 3);
    EXPECT_EQ(Button(1).Bounds.left, 2 + 12);
    EXPECT_EQ(bar.Attr.H, 30 + 8);
    // Across the direction of travel a spacer counts as well: down a side it widens the bar.
    bar.SetPlacement(PlacementLeft);
    EXPECT_EQ(Button(1).Bounds.top, 2 + 12);
    EXPECT_EQ(Button(1).Bounds.left, 2);
    EXPECT_EQ(bar.Attr.W, 30 + 8);
    EXPECT_EQ(bar.Attr.H, 13);
}

TEST_F(ToolBarTest, SetPlacementRunsTheToolsDownTheSideAndResizesTheBar) {
    ToolBar& bar = MakeBar("ZIVIRA");
    bar.SetPlacement(PlacementRight);
    EXPECT_EQ(bar.GetPlacement(), PlacementRight);
    std::vector<int> tops;
    for (int i = 0; i < bar.Tools().Count(); ++i)
        if (auto* b = dynamic_cast<ToolButton*>(bar.ToolAt(i))) {
            tops.push_back(b->Bounds.top);
            EXPECT_EQ(b->Bounds.left, 2);
        }
    EXPECT_EQ(tops, (std::vector<int>{2, 34, 66, 98, 122, 154, 178, 210, 234, 258, 290, 314, 346}));
    RECT r;
    GetWindowRect(bar.HWindow, &r);
    POINT corner{r.left, r.top};
    ScreenToClient(parent_->HWindow, &corner);
    EXPECT_EQ(corner.x, -1);
    EXPECT_EQ(corner.y, -1);
    EXPECT_EQ(r.right - r.left, 32);
    EXPECT_EQ(r.bottom - r.top, 13);
    bar.SetPlacement(PlacementTop);
    EXPECT_EQ(ButtonLefts(bar).back(), 346);
    EXPECT_EQ(Button(0).Bounds.top, 2);
}

TEST_F(ToolBarTest, AMissingLayoutFailsTheBarAndItsParentWithStatusMinusFour) {
    parent_ = std::make_unique<CommandRecorder>();
    bar_ = ToolBar::Make(parent_.get(), "NOSUCHLAYOUT", PlacementTop);
    EXPECT_EQ(bar_->Status, WindowStatus::InvalidChild);
    EXPECT_EQ(bar_->Tools().Count(), 0);
    EXPECT_FALSE(parent_->Create());
    EXPECT_EQ(parent_->Status, WindowStatus::InvalidChild);
    EXPECT_EQ(bar_->HWindow, nullptr);
}

// A bar of its own that makes every gap twice as wide: its override is the one that reads the
// layout, not the base's.
class WideGapBar : public ToolBar {
  public:
    using ToolBar::ToolBar;
    Tool* CreateTool(POINT position, WORD secondWord, WORD bitmapId) override {
        if (bitmapId == 0)
            return new ToolSpacer(this, short(2 * secondWord));
        return ToolBar::CreateTool(position, secondWord, bitmapId);
    }
};

TEST_F(ToolBarTest, ADerivedBarMakesItsToolsWithItsOwnOverride) {
    parent_ = std::make_unique<CommandRecorder>();
    bar_ = ToolBar::Make<WideGapBar>(parent_.get(), "ZIVIRA", PlacementTop);
    ASSERT_EQ(bar_->Status, 0);
    // The first gap of the main layout is 8 pixels; doubled it puts the second button 16 on.
    EXPECT_EQ(ButtonLefts(*bar_)[1], 34 + 8);
}

TEST_F(ToolBarTest, AButtonWithoutItsPictureIsLeftOutAndTakesNoPlace) {
    ToolBar& bar = MakeBar("NOPIC");
    ASSERT_EQ(bar.Tools().Count(), 2);
    EXPECT_EQ(Button(1).CommandId, 3);
    EXPECT_EQ(Button(1).Bounds.left, 2 + 24);
}

TEST_F(ToolBarTest, ALayoutShorterThanItsCountGivesTheEntriesItHolds) {
    ToolBar& bar = MakeBar("SHORT");
    EXPECT_EQ(bar.Status, 0);
    EXPECT_EQ(bar.Tools().Count(), 2);
}

TEST_F(ToolBarTest, AButtonTakesItsSizeFromItsPicture) {
    ToolBar& bar = MakeBar("MIXED");
    ToolButton& white = Button(3);
    EXPECT_EQ(white.BitmapWidth, 12);
    EXPECT_EQ(white.BitmapHeight, 7);
    EXPECT_EQ(white.Bounds.left, 2 + 24 + 3 + 24);
    EXPECT_EQ(white.ToolWidth(), 16);
    EXPECT_EQ(white.ToolHeight(), 11);
    EXPECT_EQ(bar.Attr.H, 32); // the tallest tool
}

// ---- WM_TOOLBARLAYOUT ----

TEST_F(ToolBarTest, ATopBarSpansTheClientAreaWithOnlyItsBottomBorderShowing) {
    MakeBar("ZIVIRA");
    RECT client;
    GetClientRect(parent_->HWindow, &client);
    ASSERT_GT(client.right, 13);
    const RECT free = LayOut();
    EXPECT_EQ(free.left, 0);
    EXPECT_EQ(free.top, 31);
    EXPECT_EQ(free.right, client.right);
    EXPECT_EQ(free.bottom, client.bottom);
    RECT bar;
    GetWindowRect(bar_->HWindow, &bar);
    POINT corner{bar.left, bar.top};
    ScreenToClient(parent_->HWindow, &corner);
    EXPECT_EQ(corner.x, -1);
    EXPECT_EQ(corner.y, -1);
    EXPECT_EQ(bar.right - bar.left, client.right + 2);
    EXPECT_EQ(bar.bottom - bar.top, 32);
    EXPECT_EQ(bar_->Attr.W, client.right + 2); // the creation size follows the real one
    // The bottom border is on the parent's client row 30, black across the whole width.
    DispatchPendingMessages();
    const Framebuffer shown = CaptureClientArea(parent_->HWindow);
    for (int x : {0, 1, 200, int(client.right) - 1})
        EXPECT_EQ(shown.pixel(x, 30) & 0xFFFFFF, kBlack) << "x " << x;
    EXPECT_EQ(shown.pixel(int(client.right) - 1, 29) & 0xFFFFFF, kFace);
    EXPECT_EQ(shown.pixel(0, 0) & 0xFFFFFF, kWhite); // the bar's highlight row
}

TEST_F(ToolBarTest, ALayoutWithWParamZeroOnlyComputes) {
    MakeBar("ZIVIRA");
    RECT before;
    GetWindowRect(bar_->HWindow, &before);
    ValidateRect(bar_->HWindow, nullptr);
    const RECT free = LayOut(0);
    EXPECT_EQ(free.top, 31);
    RECT after;
    GetWindowRect(bar_->HWindow, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_FALSE(GetUpdateRect(bar_->HWindow, nullptr, FALSE));
}

TEST_F(ToolBarTest, GrowingInvalidatesTheUncoveredStripWithTheOldRightBorder) {
    MakeBar("ZIVIRA");
    ValidateRect(bar_->HWindow, nullptr);
    LayOut();
    RECT update;
    ASSERT_TRUE(GetUpdateRect(bar_->HWindow, &update, FALSE));
    RECT client;
    GetClientRect(parent_->HWindow, &client);
    // From the old right border's column (client x 13 - 2) to the new right edge; the update
    // area is clipped to the bar's client area.
    EXPECT_EQ(update.left, 11);
    EXPECT_EQ(update.top, 0);
    EXPECT_EQ(update.right, client.right);
    EXPECT_EQ(update.bottom, 30);
    // Laid out again at the same size, nothing moves and nothing is invalidated.
    ValidateRect(bar_->HWindow, nullptr);
    const RECT again = LayOut();
    EXPECT_EQ(again.top, 31);
    EXPECT_FALSE(GetUpdateRect(bar_->HWindow, nullptr, FALSE));
}

TEST_F(ToolBarTest, ASmallerFreeRectangleKeepsItsTopWhenItLiesBelowTheBar) {
    MakeBar("ZIVIRA");
    RECT client;
    GetClientRect(parent_->HWindow, &client);
    RECT free{0, 50, client.right, client.bottom};
    SendMessage(bar_->HWindow, WM_TOOLBARLAYOUT, 0, reinterpret_cast<LPARAM>(&free));
    EXPECT_EQ(free.top, 50);
}

TEST_F(ToolBarTest, SideBarsTakeTheirColumnOffTheFreeRectangle) {
    struct Case {
        int placement;
        int left, right; // of the free rectangle after the layout, relative to the client's
    };
    for (const Case c : {Case{PlacementLeft, 31, 0}, Case{PlacementRight, 0, -31}}) {
        SCOPED_TRACE(c.placement);
        MakeBar("ZIVIRA");
        bar_->SetPlacement(c.placement);
        RECT client;
        GetClientRect(parent_->HWindow, &client);
        const RECT free = LayOut();
        EXPECT_EQ(free.left, client.left + c.left);
        EXPECT_EQ(free.right, client.right + c.right);
        EXPECT_EQ(free.top, 0);
        EXPECT_EQ(free.bottom, client.bottom);
        RECT bar;
        GetWindowRect(bar_->HWindow, &bar);
        POINT corner{bar.left, bar.top};
        ScreenToClient(parent_->HWindow, &corner);
        EXPECT_EQ(corner.x, c.placement == PlacementLeft ? -1 : client.right - 31);
        EXPECT_EQ(corner.y, -1);
        EXPECT_EQ(bar.right - bar.left, 32);
        EXPECT_EQ(bar.bottom - bar.top, client.bottom + 2);
        parent_.reset();
        ResetWindowManagerForTesting();
    }
}

} // namespace
