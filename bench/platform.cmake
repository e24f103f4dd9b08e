# The SDL device's pacing: processor use while the game spins, and the play frame's rhythm.
if(TARGET PkgConfig::SDL2)
  file(GLOB ZONKAR_BENCH_SDL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/sdl/*.cpp)
  list(FILTER ZONKAR_BENCH_SDL_SOURCES EXCLUDE REGEX "sdl_main\\.cpp$")
  add_executable(bench_platform_pace ${CMAKE_CURRENT_SOURCE_DIR}/platform_pace.cpp ${ZONKAR_BENCH_SDL_SOURCES})
  target_link_libraries(bench_platform_pace PRIVATE zonkar_core PkgConfig::SDL2)
endif()
