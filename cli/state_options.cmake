# The option layer that every command reads its words with, and the state options (view, place,
# date, time, layers) that noxtel reads too: a library of its own on the standard library and the
# table of the layers alone, so that noxtel and the tests link it rather than compiling it again.
add_library(nox_cli_options STATIC
  ${CMAKE_CURRENT_LIST_DIR}/options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/option_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_options.cpp)
target_link_libraries(nox_cli_options PUBLIC nox_layer_table PRIVATE nox_warnings)
noxtel_headers(nox_cli_options PUBLIC options.h option_values.h scene_options.h)
# The command line's state options as the state a scene starts in: what noxtel's window and
# noxsky's scene and render start with (and the page, from its address).
add_library(nox_start_options STATIC ${CMAKE_CURRENT_LIST_DIR}/start_options.cpp)
noxtel_headers(nox_start_options PUBLIC start_options.h)
target_link_libraries(nox_start_options PUBLIC nox_scene nox_cli_options PRIVATE nox_warnings)
