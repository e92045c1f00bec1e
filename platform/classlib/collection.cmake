# The class library's collection type; depends on nothing, so the scene can use it.
add_library(nox_collection STATIC ${CMAKE_CURRENT_LIST_DIR}/collection.cpp)
