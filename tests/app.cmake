# The whole program through the headless runner, on data sets the tests write
# themselves: the intro, the screen flow, missing files, an unwritable directory.
# One driver program; each test is its own ctest entry so they run in parallel.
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

set(ZONKAR_APP_RUNS
  IntroRuns.NoKeyRunsEveryStepAndTheLogHoldsThreeEntries
  IntroRuns.EscapePaths
  IntroRuns.EscapeDuringTheClosingSoundLeavesItPlaying
  FlowRuns.KeysHeldTogether
  FlowRuns.OptionsNotHelpIsShownForOAndH
  FlowRuns.FirstPlayFrameContinuesTheGameSetUpBeforeTheMenu
  FlowRuns.EscapeAndPauseCounters
  FlowRuns.PauseShowsOnlyTheWorldAndItsText
  FlowRuns.HelpAndOptionsReturnToTheMenu
  MissingFiles.EachIsLoggedAndTheRunGoesOnWithoutIt
  MissingFiles.AnAnimationFileLeavesItsFramesEmpty
  MissingFiles.ASplashOfTheWrongSizeIsRefused
  ReadOnlyDirectory.EndsAtOnceWithNoLogNoPictureAndNoSound)
foreach(run ${ZONKAR_APP_RUNS})
  add_test(NAME app.${run} COMMAND app_runs --gtest_filter=${run})
  # A filter that matched nothing would pass; only a passed (or skipped) test counts.
  set_tests_properties(app.${run} PROPERTIES LABELS "app;whole" TIMEOUT 300
    PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\."
    SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\] 1 test")
endforeach()
