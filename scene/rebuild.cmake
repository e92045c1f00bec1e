target_sources(nox_scene PRIVATE ${CMAKE_CURRENT_LIST_DIR}/rebuild.cpp)
target_link_libraries(nox_scene PUBLIC nox_collection nox_kernel)
