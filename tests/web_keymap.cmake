# The browser device's key table, built natively: it needs nothing of the browser.
# With SDL's headers at hand it is also held against the SDL device's table.
add_executable(test_web_keymap ${CMAKE_CURRENT_SOURCE_DIR}/web/test_web_keymap.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/web_keymap.cpp)
target_include_directories(test_web_keymap PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(test_web_keymap PRIVATE GTest::gtest GTest::gtest_main)
if(TARGET PkgConfig::SDL2)
  target_sources(test_web_keymap PRIVATE ${CMAKE_SOURCE_DIR}/platform/sdl/sdl_keymap.cpp)
  target_include_directories(test_web_keymap SYSTEM PRIVATE ${SDL2_INCLUDE_DIRS})
  target_compile_definitions(test_web_keymap PRIVATE ZONKAR_WITH_SDL_KEYMAP=1)
endif()
add_test(NAME test_web_keymap COMMAND test_web_keymap)
set_tests_properties(test_web_keymap PROPERTIES LABELS unit TIMEOUT 60)

# The browser's controllers to keys, built natively with the devkit's layout.
add_executable(test_web_pad ${CMAKE_CURRENT_SOURCE_DIR}/web/test_web_pad.cpp
  ${CMAKE_SOURCE_DIR}/platform/web/web_padmap.cpp)
target_include_directories(test_web_pad PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(test_web_pad PRIVATE zonkar_devkit GTest::gtest GTest::gtest_main)
add_test(NAME test_web_pad COMMAND test_web_pad)
set_tests_properties(test_web_pad PROPERTIES LABELS unit TIMEOUT 60)
