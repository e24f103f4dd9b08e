# The Windows device's XInput translation, built natively: it needs no <windows.h>.
add_executable(test_win32_padmap ${CMAKE_CURRENT_SOURCE_DIR}/win32/test_win32_padmap.cpp
  ${CMAKE_SOURCE_DIR}/platform/win32/win32_padmap.cpp)
target_include_directories(test_win32_padmap PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(test_win32_padmap PRIVATE zonkar_devkit GTest::gtest GTest::gtest_main)
add_test(NAME test_win32_padmap COMMAND test_win32_padmap)
set_tests_properties(test_win32_padmap PROPERTIES LABELS unit TIMEOUT 60)
