add_executable(test_cli_scene ${CMAKE_CURRENT_LIST_DIR}/scene_test.cpp)
find_package(Qt6 REQUIRED COMPONENTS Gui)
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(test_cli_scene PRIVATE GTest::gtest_main noxtel_test_support Qt6::Gui
                      nlohmann_json::nlohmann_json)
target_compile_definitions(test_cli_scene PRIVATE NOXSKY_PATH="$<TARGET_FILE:noxsky>")
add_dependencies(test_cli_scene noxsky)
gtest_discover_tests(test_cli_scene PROPERTIES ENVIRONMENT "QT_QPA_OFFSCREEN_NO_GLX=1")
