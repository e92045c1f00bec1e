target_sources(noxsky_commands PRIVATE ${CMAKE_CURRENT_LIST_DIR}/main.cpp ${CMAKE_CURRENT_LIST_DIR}/output.cpp)
target_link_libraries(noxsky_commands PUBLIC nox_options nox_start_options)
target_compile_definitions(noxsky_commands PRIVATE NOXTEL_VERSION="${PROJECT_VERSION}")
# The table writer of the commands' output, text or TSV: a library of its own for its tests.
add_library(nox_cli_table STATIC ${CMAKE_CURRENT_LIST_DIR}/table.cpp)
target_link_libraries(nox_cli_table PRIVATE nox_warnings)
noxtel_headers(nox_cli_table PUBLIC table.h)
target_link_libraries(noxsky_commands PUBLIC nox_cli_table)
