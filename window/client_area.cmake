# Fitting a window's client area to an exact size (noxsky, tests, benchmarks).
target_sources(nox_window PRIVATE ${CMAKE_CURRENT_LIST_DIR}/client_area.cpp)
