// Starting without a display: a clear error instead of Qt's abort, and nothing of Qt made.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QCoreApplication>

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

TEST(HostStart, NoQtApplicationIsLeftWhenTheDisplayIsMissing) {
    Environment(nullptr, nullptr);
    std::string error;
    EXPECT_FALSE(StartQtApplication(nullptr, nullptr, &error));
    EXPECT_NE(error.find("DISPLAY is not set"), std::string::npos) << error;
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

} // namespace
