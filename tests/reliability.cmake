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
