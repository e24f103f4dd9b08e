# What the player sees: every screen compared with its reference picture in
# tests/pictures/refs/ (make references renews them), on a flat-coloured data set the
# tests write themselves.
include(GoogleTest)
add_executable(picture_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/pictures/screens.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pictures/fades.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pictures/picture_check.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pictures/flat_data.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/scenario_support.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/scenario_play.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/planner.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/scenarios/json_lite.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/test_support.cpp)
target_include_directories(picture_tests PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(picture_tests PRIVATE GTest::gtest GTest::gtest_main PkgConfig::PNG)
target_compile_definitions(picture_tests PRIVATE
  ZONKAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  ZONKAR_BINARY_DIR="${CMAKE_BINARY_DIR}"
  ZONKAR_RUNNER="$<TARGET_FILE:zonkar-headless>")
add_dependencies(picture_tests zonkar-headless)
gtest_discover_tests(picture_tests TEST_PREFIX "pictures." DISCOVERY_MODE PRE_TEST
  PROPERTIES LABELS pictures TIMEOUT 300)

# In process on the same data set: which layer is on top where two overlap, and the
# picture the dissolve leaves, the wipes step by step.
add_executable(picture_unit_tests
  ${CMAKE_CURRENT_SOURCE_DIR}/pictures/draw_order.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pictures/dissolve.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pictures/wipes.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pictures/picture_check.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pictures/flat_data.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/test_support.cpp
  $<TARGET_OBJECTS:zonkar_dev_headless>)
target_include_directories(picture_unit_tests PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(picture_unit_tests PRIVATE zonkar_core zonkar_devkit GTest::gtest GTest::gtest_main PkgConfig::PNG)
target_compile_definitions(picture_unit_tests PRIVATE
  ZONKAR_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  ZONKAR_BINARY_DIR="${CMAKE_BINARY_DIR}")
gtest_discover_tests(picture_unit_tests TEST_PREFIX "pictures." DISCOVERY_MODE PRE_TEST
  PROPERTIES LABELS pictures TIMEOUT 300)
