# The catalogue readers on the real built-in catalogues.
add_executable(catalogue_test ${CMAKE_CURRENT_LIST_DIR}/catalogue_test.cpp)
target_link_libraries(catalogue_test PRIVATE nox_scene GTest::gtest_main)
noxtel_embed_resources(TARGET catalogue_test
                       MANIFEST ${CMAKE_SOURCE_DIR}/resources/skydata.manifest
                       DEPENDS nox_catalogues)
gtest_discover_tests(catalogue_test)
