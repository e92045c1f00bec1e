add_executable(overlays_test ${CMAKE_CURRENT_LIST_DIR}/overlays_test.cpp
                             ${CMAKE_CURRENT_LIST_DIR}/markers_test.cpp)
target_link_libraries(overlays_test PRIVATE nox_scene GTest::gtest_main)
gtest_discover_tests(overlays_test NO_PRETTY_VALUES)
