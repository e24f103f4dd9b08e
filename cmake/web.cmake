# The browser build (make web), configured with emcmake: the game's core and the browser
# device compiled by Emscripten into zonkar.js and zonkar.wasm, the generated data packed
# into zonkar.data, and our own page, all at the top of the build directory.
set(ZONKAR_WEB_DATA "" CACHE PATH "The generated data to pack (the native build's data/)")
set(ZONKAR_HEADLESS "" CACHE FILEPATH "The native headless runner, for the browser tests' reference pictures")
if(NOT EXISTS "${ZONKAR_WEB_DATA}/PALDATAZonkar.PAL")
  message(FATAL_ERROR "ZONKAR_WEB_DATA must name the generated data (build/data); make web does this")
endif()

# Emscripten's tools run under whichever node is first on the path; Debian installs
# acorn, which they need, among its own node modules, where another node does not look.
find_path(ZONKAR_ACORN_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZONKAR_ACORN_MODULES)
  message(FATAL_ERROR "acorn is not installed (Debian's node-acorn, which emscripten depends on)")
endif()
set_property(DIRECTORY PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=${ZONKAR_ACORN_MODULES}")

set(ZONKAR_WEB_DIR ${CMAKE_SOURCE_DIR}/platform/web)
file(GLOB ZONKAR_WEB_SOURCES CONFIGURE_DEPENDS ${ZONKAR_WEB_DIR}/*.cpp)
add_executable(zonkar ${CMAKE_SOURCE_DIR}/app/main.cpp ${ZONKAR_WEB_SOURCES})
target_link_libraries(zonkar PRIVATE zonkar_core zonkar_devkit)
target_compile_definitions(zonkar PRIVATE ZONKAR_VERSION="${PROJECT_VERSION}")
set_target_properties(zonkar PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_link_options(zonkar PRIVATE
  # The game's waits spin; ASYNCIFY lets the poll's sleep hand the tab back to the browser.
  -sASYNCIFY "-sASYNCIFY_IMPORTS=[\"web_sleep_ms\"]" -sASYNCIFY_STACK_SIZE=65536
  # main runs when the page says so (after a key or a click), through an async ccall that
  # settles when main has returned across its sleeps.
  -sINVOKE_RUN=0 "-sEXPORTED_RUNTIME_METHODS=[\"ccall\"]" -sEXIT_RUNTIME=1
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1
  "SHELL:--js-library ${ZONKAR_WEB_DIR}/web_library.js"
  "SHELL:--preload-file ${ZONKAR_WEB_DATA}@/" "SHELL:--exclude-file */.stamp" "SHELL:--exclude-file *.err"
  # The pictures are uncompressed BMPs: packed with LZ4 the data is 1.0 MB instead of
  # 3.4, unpacked as the game reads it, for servers that do not compress it themselves.
  -sLZ4=1 --lz4)
# Relink when the page's script or the data changes: the data is packed at link time.
file(GLOB_RECURSE ZONKAR_WEB_DATA_FILES CONFIGURE_DEPENDS ${ZONKAR_WEB_DATA}/*)
set_property(TARGET zonkar APPEND PROPERTY LINK_DEPENDS ${ZONKAR_WEB_DIR}/web_library.js ${ZONKAR_WEB_DATA_FILES})
set_property(DIRECTORY APPEND PROPERTY ADDITIONAL_CLEAN_FILES ${CMAKE_BINARY_DIR}/zonkar.data ${CMAKE_BINARY_DIR}/zonkar.wasm)

add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${ZONKAR_WEB_DIR}/index.html ${CMAKE_BINARY_DIR}/index.html
  DEPENDS ${ZONKAR_WEB_DIR}/index.html)
add_custom_target(zonkar_page ALL DEPENDS ${CMAKE_BINARY_DIR}/index.html)

include(${CMAKE_SOURCE_DIR}/tests/web/web_tests.cmake OPTIONAL)
