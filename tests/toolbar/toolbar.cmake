# The button bar on the window manager without a host: its layout resource, placement, painting,
# tracking and the commands it posts.
add_executable(test_toolbar
  ${CMAKE_CURRENT_LIST_DIR}/toolbar_layout_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/toolbar_mouse_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/toolbar_paint_test.cpp)
target_link_libraries(test_toolbar PRIVATE nox_toolbar nox_user_testing GTest::gtest
                                           GTest::gtest_main)
noxtel_embed_resources(TARGET test_toolbar MANIFEST ${CMAKE_SOURCE_DIR}/resources/toolbar.manifest)
noxtel_embed_resources(TARGET test_toolbar MANIFEST ${CMAKE_CURRENT_LIST_DIR}/fixtures.manifest)
gtest_discover_tests(test_toolbar NO_PRETTY_VALUES)
