# The overlay painter on its own, labels included: no host and no display.
add_executable(paint_overlays_test ${CMAKE_CURRENT_LIST_DIR}/paint_overlays_test.cpp)
target_link_libraries(paint_overlays_test PRIVATE nox_paint GTest::gtest_main)
gtest_discover_tests(paint_overlays_test NO_PRETTY_VALUES)
