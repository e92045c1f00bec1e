# The main window's rebuild and paint, and a whole render, against the projection baseline; no host.
add_executable(bench_window ${CMAKE_CURRENT_LIST_DIR}/window.cpp)
target_link_libraries(bench_window PRIVATE nox_window nox_user_testing benchmark::benchmark)
noxtel_embed_program_resources(bench_window)
