// noxsky scene and noxsky render end to end, on a fixed date.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/noxsky.h"

namespace {

using nlohmann::ordered_json;

constexpr const char* kFixedInstant = "--date 2000-01-01 --time 00:00";
constexpr double kDegree = 3.14159265358979323846 / 180;

// The scene for `args` (noxsky scene's arguments) and the fixed instant, parsed with its keys in
// the order written.
ordered_json Scene(const std::string& args) {
    const ProgramRun run = Noxsky(Words("scene " + args + " " + kFixedInstant));
    EXPECT_EQ(run.Status, 0) << args << ": " << run.Err;
    EXPECT_TRUE(!run.Out.empty() && run.Out.back() == '\n');
    const ordered_json scene = ordered_json::parse(run.Out, nullptr, false);
    EXPECT_TRUE(scene.is_object()) << run.Out.substr(0, 300);
    return scene;
}

bool HasItem(const ordered_json& list, const ordered_json& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(NoxskyScene, PrintsTheStartViewAsJson) {
    const ordered_json scene = Scene("");
    std::vector<std::string> keys;
    for (const auto& [key, value] : scene.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"title", "hthumb", "vthumb", "view", "stars"}));
    EXPECT_EQ(scene.value("title", ""), "Nox  A =13h  0m  D = 55\xC2\xB0  0'");
    EXPECT_EQ(scene.value("hthumb", 0), 165);
    EXPECT_EQ(scene.value("vthumb", 0), -55);
    const ordered_json& view = scene.at("view");
    // The view as the map holds it, in single precision.
    EXPECT_FLOAT_EQ(view.value("ra", 0.0), 195 * kDegree);
    EXPECT_FLOAT_EQ(view.value("dec", 0.0), 55 * kDegree);
    EXPECT_FLOAT_EQ(view.value("field", 0.0), 30 * kDegree);
    EXPECT_NEAR(view.value("scale", 0.0), 554.256, 1e-3);
    const ordered_json& stars = scene.at("stars");
    ASSERT_FALSE(stars.empty());
    for (const ordered_json& star : stars) {
        ASSERT_EQ(star.size(), 5u);
        EXPECT_TRUE(star[0].is_number_integer() && star[1].is_number_integer() &&
                    star[2].is_number_integer() && star[3].is_string() &&
                    star[4].is_number_integer())
            << star;
    }
}

TEST(NoxskyScene, ListsTheDeepSkyObjectsWhileTheirLayerIsOn) {
    // M 51 (near 13h 30m, +47 degrees) is in the start view.
    const ordered_json scene = Scene("--layers messier");
    ASSERT_TRUE(scene.contains("deepsky"));
    const ordered_json& deepsky = scene["deepsky"];
    EXPECT_TRUE(std::any_of(deepsky.begin(), deepsky.end(), [](const ordered_json& object) {
        return object.size() == 4 && object[2] == 51 && object[3].is_string();
    }));
}

TEST(NoxskyScene, CentresTheStarAtTheViewCentre) {
    // Sirius (record 1635) at 6h 45.2m, -16 deg 43 min: at the centre of a view on it.
    const ordered_json scene = Scene("--view 101.2872,-16.7161,5");
    EXPECT_TRUE(HasItem(scene.at("stars"), {0, 0, 0, "A", 1635}));
    EXPECT_EQ(scene.value("title", ""), "Nox  A = 6h 45m  D =-16\xC2\xB0 43'");
}

