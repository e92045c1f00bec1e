// noxsky scene end to end: the overlay and body keys are present exactly while their layers are
// on, with the shapes the buffers and markers give them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "tests/support/noxsky.h"

namespace {

using nlohmann::json;

// The scene for `args` (noxsky scene's arguments), parsed.
json Scene(const std::string& args) {
    const ProgramRun run = Noxsky(Words("scene " + args));
    EXPECT_EQ(run.Status, 0) << args << ": " << run.Err;
    const json scene = json::parse(run.Out, nullptr, false);
    EXPECT_TRUE(scene.is_object()) << run.Out.substr(0, 300);
    return scene;
}

constexpr const char* kInstant = "--date 2024-03-20 --time 22:00 ";

void ExpectPoint(const json& p) {
    ASSERT_TRUE(p.is_array());
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(p[0].is_number_integer());
    EXPECT_TRUE(p[1].is_number_integer());
}

void ExpectMarker(const json& m) {
    ASSERT_EQ(m.size(), 5u);
    for (const json& v : m) {
        EXPECT_TRUE(v.is_number());
    }
    EXPECT_TRUE(m[4] == 0 || m[4] == 1);
}

TEST(NoxskySceneOverlays, KeysComeExactlyWithTheirLayers) {
    const char* keys[] = {"parallels", "meridians", "ecliptic", "labels",    "horizon",
                          "cardinals", "sun",       "moon",     "moonPhase", "planets"};
    const json none = Scene(kInstant);
    for (const char* key : keys) {
        EXPECT_FALSE(none.contains(key)) << key;
    }
    const json grid = Scene(std::string(kInstant) + "--layers grid");
    const json horizon = Scene(std::string(kInstant) + "--layers horizon");
    const json bodies = Scene(std::string(kInstant) + "--layers sunmoon,planets");
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(grid.contains(keys[i]), i < 4) << keys[i];
        EXPECT_EQ(horizon.contains(keys[i]), i == 4 || i == 5) << keys[i];
        EXPECT_EQ(bodies.contains(keys[i]), i >= 6) << keys[i];
    }
}

TEST(NoxskySceneOverlays, TheStartUpViewWithAllLayers) {
    const json scene = Scene(std::string(kInstant) + "--layers all");
    // Seven circles of declination reach the view (75 down to -15 degrees), of 49 samples at
    // most; 25 hour circles of up to 6 samples.
    const json& parallels = scene.at("parallels");
    ASSERT_EQ(parallels.size(), 7u);
    for (const json& line : parallels) {
        EXPECT_LE(line.size(), 49u);
        for (const json& p : line) {
            ExpectPoint(p);
        }
    }
    EXPECT_EQ(parallels[0].size(), 49u); // 75 degrees, wholly in view
    const json& meridians = scene.at("meridians");
    ASSERT_EQ(meridians.size(), 25u);
    for (const json& line : meridians) {
        EXPECT_GE(line.size(), 1u);
        EXPECT_LE(line.size(), 6u);
    }
    EXPECT_LE(scene.at("ecliptic").size(), 48u);
    EXPECT_LE(scene.at("horizon").size(), 48u);
    EXPECT_GT(scene.at("horizon").size(), 0u);

    const json& labels = scene.at("labels");
    ASSERT_EQ(labels.size(), 80u);
    int visible = 0;
    for (const json& label : labels) {
        ASSERT_EQ(label.size(), 4u);
        visible += label[3] != 0;
        if (label[3] != 0) {
            const std::string text = label[2];
            EXPECT_EQ(text.size(), text.back() == 'h' ? 4u : 5u); // ° is 2 bytes
        }
    }
    EXPECT_GT(visible, 0);
    // The hour label of 12h, +60 degrees (row 2, column 4) and its degree label.
    EXPECT_EQ(labels[8 * 4 + 4][2], " 12h");
    EXPECT_EQ(labels[8 * 4 + 4][3], 1);
    EXPECT_EQ(labels[40 + 5 * 4 + 4][2], " 60\xC2\xB0");

    const json& cardinals = scene.at("cardinals");
    ASSERT_EQ(cardinals.size(), 4u);
    for (const json& c : cardinals) {
        ASSERT_EQ(c.size(), 4u);
        if (c[3] != 0) {
            EXPECT_EQ(c[2].get<std::string>().size(), 1u);
        }
    }

    ExpectMarker(scene.at("sun"));
    ExpectMarker(scene.at("moon"));
    ASSERT_TRUE(scene.at("moonPhase").is_number());
    EXPECT_GT(scene["moonPhase"].get<double>(),
              0.7); // four days before the full Moon of 2024-03-25
    ASSERT_EQ(scene.at("planets").size(), 7u);
    for (const json& planet : scene["planets"]) {
        ExpectMarker(planet);
    }
}

} // namespace
