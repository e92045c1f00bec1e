# Grid, ecliptic and horizon overlays, the body markers and the layer toggles.
target_sources(nox_scene PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/overlays.cpp
  ${CMAKE_CURRENT_LIST_DIR}/markers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layers.cpp)
target_link_libraries(nox_scene PUBLIC nox_kernel)
