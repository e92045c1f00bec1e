// The grid, ecliptic and horizon overlays: block sizes, the step rule and sampling (seen through
// the records they leave), labels and cardinal points that leave the view, and the layer toggles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "astro/angles.h"
#include "astro/coordinates.h"
#include "platform/kernel/kernel.h"
#include "scene/layers.h"
#include "scene/map_state.h"
#include "scene/overlays.h"

namespace {

constexpr int kScreenWidth = 640;

float Rad(double degrees) {
    return float(DegToRad(degrees));
}

MapState View(double raDeg, double decDeg, double fieldDeg) {
    MapState state;
    state.SetView(Rad(raDeg), Rad(decDeg), Rad(fieldDeg), kScreenWidth);
    state.SetPlace(float(DegToRad(15 * JoinAngle(2, 2, 0))), float(DegToRad(JoinAngle(59, 56, 0))));
    state.SetDate(2024, state.Month(), state.Day());
    state.SetDate(state.Year(), 3, state.Day());
    state.SetDate(state.Year(), state.Month(), 20);
    state.SetTime(22, state.Minute());
    state.SetTime(state.Hour(), 0);
    return state;
}

// The overlay blocks of both layers, freed at the end of a test.
struct Buffers {
    OverlayBuffers b;
    Buffers() {
        EXPECT_TRUE(AllocateGridBuffers(b));
        EXPECT_TRUE(AllocateHorizonBuffers(b));
    }
    ~Buffers() {
        FreeGridBuffers(b);
        FreeHorizonBuffers(b);
    }
    // Fill every block with a pattern, as a fresh block may hold anything.
    void Scribble(unsigned char byte) {
        for (HGLOBAL h : {b.ParallelsBuffer, b.MeridiansBuffer, b.GridLabelBuffer, b.EclipticBuffer,
                          b.HorizonBuffer, b.CardinalBuffer}) {
            void* p = GlobalLock(h);
            std::memset(p, byte, GlobalSize(h));
            GlobalUnlock(h);
        }
    }
    template <typename T> T Read(HGLOBAL h) const {
        T copy;
        const void* p = GlobalLock(h);
        std::memcpy(&copy, p, sizeof copy);
        GlobalUnlock(h);
        return copy;
    }
    PolylineSet Parallels() const { return Read<PolylineSet>(b.ParallelsBuffer); }
    PolylineSet Meridians() const { return Read<PolylineSet>(b.MeridiansBuffer); }
    PolylineRecord Ecliptic() const { return Read<PolylineRecord>(b.EclipticBuffer); }
    PolylineRecord Horizon() const { return Read<PolylineRecord>(b.HorizonBuffer); }
    CardinalBuffer Cardinals() const { return Read<CardinalBuffer>(b.CardinalBuffer); }
    GridLabel Label(int index) const {
        GridLabel label;
        const auto* p = static_cast<const GridLabel*>(GlobalLock(b.GridLabelBuffer));
        label = p[index];
        GlobalUnlock(b.GridLabelBuffer);
        return label;
    }
};

std::string Text(const GridLabel& label) {
    return std::string(label.text, label.length);
}

TEST(OverlayBlocks, HaveTheFixedSizesAndComeAndGoWithTheirLayer) {
    OverlayBuffers b;
    ASSERT_TRUE(AllocateGridBuffers(b));
    EXPECT_EQ(GlobalSize(b.ParallelsBuffer), 21464u);
    EXPECT_EQ(GlobalSize(b.MeridiansBuffer), 21464u);
    EXPECT_EQ(GlobalSize(b.GridLabelBuffer), 800u);
    EXPECT_EQ(GlobalSize(b.EclipticBuffer), 294u);
    EXPECT_EQ(b.HorizonBuffer, 0);
    ASSERT_TRUE(AllocateHorizonBuffers(b));
    EXPECT_EQ(GlobalSize(b.HorizonBuffer), 294u);
    EXPECT_EQ(GlobalSize(b.CardinalBuffer), 24u);
    FreeGridBuffers(b);
    EXPECT_EQ(b.ParallelsBuffer, 0);
    EXPECT_EQ(b.MeridiansBuffer, 0);
    EXPECT_EQ(b.GridLabelBuffer, 0);
    EXPECT_EQ(b.EclipticBuffer, 0);
    EXPECT_NE(b.HorizonBuffer, 0);
    FreeHorizonBuffers(b);
    EXPECT_EQ(b.HorizonBuffer, 0);
    EXPECT_EQ(b.CardinalBuffer, 0);
}

TEST(OverlayBlocks, AreUnlockedAgainAfterEveryComputation) {
    Buffers buffers;
    const MapState state = View(195, 55, 30);
    ComputeGrid(state, buffers.b);
    ComputeHorizon(state, buffers.b);
    for (HGLOBAL h :
         {buffers.b.ParallelsBuffer, buffers.b.MeridiansBuffer, buffers.b.GridLabelBuffer,
          buffers.b.EclipticBuffer, buffers.b.HorizonBuffer, buffers.b.CardinalBuffer}) {
        EXPECT_EQ(GlobalFlags(h) & 0xFF, 0u);
    }
}

TEST(OverlayBlocks, ALayerWhoseBlocksCannotBeAllocatedStaysOff) {
    // Use up the memory handles, leaving room for fewer blocks than the grid needs.
    std::vector<HGLOBAL> filler;
    for (HGLOBAL h; filler.size() < 100000 && (h = GlobalAlloc(GMEM_MOVEABLE, 1)) != 0;) {
        filler.push_back(h);
    }
    ASSERT_FALSE(filler.empty());
    for (int i = 0; i < 3; ++i) {
        GlobalFree(filler.back());
        filler.pop_back();
    }
    MapState state = View(195, 55, 30);
    const MapState before = state;
    state.SetLayer(Layer::Grid, 1);
    state.SetLayer(Layer::SunMoon, 1);
    OverlayBuffers buffers;
    LayerToggles now = state.Layers();
    const LayerChange change = ApplyLayerChanges(before.Layers(), now, buffers);
    state.SetLayers(now);
    EXPECT_EQ(state.Layers()[Layer::Grid], 0);
    EXPECT_EQ(buffers.ParallelsBuffer, 0);
    EXPECT_EQ(buffers.MeridiansBuffer, 0);
    EXPECT_EQ(buffers.GridLabelBuffer, 0);
    EXPECT_EQ(buffers.EclipticBuffer, 0);
    EXPECT_TRUE(change.Added); // the Sun and Moon still came on
    // The blocks the failed attempt got are free again: the three spare handles are there.
    for (int i = 0; i < 3; ++i) {
        const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 1);
        EXPECT_NE(h, 0);
        filler.push_back(h);
    }
    for (HGLOBAL h : filler) {
        GlobalFree(h);
    }
}

