add_executable(bench_precise ${CMAKE_CURRENT_LIST_DIR}/precise.cpp)
target_link_libraries(bench_precise PRIVATE nox_astro_precise benchmark::benchmark_main)
target_compile_definitions(bench_precise PRIVATE NOXSKY_PATH="$<TARGET_FILE:noxsky>")
add_dependencies(bench_precise noxsky)
