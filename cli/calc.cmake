# noxsky calc. The functions and their words live in a library of their own, which the fuzz
# target of the line reader links as noxsky does.
add_library(nox_calc STATIC
  ${CMAKE_CURRENT_LIST_DIR}/calc_function.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calc_functions.cpp)
noxtel_headers(nox_calc PUBLIC calc_function.h)
target_link_libraries(nox_calc PUBLIC nox_scene PRIVATE nox_options nox_warnings)
target_sources(noxsky_commands PRIVATE ${CMAKE_CURRENT_LIST_DIR}/calc.cpp)
target_link_libraries(noxsky_commands PRIVATE nox_calc)
