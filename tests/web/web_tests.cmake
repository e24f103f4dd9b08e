# The browser tests, in the browser build's own ctest (make test runs it): Debian's
# Chromium, headless, driven from Node by playwright-core, which make installs from
# npm into node/ here (tests/web/package-lock.json); it downloads no browser.
find_program(ZONKAR_NODE node NO_CMAKE_FIND_ROOT_PATH)
find_program(ZONKAR_CHROMIUM NAMES chromium chromium-browser NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZONKAR_NODE OR NOT ZONKAR_CHROMIUM OR NOT EXISTS "${ZONKAR_HEADLESS}")
  message(STATUS "The browser tests need node, chromium and the native headless runner; they are not registered")
  return()
endif()

add_test(NAME web.browser
  COMMAND ${ZONKAR_NODE} ${CMAKE_SOURCE_DIR}/tests/web/browser_test.mjs
    --web ${CMAKE_BINARY_DIR} --serve ${CMAKE_SOURCE_DIR}/tools/web/serve.mjs
    --runner ${ZONKAR_HEADLESS} --data ${ZONKAR_WEB_DATA}
    --modules ${CMAKE_BINARY_DIR}/node/node_modules --chromium ${ZONKAR_CHROMIUM})
set_tests_properties(web.browser PROPERTIES LABELS "web" TIMEOUT 180)

# The same page with a virtual game controller alone.
add_test(NAME web.pad
  COMMAND ${ZONKAR_NODE} ${CMAKE_SOURCE_DIR}/tests/web/pad_test.mjs
    --web ${CMAKE_BINARY_DIR} --serve ${CMAKE_SOURCE_DIR}/tools/web/serve.mjs
    --runner ${ZONKAR_HEADLESS} --data ${ZONKAR_WEB_DATA}
    --modules ${CMAKE_BINARY_DIR}/node/node_modules --chromium ${ZONKAR_CHROMIUM})
set_tests_properties(web.pad PROPERTIES LABELS "web" TIMEOUT 180)
