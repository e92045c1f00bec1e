# noxsky find and noxsky riseset: objects by name, and their rising and setting, from the
# method's places or the precise ones.
target_sources(noxsky_commands PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/find.cpp
  ${CMAKE_CURRENT_LIST_DIR}/riseset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/day_events.cpp
  ${CMAKE_CURRENT_LIST_DIR}/observer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sky_objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/star_index.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sky_places.cpp)
target_link_libraries(noxsky_commands PRIVATE nox_astro_precise)
# The IAU's proper names of the stars and the stars' designations and motions, which find and
# riseset know besides the table's names.
noxtel_embed_resources(TARGET noxsky MANIFEST ${CMAKE_SOURCE_DIR}/resources/iaunames.manifest)
