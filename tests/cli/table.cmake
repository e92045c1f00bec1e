add_executable(cli_table_test ${CMAKE_CURRENT_LIST_DIR}/table_test.cpp)
target_link_libraries(cli_table_test PRIVATE GTest::gtest_main nox_cli_table)
gtest_discover_tests(cli_table_test)
