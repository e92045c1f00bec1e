# The Qt host with real Qt input, and the class library on top of it (offscreen).
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_executable(window_host_tests
  ${CMAKE_CURRENT_LIST_DIR}/host_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classlib_test.cpp)
target_link_libraries(window_host_tests PRIVATE noxtel_test_main_host nox_classlib nox_host nox_host_testing
                                                nox_user_testing Qt6::Widgets Qt6::Test GTest::gtest)
noxtel_embed_user_resources(window_host_tests)
gtest_discover_tests(window_host_tests
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1")

# Starting without a display (no Qt application may exist in this program beforehand).
add_executable(window_host_start_tests ${CMAKE_CURRENT_LIST_DIR}/host_start_test.cpp)
target_link_libraries(window_host_start_tests PRIVATE nox_host nox_gdi Qt6::Core GTest::gtest
                                                      GTest::gtest_main)
gtest_discover_tests(window_host_start_tests)

# The order of starting: no text before the Qt application, and the host on the application
# that text already used (no Qt application may exist in this program beforehand).
add_executable(window_host_order_tests ${CMAKE_CURRENT_LIST_DIR}/host_order_test.cpp)
target_link_libraries(window_host_order_tests PRIVATE nox_host nox_host_testing nox_user_testing
                                                      nox_gdi Qt6::Widgets GTest::gtest
                                                      GTest::gtest_main)
gtest_discover_tests(window_host_order_tests
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1")

# A high-density screen (its own offscreen screen configuration, so its own program).
add_executable(window_host_scale_tests ${CMAKE_CURRENT_LIST_DIR}/host_scale_test.cpp)
target_link_libraries(window_host_scale_tests PRIVATE nox_host nox_host_testing nox_user_testing
                                                      nox_gdi Qt6::Widgets GTest::gtest)
gtest_discover_tests(window_host_scale_tests)
