# noxsky scene and noxsky render: the main window for a state given on the command line, on the
# window manager alone (no host, no display).
target_sources(noxsky PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/scene_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render.cpp)
target_link_libraries(noxsky PRIVATE nox_window nox_start_options nox_atomic_file)
noxtel_embed_program_resources(noxsky)
