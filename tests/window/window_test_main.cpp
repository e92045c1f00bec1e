// The main of the window tests: GoogleTest first, then the offscreen window host, which the
// listing of tests at build time must not start.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host/host.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_QPA_OFFSCREEN_NO_GLX", "1", 0);
    std::string error;
    if (!StartWindowHost(&argc, argv, &error)) {
        std::fprintf(stderr, "cannot start the window host: %s\n", error.c_str());
        return 1;
    }
    return RUN_ALL_TESTS();
}
