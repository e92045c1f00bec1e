// The main of test programs that need the program's Qt application without the window host:
// GoogleTest first (listing the tests needs no display), then the Qt application, on the
// offscreen platform unless the environment chose one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/host/host.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_QPA_OFFSCREEN_NO_GLX", "1", 0);
    // A private runtime folder when none is set, removed again when the tests end.
    static char dir[] = "/tmp/noxtel-test-XXXXXX";
    const bool ownRuntimeDir = !std::getenv("XDG_RUNTIME_DIR") && mkdtemp(dir);
    if (ownRuntimeDir)
        setenv("XDG_RUNTIME_DIR", dir, 1);
    std::string error;
    if (!StartQtApplication(&argc, argv, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    if (ownRuntimeDir)
        std::filesystem::remove_all(dir);
    return result;
}
