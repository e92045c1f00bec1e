add_executable(test_cli_options ${CMAKE_CURRENT_LIST_DIR}/options_test.cpp)
target_link_libraries(test_cli_options PRIVATE GTest::gtest_main nox_cli_options)
gtest_discover_tests(test_cli_options)
