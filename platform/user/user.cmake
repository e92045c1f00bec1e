# The window manager: windows, messages, input, menus, accelerators, scroll bars, cursors,
# message boxes and metrics. Shown on screen by platform/host when a host is started.
add_library(nox_user STATIC
  ${CMAKE_CURRENT_LIST_DIR}/windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/messages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/paint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scrollbars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cursors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/metrics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/testing.cpp)
target_link_libraries(nox_user PUBLIC nox_gdi nox_kernel)
