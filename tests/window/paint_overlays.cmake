# The overlay painter on its own, labels included: no host and no display.
add_executable(test_paint_overlays ${CMAKE_CURRENT_LIST_DIR}/paint_overlays_test.cpp)
target_link_libraries(test_paint_overlays PRIVATE nox_paint GTest::gtest_main)
gtest_discover_tests(test_paint_overlays NO_PRETTY_VALUES)
