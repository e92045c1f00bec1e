add_executable(astro_bodies ${CMAKE_CURRENT_LIST_DIR}/astro_bodies.cpp)
target_link_libraries(astro_bodies PRIVATE nox_astro benchmark::benchmark_main)
