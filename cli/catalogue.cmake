# noxsky catalogue: lists the built-in catalogues, which are embedded into noxsky as into noxtel.
target_sources(noxsky PRIVATE ${CMAKE_CURRENT_LIST_DIR}/catalogue.cpp)
target_link_libraries(noxsky PRIVATE nox_scene)
noxtel_embed_resources(TARGET noxsky MANIFEST ${CMAKE_SOURCE_DIR}/resources/skydata.manifest
                       DEPENDS nox_catalogues)
