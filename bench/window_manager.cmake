# The window manager without a host: message dispatch and the erase-and-paint of a client area.
add_executable(bench_window_manager ${CMAKE_CURRENT_LIST_DIR}/window_manager.cpp)
target_link_libraries(bench_window_manager PRIVATE nox_user_testing benchmark::benchmark)
