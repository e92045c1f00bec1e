target_sources(nox_scene PRIVATE ${CMAKE_CURRENT_LIST_DIR}/title.cpp)