TEST(NoxskyRender, WritesTheClientAreaAsPng) {
    const std::string path =
        testing::TempDir() + "noxsky_render_test_" + std::to_string(getpid()) + ".png";
    std::remove(path.c_str());
    const ProgramRun run = Noxsky(Words(
        "render --size 320x200 --layers all " + std::string(kFixedInstant), {"--output", path}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    std::ifstream file(path, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&](std::size_t at) {
        return (unsigned(png[at]) & 0xFF) << 24 | (unsigned(png[at + 1]) & 0xFF) << 16 |
               (unsigned(png[at + 2]) & 0xFF) << 8 | (unsigned(png[at + 3]) & 0xFF);
    };
    EXPECT_EQ(be32(16), 320u);
    EXPECT_EQ(be32(20), 200u);
}

TEST(NoxskyRender, ThePictureIsWhatThePaintDrewAroundTheCentre) {
    // Sirius, class 0 and white, at the centre of a 64 x 48 client area: logical (0, 0) is the
    // client pixel (32, 24), and its dot reaches three pixels out along both axes.
    const std::string path =
        testing::TempDir() + "noxsky_render_sirius_" + std::to_string(getpid()) + ".png";
    std::remove(path.c_str());
    const ProgramRun run =
        Noxsky(Words("render --size 64x48 --view 101.2872,-16.7161,5 " + std::string(kFixedInstant),
                     {"--output", path}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const QImage image(QString::fromStdString(path));
    ASSERT_EQ(image.size(), QSize(64, 48));
    const QRgb white = qRgb(255, 255, 255);
    for (const auto& [dx, dy] : {std::pair{0, 0}, {3, 0}, {-3, 0}, {0, 3}, {0, -3}, {2, 2}})
        EXPECT_EQ(image.pixel(32 + dx, 24 + dy) & 0xFFFFFF, white & 0xFFFFFF)
            << "offset " << dx << ", " << dy;
    for (const auto& [dx, dy] : {std::pair{4, 0}, {1, 2}, {3, 3}})
        EXPECT_EQ(image.pixel(32 + dx, 24 + dy) & 0xFFFFFF, 0u) << "offset " << dx << ", " << dy;
}

TEST(NoxskyRender, WithWindowTheButtonBarLiesOverTheTopOfTheSameMap) {
    // The map alone is the chart; --window is the client area as the window shows it: the bar's
    // 31 rows (white top row, black bottom border on row 30) over the very same map.
    const std::string stem =
        testing::TempDir() + "noxsky_render_window_" + std::to_string(getpid());
    const std::string mapPath = stem + "_map.png", windowPath = stem + "_window.png";
    const std::string state = "render --size 320x200 --layers all " + std::string(kFixedInstant);
    ASSERT_EQ(Noxsky(Words(state, {"--output", mapPath})).Status, 0);
    const ProgramRun run = Noxsky(Words(state, {"--window", "--output", windowPath}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const QImage map(QString::fromStdString(mapPath)), shown(QString::fromStdString(windowPath));
    ASSERT_EQ(shown.size(), QSize(320, 200));
    ASSERT_EQ(map.size(), shown.size());
    for (int y = 31; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(shown.pixel(x, y), map.pixel(x, y)) << x << ", " << y;
    for (int x : {0, 160, 319}) {
        EXPECT_EQ(shown.pixel(x, 0) & 0xFFFFFF, 0xFFFFFFu) << x;
        EXPECT_EQ(shown.pixel(x, 30) & 0xFFFFFF, 0u) << x;
    }
    EXPECT_EQ(shown.pixel(1, 15) & 0xFFFFFF, 0xC0C0C0u); // the face left of the first button
    EXPECT_EQ(shown.pixel(2, 15) & 0xFFFFFF, 0u);        // its frame
    std::remove(mapPath.c_str());
    std::remove(windowPath.c_str());
}

// --outer is the whole window as the window manager draws it: the menu bar (white, a black line
// under it) over the client area of --window, the scroll bars at its right and bottom; --frame
// puts the frame and caption around that; --open-menu shows a title open, white on navy, with
// its popup; a narrow window's bar wraps onto a second line.
TEST(NoxskyRender, TheWholeWindowHasTheMenuBarAndScrollBarsAroundTheClientArea) {
    const std::string stem = testing::TempDir() + "noxsky_render_outer_" + std::to_string(getpid());
    const std::string windowPath = stem + "_window.png", outerPath = stem + "_outer.png",
                      framePath = stem + "_frame.png", narrowPath = stem + "_narrow.png";
    const std::string state = "render --size 320x200 --layers all " + std::string(kFixedInstant);
    ASSERT_EQ(Noxsky(Words(state, {"--window", "--output", windowPath})).Status, 0);
    ProgramRun run = Noxsky(Words(state, {"--outer", "--output", outerPath}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const QImage client(QString::fromStdString(windowPath)),
        outer(QString::fromStdString(outerPath));
    const int bar = 16; // the scroll bars' thickness
    ASSERT_EQ(outer.width(), 320 + bar);
    const int menu = outer.height() - 200 - bar;
    ASSERT_GT(menu, 10);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            ASSERT_EQ(outer.pixel(x, menu + y), client.pixel(x, y)) << x << ", " << y;
    EXPECT_EQ(outer.pixel(319, 1) & 0xFFFFFF, 0xFFFFFFu);              // the bar's face
    EXPECT_EQ(outer.pixel(100, menu - 1) & 0xFFFFFF, 0u);              // the line under it
    EXPECT_EQ(outer.pixel(320, menu) & 0xFFFFFF, 0u);                  // the vertical bar's outline
    EXPECT_EQ(outer.pixel(320 + 8, menu + 100) & 0xFFFFFF, 0xC0C0C0u); // its trough
    EXPECT_EQ(outer.pixel(320 + 8, menu + 200 + 8) & 0xFFFFFF, 0xC0C0C0u); // the corner

    run = Noxsky(Words(state, {"--frame", "--open-menu", "file", "--output", framePath}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const QImage framed(QString::fromStdString(framePath));
    const int side = (framed.width() - outer.width()) / 2;
    EXPECT_GT(side, 0);
    const int top = framed.height() - outer.height() - side;
    EXPECT_EQ(framed.pixel(0, 0) & 0xFFFFFF, 0u);                                     // the outline
    EXPECT_EQ(framed.pixel(framed.width() / 2 + 80, side + 2) & 0xFFFFFF, 0x000080u); // caption
    // The open title, white on navy, and its popup's white face below it.
    EXPECT_EQ(framed.pixel(side + 2, top + 2) & 0xFFFFFF, 0x000080u);
    EXPECT_EQ(framed.pixel(side + 3, top + menu + 3) & 0xFFFFFF, 0x000080u) << "its first item";
    // The caption, the bar and the popup's first items are in the sixteen colours.
    const auto drawn = [&](int x, int y) {
        return y < top + menu || (x > side && x < side + 60 && y < top + menu + 30);
    };
    for (int y = 0; y < framed.height(); ++y)
        for (int x = 0; x < framed.width(); ++x) {
            if (!drawn(x, y))
                continue;
            const QRgb c = framed.pixel(x, y) & 0xFFFFFF;
            ASSERT_TRUE((qRed(c) % 128 == 0 || qRed(c) == 255 || qRed(c) == 192) &&
                        (qGreen(c) % 128 == 0 || qGreen(c) == 255 || qGreen(c) == 192) &&
                        (qBlue(c) % 128 == 0 || qBlue(c) == 255 || qBlue(c) == 192))
                << std::hex << c << " at " << std::dec << x << ", " << y;
        }

    // The bar of a window too narrow for its titles takes two lines.
    run = Noxsky(Words("render --size 160x120 --outer --output " + narrowPath));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const QImage narrow(QString::fromStdString(narrowPath));
    EXPECT_EQ(narrow.height() - 120 - bar, 2 * menu);

    // A dialog open over the window: the Show dialog's grey face where the map was.
    const std::string dialogPath = stem + "_dialog.png";
    run = Noxsky(Words(state, {"--outer", "--open-dialog", "show", "--output", dialogPath}));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const QImage dialog(QString::fromStdString(dialogPath));
    ASSERT_EQ(dialog.size(), outer.size());
    int face = 0, same = 0;
    for (int y = 0; y < dialog.height(); ++y)
        for (int x = 0; x < dialog.width(); ++x) {
            face += (dialog.pixel(x, y) & 0xFFFFFF) == 0xC0C0C0u &&
                    (outer.pixel(x, y) & 0xFFFFFF) != 0xC0C0C0u;
            same += dialog.pixel(x, y) == outer.pixel(x, y);
        }
    EXPECT_GT(face, 5000) << "the dialog's face";
    EXPECT_GT(same, dialog.width() * dialog.height() / 2) << "the window around it";
    std::remove(dialogPath.c_str());
    run = Noxsky(Words(state, {"--outer", "--open-dialog", "colours", "--output", outerPath}));
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("--open-dialog wants location, show,"), std::string::npos) << run.Err;

    run = Noxsky(Words(state, {"--outer", "--open-menu", "Edit", "--output", outerPath}));
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("the menu bar has no title 'Edit'"), std::string::npos) << run.Err;
    run = Noxsky(Words(state, {"--open-menu", "File", "--output", outerPath}));
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find("--open-menu needs --outer or --frame"), std::string::npos) << run.Err;
    for (const std::string& path : {windowPath, outerPath, framePath, narrowPath})
        std::remove(path.c_str());
}

TEST(NoxskyScene, TheSmallestFieldStillHasAFiniteScale) {
    // 1e-30 degrees is the smallest field; on the widest display its scale is still a float.
    const ordered_json scene = Scene("--view 13,55,1e-30 --screen-width 32767 --layers all");
    const ordered_json& view = scene.at("view");
    EXPECT_GT(view.value("scale", 0.0), 1e35);
}

TEST(NoxskyScene, RejectsBadOptionsWithStatusTwo) {
    const std::vector<std::string> cases[] = {
        Words("scene --view 1,2"),
        Words("scene --view a,b,c"),
        Words("scene --view 0,0,0"),
        Words("scene --view 400,0,30"),
        Words("scene --view -20,0,30"),
        Words("scene --layers stars"),
        {"scene", "--layers", ""},
        Words("scene --date 2023-02-30"),
        Words("scene --time 24:00"),
        Words("scene --size 10"),
        Words("scene --frobnicate"),
        Words("scene --place 200,0"),
        Words("scene --screen-width x"),
        Words("render"),
        Words("render --output"),
        {"render", "--output", ""},
        // A field smaller than single precision can scale: the scale would not be a number.
        Words("scene --view 0,0,1e-40"),
        Words("render --output x.png --view 0,0,9e-31")};
    for (const std::vector<std::string>& args : cases) {
        const ProgramRun run = Noxsky(args);
        EXPECT_EQ(run.Status, 2) << testing::PrintToString(args);
        EXPECT_EQ(run.Err.rfind("noxsky: error: " + args[0] + ": ", 0), 0u) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
}

// With --tz the date and time are a zone's civil time: the scene is that of the universal time.
TEST(NoxskyScene, AZonesClockIsTurnedIntoUniversalTime) {
    const ProgramRun zoned =
        Noxsky("scene --date 2025-07-01 --time 23:00 --place 13.4,52.5 --tz Europe/Berlin");
    const ProgramRun utc = Noxsky("scene --date 2025-07-01 --time 21:00 --place 13.4,52.5");
    ASSERT_EQ(zoned.Status, 0) << zoned.Err;
    EXPECT_EQ(zoned.Out, utc.Out);
    // Past midnight in Tokyo is the day before in universal time.
    EXPECT_EQ(Noxsky("scene --date 2025-07-02 --time 03:00 --tz Asia/Tokyo").Out,
              Noxsky("scene --date 2025-07-01 --time 18:00").Out);
    EXPECT_EQ(Noxsky("scene --tz Europe/Atlantis").Status, 2);
}

} // namespace
