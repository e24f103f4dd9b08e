# The SDL device's pure parts (the key table, the picture's place in the window),
# tested without opening a window: they need SDL's headers only.
if(TARGET PkgConfig::SDL2)
  add_executable(test_platform_sdl
    ${CMAKE_CURRENT_SOURCE_DIR}/sdl/test_platform_sdl.cpp
    ${CMAKE_SOURCE_DIR}/platform/sdl/sdl_keymap.cpp)
  target_include_directories(test_platform_sdl PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_include_directories(test_platform_sdl SYSTEM PRIVATE ${SDL2_INCLUDE_DIRS})
  target_link_libraries(test_platform_sdl PRIVATE zonkar_devkit GTest::gtest GTest::gtest_main)
  add_test(NAME test_platform_sdl COMMAND test_platform_sdl)
  set_tests_properties(test_platform_sdl PROPERTIES LABELS unit TIMEOUT 60)
endif()
