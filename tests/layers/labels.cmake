# cmake -DBUILD=dir -P labels.cmake: fails naming every test of the build
# that has none of the documented labels.
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -N -LE "^(unit|e2e|package|fuzz|build)$"
  WORKING_DIRECTORY ${BUILD} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ctest -N failed:\n${out}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]+" unlabelled "${out}")
if(unlabelled)
  list(JOIN unlabelled "\n  " text)
  message(FATAL_ERROR "Tests without a label:\n  ${text}")
endif()
if(NOT out MATCHES "Total Tests: 0")
  message(FATAL_ERROR "unexpected ctest -N output:\n${out}")
endif()
message(STATUS "every test has a label")
