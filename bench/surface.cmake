# A pan of the map through the window manager's thin-host driver (a host that shows nothing) at
# two sizes: the driver composes and hands over what changed.
add_executable(bench_surface ${CMAKE_CURRENT_LIST_DIR}/surface.cpp)
target_link_libraries(bench_surface PRIVATE nox_window nox_user_testing benchmark::benchmark)
noxtel_embed_program_resources(bench_surface)
