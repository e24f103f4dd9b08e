# The Windows build, cross-compiled with cmake/toolchain-mingw64.cmake from the same
# CMake files as the Linux one. Included by the top-level CMakeLists.txt when WIN32.
# The programs need no DLL that Windows does not have: the C and C++ runtimes of the
# compiler and its threads library are linked in.

# localtime_r and M_PI from mingw's headers, which strict C++20 otherwise hides.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS _USE_MATH_DEFINES)
add_link_options(-static)
# There is no SDL here: the game is the core on the Win32 device.
set(ZONKAR_SDL OFF CACHE BOOL "Build the SDL2 game binary" FORCE)

# GoogleTest built for Windows from the sources Debian's googletest package ships.
set(ZONKAR_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${ZONKAR_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Every Windows program run here (the generator in the build, the tests) goes through
# build-win/wine-run: Wine in a prefix of the build's own, made once (Wine's first start
# takes about 10 s), so that later runs start at once and none touches ~/.wine.
set(ZONKAR_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(ZONKAR_WINE_RUN ${CMAKE_BINARY_DIR}/wine-run)
configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-run.in ${ZONKAR_WINE_RUN} @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZONKAR_WINE_RUN})
# zonkar.exe in a real window has a prefix of its own: Wine ties a prefix's running
# session to the X display of the program that started it, and the headless programs
# start theirs with none.
set(ZONKAR_WINEPREFIX_WINDOW ${CMAKE_BINARY_DIR}/wineprefix-window)
add_custom_target(wine_prefixes ALL
  COMMAND ${ZONKAR_WINE_RUN} --prepare
  COMMAND ${CMAKE_COMMAND} -E env ZONKAR_WINEPREFIX=${ZONKAR_WINEPREFIX_WINDOW} ${ZONKAR_WINE_RUN} --prepare
  COMMENT "Making the Wine prefixes (once)")

# zonkar.exe, the core on the Win32 device, a GUI program (no console window); the
# headless runner, its PNG shots written without libpng; the zip of the game.
function(zonkar_windows_programs)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/win32/*.cpp)
  # The program's icon: Zonkar's first frame from the generated sprite sheet (a 30x30
  # cell at 1,218), black keyed out, on 32x32 and doubled to 64x64.
  set(icon ${CMAKE_BINARY_DIR}/zonkar.ico)
  add_custom_command(OUTPUT ${icon}
    COMMAND convert ${CMAKE_BINARY_DIR}/data/ZKART/zkMisc.BMP -crop 30x30+1+218 +repage
      -transparent black -background none -gravity center -extent 32x32
      "(" +clone -scale 200% ")" ${icon}
    DEPENDS ${CMAKE_BINARY_DIR}/data/.stamp
    COMMENT "Cutting the icon from the sprite sheet" VERBATIM)
  # Resource 1 of type 24 is the program's manifest (cmake/zonkar.manifest).
  set(rc ${CMAKE_BINARY_DIR}/zonkar.rc)
  set(manifest ${CMAKE_SOURCE_DIR}/cmake/zonkar.manifest)
  file(WRITE ${rc} "1 ICON \"${icon}\"\n1 24 \"${manifest}\"\n")
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${icon};${manifest}")
  add_executable(zonkar WIN32 ${CMAKE_SOURCE_DIR}/app/main.cpp ${sources} ${rc})
  target_link_libraries(zonkar PRIVATE zonkar_core zonkar_devkit winmm gdi32 user32 ole32)
  target_compile_definitions(zonkar PRIVATE ZONKAR_VERSION="${PROJECT_VERSION}")

  set(runner_sources ${ZONKAR_RUNNER_SOURCES})
  list(FILTER runner_sources EXCLUDE REGEX "runner_png\\.cpp$")
  add_executable(zonkar-headless ${runner_sources} $<TARGET_OBJECTS:zonkar_dev_headless>
    ${CMAKE_SOURCE_DIR}/tools/headless/png_plain/runner_png_plain.cpp)
  target_link_libraries(zonkar-headless PRIVATE zonkar_core zonkar_devkit)

  # build-win/zonkar-windows.zip (make windows-zip): the game with the generated data.
  add_custom_target(windows_zip ALL
    COMMAND ${CMAKE_SOURCE_DIR}/cmake/windows_zip.sh $<TARGET_FILE:zonkar> ${CMAKE_BINARY_DIR}/data
      ${CMAKE_SOURCE_DIR}/cmake/windows-readme.txt ${CMAKE_BINARY_DIR}/zonkar-windows.zip
    DEPENDS zonkar zonkar_data
    COMMENT "Packing zonkar-windows.zip")
endfunction()
