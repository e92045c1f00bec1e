add_executable(test_cli_events ${CMAKE_CURRENT_LIST_DIR}/events_test.cpp)
target_link_libraries(test_cli_events PRIVATE GTest::gtest_main noxtel_test_support)
target_compile_definitions(test_cli_events PRIVATE NOXSKY_PATH="$<TARGET_FILE:noxsky>"
                           EVENTS_PEER_TABLE="${CMAKE_CURRENT_LIST_DIR}/data/events_peer.tsv")
add_dependencies(test_cli_events noxsky)
gtest_discover_tests(test_cli_events)
