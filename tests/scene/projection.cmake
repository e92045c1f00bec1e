add_executable(projection_test
  ${CMAKE_CURRENT_LIST_DIR}/projection_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/map_state_test.cpp)
target_link_libraries(projection_test PRIVATE nox_scene GTest::gtest_main)
gtest_discover_tests(projection_test)
