# The window title and the scroll thumbs for a view centre.
add_executable(test_scene_title ${CMAKE_CURRENT_LIST_DIR}/title_test.cpp)
target_link_libraries(test_scene_title PRIVATE nox_scene GTest::gtest_main)
gtest_discover_tests(test_scene_title NO_PRETTY_VALUES)
