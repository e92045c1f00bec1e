# The main window offscreen: start-up, class, menu, accelerators, rebuild, navigation, painting.
add_executable(test_window
  ${CMAKE_CURRENT_LIST_DIR}/main_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/navigation_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paint_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/toolbar_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_input_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/animation_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/identify_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cursor_window_test.cpp)
find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
target_link_libraries(test_window PRIVATE noxtel_test_main_host nox_window nox_paint nox_host nox_host_testing
                                          nox_user_testing nox_help_testing GTest::gtest Qt6::Test
                                          Qt6::Widgets)
# The help file beside the test program, where the main window's Help index finds it.
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/noxtel.hlp
  COMMAND ${CMAKE_COMMAND} -E copy ${NOXTEL_BUILD_PROGRAM_DIR}/noxtel.hlp ${CMAKE_CURRENT_BINARY_DIR}
  DEPENDS noxtel_help_file ${NOXTEL_BUILD_PROGRAM_DIR}/noxtel.hlp
  VERBATIM)
add_custom_target(test_window_help_file DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/noxtel.hlp)
add_dependencies(test_window test_window_help_file)
noxtel_embed_program_resources(test_window)
noxtel_embed_resources(TARGET test_window MANIFEST ${CMAKE_CURRENT_LIST_DIR}/fixtures.manifest)
gtest_discover_tests(test_window NO_PRETTY_VALUES PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1")

# The settings dialogs, answered through the dialog seam and driven by keys.
add_executable(test_window_dialogs
  ${CMAKE_CURRENT_LIST_DIR}/settings_dialogs_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialog_keys_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/number_fields_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/interval_test.cpp)
# They run with the real custom controls (linked in, as noxtel has them from BWCC.DLL).
target_link_libraries(test_window_dialogs PRIVATE noxtel_test_main_host nox_window nox_bwcc nox_host nox_host_testing
                                                  nox_user_testing GTest::gtest Qt6::Test
                                                  Qt6::Widgets)
target_compile_definitions(test_window_dialogs PRIVATE NOXTEL_VERSION_TEXT="${PROJECT_VERSION}"
                                                       NOXTEL_TEST_REAL_CONTROLS)
noxtel_embed_program_resources(test_window_dialogs)
noxtel_embed_bwcc_resources(test_window_dialogs)
gtest_discover_tests(test_window_dialogs NO_PRETTY_VALUES PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1")

# noxtel itself: a clear message without a display, and a running window under Xvfb.
add_test(NAME noxtel_display COMMAND ${CMAKE_CURRENT_LIST_DIR}/noxtel_display_test.sh
                                     $<TARGET_FILE:noxtel>)
set_tests_properties(noxtel_display PROPERTIES TIMEOUT 90)

# noxtel and its custom-controls library: a clear refusal without it, with a file that is no
# library, with a library of another version or without its registration entry; a run with it.
add_library(fake_bwcc_other_version MODULE ${CMAKE_CURRENT_LIST_DIR}/fake_bwcc.cpp)
target_compile_definitions(fake_bwcc_other_version PRIVATE FAKE_BWCC_VERSION=0x0001
                                                           FAKE_BWCC_REGISTERS)
add_library(fake_bwcc_no_register MODULE ${CMAKE_CURRENT_LIST_DIR}/fake_bwcc.cpp)
target_compile_definitions(fake_bwcc_no_register PRIVATE FAKE_BWCC_VERSION=0x0100)
foreach(fake fake_bwcc_other_version fake_bwcc_no_register)
  set_target_properties(${fake} PROPERTIES CXX_VISIBILITY_PRESET hidden)
  target_link_libraries(${fake} PRIVATE nox_warnings)
endforeach()
add_test(NAME noxtel_bwcc COMMAND ${CMAKE_CURRENT_LIST_DIR}/noxtel_bwcc_test.sh
                                  $<TARGET_FILE:noxtel> $<TARGET_FILE:BWCC>
                                  $<TARGET_FILE:fake_bwcc_other_version>
                                  $<TARGET_FILE:fake_bwcc_no_register>)
set_tests_properties(noxtel_bwcc PROPERTIES TIMEOUT 120)

# noxtel under a desktop's window manager (openbox): title bars, dialogs kept above the main
# window at their templates' place, their close buttons as Cancel, the cursor window's caption.
add_test(NAME noxtel_window_manager
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/noxtel_window_manager_test.sh $<TARGET_FILE:noxtel>)
set_tests_properties(noxtel_window_manager PROPERTIES TIMEOUT 150)

# noxtel under a few thousand random keys, clicks, drags, resizes and menu picks from a fixed seed.
add_test(NAME noxtel_random_input
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/noxtel_random_input_test.sh $<TARGET_FILE:noxtel>)
set_tests_properties(noxtel_random_input PROPERTIES TIMEOUT 280)

# noxtel's command line: usage errors before any display is needed, and the state options giving
# the window the title and the pixels noxsky gives them.
add_test(NAME noxtel_options COMMAND ${CMAKE_CURRENT_LIST_DIR}/noxtel_options_test.sh
                                     $<TARGET_FILE:noxtel> $<TARGET_FILE:noxsky>)
set_tests_properties(noxtel_options PROPERTIES TIMEOUT 120)
