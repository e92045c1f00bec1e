# The help compiler: the topic sources under resources/help/ become the help file noxtel.hlp
# (platform/help builds it beside the programs).
add_library(nox_help_compiler STATIC ${CMAKE_CURRENT_LIST_DIR}/help_compiler.cpp)
noxtel_headers(nox_help_compiler PUBLIC help_compiler.h)
target_link_libraries(nox_help_compiler PRIVATE nox_ascii_case nox_warnings)

add_executable(nox_make_help ${CMAKE_CURRENT_LIST_DIR}/make_help.cpp)
target_link_libraries(nox_make_help PRIVATE nox_help_compiler nox_warnings)
