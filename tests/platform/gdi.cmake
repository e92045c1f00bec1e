# Pixel-exact drawing, text and PNG files included: the drawing layer needs no host and no display.
add_executable(test_gdi
  ${CMAKE_CURRENT_LIST_DIR}/gdi_drawing_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_bitmap_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_indexed_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_object_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gdi_recording_test.cpp)
target_link_libraries(test_gdi PRIVATE nox_gdi PkgConfig::PNG GTest::gtest_main)
noxtel_embed_resources(TARGET test_gdi MANIFEST ${CMAKE_CURRENT_LIST_DIR}/data/test.manifest
                       DEPENDS test_platform_generated_resource)
gtest_discover_tests(test_gdi)
