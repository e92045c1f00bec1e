# Painting of the grid, horizon and body layers.
target_sources(nox_window PRIVATE ${CMAKE_CURRENT_LIST_DIR}/paint_overlays.cpp)
