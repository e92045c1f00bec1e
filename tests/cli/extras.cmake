add_executable(test_cli_extras ${CMAKE_CURRENT_LIST_DIR}/find_test.cpp
                               ${CMAKE_CURRENT_LIST_DIR}/riseset_test.cpp)
target_link_libraries(test_cli_extras PRIVATE GTest::gtest_main noxtel_test_support nox_astro)
target_compile_definitions(test_cli_extras PRIVATE NOXSKY_PATH="$<TARGET_FILE:noxsky>"
                           NOXTEL_VERSION_TEXT="${PROJECT_VERSION}"
                           RISESET_PEER_TABLE="${CMAKE_CURRENT_LIST_DIR}/data/riseset_peer.tsv"
                           IAU_NAMES_FILE="${CMAKE_SOURCE_DIR}/resources/iau_star_names.txt")
add_dependencies(test_cli_extras noxsky)
gtest_discover_tests(test_cli_extras)
