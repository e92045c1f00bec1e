# noxsky catalogue: lists the built-in catalogues, which are embedded into noxsky as into noxtel.
target_sources(noxsky_commands PRIVATE ${CMAKE_CURRENT_LIST_DIR}/catalogue.cpp)
noxtel_embed_resources(TARGET noxsky MANIFEST ${CMAKE_SOURCE_DIR}/resources/skydata.manifest
                       DEPENDS nox_catalogues)
