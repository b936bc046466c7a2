# Run after a test program is linked: lists its GoogleTest suites and writes the CTest
# file that adds one test per suite (the program run with --gtest_filter=<Suite>.*).
# A suite's tests run in one process, one after the other, as they do when the program is
# run by hand: the program and its browser engine start once a suite rather than once a test.
#
# Arguments (-D): TEST_EXECUTABLE, TEST_NAME (the program's name), CTEST_FILE (written),
# TEST_ENVIRONMENT ("|"-separated), TEST_TIMEOUT, TEST_LOCK (may be empty).
execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
  TIMEOUT 60
  RESULT_VARIABLE result
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Cannot list the tests of ${TEST_EXECUTABLE} (${result}):\n${errors}\n${listing}")
endif()

string(REPLACE "|" ";" environment "${TEST_ENVIRONMENT}")
set(lines "")
string(REPLACE "\n" ";" listing "${listing}")
foreach(line IN LISTS listing)
  # A suite's line starts in the first column and ends with a dot (a typed or parameterised
  # suite is followed by a comment); its tests' lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    set(name "${TEST_NAME}:${suite}")
    string(APPEND lines
      "add_test([==[${name}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${TEST_TIMEOUT} ENVIRONMENT [==[${environment}]==]")
    if(TEST_LOCK)
      string(APPEND lines " RESOURCE_LOCK [==[${TEST_LOCK}]==]")
    endif()
    string(APPEND lines ")\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${lines}")
