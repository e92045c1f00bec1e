// noxsky scene and noxsky render end to end, on a fixed date.
#include <gtest/gtest.h>

#include <QImage>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace {

struct Outcome {
    int Status = -1;
    std::string Out;
};

// Runs noxsky with `args` (shell words), stdout captured and stderr dropped.
Outcome Noxsky(const std::string& args) {
    const std::string command = std::string(NOXSKY_PATH) + " " + args + " 2>/dev/null";
    Outcome run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.Out.append(buffer, n);
    const int status = pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

constexpr const char* kFixedInstant = "--date 2000-01-01 --time 00:00";

TEST(NoxskyScene, PrintsTheStartViewAsJson) {
    const Outcome run = Noxsky(std::string("scene ") + kFixedInstant);
    ASSERT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out.rfind("{\"title\": \"Nox  A =13h  0m  D = 55\xC2\xB0  0'\", "
                            "\"hthumb\": 165, \"vthumb\": -55, \"view\": {\"ra\": 3.40339",
                            0),
              0u)
        << run.Out.substr(0, 200);
    EXPECT_NE(run.Out.find("\"scale\": 554.2"), std::string::npos);
    EXPECT_NE(run.Out.find("\"stars\": [["), std::string::npos);
    EXPECT_EQ(run.Out.find("\"deepsky\""), std::string::npos);
    EXPECT_EQ(run.Out.back(), '\n');
}

TEST(NoxskyScene, ListsTheDeepSkyObjectsWhileTheirLayerIsOn) {
    // M 51 (near 13h 30m, +47 degrees) is in the start view.
    const Outcome run = Noxsky(std::string("scene --layers messier ") + kFixedInstant);
    ASSERT_EQ(run.Status, 0);
    const auto at = run.Out.find("\"deepsky\": [[");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(run.Out.find(", 51, \"", at), std::string::npos);
}

TEST(NoxskyScene, CentresTheStarAtTheViewCentre) {
    // Sirius (record 1635) at 6h 45.2m, -16 deg 43 min: at the centre of a view on it.
    const Outcome run = Noxsky(std::string("scene --view 101.2872,-16.7161,5 ") + kFixedInstant);
    ASSERT_EQ(run.Status, 0);
    EXPECT_NE(run.Out.find("[0, 0, 0, \"A\", 1635]"), std::string::npos) << run.Out.substr(0, 400);
    EXPECT_NE(run.Out.find("\"title\": \"Nox  A = 6h 45m  D =-16\xC2\xB0 43'\""),
              std::string::npos);
}

TEST(NoxskyRender, WritesTheClientAreaAsPng) {
    const std::string path = testing::TempDir() + "noxsky_render_test.png";
    std::remove(path.c_str());
    const Outcome run =
        Noxsky("render --size 320x200 --layers all --output " + path + " " + kFixedInstant);
    ASSERT_EQ(run.Status, 0);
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
    const std::string path = testing::TempDir() + "noxsky_render_sirius.png";
    std::remove(path.c_str());
    const Outcome run = Noxsky("render --size 64x48 --view 101.2872,-16.7161,5 --output " + path +
                               " " + kFixedInstant);
    ASSERT_EQ(run.Status, 0);
    const QImage image(QString::fromStdString(path));
    ASSERT_EQ(image.size(), QSize(64, 48));
    const QRgb white = qRgb(255, 255, 255);
    for (const auto& [dx, dy] : {std::pair{0, 0}, {3, 0}, {-3, 0}, {0, 3}, {0, -3}, {2, 2}})
        EXPECT_EQ(image.pixel(32 + dx, 24 + dy) & 0xFFFFFF, white & 0xFFFFFF)
            << "offset " << dx << ", " << dy;
    for (const auto& [dx, dy] : {std::pair{4, 0}, {1, 2}, {3, 3}})
        EXPECT_EQ(image.pixel(32 + dx, 24 + dy) & 0xFFFFFF, 0u) << "offset " << dx << ", " << dy;
}

TEST(NoxskyScene, RejectsBadOptionsWithStatusTwo) {
    for (const char* args :
         {"scene --view 1,2", "scene --view a,b,c", "scene --view 0,0,0", "scene --view 400,0,30",
          "scene --view -20,0,30", "scene --layers stars", "scene --layers ''",
          "scene --date 2023-02-30", "scene --time 24:00", "scene --size 10", "scene --frobnicate",
          "scene --place 200,0", "scene --screen-width x", "render", "render --output"})
        EXPECT_EQ(Noxsky(args).Status, 2) << args;
}

} // namespace