TEST(GridSteps, TheStartUpFieldCountsAsWide) {
    EXPECT_EQ(GridStepsFor(Rad(30)).spacing, Rad(15));
    EXPECT_EQ(GridStepsFor(Rad(30)).sampling, Rad(7.5));
    EXPECT_EQ(GridStepsFor(Rad(29.99)).spacing, Rad(10));
    EXPECT_EQ(GridStepsFor(Rad(29.99)).sampling, Rad(5));
    EXPECT_EQ(GridStepsFor(Rad(60)).spacing, Rad(15));
}

// Records of the grid at the start-up centre (13h, +55 degrees): of the circles of declination
// only those reaching into the 72.5-degree cap get a record; every hour circle has one, and the
// 0h circle is traced twice.
struct GridCountCase {
    double fieldDeg;
    int parallels;
    int meridians;
};

void PrintTo(const GridCountCase& c, std::ostream* os) {
    *os << c.fieldDeg << " degrees";
}

// "Field30Degrees": the field of view names the case.
template <class Case> std::string FieldName(const ::testing::TestParamInfo<Case>& info) {
    return "Field" + std::to_string(int(info.param.fieldDeg)) + "Degrees";
}

class GridCounts : public ::testing::TestWithParam<GridCountCase> {};

TEST_P(GridCounts, AtTheStartUpCentre) {
    const auto c = GetParam();
    Buffers buffers;
    buffers.Scribble(0x5A);
    const MapState state = View(195, 55, c.fieldDeg);
    ComputeGridLines(state, buffers.b);
    const PolylineSet parallels = buffers.Parallels();
    const PolylineSet meridians = buffers.Meridians();
    EXPECT_EQ(parallels.count, c.parallels);
    EXPECT_EQ(meridians.count, c.meridians);
    for (int i = 0; i < meridians.count; ++i) {
        EXPECT_GE(meridians.lines[i].count, 1);
        EXPECT_LE(meridians.lines[i].count, 9);
    }
    // 0h first and last.
    const PolylineRecord& first = meridians.lines[0];
    const PolylineRecord& last = meridians.lines[meridians.count - 1];
    ASSERT_EQ(first.count, last.count);
    for (int i = 0; i < first.count; ++i) {
        EXPECT_NEAR(first.points[i].x, last.points[i].x, 1);
        EXPECT_NEAR(first.points[i].y, last.points[i].y, 1);
    }
}

