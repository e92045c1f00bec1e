target_sources(noxsky PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ephem.cpp)
target_link_libraries(noxsky PRIVATE nox_scene)
