# The SDL device's pure parts (the key table, the controller layout),
# tested without opening a window: they need SDL's headers only.
if(TARGET PkgConfig::SDL2)
  add_executable(test_platform_sdl
    ${CMAKE_CURRENT_SOURCE_DIR}/sdl/test_platform_sdl.cpp
    ${CMAKE_SOURCE_DIR}/platform/sdl/sdl_keymap.cpp
    ${CMAKE_SOURCE_DIR}/platform/sdl/sdl_padmap.cpp)
  target_include_directories(test_platform_sdl PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_include_directories(test_platform_sdl SYSTEM PRIVATE ${SDL2_INCLUDE_DIRS})
  target_link_libraries(test_platform_sdl PRIVATE zonkar_devkit GTest::gtest GTest::gtest_main)
  add_test(NAME test_platform_sdl COMMAND test_platform_sdl)
  set_tests_properties(test_platform_sdl PROPERTIES LABELS unit TIMEOUT 60)
endif()

# The SDL device's keys and controllers from SDL events, without a window.
if(TARGET zonkar)
  file(GLOB ZONKAR_TEST_SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/sdl/*.cpp)
  add_executable(test_sdl_keys ${CMAKE_CURRENT_SOURCE_DIR}/sdl/test_sdl_keys.cpp ${ZONKAR_TEST_SDL_SOURCES})
  target_include_directories(test_sdl_keys PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(test_sdl_keys PRIVATE zonkar_core zonkar_devkit PkgConfig::SDL2 GTest::gtest GTest::gtest_main)
  if(X11_FOUND)
    target_link_libraries(test_sdl_keys PRIVATE PkgConfig::X11)
    target_compile_definitions(test_sdl_keys PRIVATE ZONKAR_X11=1)
  endif()
  add_test(NAME test_sdl_keys COMMAND test_sdl_keys)
  set_tests_properties(test_sdl_keys PROPERTIES LABELS unit TIMEOUT 60 ENVIRONMENT "SDL_VIDEODRIVER=dummy")
endif()
