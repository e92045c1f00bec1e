add_executable(events_cli_test ${CMAKE_CURRENT_LIST_DIR}/events_test.cpp)
target_link_libraries(events_cli_test PRIVATE GTest::gtest_main noxtel_test_support)
target_compile_definitions(events_cli_test PRIVATE NOXSKY_PATH="$<TARGET_FILE:noxsky>"
                           EVENTS_PEER_TABLE="${CMAKE_CURRENT_LIST_DIR}/data/events_peer.tsv")
add_dependencies(events_cli_test noxsky)
gtest_discover_tests(events_cli_test)
