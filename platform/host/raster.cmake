# Glyph rasterization and PNG writing with Qt, for the drawing layer.
find_package(Qt6 REQUIRED COMPONENTS Gui)
add_library(nox_qtraster STATIC ${CMAKE_CURRENT_LIST_DIR}/raster.cpp)
target_link_libraries(nox_qtraster PRIVATE Qt6::Gui)
