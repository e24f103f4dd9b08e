# The reliability tests: the table of bad input files run through the whole program,
# and the soak, a long scripted game under the sanitizers.

# The bad inputs run build's zonkar-headless on copies of the generated data.
if(TARGET test_bad_inputs)
  target_sources(test_bad_inputs PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/reliability/runs.cpp)
  target_compile_definitions(test_bad_inputs PRIVATE ZONKAR_RUNNER="$<TARGET_FILE:zonkar-headless>")
  add_dependencies(test_bad_inputs zonkar-headless)
  if(TARGET zonkar_data)
    add_dependencies(test_bad_inputs zonkar_data)
  endif()
  set_tests_properties(test_bad_inputs PROPERTIES LABELS "headless" TIMEOUT 900)
endif()

# The soak: soak_bot plays the program here and writes what it pressed as a key script,
# soak_check replays that script through zonkar-headless and checks the run.
add_executable(soak_bot ${CMAKE_CURRENT_SOURCE_DIR}/soak/soak_bot.cpp $<TARGET_OBJECTS:zonkar_dev_headless>)
target_include_directories(soak_bot PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(soak_bot PRIVATE zonkar_core zonkar_devkit)
add_executable(soak_check ${CMAKE_CURRENT_SOURCE_DIR}/soak/soak_check.cpp ${CMAKE_CURRENT_SOURCE_DIR}/reliability/runs.cpp)
target_include_directories(soak_check PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(soak_check PRIVATE ZONKAR_RUNNER="$<TARGET_FILE:zonkar-headless>")
add_dependencies(soak_check soak_bot zonkar-headless)
if(TARGET zonkar_data)
  add_dependencies(soak_check zonkar_data)
endif()

# Resident memory may grow this much after the first minute of game time: the sanitizer's
# allocator settles more slowly than the plain one.
if(ZONKAR_SANITIZE)
  set(ZONKAR_SOAK_RSS_KB 8192)
else()
  set(ZONKAR_SOAK_RSS_KB 2048)
endif()
# 100,000 play frames, about 55 minutes of game time: make soak.
add_test(NAME soak COMMAND soak_check $<TARGET_FILE:soak_bot> ${CMAKE_BINARY_DIR}/data 1 100000
  ${CMAKE_CURRENT_BINARY_DIR}/soak-long ${ZONKAR_SOAK_RSS_KB})
set_tests_properties(soak PROPERTIES LABELS soak TIMEOUT 3600)
# 5,000 play frames in every make test.
add_test(NAME soak.short COMMAND soak_check $<TARGET_FILE:soak_bot> ${CMAKE_BINARY_DIR}/data 2 5000
  ${CMAKE_CURRENT_BINARY_DIR}/soak-short ${ZONKAR_SOAK_RSS_KB})
set_tests_properties(soak.short PROPERTIES LABELS headless TIMEOUT 900)
