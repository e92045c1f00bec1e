# The help layer: reading help files (and the one the build ships), the viewer through WinHelp on
# the offscreen Qt host, and the noxhelp program.
add_executable(help_file_tests ${CMAKE_CURRENT_LIST_DIR}/help_file_test.cpp)
target_link_libraries(help_file_tests PRIVATE nox_help nox_help_compiler GTest::gtest_main)
target_compile_definitions(help_file_tests PRIVATE NOXTEL_HELP_FILE="${NOXTEL_BUILD_PROGRAM_DIR}/noxtel.hlp")
add_dependencies(help_file_tests noxtel_help_file)
gtest_discover_tests(help_file_tests NO_PRETTY_VALUES)

add_executable(help_viewer_tests ${CMAKE_CURRENT_LIST_DIR}/help_viewer_test.cpp)
target_link_libraries(help_viewer_tests PRIVATE noxtel_test_main_host nox_help nox_help_testing nox_help_compiler
                                                nox_host nox_host_testing nox_user_testing
                                                Qt6::Widgets Qt6::Test GTest::gtest)
target_compile_definitions(help_viewer_tests PRIVATE
  TEST_PROGRAM_FOLDER="$<TARGET_FILE_DIR:help_viewer_tests>")
gtest_discover_tests(help_viewer_tests NO_PRETTY_VALUES
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1")

add_executable(help_program_tests ${CMAKE_CURRENT_LIST_DIR}/help_program_test.cpp)
target_link_libraries(help_program_tests PRIVATE noxtel_test_support GTest::gtest_main)
target_compile_definitions(help_program_tests PRIVATE
  NOXHELP="$<TARGET_FILE:noxhelp>" NOXTEL_HELP_FILE="${NOXTEL_BUILD_PROGRAM_DIR}/noxtel.hlp")
add_dependencies(help_program_tests noxhelp noxtel_help_file)
gtest_discover_tests(help_program_tests)
