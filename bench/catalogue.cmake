add_executable(catalogue_read ${CMAKE_CURRENT_LIST_DIR}/catalogue_read.cpp)
target_link_libraries(catalogue_read PRIVATE nox_scene benchmark::benchmark_main)
noxtel_embed_resources(TARGET catalogue_read MANIFEST ${CMAKE_SOURCE_DIR}/resources/skydata.manifest
                       DEPENDS nox_catalogues)
