# Resources, strings and movable memory.
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated.bin
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/data/generated.txt
          ${CMAKE_CURRENT_BINARY_DIR}/generated.bin
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/generated.txt)
add_custom_target(test_platform_generated_resource DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/generated.bin)

add_executable(test_kernel ${CMAKE_CURRENT_LIST_DIR}/kernel_test.cpp)
target_link_libraries(test_kernel PRIVATE nox_kernel GTest::gtest_main)
noxtel_embed_resources(TARGET test_kernel MANIFEST ${CMAKE_CURRENT_LIST_DIR}/data/test.manifest
                       DEPENDS test_platform_generated_resource)
gtest_discover_tests(test_kernel)

# Files and folders by DOS-style paths, the version, the previous instance and program start.
add_executable(test_kernel_files ${CMAKE_CURRENT_LIST_DIR}/kernel_files_test.cpp)
target_link_libraries(test_kernel_files PRIVATE nox_kernel_testing GTest::gtest GTest::gtest_main)
gtest_discover_tests(test_kernel_files)
# A library beside the test program, found by LoadLibrary in the program's own folder.
add_library(test_kernel_library MODULE ${CMAKE_CURRENT_LIST_DIR}/kernel_library.cpp)
set_target_properties(test_kernel_library PROPERTIES
  PREFIX "" OUTPUT_NAME TESTLIB SUFFIX ".DLL" CXX_VISIBILITY_PRESET hidden
  LIBRARY_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:test_kernel>)
target_link_libraries(test_kernel_library PRIVATE nox_warnings)
add_dependencies(test_kernel test_kernel_library)

add_executable(test_atomic_file ${CMAKE_CURRENT_LIST_DIR}/atomic_file_test.cpp)
target_link_libraries(test_atomic_file PRIVATE nox_atomic_file GTest::gtest_main)
gtest_discover_tests(test_atomic_file)
