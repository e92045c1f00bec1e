// The scene model: what each kind of change has the rebuild recompute, and the layer switch
// creating and releasing what a layer holds. On the real built-in catalogues.
#include <gtest/gtest.h>

#include <cstring>

#include "astro/angles.h"
#include "platform/kernel/kernel.h"
#include "scene/scene.h"

namespace {

LayerToggles AllLayers() {
    return LayerToggles{1, 1, 1, 1, 1, 1};
}

// The horizon block's first point, to see whether the horizon was recomputed.
OverlayPoint FirstHorizonPoint(const Scene& scene) {
    const LockedBlock<const PolylineRecord> horizon(scene.Buffers().HorizonBuffer);
    return horizon && horizon->count > 0 ? horizon->points[0] : OverlayPoint{0, 0};
}

class SceneModel : public ::testing::Test {
  protected:
    void SetUp() override {
        scene_.SetStartView(1024);
        MapState& state = scene_.State();
        state.SetDate(2024, state.Month(), state.Day());
        state.SetDate(state.Year(), 3, state.Day());
        state.SetDate(state.Year(), state.Month(), 20);
        state.SetTime(21, state.Minute());
        state.SetTime(state.Hour(), 30);
        scene_.SwitchLayers(AllLayers());
        scene_.Rebuild();
        ASSERT_GT(scene_.Stars().Count(), 0);
    }
    Scene scene_{GetProgramInstance()};
};

TEST_F(SceneModel, ANewTimeIsRecordedAndRecomputesTheMovingLayers) {
    EXPECT_EQ(scene_.MovingLayers()[Layer::Horizon], 1);
    EXPECT_EQ(scene_.MovingLayers()[Layer::Grid], 0);
    EXPECT_EQ(scene_.State().Changes(), 0u) << "the fixture's rebuild took the record";
    const float moonRA = scene_.Markers().MoonMarker.RA;
    const OverlayPoint horizon = FirstHorizonPoint(scene_);
    scene_.State().SetTime(3, scene_.State().Minute());
    EXPECT_EQ(scene_.State().Changes(), unsigned(kTimeStepped));
    scene_.Rebuild();
    EXPECT_EQ(scene_.State().Changes(), 0u);
    EXPECT_NE(scene_.Markers().MoonMarker.RA, moonRA);
    const OverlayPoint moved = FirstHorizonPoint(scene_);
    EXPECT_TRUE(moved.x != horizon.x || moved.y != horizon.y);
}

TEST_F(SceneModel, AMovedViewIsRecordedAndRebuildsTheStars) {
    const int stars = scene_.Stars().Count();
    scene_.State().PanView(float(DegToRad(20.0)), 0.0f);
    EXPECT_EQ(scene_.State().Changes(), unsigned(kViewChanged));
    scene_.Rebuild();
    EXPECT_NE(scene_.Stars().Count(), stars);
}

TEST_F(SceneModel, ANewPlaceRecomputesTheHorizonAlone) {
    const float moonRA = scene_.Markers().MoonMarker.RA;
    const OverlayPoint horizon = FirstHorizonPoint(scene_);
    scene_.State().SetPlace(scene_.State().Longitude(), float(DegToRad(-30.0)));
    EXPECT_EQ(scene_.State().Changes(), unsigned(kPlaceChanged));
    scene_.Rebuild();
    EXPECT_EQ(scene_.Markers().MoonMarker.RA, moonRA);
    const OverlayPoint moved = FirstHorizonPoint(scene_);
    EXPECT_TRUE(moved.x != horizon.x || moved.y != horizon.y);
}

TEST_F(SceneModel, LayersSwitchedOffReleaseWhatTheyHeld) {
    ASSERT_NE(scene_.DeepSky(), nullptr);
    EXPECT_GT(scene_.DeepSky()->Count(), 0);
    const LayerChange change = scene_.SwitchLayers(LayerToggles{1, 0, 0, 1, 1, 0});
    EXPECT_TRUE(change.Removed);
    EXPECT_FALSE(change.Added);
    EXPECT_EQ(scene_.DeepSky(), nullptr);
    EXPECT_EQ(scene_.Buffers().ParallelsBuffer, HGLOBAL(0));
    EXPECT_EQ(scene_.Buffers().HorizonBuffer, HGLOBAL(0));
    EXPECT_EQ(scene_.MovingLayers()[Layer::Horizon], 0);
    EXPECT_TRUE(scene_.AnyMovingLayer());
    const LayerToggles now = scene_.Layers();
    EXPECT_EQ(now[Layer::Signs], 1);
    EXPECT_EQ(now[Layer::Grid], 0);
    EXPECT_EQ(now[Layer::Messier], 0);
}

TEST(SceneWithoutCatalogues, HoldsTheBodiesAndNoStars) {
    Scene scene(nullptr);
    scene.SetStartView(640);
    scene.SwitchLayers(LayerToggles{0, 0, 0, 1, 1, 0});
    scene.Rebuild();
    EXPECT_EQ(scene.Stars().Count(), 0);
    EXPECT_EQ(scene.MessierCatalogue(), HGLOBAL(0));
    EXPECT_NE(scene.Markers().SunMarker.RA, 0.0f);
    EXPECT_NE(scene.Markers().PlanetMarkers[4].RA, 0.0f);
}

} // namespace
