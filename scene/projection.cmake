target_sources(nox_scene PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/map_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/projection.cpp)
