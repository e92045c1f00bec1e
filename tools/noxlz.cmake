# noxlz: compress and expand files in the distribution's LZ format, through the platform's LZ layer.
add_executable(noxlz ${CMAKE_CURRENT_LIST_DIR}/noxlz.cpp)
target_link_libraries(noxlz PRIVATE nox_lz nox_kernel nox_warnings)
