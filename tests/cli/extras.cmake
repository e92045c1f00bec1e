add_executable(extras_cli_test ${CMAKE_CURRENT_LIST_DIR}/find_test.cpp
                               ${CMAKE_CURRENT_LIST_DIR}/riseset_test.cpp)
target_link_libraries(extras_cli_test PRIVATE GTest::gtest_main noxtel_test_support nox_astro)
target_compile_definitions(extras_cli_test PRIVATE NOXSKY_PATH="$<TARGET_FILE:noxsky>"
                           NOXTEL_VERSION_TEXT="${PROJECT_VERSION}"
                           RISESET_PEER_TABLE="${CMAKE_CURRENT_LIST_DIR}/data/riseset_peer.tsv"
                           IAU_NAMES_FILE="${CMAKE_SOURCE_DIR}/resources/iau_star_names.txt")
add_dependencies(extras_cli_test noxsky)
gtest_discover_tests(extras_cli_test)
