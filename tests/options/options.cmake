add_executable(test_options ${CMAKE_CURRENT_LIST_DIR}/options_test.cpp)
target_link_libraries(test_options PRIVATE GTest::gtest_main nox_options)
gtest_discover_tests(test_options)
