// The main of the test programs that need Qt: GoogleTest first (listing the tests needs no
// display), then, on the offscreen platform unless the environment chose one, the window host
// (noxtel_test_main_host) or only the program's Qt application (noxtel_test_main_qt, built with
// NOXTEL_TEST_MAIN_QT_ONLY), as the program's own start makes them.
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
#ifdef NOXTEL_TEST_MAIN_QT_ONLY
    const bool started = StartQtApplication(&argc, argv, &error);
#else
    const bool started = StartWindowHost(&argc, argv, &error);
#endif
    if (!started) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    if (ownRuntimeDir)
        std::filesystem::remove_all(dir);
    return result;
}
