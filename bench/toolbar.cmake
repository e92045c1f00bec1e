# The button bar without a host: a whole paint of the main layout, and a press tracked out and
# back and released, against the erase of a bare window of the bar's size.
add_executable(bench_toolbar ${CMAKE_CURRENT_LIST_DIR}/toolbar.cpp)
target_link_libraries(bench_toolbar PRIVATE nox_toolbar nox_user_testing benchmark::benchmark)
noxtel_embed_resources(TARGET bench_toolbar MANIFEST ${CMAKE_SOURCE_DIR}/resources/toolbar.manifest)
