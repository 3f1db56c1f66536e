# Writes a CTest file with one test per GoogleTest suite of a test binary, each running the
# suite's tests in one process: under the sanitizers a process takes most of a second of CPU to
# start, more than most tests take.
#   cmake -DTEST_BINARY=<binary> -DOUTPUT=<file.cmake> -DTIMEOUT=<seconds> -P gtest_suites.cmake
execute_process(COMMAND "${TEST_BINARY}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_BINARY} --gtest_list_tests failed: ${status}")
endif()
# A suite's line is its name and a dot, unindented, perhaps followed by a comment; its tests'
# lines are indented.
string(REGEX MATCHALL "(^|\n)[^ \n#][^ \n]*\\." suites "${listing}")
set(script "")
foreach(suite IN LISTS suites)
  string(STRIP "${suite}" suite)
  string(REGEX REPLACE "\\.$" "" suite "${suite}")
  string(APPEND script "add_test([==[${suite}]==] [==[${TEST_BINARY}]==] [==[--gtest_filter=${suite}.*]==])\n"
                       "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${TIMEOUT})\n")
endforeach()
file(WRITE "${OUTPUT}" "${script}")
