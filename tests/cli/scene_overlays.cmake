add_executable(scene_overlays_cli_test ${CMAKE_CURRENT_LIST_DIR}/scene_overlays_test.cpp)
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(scene_overlays_cli_test PRIVATE GTest::gtest_main noxtel_test_support
                      nlohmann_json::nlohmann_json)
target_compile_definitions(scene_overlays_cli_test PRIVATE NOXSKY_PATH="$<TARGET_FILE:noxsky>")
add_dependencies(scene_overlays_cli_test noxsky)
gtest_discover_tests(scene_overlays_cli_test PROPERTIES ENVIRONMENT "QT_QPA_OFFSCREEN_NO_GLX=1")
