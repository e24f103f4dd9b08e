# The real window: build/zonkar under its own Xvfb, driven by xdotool, its window
# captured and matched against the headless runner's pictures of the same screens.
# Needs the SDL game, Xlib, and the X tools the Makefile installs.
find_program(ZONKAR_XVFB Xvfb)
find_program(ZONKAR_XDOTOOL xdotool)
find_program(ZONKAR_XWD xwd)

add_library(window_match STATIC ${CMAKE_CURRENT_SOURCE_DIR}/window/window_match.cpp)
target_include_directories(window_match PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(window_match PUBLIC PkgConfig::PNG)

add_executable(window_picture ${CMAKE_CURRENT_SOURCE_DIR}/window/window_picture.cpp)
target_link_libraries(window_picture PRIVATE window_match)

# The matcher itself: placements it must find and captures it must refuse.
add_executable(test_window_match ${CMAKE_CURRENT_SOURCE_DIR}/window/test_window_match.cpp)
target_link_libraries(test_window_match PRIVATE window_match GTest::gtest GTest::gtest_main)
add_test(NAME test_window_match COMMAND test_window_match)
set_tests_properties(test_window_match PROPERTIES LABELS unit TIMEOUT 60)

if(TARGET zonkar AND X11_FOUND AND ZONKAR_XVFB AND ZONKAR_XDOTOOL AND ZONKAR_XWD)
  add_executable(window_close ${CMAKE_CURRENT_SOURCE_DIR}/window/window_close.cpp)
  target_link_libraries(window_close PRIVATE PkgConfig::X11)

  if(ZONKAR_SANITIZE)
    # The SDL program once under the sanitizers: the first session, where any report or
    # leak of ours ends the program with another exit code. The message bus library SDL
    # reaches keeps what it allocates until the end (window/lsan.supp).
    add_test(NAME window.sanitized
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/window/real_window.sh
        $<TARGET_FILE:zonkar> $<TARGET_FILE:zonkar-headless> ${CMAKE_BINARY_DIR}/data
        $<TARGET_FILE:window_picture> $<TARGET_FILE:window_close> --session-only)
    set_tests_properties(window.sanitized PROPERTIES LABELS window TIMEOUT 300
      ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/window/lsan.supp")
  else()
    add_test(NAME window.real_window
      COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/window/real_window.sh
        $<TARGET_FILE:zonkar> $<TARGET_FILE:zonkar-headless> ${CMAKE_BINARY_DIR}/data
        $<TARGET_FILE:window_picture> $<TARGET_FILE:window_close>)
    # Its own X server and a real clock, a window manager for a while, and every SDL path.
    set_tests_properties(window.real_window PROPERTIES LABELS "sdl;window" TIMEOUT 180)
    add_test(NAME window.no_display COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/window/no_display.sh
      $<TARGET_FILE:zonkar> ${CMAKE_BINARY_DIR}/data)
    set_tests_properties(window.no_display PROPERTIES LABELS "sdl;window" TIMEOUT 60)
  endif()
elseif(ZONKAR_SDL)
  message(STATUS "The real-window test needs Xvfb, xdotool, xwd and Xlib; it is not registered")
endif()

# The README's pictures (make screenshots): the runner steered by the scenario planner.
add_executable(readme_pictures ${CMAKE_CURRENT_SOURCE_DIR}/window/readme_pictures.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/planner.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/scenario_play.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/scenario_support.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/json_lite.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/test_support.cpp)
target_include_directories(readme_pictures PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(readme_pictures PRIVATE PkgConfig::PNG)
target_compile_definitions(readme_pictures PRIVATE
  ZONKAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  ZONKAR_BINARY_DIR="${CMAKE_BINARY_DIR}"
  ZONKAR_RUNNER="$<TARGET_FILE:zonkar-headless>")
add_dependencies(readme_pictures zonkar-headless)
if(TARGET zonkar_data)
  add_dependencies(readme_pictures zonkar_data)
endif()
