# noxtel_layer_probes(CASE...): one test Layers.NAME a case "NAME|TARGET|HEADER|forbidden or
# allowed", which compiles a probe source that includes HEADER exactly as a source of TARGET is
# compiled (its include directories and the libraries it links), and passes when the compile
# fails on the forbidden header, or compiles when the case is allowed. Used by the native build
# (tests/layers) and the page's (tests/web).
set(NOXTEL_LAYER_PROBE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/compile_probe.cmake)
function(noxtel_layer_probes)
  foreach(_case IN LISTS ARGN)
    string(REPLACE "|" ";" _parts "${_case}")
    list(GET _parts 0 _name)
    list(GET _parts 1 _target)
    list(GET _parts 2 _header)
    list(GET _parts 3 _expect)
    set(_probe ${CMAKE_CURRENT_BINARY_DIR}/probes/${_name}.cpp)
    file(CONFIGURE OUTPUT ${_probe} CONTENT "#include \"${_header}\"\nint main() { return 0; }\n")
    # A library that is never built: it exists so that the compile command of a source of
    # ${_target} is in compile_commands.json.
    add_library(layer_probe_${_name} OBJECT EXCLUDE_FROM_ALL ${_probe})
    get_target_property(_includes ${_target} INCLUDE_DIRECTORIES)
    get_target_property(_libraries ${_target} LINK_LIBRARIES)
    if(NOT _includes) # a program with no include directories of its own
      set(_includes "")
    endif()
    target_include_directories(layer_probe_${_name} PRIVATE ${_includes})
    target_link_libraries(layer_probe_${_name} PRIVATE ${_libraries})
    add_test(NAME Layers.${_name}
             COMMAND ${CMAKE_COMMAND} -DCOMMANDS=${PROJECT_BINARY_DIR}/compile_commands.json
                     -DPROBE=${_probe} -DHEADER=${_header} -DEXPECT=${_expect}
                     -P ${NOXTEL_LAYER_PROBE_SCRIPT})
  endforeach()
endfunction()
