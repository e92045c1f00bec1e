# The help compiler: its output read back, its faults with file and line, the program's writes.
add_executable(help_compiler_test ${CMAKE_CURRENT_LIST_DIR}/help_compiler_test.cpp)
target_link_libraries(help_compiler_test PRIVATE nox_help_compiler nox_help noxtel_test_support
                                                 GTest::gtest_main)
target_compile_definitions(help_compiler_test PRIVATE
  NOX_MAKE_HELP="$<TARGET_FILE:nox_make_help>")
add_dependencies(help_compiler_test nox_make_help)
gtest_discover_tests(help_compiler_test NO_PRETTY_VALUES)
