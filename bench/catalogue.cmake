# Reading the built-in catalogues and star names as a rebuild and a paint do.
add_executable(bench_catalogue ${CMAKE_CURRENT_LIST_DIR}/catalogue.cpp)
target_link_libraries(bench_catalogue PRIVATE nox_scene benchmark::benchmark_main)
noxtel_embed_resources(TARGET bench_catalogue MANIFEST ${CMAKE_SOURCE_DIR}/resources/skydata.manifest
                       DEPENDS nox_catalogues)
