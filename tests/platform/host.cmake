# The Qt host with real Qt input, and the class library on top of it (offscreen).
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_executable(test_host
  ${CMAKE_CURRENT_LIST_DIR}/host_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/classlib_test.cpp)
target_link_libraries(test_host PRIVATE noxtel_test_main_host nox_classlib nox_host nox_host_testing
                                                nox_user_testing Qt6::Widgets Qt6::Test GTest::gtest)
noxtel_embed_user_resources(test_host)
gtest_discover_tests(test_host
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1")

# Starting without a display (no Qt application may exist in this program beforehand).
add_executable(test_host_start ${CMAKE_CURRENT_LIST_DIR}/host_start_test.cpp)
target_link_libraries(test_host_start PRIVATE nox_host nox_gdi Qt6::Core GTest::gtest
                                                      GTest::gtest_main)
gtest_discover_tests(test_host_start)

# The order of starting: no text before the Qt application, and the host on the application
# that text already used (no Qt application may exist in this program beforehand).
add_executable(test_host_order ${CMAKE_CURRENT_LIST_DIR}/host_order_test.cpp)
target_link_libraries(test_host_order PRIVATE nox_host nox_host_testing nox_user_testing
                                                      nox_gdi Qt6::Widgets GTest::gtest
                                                      GTest::gtest_main)
gtest_discover_tests(test_host_order
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1")

# A high-density screen (its own offscreen screen configuration, so its own program).
add_executable(test_host_scale ${CMAKE_CURRENT_LIST_DIR}/host_scale_test.cpp)
target_link_libraries(test_host_scale PRIVATE nox_host nox_host_testing nox_user_testing
                                                      nox_gdi Qt6::Widgets GTest::gtest)
gtest_discover_tests(test_host_scale)
