# A pan of the map through the window host (offscreen Qt) at two sizes: the host shows what
# changed.
add_executable(bench_host ${CMAKE_CURRENT_LIST_DIR}/host.cpp)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
target_link_libraries(bench_host PRIVATE nox_window nox_host nox_user_testing benchmark::benchmark
                                         Qt6::Widgets)
noxtel_embed_program_resources(bench_host)
