target_sources(noxsky_commands PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ephem.cpp ${CMAKE_CURRENT_LIST_DIR}/angle_text.cpp)
