# The LZ format, the LZ calls on files, noxlz, and interop with Debian's mscompress/msexpand.
add_executable(lz_tests ${CMAKE_CURRENT_LIST_DIR}/lz_test.cpp)
target_link_libraries(lz_tests PRIVATE nox_lz noxtel_test_support GTest::gtest GTest::gtest_main)
target_compile_definitions(lz_tests PRIVATE NOXLZ_PATH="$<TARGET_FILE:noxlz>")
add_dependencies(lz_tests noxlz)
gtest_discover_tests(lz_tests)
