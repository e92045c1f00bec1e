# The main window offscreen: start-up, class, menu, accelerators, rebuild, navigation, painting.
add_executable(test_window
  ${CMAKE_CURRENT_LIST_DIR}/window_test_main.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/navigation_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paint_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/toolbar_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/host_input_test.cpp)
find_package(Qt6 REQUIRED COMPONENTS Test Widgets)
target_link_libraries(test_window PRIVATE nox_window nox_paint nox_host nox_host_testing
                                          nox_user_testing GTest::gtest Qt6::Test Qt6::Widgets)
noxtel_embed_program_resources(test_window)
noxtel_embed_resources(TARGET test_window MANIFEST ${CMAKE_CURRENT_LIST_DIR}/fixtures.manifest)
gtest_discover_tests(test_window NO_PRETTY_VALUES PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1")

# noxtel itself: a clear message without a display, and a running window under Xvfb.
add_test(NAME noxtel_display COMMAND ${CMAKE_CURRENT_LIST_DIR}/noxtel_display_test.sh
                                     $<TARGET_FILE:noxtel>)
set_tests_properties(noxtel_display PROPERTIES TIMEOUT 60)
