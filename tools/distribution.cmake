# The distribution folder build/dist: the installer `install` and the files it installs, each
# compressed by noxlz under its name with the last character replaced by '_':
#   NOXTEL.EX_  the program noxtel          (target noxtel)
#   NOXTEL.HL_  its help file noxtel.hlp    (target noxtel_help_file; the file is NOXTEL_HELP_FILE
#                                           of platform/help)
#   BWCC.DL_    the custom-controls library (target BWCC)
# A piece whose target does not exist (yet) is left out. Each file is first copied under its
# installed name into build/dist-files, so that the compressed header carries that name's last
# character.
set(NOXTEL_DIST_DIR ${PROJECT_BINARY_DIR}/dist)
set(staging ${PROJECT_BINARY_DIR}/dist-files)
set(dist_outputs)

# noxtel_dist_pack(INSTALLED-NAME FILE DEPENDS...)
function(noxtel_dist_pack name file)
  string(REGEX REPLACE ".$" "_" packed ${name})
  add_custom_command(
    OUTPUT ${NOXTEL_DIST_DIR}/${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${staging} ${NOXTEL_DIST_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${staging}/${name}
    COMMAND noxlz compress ${staging}/${name} ${NOXTEL_DIST_DIR}/${packed}
    DEPENDS noxlz ${ARGN}
    COMMENT "Packing ${packed}"
    VERBATIM)
  set(dist_outputs ${dist_outputs} ${NOXTEL_DIST_DIR}/${packed} PARENT_SCOPE)
endfunction()

noxtel_dist_pack(NOXTEL.EXE $<TARGET_FILE:noxtel> noxtel)
if(TARGET noxtel_help_file)
  # The help file's path is set where the help file is made.
  get_directory_property(help_file DIRECTORY ${PROJECT_SOURCE_DIR}/platform/help
                         DEFINITION NOXTEL_HELP_FILE)
  if(NOT help_file)
    message(FATAL_ERROR "the help folder does not name its help file (NOXTEL_HELP_FILE)")
  endif()
  noxtel_dist_pack(NOXTEL.HLP ${help_file} noxtel_help_file ${help_file})
endif()
if(TARGET BWCC)
  noxtel_dist_pack(BWCC.DLL $<TARGET_FILE:BWCC> BWCC)
endif()
if(TARGET noxtel_install)
  add_custom_command(
    OUTPUT ${NOXTEL_DIST_DIR}/install
    COMMAND ${CMAKE_COMMAND} -E make_directory ${NOXTEL_DIST_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:noxtel_install> ${NOXTEL_DIST_DIR}/install
    DEPENDS noxtel_install
    COMMENT "Copying the installer"
    VERBATIM)
  list(APPEND dist_outputs ${NOXTEL_DIST_DIR}/install)
endif()
add_custom_target(noxtel_dist ALL DEPENDS ${dist_outputs})
