# Switching layers on the main window.
add_executable(test_window_layers ${CMAKE_CURRENT_LIST_DIR}/layers_test.cpp)
target_link_libraries(test_window_layers PRIVATE noxtel_test_main_host nox_window nox_host nox_user_testing GTest::gtest)
noxtel_embed_program_resources(test_window_layers)
gtest_discover_tests(test_window_layers NO_PRETTY_VALUES PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1")
