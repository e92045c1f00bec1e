# The pictures of the planetarium, decoded as the program loads them.
add_executable(test_pictures ${CMAKE_CURRENT_LIST_DIR}/pictures_test.cpp)
target_link_libraries(test_pictures PRIVATE nox_gdi GTest::gtest_main)
noxtel_embed_resources(TARGET test_pictures MANIFEST ${CMAKE_SOURCE_DIR}/resources/pictures.manifest)
gtest_discover_tests(test_pictures NO_PRETTY_VALUES)
