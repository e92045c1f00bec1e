add_executable(test_scene_projection
  ${CMAKE_CURRENT_LIST_DIR}/projection_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_state_test.cpp)
target_link_libraries(test_scene_projection PRIVATE nox_scene GTest::gtest_main)
gtest_discover_tests(test_scene_projection)
