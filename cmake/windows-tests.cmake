# The test programs built for Windows and run under Wine (the toolchain file makes Wine
# CMake's emulator, so ctest starts each through it). Every unit test that needs no
# POSIX process control is here; the whole-program suites, whose drivers fork and wait,
# run on Linux against zonkar-headless.exe instead (tests/windows.cmake).

# Tests that start and watch processes with fork, waitpid or posix_spawn, or decode PNG
# files with libpng.
set(ZONKAR_WINDOWS_SKIPPED test_bad_inputs test_keyboard test_runner test_shell_startup)

# The tests' helpers compiled once for all of them (a 2-core machine builds this set).
add_library(zonkar_test_support OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/support/test_support.cpp)
target_include_directories(zonkar_test_support PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(zonkar_test_support PRIVATE
  ZONKAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  ZONKAR_BINARY_DIR="${CMAKE_BINARY_DIR}")

file(GLOB ZONKAR_UNIT_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
foreach(src ${ZONKAR_UNIT_TESTS})
  get_filename_component(name ${src} NAME_WE)
  if(name IN_LIST ZONKAR_WINDOWS_SKIPPED)
    continue()
  endif()
  add_executable(${name} ${src} $<TARGET_OBJECTS:zonkar_test_support> $<TARGET_OBJECTS:zonkar_dev_headless>)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE zonkar_core zonkar_devkit GTest::gtest GTest::gtest_main)
  # A hung test is ended by ctest's timeout here, where there is no alarm().
  target_compile_options(${name} PRIVATE -include ${CMAKE_SOURCE_DIR}/cmake/windows_test_compat.h)
  target_compile_definitions(${name} PRIVATE
    ZONKAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZONKAR_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS "unit;windows" TIMEOUT 300)
endforeach()

if(TARGET test_generated_art AND TARGET zonkar-gen)
  # Started through the command interpreter, which needs Wine's drive letter for / .
  target_compile_definitions(test_generated_art PRIVATE ZONKAR_GEN="Z:$<TARGET_FILE:zonkar-gen>")
  add_dependencies(test_generated_art zonkar-gen)
endif()
if(TARGET test_generated_sounds)
  file(GLOB ZONKAR_SFX_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen/sfx_*.cpp)
  target_sources(test_generated_sounds PRIVATE ${ZONKAR_SFX_SOURCES})
endif()

# The device's key table.
add_executable(test_platform_win32 ${CMAKE_CURRENT_SOURCE_DIR}/win32/test_platform_win32.cpp
  ${CMAKE_SOURCE_DIR}/platform/win32/win32_keymap.cpp)
target_include_directories(test_platform_win32 PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(test_platform_win32 PRIVATE GTest::gtest GTest::gtest_main)
add_test(NAME test_platform_win32 COMMAND test_platform_win32)
set_tests_properties(test_platform_win32 PROPERTIES LABELS "unit;windows" TIMEOUT 60
)

# The device's XInput translation through the controller layout (also built natively).
add_executable(test_win32_padmap ${CMAKE_CURRENT_SOURCE_DIR}/win32/test_win32_padmap.cpp
  ${CMAKE_SOURCE_DIR}/platform/win32/win32_padmap.cpp)
target_include_directories(test_win32_padmap PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(test_win32_padmap PRIVATE zonkar_devkit GTest::gtest GTest::gtest_main)
add_test(NAME test_win32_padmap COMMAND test_win32_padmap)
set_tests_properties(test_win32_padmap PROPERTIES LABELS "unit;windows" TIMEOUT 60)

# Reads a message box from inside a Wine session, its icon and text, for the Linux build's
# test of what zonkar.exe says with no standard handles (tests/windows/messages.sh).
add_executable(message_box_text ${CMAKE_CURRENT_SOURCE_DIR}/win32/message_box_text.cpp)
target_link_options(message_box_text PRIVATE -municode)
target_link_libraries(message_box_text PRIVATE user32 gdi32)

# A stand-in xinput1_4.dll with one pad driven from a file, for the Linux build's test of
# zonkar.exe's pads under Wine (tests/windows/xinput_pad.sh).
add_library(xinput_stand_in SHARED ${CMAKE_CURRENT_SOURCE_DIR}/win32/xinput_stand_in.cpp)
set_target_properties(xinput_stand_in PROPERTIES PREFIX "" OUTPUT_NAME xinput1_4)
target_link_options(xinput_stand_in PRIVATE -static-libgcc -static-libstdc++)
