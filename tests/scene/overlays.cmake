add_executable(test_scene_overlays ${CMAKE_CURRENT_LIST_DIR}/overlays_test.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/markers_test.cpp)
target_link_libraries(test_scene_overlays PRIVATE nox_scene GTest::gtest_main)
gtest_discover_tests(test_scene_overlays NO_PRETTY_VALUES)
