add_executable(test_cli_table ${CMAKE_CURRENT_LIST_DIR}/table_test.cpp)
target_link_libraries(test_cli_table PRIVATE GTest::gtest_main nox_cli_table)
gtest_discover_tests(test_cli_table)
