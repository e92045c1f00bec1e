# The window manager without a host: messages, painting, input, menus, accelerators, metrics.
add_executable(test_window_manager
  ${CMAKE_CURRENT_LIST_DIR}/window_messages_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_input_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_resources_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/surface_driver_test.cpp)
target_link_libraries(test_window_manager PRIVATE nox_user_testing GTest::gtest GTest::gtest_main)
gtest_discover_tests(test_window_manager)
