add_executable(bench_projection ${CMAKE_CURRENT_LIST_DIR}/projection.cpp)
target_link_libraries(bench_projection PRIVATE nox_scene benchmark::benchmark)
