# Readers of the built-in star and deep-sky catalogues and the star names.
target_sources(nox_scene PRIVATE ${CMAKE_CURRENT_LIST_DIR}/catalogue.cpp)
target_link_libraries(nox_scene PUBLIC nox_kernel)
