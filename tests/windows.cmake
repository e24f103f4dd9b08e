# The Windows programs of a cross build (make windows: build-win/) driven from here,
# under Wine: the whole-program suites with zonkar-headless.exe in place of the runner,
# the same key scripts through both runners giving the same outputs, and zonkar.exe in
# a real window. Registered when ZONKAR_WINDOWS_BUILD names that build (make test does).
set(ZONKAR_WINDOWS_BUILD "" CACHE PATH "A Windows build (make windows) to test under Wine")
if(NOT ZONKAR_WINDOWS_BUILD)
  return()
endif()
set(win ${ZONKAR_WINDOWS_BUILD})
if(NOT EXISTS ${win}/wine-run)
  message(WARNING "ZONKAR_WINDOWS_BUILD=${win} is no Windows build (no wine-run): its tests are not registered")
  return()
endif()

# Programs the drivers start as they start the runner: scripts that hand on to Wine.
# The game is the unpacked zip's; it has the prefix kept for windows (cmake/windows.cmake
# says why).
set(win_unpacked ${CMAKE_CURRENT_BINARY_DIR}/windows/unpacked)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/windows/zonkar-headless
  "#!/bin/sh\nexec '${win}/wine-run' '${win}/zonkar-headless.exe' \"$@\"\n")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/windows/zonkar
  "#!/bin/sh\nZONKAR_WINEPREFIX='${win}/wineprefix-window' exec '${win}/wine-run' '${win_unpacked}/Zonkar/zonkar.exe' \"$@\"\n")
foreach(program zonkar-headless zonkar)
  file(CHMOD ${CMAKE_CURRENT_BINARY_DIR}/windows/${program}
    PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
set(win_runner ${CMAKE_CURRENT_BINARY_DIR}/windows/zonkar-headless)
set(win_game ${CMAKE_CURRENT_BINARY_DIR}/windows/zonkar)

# The scenario suite (planned games won, games lost to time, quitting, the tick wrap) and
# the whole-program runs, every test of both drivers found as on Linux, each driving
# zonkar-headless.exe; the read-only directory skips itself there (app_runs.cpp says why).
gtest_discover_tests(scenario_tests TEST_PREFIX windows.scenario. DISCOVERY_MODE PRE_TEST
  PROPERTIES LABELS windows TIMEOUT 600 ENVIRONMENT ZONKAR_TEST_RUNNER=${win_runner})
gtest_discover_tests(app_runs TEST_PREFIX windows.app. DISCOVERY_MODE PRE_TEST
  PROPERTIES LABELS windows TIMEOUT 300 ENVIRONMENT ZONKAR_TEST_RUNNER=${win_runner})

# The same scripts through both runners: traces, pictures and sound the same bytes.
# Only with the game's own random generator: through the C library's rand the levels
# differ, glibc's and the Windows runtime's being different generators.
if(EXISTS ${CMAKE_SOURCE_DIR}/platform/random.h)
  add_test(NAME windows.same_runs
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/same_runs.sh
      $<TARGET_FILE:zonkar-headless> ${win_runner} ${CMAKE_BINARY_DIR}/data)
  set_tests_properties(windows.same_runs PROPERTIES LABELS "windows;whole" TIMEOUT 600)
else()
  message(STATUS "No platform/random.h: the Linux and Windows runs would differ in the levels rand() makes")
endif()

# The zip (make windows-zip) unpacked and looked into.
add_test(NAME windows.zip
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/unpack_zip.sh ${win}/zonkar-windows.zip ${win_unpacked})
set_tests_properties(windows.zip PROPERTIES LABELS "windows" TIMEOUT 60 FIXTURES_SETUP windows_zip)


# The zip's game in a real window on its own Xvfb, run where a copy of the zip's data
# is, matched against the headless pictures of that data; out by X, Y and by closing.
if(TARGET window_close AND TARGET window_picture)
  add_test(NAME windows.real_window
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/window/real_window.sh
      ${win_game} $<TARGET_FILE:zonkar-headless> ${win_unpacked}/Zonkar/data
      $<TARGET_FILE:window_picture> $<TARGET_FILE:window_close>)
  # One Wine session at a time in the window prefix: it keeps the first game's display.
  set_tests_properties(windows.real_window PROPERTIES LABELS "windows;window" TIMEOUT 240
    FIXTURES_REQUIRED windows_zip RESOURCE_LOCK wine_window ENVIRONMENT WINDOW_NO_PAD=1)
  # The zip's game started from elsewhere, as a double-click does: it finds data/ beside
  # itself and logs there; with a sound device (ALSA's, made a file) its sound reaches it.
  add_test(NAME windows.sound_out
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/sound_out.sh
      ${win_game} ${win_unpacked}/Zonkar $<TARGET_FILE:window_close>)
  set_tests_properties(windows.sound_out PROPERTIES LABELS "windows;window" TIMEOUT 120
    FIXTURES_REQUIRED windows_zip RESOURCE_LOCK wine_window)
  # The zip's game in folders named in other scripts than the system's, started from
  # elsewhere: it finds data/ beside itself and writes its log there.
  add_test(NAME windows.folder_names
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/folder_names.sh ${win}/wine-run ${win_unpacked}/Zonkar
      $<TARGET_FILE:window_close>)
  set_tests_properties(windows.folder_names PROPERTIES LABELS "windows;window" TIMEOUT 120
    FIXTURES_REQUIRED windows_zip RESOURCE_LOCK wine_window ENVIRONMENT ZONKAR_WINEPREFIX=${win}/wineprefix-window)
endif()

# zonkar.exe's game pads, through a stand-in XInput in a Wine prefix of the test's own.
set(win_xinput ${win}/tests/xinput1_4.dll)
if(EXISTS ${win_xinput})
  add_test(NAME windows.xinput_pad
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/xinput_pad.sh ${win}/wine-run ${win}/wineprefix-pad
      ${win_unpacked}/Zonkar ${win_xinput})
  set_tests_properties(windows.xinput_pad PROPERTIES LABELS "windows;window" TIMEOUT 180
    FIXTURES_REQUIRED windows_zip)
endif()

# What zonkar.exe says before its window: on the streams it was given; with none, in a
# message box (read from inside Wine, closed with Return) or the console it was started
# from; a settings warning alone stops no start.
set(win_box_text ${win}/tests/message_box_text.exe)
if(TARGET window_close AND EXISTS ${win_box_text})
  add_test(NAME windows.messages
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/messages.sh ${win}/wine-run ${win}/wineprefix-window
      ${win_unpacked}/Zonkar ${win_box_text} $<TARGET_FILE:window_close>)
  set_tests_properties(windows.messages PROPERTIES LABELS "windows;window" TIMEOUT 180
    FIXTURES_REQUIRED windows_zip RESOURCE_LOCK wine_window)
elseif(TARGET window_close)
  message(WARNING "${win} has no tests/message_box_text.exe: windows.messages is not registered (make windows)")
endif()
