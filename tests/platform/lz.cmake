# The LZ format, the LZ calls on files, noxlz, and interop with Debian's mscompress/msexpand.
add_executable(test_lz ${CMAKE_CURRENT_LIST_DIR}/lz_test.cpp)
target_link_libraries(test_lz PRIVATE nox_lz noxtel_test_support GTest::gtest GTest::gtest_main)
target_compile_definitions(test_lz PRIVATE NOXLZ_PATH="$<TARGET_FILE:noxlz>")
add_dependencies(test_lz noxlz)
gtest_discover_tests(test_lz)
