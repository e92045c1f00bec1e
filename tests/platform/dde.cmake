# The DDE calls and the program-group service (desktop-file-validate checks what it writes).
add_executable(test_dde ${CMAKE_CURRENT_LIST_DIR}/dde_test.cpp)
target_link_libraries(test_dde PRIVATE nox_dde noxtel_test_support GTest::gtest GTest::gtest_main)
gtest_discover_tests(test_dde)
