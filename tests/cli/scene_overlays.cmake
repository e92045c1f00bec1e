add_executable(test_cli_scene_overlays ${CMAKE_CURRENT_LIST_DIR}/scene_overlays_test.cpp)
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(test_cli_scene_overlays PRIVATE GTest::gtest_main noxtel_test_support
                      nlohmann_json::nlohmann_json)
target_compile_definitions(test_cli_scene_overlays PRIVATE NOXSKY_PATH="$<TARGET_FILE:noxsky>")
add_dependencies(test_cli_scene_overlays noxsky)
gtest_discover_tests(test_cli_scene_overlays PROPERTIES ENVIRONMENT "QT_QPA_OFFSCREEN_NO_GLX=1")
