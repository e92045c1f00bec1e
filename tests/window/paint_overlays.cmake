# The overlay painter on its own: its labels need the Qt rasterizer, which the test main starts.
add_executable(paint_overlays_test ${CMAKE_CURRENT_LIST_DIR}/paint_overlays_test.cpp
                                   ${PROJECT_SOURCE_DIR}/tests/platform/qt_application_main.cpp)
target_link_libraries(paint_overlays_test PRIVATE nox_paint nox_host GTest::gtest)
gtest_discover_tests(paint_overlays_test NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
