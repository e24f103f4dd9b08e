# The Windows runner's PNG writer, which needs no libpng, read back here through libpng.
add_executable(test_png_plain ${CMAKE_CURRENT_SOURCE_DIR}/win32/test_png_plain.cpp
  ${CMAKE_SOURCE_DIR}/tools/headless/png_plain/runner_png_plain.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/test_support.cpp)
target_include_directories(test_png_plain PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(test_png_plain PRIVATE PkgConfig::PNG GTest::gtest GTest::gtest_main)
target_compile_definitions(test_png_plain PRIVATE
  ZONKAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZONKAR_BINARY_DIR="${CMAKE_BINARY_DIR}")
add_test(NAME test_png_plain COMMAND test_png_plain)
set_tests_properties(test_png_plain PROPERTIES LABELS unit TIMEOUT 60)
