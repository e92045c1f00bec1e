add_executable(bench_overlays ${CMAKE_CURRENT_LIST_DIR}/overlays.cpp)
target_link_libraries(bench_overlays PRIVATE nox_scene benchmark::benchmark_main)
