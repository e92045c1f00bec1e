add_executable(precise_cli_test ${CMAKE_CURRENT_LIST_DIR}/precise_test.cpp)
target_link_libraries(precise_cli_test PRIVATE GTest::gtest_main noxtel_test_support nox_astro_precise)
target_compile_definitions(precise_cli_test PRIVATE NOXSKY_PATH="$<TARGET_FILE:noxsky>"
                           PRECISE_PLACES_TABLE="${CMAKE_CURRENT_LIST_DIR}/data/precise_places.tsv"
                           PRECISE_RISESET_TABLE="${CMAKE_CURRENT_LIST_DIR}/data/precise_riseset.tsv"
                           RISESET_PEER_TABLE="${CMAKE_CURRENT_LIST_DIR}/data/riseset_peer.tsv"
                           STAR_INDEX_FILE="${CMAKE_SOURCE_DIR}/resources/star_index.txt")
add_dependencies(precise_cli_test noxsky)
gtest_discover_tests(precise_cli_test)
