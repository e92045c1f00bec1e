# The star and deep-sky lists filled from small catalogues in the resource layout.
add_executable(test_scene_rebuild ${CMAKE_CURRENT_LIST_DIR}/rebuild_test.cpp)
target_link_libraries(test_scene_rebuild PRIVATE nox_scene GTest::gtest_main)
gtest_discover_tests(test_scene_rebuild)
