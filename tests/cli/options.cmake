add_executable(cli_options_test ${CMAKE_CURRENT_LIST_DIR}/options_test.cpp)
target_link_libraries(cli_options_test PRIVATE GTest::gtest_main nox_cli_options)
gtest_discover_tests(cli_options_test)
