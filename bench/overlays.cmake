add_executable(overlays_bench ${CMAKE_CURRENT_LIST_DIR}/overlays.cpp)
target_link_libraries(overlays_bench PRIVATE nox_scene benchmark::benchmark_main)
