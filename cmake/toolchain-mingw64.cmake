# Cross-building the Windows programs with Debian's mingw-w64 (64-bit, POSIX threads,
# so std::thread and std::mutex are there). cmake/windows.cmake makes Wine the emulator
# that runs the programs built here.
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
