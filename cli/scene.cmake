# noxsky scene and noxsky render: the main window offscreen for a state given on the command line.
target_sources(noxsky PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/scene_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render.cpp)
target_link_libraries(noxsky PRIVATE nox_window nox_host)
noxtel_embed_program_resources(noxsky)
