# noxsky scene: the scene for a state given on the command line, built by the scene model with
# no window; noxsky render: the main window for that state on the window manager alone (no
# host, no display).
target_sources(noxsky_commands PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/scene_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene.cpp)
target_sources(noxsky_render PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/render_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render.cpp)
target_link_libraries(noxsky_render PRIVATE nox_atomic_file)
noxtel_embed_program_resources(noxsky)
