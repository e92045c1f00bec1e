# The distribution's LZ format: compressing and expanding a program-sized file.
add_executable(bench_lz ${CMAKE_CURRENT_LIST_DIR}/lz.cpp)
target_link_libraries(bench_lz PRIVATE nox_lz benchmark::benchmark)