// Wide: 11 circles traced (75..-75), 7 reach the cap (75..-15); 25 hour circles.
// Narrow: 17 circles traced (80..-80), 10 reach the cap (80..-10); 37 hour circles.
INSTANTIATE_TEST_SUITE_P(Fields, GridCounts,
                         ::testing::Values(GridCountCase{30, 7, 25}, GridCountCase{29, 10, 37}),
                         FieldName<GridCountCase>);

// Centred a degree from the pole every circle of declination down to 30 (wide) or 20 (narrow)
// degrees is wholly in view, so its record holds every sample of the circle.
struct PolarCase {
    double fieldDeg;
    int circlesInFull;
    int samplesPerCircle;
    int hourCircles;
    int samplesPerHourCircle;
};

void PrintTo(const PolarCase& c, std::ostream* os) {
    *os << c.fieldDeg << " degrees";
}

class PolarGrid : public ::testing::TestWithParam<PolarCase> {};

TEST_P(PolarGrid, CirclesCarryAllTheirSamplesAndHourCirclesRunOverThePole) {
    const auto c = GetParam();
    Buffers buffers;
    const MapState state = View(100, 89, c.fieldDeg);
    ComputeGridLines(state, buffers.b);
    const PolylineSet parallels = buffers.Parallels();
    ASSERT_GE(parallels.count, c.circlesInFull);
    for (int i = 0; i < c.circlesInFull; ++i) {
        EXPECT_EQ(parallels.lines[i].count, c.samplesPerCircle) << "circle " << i;
    }

    const PolylineSet meridians = buffers.Meridians();
    ASSERT_EQ(meridians.count, c.hourCircles);
    const auto pole = state.ProjectToScreen(SkyPosition{0.0f, Rad(90)});
    ASSERT_TRUE(pole);
    for (int i = 0; i < meridians.count; ++i) {
        const PolylineRecord& line = meridians.lines[i];
        ASSERT_EQ(line.count, c.samplesPerHourCircle) << "hour circle " << i;
        // The first sample lies below the pole on this hour, the last beyond it on the opposite
        // hour: seen from the pole they point in opposite directions.
        const OverlayPoint a = line.points[0];
        const OverlayPoint z = line.points[line.count - 1];
        const long dot =
            long(a.x - pole->X) * (z.x - pole->X) + long(a.y - pole->Y) * (z.y - pole->Y);
        EXPECT_LT(dot, 0) << "hour circle " << i;
    }
}

