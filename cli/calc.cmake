target_sources(noxsky PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/calc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc_function.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc_functions.cpp)
target_link_libraries(noxsky PRIVATE nox_scene)
