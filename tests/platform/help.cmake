# The help layer: reading help files (and the one the build ships), the viewer through WinHelp on
# the offscreen Qt host, and the noxhelp program.
add_executable(test_help_file ${CMAKE_CURRENT_LIST_DIR}/help_file_test.cpp)
target_link_libraries(test_help_file PRIVATE nox_help nox_help_compiler GTest::gtest_main)
target_compile_definitions(test_help_file PRIVATE NOXTEL_HELP_FILE="${NOXTEL_BUILD_PROGRAM_DIR}/noxtel.hlp")
add_dependencies(test_help_file noxtel_help_file)
gtest_discover_tests(test_help_file NO_PRETTY_VALUES)

add_executable(test_help_viewer ${CMAKE_CURRENT_LIST_DIR}/help_viewer_test.cpp)
target_link_libraries(test_help_viewer PRIVATE noxtel_test_main_host nox_help nox_help_testing nox_help_compiler
                                                nox_host nox_host_testing nox_user_testing
                                                Qt6::Widgets Qt6::Test GTest::gtest)
target_compile_definitions(test_help_viewer PRIVATE
  TEST_PROGRAM_FOLDER="$<TARGET_FILE_DIR:test_help_viewer>")
gtest_discover_tests(test_help_viewer NO_PRETTY_VALUES
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1")

add_executable(test_help_program ${CMAKE_CURRENT_LIST_DIR}/help_program_test.cpp)
target_link_libraries(test_help_program PRIVATE noxtel_test_support GTest::gtest_main)
target_compile_definitions(test_help_program PRIVATE
  NOXHELP="$<TARGET_FILE:noxhelp>" NOXTEL_HELP_FILE="${NOXTEL_BUILD_PROGRAM_DIR}/noxtel.hlp")
add_dependencies(test_help_program noxhelp noxtel_help_file)
gtest_discover_tests(test_help_program)
