add_executable(bench_astro ${CMAKE_CURRENT_LIST_DIR}/astro.cpp)
target_link_libraries(bench_astro PRIVATE nox_astro benchmark::benchmark_main)
