target_sources(noxsky PRIVATE ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
