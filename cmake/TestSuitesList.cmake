# Run by ctest before it runs the tests: lists the suites of one GoogleTest
# program (again only when the program is newer than the list) and adds one
# test per suite, or per test when the program is ISOLATED. See
# TestSuites.cmake.

if(NOT EXISTS "${VELORA_SUITE_PROGRAM}")
  # Not built: one test that says so, so the program is not silently missing.
  add_test("${VELORA_SUITE_PREFIX}NOT_BUILT" "${VELORA_SUITE_PROGRAM}")
  return()
endif()

if(NOT EXISTS "${VELORA_SUITE_LIST}" OR "${VELORA_SUITE_PROGRAM}" IS_NEWER_THAN "${VELORA_SUITE_LIST}")
  execute_process(COMMAND "${VELORA_SUITE_PROGRAM}" --gtest_list_tests
    WORKING_DIRECTORY "${VELORA_SUITE_DIRECTORY}"
    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
    TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${VELORA_SUITE_PROGRAM} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(script "")
  set(suite "")
  foreach(line IN LISTS lines)
    # Suite lines start in the first column and end with a dot (before a
    # comment on the type of a typed suite); test lines are indented (before
    # a comment on the parameter of a parameterised test).
    set(filter "")
    if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
      set(suite "${CMAKE_MATCH_1}")
      if(NOT VELORA_SUITE_ISOLATED)
        set(name "${suite}")
        set(filter "${suite}.*")
      endif()
    elseif(VELORA_SUITE_ISOLATED AND suite AND line MATCHES "^  ([^ #]+)")
      set(name "${suite}.${CMAKE_MATCH_1}")
      set(filter "${name}")
    endif()
    if(filter)
      set(name "${VELORA_SUITE_PREFIX}${name}")
      string(APPEND script
        "add_test([==[${name}]==] [==[${VELORA_SUITE_PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${VELORA_SUITE_TIMEOUT}"
        " WORKING_DIRECTORY [==[${VELORA_SUITE_DIRECTORY}]==]"
        " ENVIRONMENT [==[${VELORA_SUITE_ENVIRONMENT}]==])\n")
    endif()
  endforeach()
  file(WRITE "${VELORA_SUITE_LIST}" "${script}")
endif()
include("${VELORA_SUITE_LIST}")
