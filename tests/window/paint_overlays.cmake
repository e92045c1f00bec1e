add_executable(paint_overlays_test ${CMAKE_CURRENT_LIST_DIR}/paint_overlays_test.cpp
                                   ${PROJECT_SOURCE_DIR}/window/paint_overlays.cpp)
target_link_libraries(paint_overlays_test PRIVATE nox_scene nox_gdi GTest::gtest_main)
gtest_discover_tests(paint_overlays_test NO_PRETTY_VALUES PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
