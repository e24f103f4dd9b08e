# In-process figures with Google Benchmark, and the start-up timer. They run the
# game's own modules on the headless device, from the generated data.
find_package(benchmark QUIET)
if(benchmark_FOUND AND TARGET zonkar_data)
  add_executable(bench_zonkar
    ${CMAKE_CURRENT_SOURCE_DIR}/bench_scene.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/bench_draw.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/bench_sound.cpp
    $<TARGET_OBJECTS:zonkar_dev_headless>)
  target_link_libraries(bench_zonkar PRIVATE zonkar_core zonkar_devkit benchmark::benchmark_main)
  target_compile_definitions(bench_zonkar PRIVATE ZONKAR_BENCH_DATA="${CMAKE_BINARY_DIR}/data")
  add_dependencies(bench_zonkar zonkar_data)
endif()

if(TARGET zonkar_data)
  add_executable(bench_startup ${CMAKE_CURRENT_SOURCE_DIR}/bench_startup.cpp $<TARGET_OBJECTS:zonkar_dev_headless>)
  target_link_libraries(bench_startup PRIVATE zonkar_core zonkar_devkit)
  target_compile_definitions(bench_startup PRIVATE ZONKAR_BENCH_DATA="${CMAKE_BINARY_DIR}/data")
  add_dependencies(bench_startup zonkar_data)
endif()

# The table names the build it measured.
string(TOUPPER "${CMAKE_BUILD_TYPE}" ZONKAR_BENCH_TYPE_UPPER)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/build_type.txt
  "${CMAKE_BUILD_TYPE} (${CMAKE_CXX_FLAGS_${ZONKAR_BENCH_TYPE_UPPER}})\n")
