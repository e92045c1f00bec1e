# The window manager without a host: messages, painting, input, menus, accelerators, metrics.
add_executable(window_manager_tests
  ${CMAKE_CURRENT_LIST_DIR}/window_messages_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_input_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_resources_test.cpp)
target_link_libraries(window_manager_tests PRIVATE nox_user_testing GTest::gtest GTest::gtest_main)
gtest_discover_tests(window_manager_tests)