// Wide: 49 samples 7.5 degrees apart on 75, 60, 45, 30; hour circles sampled at 51.5, 66.5, ...,
// 126.5 (six samples, the last three over the pole). Narrow: 73 samples 5 degrees apart on 80 down
// to 20; hour circles at 55, 65, ..., 135 (nine samples).
INSTANTIATE_TEST_SUITE_P(Fields, PolarGrid,
                         ::testing::Values(PolarCase{30, 4, 49, 25, 6},
                                           PolarCase{29, 7, 73, 37, 9}),
                         FieldName<PolarCase>);

// A great circle through the view centre, sampled from the centre: the samples within 72.5
// degrees of it are in the record. With 5-degree sampling they are 0..70 and 290..355 and the
// closing one at 359.99999 (30), the last on the first; with 7.5-degree sampling 0..67.5 and
// 292.5..352.5 (19), the last 7.5 degrees short of the first.
struct CurveCase {
    double fieldDeg;
    int samples;
    bool closes;
};

void PrintTo(const CurveCase& c, std::ostream* os) {
    *os << c.fieldDeg << " degrees";
}

class GreatCircles : public ::testing::TestWithParam<CurveCase> {};

void ExpectSampling(const PolylineRecord& line, const CurveCase& c) {
    ASSERT_EQ(line.count, c.samples);
    EXPECT_EQ(line.points[0].x, 0);
    EXPECT_EQ(line.points[0].y, 0);
    const OverlayPoint last = line.points[line.count - 1];
    const double gap = std::hypot(double(last.x), double(last.y));
    if (c.closes) {
        EXPECT_LE(gap, 1.0);
    } else {
        EXPECT_GT(gap, 20.0);
    }
}

TEST_P(GreatCircles, EclipticSampling) {
    const auto c = GetParam();
    Buffers buffers;
    const MapState state = View(0, 0, c.fieldDeg);
    ComputeEcliptic(state, buffers.b);
    ExpectSampling(buffers.Ecliptic(), c);
}

TEST_P(GreatCircles, HorizonSamplingFromTheSouthPoint) {
    const auto c = GetParam();
    Buffers buffers;
    MapState state = View(0, 0, c.fieldDeg);
    // Centre the view on the south point of the horizon.
    const double lst = HorizonSiderealTime(state);
    double ra = 0;
    double dec = 0;
    HorizontalToEquatorial(0, 0, state.Latitude(), lst, ra, dec);
    state.SetView(float(ra), float(dec), Rad(c.fieldDeg), kScreenWidth);
    ComputeHorizon(state, buffers.b);
    ExpectSampling(buffers.Horizon(), c);
    // South is the centre; west and east lie 90 degrees away, out of view; north is below.
    const CardinalBuffer cardinals = buffers.Cardinals();
    EXPECT_EQ(cardinals.visible[0], 1);
    EXPECT_EQ(cardinals.letters[0], 'S');
    EXPECT_EQ(cardinals.points[0].x, 0);
    EXPECT_EQ(cardinals.points[0].y, 0);
    EXPECT_EQ(cardinals.visible[1], 0);
    EXPECT_EQ(cardinals.visible[2], 0);
    EXPECT_EQ(cardinals.visible[3], 0);
}

INSTANTIATE_TEST_SUITE_P(Fields, GreatCircles,
                         ::testing::Values(CurveCase{29, 30, true}, CurveCase{30, 19, false}),
                         FieldName<CurveCase>);

