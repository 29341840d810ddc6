# Run after a test program is linked (cmake -P): lists its GoogleTest suites and writes one CTest
# test per suite into CTEST_FILE. A suite's cases share one process: under the sanitizers each
# start of a test program costs a second of CPU, which one process per case paid a thousand times.
# SETTINGS names the file that sets TEST_EXECUTABLE, TEST_DIRECTORY, CTEST_FILE, TEST_ENVIRONMENT
# (a list), TEST_TIMEOUT, TEST_LABELS (may be empty), TEST_SERIAL (ON or OFF) and TEST_SKIP_CODE.

include("${SETTINGS}")

execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                WORKING_DIRECTORY "${TEST_DIRECTORY}"
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
                TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}${errors}")
endif()

# A suite is a line without leading blanks ("Suite." or "Prefix/Suite.  # TypeParam = ..."); its
# cases follow, indented.
set(suites "")
set(cases_of_suite "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    list(APPEND suites "${CMAKE_MATCH_1}")
    set(count_${CMAKE_MATCH_1} 0)
    set(current "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  [^ ]" AND current)
    math(EXPR count_${current} "${count_${current}} + 1")
  endif()
endforeach()

set(content "")
foreach(suite IN LISTS suites)
  # A hang guard only: the limit grows with the cases that share the process. Until CTest has
  # timed a suite, its number of cases stands for its cost: a parallel run starts the largest first,
  # so that it doesn't end on a long one.
  math(EXPR timeout "${TEST_TIMEOUT} + 60 * (${count_${suite}} - 1)")
  string(APPEND content
         "add_test([=[${suite}]=] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==] --gtest_also_run_disabled_tests)\n"
         "set_tests_properties([=[${suite}]=] PROPERTIES WORKING_DIRECTORY [==[${TEST_DIRECTORY}]==]"
         " TIMEOUT ${timeout} COST ${count_${suite}} SKIP_RETURN_CODE ${TEST_SKIP_CODE} ENVIRONMENT [==[${TEST_ENVIRONMENT}]==]")
  if(TEST_LABELS)
    string(APPEND content " LABELS [==[${TEST_LABELS}]==]")
  endif()
  if(TEST_SERIAL)
    string(APPEND content " RUN_SERIAL TRUE")
  endif()
  string(APPEND content ")\n")
endforeach()

# Written only when it changes, so that CTest's own files aren't touched by a relink that changed
# no suite.
set(old "")
if(EXISTS "${CTEST_FILE}")
  file(READ "${CTEST_FILE}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${CTEST_FILE}" "${content}")
endif()
