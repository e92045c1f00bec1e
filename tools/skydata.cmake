# The catalogue resources: the readable tables in resources/ become the binary "STARS" and
# "MESSIEROBJECTS" resources at build time (resources/skydata.manifest embeds them together with
# the star names).
add_executable(nox_make_catalogues ${CMAKE_CURRENT_LIST_DIR}/make_catalogues.cpp)
target_link_libraries(nox_make_catalogues PRIVATE nox_atomic_file nox_warnings)

set(NOXTEL_STARS_BIN ${CMAKE_BINARY_DIR}/resources/stars.bin)
set(NOXTEL_MESSIER_BIN ${CMAKE_BINARY_DIR}/resources/messier.bin)
add_custom_command(
  OUTPUT ${NOXTEL_STARS_BIN} ${NOXTEL_MESSIER_BIN}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/resources
  COMMAND nox_make_catalogues ${CMAKE_SOURCE_DIR}/resources/stars.txt
          ${CMAKE_SOURCE_DIR}/resources/deepsky.txt ${NOXTEL_STARS_BIN} ${NOXTEL_MESSIER_BIN}
  DEPENDS nox_make_catalogues ${CMAKE_SOURCE_DIR}/resources/stars.txt
          ${CMAKE_SOURCE_DIR}/resources/deepsky.txt
  COMMENT "Building the star and deep-sky catalogues"
  VERBATIM)
add_custom_target(nox_catalogues ALL DEPENDS ${NOXTEL_STARS_BIN} ${NOXTEL_MESSIER_BIN})
