# The date step of animation.
add_executable(test_scene_date_step ${CMAKE_CURRENT_LIST_DIR}/date_step_test.cpp)
target_link_libraries(test_scene_date_step PRIVATE nox_scene GTest::gtest_main)
gtest_discover_tests(test_scene_date_step NO_PRETTY_VALUES)
