# The class library's application and window types with their message tables.
add_library(nox_classlib STATIC
  ${CMAKE_CURRENT_LIST_DIR}/application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window.cpp)
target_link_libraries(nox_classlib PUBLIC nox_user nox_collection PRIVATE nox_host)
