# The installed game: make install into a scratch DESTDIR and the game started from
# elsewhere under Xvfb as a player (tests/install/installed_game.sh); the .deb checked
# by lintian and against make install's files (tests/install/package.sh).
find_program(ZONKAR_XVFB Xvfb)
find_program(ZONKAR_XDOTOOL xdotool)
find_program(ZONKAR_XWD xwd)
find_program(ZONKAR_DESKTOP_VALIDATE desktop-file-validate)
find_program(ZONKAR_APPSTREAMCLI appstreamcli)
find_program(ZONKAR_LINTIAN lintian)
# window_picture comes from tests/window.cmake.
if(TARGET zonkar AND ZONKAR_XVFB AND ZONKAR_XDOTOOL AND ZONKAR_XWD
   AND ZONKAR_DESKTOP_VALIDATE AND ZONKAR_APPSTREAMCLI)
  add_test(NAME install.installed_game
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/installed_game.sh ${CMAKE_BINARY_DIR}
      $<TARGET_FILE:zonkar-headless> ${CMAKE_BINARY_DIR}/data $<TARGET_FILE:window_picture>)
  set_tests_properties(install.installed_game PROPERTIES LABELS "sdl;window" TIMEOUT 180)
elseif(ZONKAR_SDL)
  message(STATUS "The installed-game test needs Xvfb, xdotool, xwd, desktop-file-validate and appstreamcli")
endif()

find_program(ZONKAR_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TARGET zonkar AND ZONKAR_LINTIAN AND ZONKAR_DPKG_SHLIBDEPS)
  add_test(NAME install.package COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/package.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(install.package PROPERTIES LABELS "sdl;package" TIMEOUT 300)
elseif(ZONKAR_SDL)
  message(STATUS "The package test needs lintian and dpkg-shlibdeps (dpkg-dev)")
endif()

if(TARGET zonkar AND TARGET zonkar_data)
  add_test(NAME install.command_line
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/command_line.sh $<TARGET_FILE:zonkar> ${CMAKE_BINARY_DIR}/data)
  set_tests_properties(install.command_line PROPERTIES LABELS "sdl" TIMEOUT 60)
endif()
