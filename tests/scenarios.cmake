# The headless runner's tests: its parts as a unit test, and whole-program scenarios
# that run build/zonkar-headless with the generated data.

# The runner's parts (everything but its main) inside the unit test test_runner.
file(GLOB ZONKAR_RUNNER_PARTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/headless/*.cpp)
list(FILTER ZONKAR_RUNNER_PARTS EXCLUDE REGEX "runner_main\\.cpp$")
if(TARGET test_runner)
  target_sources(test_runner PRIVATE ${ZONKAR_RUNNER_PARTS} ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/json_lite.cpp)
  target_link_libraries(test_runner PRIVATE PkgConfig::PNG)
endif()

# One driver program for the scenarios.
file(GLOB ZONKAR_SCENARIO_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/*.cpp)
add_executable(scenario_tests ${ZONKAR_SCENARIO_SOURCES} ${CMAKE_CURRENT_SOURCE_DIR}/support/test_support.cpp)
target_include_directories(scenario_tests PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(scenario_tests PRIVATE GTest::gtest GTest::gtest_main PkgConfig::PNG)
target_compile_definitions(scenario_tests PRIVATE
  ZONKAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  ZONKAR_BINARY_DIR="${CMAKE_BINARY_DIR}"
  ZONKAR_RUNNER="$<TARGET_FILE:zonkar-headless>")
add_dependencies(scenario_tests zonkar-headless)
if(TARGET zonkar_data)
  add_dependencies(scenario_tests zonkar_data)
endif()

# Every TEST in the driver is found by asking it; each is its own ctest entry
# (scenario.Suite.Name) so they run in parallel.
include(GoogleTest)
gtest_discover_tests(scenario_tests TEST_PREFIX scenario. DISCOVERY_MODE PRE_TEST
  PROPERTIES LABELS scenario TIMEOUT 600)
