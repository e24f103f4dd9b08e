# The whole program through the headless runner, on data sets the tests write
# themselves: the intro, the screen flow, missing files, an unwritable directory.
# One driver program.
set(ZONKAR_APP_RUN_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/shell/app_runs.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/scenario_support.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/json_lite.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/test_support.cpp)
add_executable(app_runs ${ZONKAR_APP_RUN_SOURCES})
target_include_directories(app_runs PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(app_runs PRIVATE GTest::gtest GTest::gtest_main PkgConfig::PNG)
target_compile_definitions(app_runs PRIVATE
  ZONKAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  ZONKAR_BINARY_DIR="${CMAKE_BINARY_DIR}"
  ZONKAR_RUNNER="$<TARGET_FILE:zonkar-headless>")
add_dependencies(app_runs zonkar-headless)

# Every TEST in the driver is found by asking it, so none can be left out; each is its
# own ctest entry (app.Suite.Name) so they run in parallel. One label only: this
# CMake splits a list of labels given here into separate properties.
include(GoogleTest)
gtest_discover_tests(app_runs TEST_PREFIX app. DISCOVERY_MODE PRE_TEST
  PROPERTIES LABELS app TIMEOUT 300)
