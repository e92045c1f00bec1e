# The catalogue readers on the real built-in catalogues, and the scene model's rebuild and layer
# switch on them.
foreach(name catalogue scene_model)
  set(test test_${name})
  add_executable(${test} ${CMAKE_CURRENT_LIST_DIR}/${name}_test.cpp)
  target_link_libraries(${test} PRIVATE nox_scene GTest::gtest_main)
  noxtel_embed_resources(TARGET ${test}
                         MANIFEST ${CMAKE_SOURCE_DIR}/resources/skydata.manifest
                         DEPENDS nox_catalogues)
  gtest_discover_tests(${test})
endforeach()
