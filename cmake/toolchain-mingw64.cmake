# Cross-building the Windows programs with Debian's mingw-w64 (64-bit, POSIX threads,
# so std::thread and std::mutex are there). Programs built for Windows run here under
# Wine: CMake uses it as the emulator, so ctest runs the test programs through it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZONKAR_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZONKAR_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZONKAR_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZONKAR_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZONKAR_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(ZONKAR_WINE NAMES wine wine64)
if(ZONKAR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZONKAR_WINE})
endif()
