#include "scene/rebuild.h"

#include "scene/catalogue.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstring>
#include <vector>

#include "astro/angles.h"
#include "scene/map_state.h"

namespace {

float Rad(double degrees) {
    return float(DegToRad(degrees));
}

// A catalogue in the resource's record layout, built record by record.
struct Catalogue {
    int RecordSize;
    std::vector<unsigned char> Bytes;

    unsigned char* Add(double raDegrees, double decDegrees) {
        Bytes.resize(Bytes.size() + RecordSize, 0);
        unsigned char* record = Bytes.data() + Bytes.size() - RecordSize;
        const float position[2] = {Rad(raDegrees), Rad(decDegrees)};
        std::memcpy(record, position, sizeof position);
        return record;
    }
    void AddStar(double ra, double dec, unsigned char starClass, char letter) {
        unsigned char* record = Add(ra, dec);
        record[8] = starClass;
        record[9] = static_cast<unsigned char>(letter);
    }
    void AddDeepSky(double ra, double dec, char kind) {
        Add(ra, dec)[12] = static_cast<unsigned char>(kind);
    }
    int Count() const { return int(Bytes.size()) / RecordSize; }
};

MapState StartView() {
    MapState state;
    state.SetView(Rad(195.0), Rad(55.0), Rad(30.0), 640);
    return state;
}

const StarItem& StarAt(const Collection& stars, int index) {
    return *static_cast<const StarItem*>(stars.At(index));
}

TEST(StarList, HoldsTheVisibleStarsInRecordOrder) {
    Catalogue catalogue{int(StarRecordSize), {}};
    catalogue.AddStar(195.0, 55.0, 0, 'A');  // 1: the centre
    catalogue.AddStar(15.0, -55.0, 1, 'B');  // 2: the antipode
    catalogue.AddStar(196.0, 55.0, 3, 'K');  // 3: a little east of the centre
    catalogue.AddStar(194.0, 56.0, 7, '?');  // 4: a little west and north
    catalogue.AddStar(195.0, -20.0, 2, 'F'); // 5: 75 degrees south, beyond the visible cap

    Collection stars(kStarsCapacity, kStarsDelta);
    ProjectStars(StartView(), catalogue.Bytes.data(), catalogue.Count(), stars);

    ASSERT_EQ(stars.Count(), 3);
    EXPECT_EQ(StarAt(stars, 0).Number, 1);
    EXPECT_EQ(StarAt(stars, 1).Number, 3);
    EXPECT_EQ(StarAt(stars, 2).Number, 4);

    const StarItem& centre = StarAt(stars, 0);
    EXPECT_EQ(centre.X, 0);
    EXPECT_EQ(centre.Y, 0);
    EXPECT_EQ(centre.Class, 0);
    EXPECT_EQ(centre.Spectral, 'A');
    // Right ascension grows to the left; the west-and-north star lies right of and above the
    // centre.
    EXPECT_LT(StarAt(stars, 1).X, 0);
    EXPECT_GT(StarAt(stars, 2).X, 0);
    EXPECT_GT(StarAt(stars, 2).Y, 0);
    EXPECT_EQ(StarAt(stars, 2).Class, 7);
    EXPECT_EQ(StarAt(stars, 2).Spectral, '?');
}

TEST(StarList, IsEmptiedAndRefilledKeepingItsCapacity) {
    Catalogue catalogue{int(StarRecordSize), {}};
    for (int i = 0; i < 450; ++i)
        catalogue.AddStar(190.0 + i * 0.02, 55.0, 5, 'G');
    Collection stars(kStarsCapacity, kStarsDelta);
    const MapState state = StartView();
    ProjectStars(state, catalogue.Bytes.data(), catalogue.Count(), stars);
    ASSERT_EQ(stars.Count(), 450);
    EXPECT_EQ(stars.Capacity(), 600);

    MapState moved = state;
    moved.SetView(Rad(15.0), Rad(-55.0), Rad(30.0), 640);
    ProjectStars(moved, catalogue.Bytes.data(), catalogue.Count(), stars);
    EXPECT_EQ(stars.Count(), 0);
    EXPECT_EQ(stars.Capacity(), 600);
}

TEST(StarList, FollowsRecordsChangedInPlaceAndGivesEveryStarTheProjectionsPixel) {
    // The declinations' sine and cosine are kept between rebuilds: a catalogue changed in place
    // (the same address) must not be projected with the terms of its old records.
    Catalogue catalogue{int(StarRecordSize), {}};
    for (int i = 0; i < 200; ++i)
        catalogue.AddStar(150.0 + i * 0.5, 20.0 + i * 0.3, 5, 'G');
    Collection stars(kStarsCapacity, kStarsDelta);
    const MapState state = StartView();
    for (double shift : {0.0, 7.5}) {
        for (int i = 0; i < catalogue.Count(); ++i) {
            const float dec = Rad(20.0 + i * 0.3 + shift);
            std::memcpy(catalogue.Bytes.data() + StarRecordSize * i + 4, &dec, sizeof dec);
        }
        ProjectStars(state, catalogue.Bytes.data(), catalogue.Count(), stars);
        int listed = 0;
        for (int i = 0; i < catalogue.Count(); ++i) {
            const auto pixel = state.ProjectToScreen(
                DecodeStarRecord(catalogue.Bytes.data() + StarRecordSize * i).Position);
            if (!pixel)
                continue;
            ASSERT_LT(listed, stars.Count());
            const StarItem& star = StarAt(stars, listed++);
            EXPECT_EQ(star.Number, i + 1) << shift;
            EXPECT_EQ(star.X, pixel->X) << shift << " " << i;
            EXPECT_EQ(star.Y, pixel->Y) << shift << " " << i;
        }
        EXPECT_EQ(listed, stars.Count()) << shift;
    }
}

TEST(StarList, ListsExactlyTheStarsThatProjectFromEveryCentreAndField) {
    // Stars over the whole sphere, and the cap's edge in particular, from centres at every
    // declination: the list holds exactly the stars whose projection gives a pixel, with it.
    Catalogue catalogue{int(StarRecordSize), {}};
    for (int i = 0; i < 3000; ++i) {
        const double dec = std::asin(-1.0 + 2.0 * (i + 0.5) / 3000) * 180.0 / 3.14159265358979;
        catalogue.AddStar(std::fmod(i * 137.50776, 360.0), dec, 4, 'A');
    }
    Collection stars(kStarsCapacity, kStarsDelta);
    for (double centreDec : {-89.0, -72.5, -40.0, -17.46, 0.0, 17.5, 55.0, 72.55, 89.0}) {
        for (double field : {60.0, 30.0, 1.0}) {
            MapState state;
            state.SetView(Rad(123.0), Rad(centreDec), Rad(field), 1024);
            ProjectStars(state, catalogue.Bytes.data(), catalogue.Count(), stars);
            int listed = 0;
            for (int i = 0; i < catalogue.Count(); ++i) {
                const auto pixel = state.ProjectToScreen(
                    DecodeStarRecord(catalogue.Bytes.data() + StarRecordSize * i).Position);
                if (!pixel)
                    continue;
                ASSERT_LT(listed, stars.Count()) << centreDec << " " << field;
                const StarItem& star = StarAt(stars, listed++);
                ASSERT_EQ(star.Number, i + 1) << centreDec << " " << field;
                EXPECT_EQ(star.X, pixel->X);
                EXPECT_EQ(star.Y, pixel->Y);
            }
            EXPECT_EQ(listed, stars.Count()) << centreDec << " " << field;
        }
    }
}

TEST(StarList, SkipsPositionsWhosePixelsWouldNotFitIn16Bits) {
    // At a 1 degree field on a 1,024-pixel display, 60 degrees from the centre is visible to the
    // projection but lies some 100,000 pixels out.
    MapState state;
    state.SetView(Rad(195.0), Rad(0.0), Rad(1.0), 1024);
    Catalogue catalogue{int(StarRecordSize), {}};
    catalogue.AddStar(195.0, 0.0, 0, 'A');
    catalogue.AddStar(255.0, 0.0, 0, 'A');
    Collection stars(kStarsCapacity, kStarsDelta);
    ProjectStars(state, catalogue.Bytes.data(), catalogue.Count(), stars);
    ASSERT_EQ(stars.Count(), 1);
    EXPECT_EQ(StarAt(stars, 0).Number, 1);
}

TEST(DeepSkyList, PlacesTheIconCornerFourPixelsBelowAndLeftOfTheObject) {
    Catalogue catalogue{int(DeepSkyRecordSize), {}};
    catalogue.AddDeepSky(15.0, -55.0, 'S'); // 1: out of view
    catalogue.AddDeepSky(195.0, 55.0, 'R'); // 2: the centre
    catalogue.AddDeepSky(190.0, 50.0, '*'); // 3: in view
    Collection deepSky(kDeepSkyCapacity, kDeepSkyDelta);
    ProjectDeepSky(StartView(), catalogue.Bytes.data(), catalogue.Count(), deepSky);

    ASSERT_EQ(deepSky.Count(), 2);
    const auto& centre = *static_cast<const DeepSkyItem*>(deepSky.At(0));
    EXPECT_EQ(centre.X, -4);
    EXPECT_EQ(centre.Y, -4);
    EXPECT_EQ(centre.Number, 2);
    EXPECT_EQ(centre.Kind, 'R');
    const auto& other = *static_cast<const DeepSkyItem*>(deepSky.At(1));
    EXPECT_EQ(other.Number, 3);
    EXPECT_EQ(other.Kind, '*');
}

} // namespace
