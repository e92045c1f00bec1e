# The overlay and body keys of noxsky scene.
target_sources(noxsky_commands PRIVATE ${CMAKE_CURRENT_LIST_DIR}/scene_overlays.cpp)
