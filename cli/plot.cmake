# noxsky plot: altitudes over a night drawn through the drawing layer, written as render writes
# its charts (one recording of its drawing, played as PNG, SVG or PDF).
target_sources(noxsky_render PRIVATE ${CMAKE_CURRENT_LIST_DIR}/plot.cpp)
target_link_libraries(noxsky_render PRIVATE nox_astro_precise)