TEST(GridLabels, StandAboveAndLeftOfTheirPoint) {
    Buffers buffers;
    buffers.Scribble(0x5A);
    ComputeGridLabels(View(0, 0, 30), buffers.b);
    const GridLabel hour = buffers.Label(HourLabelIndex(0, 0));
    EXPECT_EQ(hour.visible, 1);
    EXPECT_EQ(hour.x, 0);
    EXPECT_EQ(hour.y, 15);
    EXPECT_EQ(Text(hour), "  0h");
    const GridLabel degree = buffers.Label(DegreeLabelIndex(0, 0));
    EXPECT_EQ(degree.visible, 1);
    EXPECT_EQ(degree.x, -15);
    EXPECT_EQ(degree.y, 0);
    EXPECT_EQ(Text(degree), "  0\xB0");

    EXPECT_EQ(Text(buffers.Label(HourLabelIndex(1, 7))), " 21h");       // 21h, +30
    EXPECT_EQ(Text(buffers.Label(DegreeLabelIndex(1, -2))), "-60\xB0"); // 3h, -60
    EXPECT_EQ(buffers.Label(HourLabelIndex(0, 4)).visible, 0);          // 12h, on the far side
}

TEST(GridLabels, LabelLeavingTheViewKeepsItsContents) {
    Buffers buffers;
    ComputeGridLabels(View(0, 0, 30), buffers.b);
    const GridLabel before = buffers.Label(DegreeLabelIndex(0, 0));
    ASSERT_EQ(before.visible, 1);
    ComputeGridLabels(View(180, 0, 30), buffers.b);
    const GridLabel after = buffers.Label(DegreeLabelIndex(0, 0));
    EXPECT_EQ(after.visible, 0);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(Text(after), Text(before));
    EXPECT_EQ(buffers.Label(DegreeLabelIndex(4, 0)).visible, 1); // 12h is now in view
}

TEST(Cardinals, PointLeavingTheViewKeepsItsLetterAndPlace) {
    Buffers buffers;
    buffers.Scribble(0);
    MapState state = View(0, 0, 30);
    double ra = 0;
    double dec = 0;
    const double lst = HorizonSiderealTime(state);
    HorizontalToEquatorial(-DegToRad(90), 0, state.Latitude(), lst, ra, dec); // east
    state.SetView(float(ra), float(dec), Rad(30), kScreenWidth);
    ComputeHorizon(state, buffers.b);
    const CardinalBuffer seen = buffers.Cardinals();
    ASSERT_EQ(seen.visible[3], 1);
    EXPECT_EQ(seen.letters[3], 'O');
    EXPECT_EQ(seen.letters[0], 0); // south, 90 degrees away, never written

    state.SetView(float(ra + DegToRad(180)), float(-dec), Rad(30), kScreenWidth); // west
    ComputeHorizon(state, buffers.b);
    const CardinalBuffer gone = buffers.Cardinals();
    EXPECT_EQ(gone.visible[3], 0);
    EXPECT_EQ(gone.letters[3], 'O');
    EXPECT_EQ(gone.points[3].x, seen.points[3].x);
    EXPECT_EQ(gone.points[3].y, seen.points[3].y);
    EXPECT_EQ(gone.visible[1], 1);
    EXPECT_EQ(gone.letters[1], 'W');
}

// Switching layers: the blocks follow the grid and horizon toggles; Added and Removed tell the
// caller whether to rebuild, and with erasing.
using Toggles = LayerToggles;

void Set(MapState& state, const Toggles& t) {
    state.SetLayers(t);
}

struct ToggleCase {
    const char* name;
    Toggles before;
    Toggles after;
    bool added;
    bool removed;
};

void PrintTo(const ToggleCase& c, std::ostream* os) {
    *os << c.name;
}

