# The help compiler: its output read back, its faults with file and line, the program's writes.
add_executable(test_help_compiler ${CMAKE_CURRENT_LIST_DIR}/help_compiler_test.cpp)
target_link_libraries(test_help_compiler PRIVATE nox_help_compiler nox_help noxtel_test_support
                                                 GTest::gtest_main)
target_compile_definitions(test_help_compiler PRIVATE
  NOX_MAKE_HELP="$<TARGET_FILE:nox_make_help>")
add_dependencies(test_help_compiler nox_make_help)
gtest_discover_tests(test_help_compiler NO_PRETTY_VALUES)
