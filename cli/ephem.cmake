target_sources(noxsky PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ephem.cpp ${CMAKE_CURRENT_LIST_DIR}/angle_text.cpp)
target_link_libraries(noxsky PRIVATE nox_scene)
