# Resource embedding: noxtel_embed turns a manifest (resources/README.md) into a source file that
# registers the listed files' bytes with the kernel's resource table.
add_executable(noxtel_embed ${CMAKE_CURRENT_LIST_DIR}/embed_resources.cpp)
target_link_libraries(noxtel_embed PRIVATE nox_atomic_file nox_ascii_case nox_warnings)

# noxtel_embed_resources(TARGET t MANIFEST file [MODULE name] [PROGRAM_KERNEL]
#                        [DEPENDS target-or-file ...])
# Call it in the folder that creates TARGET; a relative MANIFEST is taken from that folder.
# PROGRAM_KERNEL: TARGET is a shared library that a program loads; its table registers with the
# program's kernel, so it gets the kernel's headers and does not link a kernel of its own.
function(noxtel_embed_resources)
  cmake_parse_arguments(ARG "PROGRAM_KERNEL" "TARGET;MANIFEST;MODULE" "DEPENDS" ${ARGN})
  if(NOT ARG_TARGET OR NOT ARG_MANIFEST)
    message(FATAL_ERROR "noxtel_embed_resources needs TARGET and MANIFEST")
  endif()
  get_filename_component(manifest "${ARG_MANIFEST}" ABSOLUTE)
  if(NOT EXISTS "${manifest}")
    message(FATAL_ERROR "noxtel_embed_resources: no manifest ${manifest}")
  endif()
  get_filename_component(dir "${manifest}" DIRECTORY)
  get_filename_component(stem "${manifest}" NAME_WE)
  # A changed manifest re-runs CMake, so that the list of inputs below stays right.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${manifest}")
  file(STRINGS "${manifest}" lines)
  set(inputs)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(LENGTH fields count)
    if(count LESS 3)
      continue()  # the tool reports the line
    endif()
    # A header of ids (ids=HEADER) is an input as well.
    set(extra)
    if(count GREATER 3)
      list(SUBLIST fields 3 -1 extra)
    endif()
    foreach(field IN LISTS extra)
      if(field MATCHES "^ids=(.*)$")
        if(IS_ABSOLUTE "${CMAKE_MATCH_1}")
          list(APPEND inputs "${CMAKE_MATCH_1}")
        else()
          list(APPEND inputs "${dir}/${CMAKE_MATCH_1}")
        endif()
      endif()
    endforeach()
    list(GET fields 2 file)
    if(file MATCHES "^build:(.*)$")
      list(APPEND inputs "${CMAKE_BINARY_DIR}/${CMAKE_MATCH_1}")
    elseif(IS_ABSOLUTE "${file}")
      list(APPEND inputs "${file}")
    else()
      list(APPEND inputs "${dir}/${file}")
    endif()
  endforeach()
  set(module_args)
  if(ARG_MODULE)
    set(module_args --module "${ARG_MODULE}")
  endif()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}_${stem}_resources.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND noxtel_embed --manifest "${manifest}" --output "${out}"
            --build-dir "${CMAKE_BINARY_DIR}" ${module_args}
    DEPENDS noxtel_embed "${manifest}" ${inputs} ${ARG_DEPENDS}
    COMMENT "Embedding the resources of ${stem} into ${ARG_TARGET}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE "${out}")
  if(ARG_PROGRAM_KERNEL)
    target_include_directories(${ARG_TARGET}
      PRIVATE $<TARGET_PROPERTY:nox_kernel,INTERFACE_INCLUDE_DIRECTORIES>)
  else()
    target_link_libraries(${ARG_TARGET} PRIVATE nox_kernel)
  endif()
  # A DEPENDS item without a slash is a target (it may be defined later); one with a slash is a
  # file, already a dependency of the custom command above.
  foreach(dep IN LISTS ARG_DEPENDS)
    if(NOT dep MATCHES "/")
      add_dependencies(${ARG_TARGET} ${dep})
    endif()
  endforeach()
endfunction()
