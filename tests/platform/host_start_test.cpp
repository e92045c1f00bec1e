// Starting without a display: a clear error instead of Qt's abort.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/classlib/application.h"
#include "platform/host/host.h"

namespace {

void Environment(const char* platform, const char* display) {
    platform ? setenv("QT_QPA_PLATFORM", platform, 1) : unsetenv("QT_QPA_PLATFORM");
    display ? setenv("DISPLAY", display, 1) : unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
}

TEST(HostStart, NoDisplayGivesAClearErrorAndNoHost) {
    struct Case {
        const char* platform;
        const char* display;
        const char* says;
    } cases[] = {
        {nullptr, nullptr, "DISPLAY is not set"},
        {"xcb", nullptr, "DISPLAY is not set"},
        {nullptr, ":97", "cannot connect to the display :97"},
    };
    for (const Case& c : cases) {
        Environment(c.platform, c.display);
        std::string error;
        EXPECT_FALSE(StartWindowHost(nullptr, nullptr, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("QT_QPA_PLATFORM=offscreen"), std::string::npos) << error;
        EXPECT_FALSE(WindowHostRunning());
    }
}

TEST(HostStart, AnApplicationWithoutADisplayEndsWithExitCodeOne) {
    Environment(nullptr, nullptr);
    Application app("NODISPLAY");
    testing::internal::CaptureStderr();
    EXPECT_EQ(app.Run(), 1);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("NODISPLAY: no display"), std::string::npos) << said;
}

} // namespace