class LayerToggleRules : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(LayerToggleRules, AddedAndRemoved) {
    const auto c = GetParam();
    OverlayBuffers buffers;
    MapState state = View(195, 55, 30);
    if (c.before[Layer::Grid]) {
        ASSERT_TRUE(AllocateGridBuffers(buffers));
    }
    if (c.before[Layer::Horizon]) {
        ASSERT_TRUE(AllocateHorizonBuffers(buffers));
    }
    Set(state, c.before);
    const MapState before = state;
    Set(state, c.after);
    LayerToggles now = state.Layers();
    const LayerChange change = ApplyLayerChanges(before.Layers(), now, buffers);
    state.SetLayers(now);
    EXPECT_EQ(change.Added, c.added);
    EXPECT_EQ(change.Removed, c.removed);
    EXPECT_EQ(change.MessierOn, !c.before[Layer::Messier] && c.after[Layer::Messier]);
    EXPECT_EQ(change.MessierOff, c.before[Layer::Messier] && !c.after[Layer::Messier]);
    EXPECT_EQ(buffers.ParallelsBuffer != 0, c.after[Layer::Grid] != 0);
    EXPECT_EQ(buffers.EclipticBuffer != 0, c.after[Layer::Grid] != 0);
    EXPECT_EQ(buffers.HorizonBuffer != 0, c.after[Layer::Horizon] != 0);
    EXPECT_EQ(buffers.CardinalBuffer != 0, c.after[Layer::Horizon] != 0);
    FreeGridBuffers(buffers);
    FreeHorizonBuffers(buffers);
}

// Toggle order: signs, grid, horizon, planets, sunmoon, messier.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerToggleRules,
    ::testing::Values(
        ToggleCase{"SignsOff", {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, false, true},
        ToggleCase{"SunMoonOn", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0}, true, false},
        ToggleCase{"SunMoonOffPlanetsStay", {0, 0, 0, 1, 1, 0}, {0, 0, 0, 1, 0, 0}, false, true},
        ToggleCase{"NothingChanged", {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, false, false},
        ToggleCase{"AnyNonzeroIsOn", {0, 1, 0, 0, 0, 0}, {0, 7, 0, 0, 0, 0}, false, false},
        ToggleCase{"GridOn", {0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, true, false},
        ToggleCase{"GridAndHorizonOff", {0, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, false, true},
        ToggleCase{"HorizonOnMessierOff", {0, 0, 0, 0, 0, 1}, {0, 0, 1, 0, 0, 0}, true, true},
        ToggleCase{"MessierOn", {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 1}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

std::vector<std::pair<int, int>> Points(const PolylineRecord& r) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < r.count; ++i)
        out.push_back({r.points[i].x, r.points[i].y});
    return out;
}

} // namespace

TEST(Curves, FollowTheClockThePlaceAndTheYearWhateverWasComputedBefore) {
    // The horizon's and the ecliptic's sky positions are kept between rebuilds while the instant,
    // the place and the year stay; each state below must give the same curves whichever state
    // came before it.
    MapState base = View(80.0, 20.0, 60.0);
    MapState later = base;
    later.SetTime(3, later.Minute());
    MapState elsewhere = base;
    elsewhere.SetPlace(elsewhere.Longitude(), Rad(-33.9));
    MapState otherYear = base;
    otherYear.SetDate(1500, otherYear.Month(), otherYear.Day()); // five centuries of precession
    MapState zoomed = base;
    zoomed.SetView(Rad(85.0), Rad(25.0), Rad(20.0), kScreenWidth);
    const MapState states[] = {base, later, elsewhere, otherYear, zoomed};
    auto curves = [](const MapState& s) {
        Buffers buffers;
        ComputeHorizon(s, buffers.b);
        ComputeEcliptic(s, buffers.b);
        return std::make_pair(Points(buffers.Horizon()), Points(buffers.Ecliptic()));
    };
    std::vector<std::pair<std::vector<std::pair<int, int>>, std::vector<std::pair<int, int>>>>
        first;
    for (const MapState& s : states)
        first.push_back(curves(s));
    EXPECT_NE(first[0].first, first[1].first);   // the clock moved the horizon
    EXPECT_NE(first[0].first, first[2].first);   // and so did the place
    EXPECT_NE(first[0].second, first[3].second); // the year moved the ecliptic
    for (int from = 0; from < 5; ++from)
        for (int to = 0; to < 5; ++to) {
            curves(states[from]);
            EXPECT_EQ(curves(states[to]), first[std::size_t(to)]) << from << " then " << to;
        }
}
