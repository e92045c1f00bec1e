add_executable(bench_gdi ${CMAKE_CURRENT_LIST_DIR}/gdi.cpp)
target_link_libraries(bench_gdi PRIVATE nox_gdi nox_host benchmark::benchmark)
