# noxsky find and noxsky riseset: objects by name, and their rising and setting.
target_sources(noxsky PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/find.cpp
  ${CMAKE_CURRENT_LIST_DIR}/riseset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/observer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sky_objects.cpp)
