# The window host on Qt Widgets: shows the window manager's windows and feeds it Qt's input.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_library(nox_host STATIC ${CMAKE_CURRENT_LIST_DIR}/qt_host.cpp)
target_link_libraries(nox_host PUBLIC nox_user PRIVATE Qt6::Widgets xcb)
