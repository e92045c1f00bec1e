add_executable(test_astro
  ${CMAKE_CURRENT_LIST_DIR}/angles_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calendar_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/coordinates_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sun_moon_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/planets_test.cpp
)
target_link_libraries(test_astro PRIVATE nox_astro GTest::gtest_main)
gtest_discover_tests(test_astro)

# The precise model on ERFA; ERFA itself for its own routines to compare with.
add_executable(test_astro_precise ${CMAKE_CURRENT_LIST_DIR}/precise_sky_test.cpp)
target_link_libraries(test_astro_precise PRIVATE nox_astro_precise PkgConfig::ERFA
                      GTest::gtest_main)
gtest_discover_tests(test_astro_precise)
