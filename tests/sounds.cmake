# What the player hears: the mixer's levels for known samples (in process) and the sounds
# of a whole run through the headless runner, both against literal tables.
include(GoogleTest)
add_executable(sound_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/sounds/mixer_levels.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sounds/timeline.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pictures/flat_data.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/scenario_support.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/json_lite.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/test_support.cpp
  $<TARGET_OBJECTS:zonkar_dev_headless>)
target_include_directories(sound_tests PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(sound_tests PRIVATE zonkar_core zonkar_devkit GTest::gtest GTest::gtest_main PkgConfig::PNG)
target_compile_definitions(sound_tests PRIVATE
  ZONKAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  ZONKAR_BINARY_DIR="${CMAKE_BINARY_DIR}"
  ZONKAR_RUNNER="$<TARGET_FILE:zonkar-headless>")
add_dependencies(sound_tests zonkar-headless)
gtest_discover_tests(sound_tests TEST_PREFIX "sounds." DISCOVERY_MODE PRE_TEST
  PROPERTIES LABELS sounds TIMEOUT 300)
