# The SDL device's palette conversion, tested without a window.
if(TARGET PkgConfig::SDL2)
  add_executable(test_sdl_convert
    ${CMAKE_CURRENT_SOURCE_DIR}/sdl/test_sdl_convert.cpp
    ${CMAKE_SOURCE_DIR}/platform/sdl/sdl_convert.cpp)
  target_include_directories(test_sdl_convert PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(test_sdl_convert PRIVATE GTest::gtest GTest::gtest_main)
  add_test(NAME test_sdl_convert COMMAND test_sdl_convert)
  set_tests_properties(test_sdl_convert PROPERTIES LABELS unit TIMEOUT 60)
endif()
