add_executable(test_collection ${CMAKE_CURRENT_LIST_DIR}/collection_test.cpp)
target_link_libraries(test_collection PRIVATE nox_collection GTest::gtest_main)
gtest_discover_tests(test_collection)
