target_sources(noxsky PRIVATE ${CMAKE_CURRENT_LIST_DIR}/main.cpp ${CMAKE_CURRENT_LIST_DIR}/output.cpp)
# The option layer that every command reads its words with, and the state options (view, place,
# date, time, layers) that noxtel reads too: a library of its own on the standard library alone,
# so that noxtel and the tests link it rather than compiling it again.
add_library(nox_cli_options STATIC
  ${CMAKE_CURRENT_LIST_DIR}/options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/option_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene_options.cpp)
target_link_libraries(noxsky PRIVATE nox_cli_options)
target_link_libraries(nox_cli_options PRIVATE nox_warnings)
noxtel_headers(nox_cli_options PUBLIC options.h option_values.h scene_options.h)
target_compile_definitions(noxsky PRIVATE NOXTEL_VERSION="${PROJECT_VERSION}")
