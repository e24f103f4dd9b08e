# The layers: every include of the program's sources points down (tools/check_layers.py),
# and the check itself catches each kind of include that climbs.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME layer_check COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/check_layers.py ${CMAKE_SOURCE_DIR})
add_test(NAME layer_check_catches COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/layers/check_catches.sh
  ${CMAKE_SOURCE_DIR}/tools/check_layers.py)
set_tests_properties(layer_check layer_check_catches PROPERTIES LABELS unit TIMEOUT 60)
