# The custom controls, linked with the platform as a static library: their pixels in each
# state, their messages and their clicks, as children of a plain window without a host. Text
# goes through the Qt rasterizer offscreen, which the test main starts.
add_executable(test_bwcc_controls ${CMAKE_CURRENT_LIST_DIR}/controls_test.cpp)
target_link_libraries(test_bwcc_controls PRIVATE noxtel_test_main_qt nox_bwcc nox_user_testing nox_host GTest::gtest)
noxtel_embed_bwcc_resources(test_bwcc_controls)
gtest_discover_tests(test_bwcc_controls PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1")

# The same controls under the Qt host, driven by real Qt input (offscreen).
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
add_executable(test_bwcc_host ${CMAKE_CURRENT_LIST_DIR}/controls_host_test.cpp)
target_link_libraries(test_bwcc_host PRIVATE noxtel_test_main_host nox_bwcc nox_host nox_host_testing nox_user_testing
                                             Qt6::Widgets Qt6::Test GTest::gtest)
noxtel_embed_bwcc_resources(test_bwcc_host)
gtest_discover_tests(test_bwcc_host PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;QT_QPA_OFFSCREEN_NO_GLX=1")
