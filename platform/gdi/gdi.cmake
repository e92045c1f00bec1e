# Device contexts on framebuffers. Qt is reached only through nox_qtraster (glyphs, PNG).
add_library(nox_gdi STATIC
  ${CMAKE_CURRENT_LIST_DIR}/charsets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/framebuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/objects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raster_ops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xpm.cpp)
target_link_libraries(nox_gdi PUBLIC nox_kernel PRIVATE nox_qtraster)
