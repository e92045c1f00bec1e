# The window title and the scroll thumbs for a view centre.
add_executable(test_scene_title ${CMAKE_CURRENT_LIST_DIR}/title_test.cpp)
target_link_libraries(test_scene_title PRIVATE nox_scene GTest::gtest_main)
gtest_discover_tests(test_scene_title NO_PRETTY_VALUES)

# The line of the cursor position window.
add_executable(test_scene_cursor_line ${CMAKE_CURRENT_LIST_DIR}/cursor_line_test.cpp)
target_link_libraries(test_scene_cursor_line PRIVATE nox_scene GTest::gtest_main)
gtest_discover_tests(test_scene_cursor_line NO_PRETTY_VALUES)
