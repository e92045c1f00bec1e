// noxsky scene and noxsky render end to end, on a fixed date.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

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

TEST(NoxskyScene, RejectsBadOptionsWithStatusTwo) {
    for (const char* args :
         {"scene --view 1,2", "scene --view a,b,c", "scene --view 0,0,0", "scene --layers stars",
          "scene --date 2023-02-30", "scene --time 24:00", "scene --size 10", "scene --frobnicate",
          "scene --place 200,0", "scene --screen-width x", "render", "render --output"})
        EXPECT_EQ(Noxsky(args).Status, 2) << args;
}

} // namespace
