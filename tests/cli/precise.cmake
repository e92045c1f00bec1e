add_executable(test_cli_precise ${CMAKE_CURRENT_LIST_DIR}/precise_test.cpp)
target_link_libraries(test_cli_precise PRIVATE GTest::gtest_main noxtel_test_support nox_astro_precise)
target_compile_definitions(test_cli_precise PRIVATE NOXSKY_PATH="$<TARGET_FILE:noxsky>"
                           PRECISE_PLACES_TABLE="${CMAKE_CURRENT_LIST_DIR}/data/precise_places.tsv"
                           PRECISE_RISESET_TABLE="${CMAKE_CURRENT_LIST_DIR}/data/precise_riseset.tsv"
                           RISESET_PEER_TABLE="${CMAKE_CURRENT_LIST_DIR}/data/riseset_peer.tsv"
                           STAR_INDEX_FILE="${CMAKE_SOURCE_DIR}/resources/star_index.txt")
add_dependencies(test_cli_precise noxsky)
gtest_discover_tests(test_cli_precise)
