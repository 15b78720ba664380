# Registering a GoogleTest program with ctest one test suite at a time.
#
# velora_add_suite_tests(<target> PREFIX <prefix> TIMEOUT <seconds> [ISOLATED] ENVIRONMENT <var=value>...)
#   Each suite of the program (`Suite`, `Prefix/Suite` for instantiated
#   suites) becomes one ctest test `<prefix><Suite>` that runs the program with
#   `--gtest_filter=<Suite>.*`. The suites are listed when ctest starts, from
#   the program as last built (`--gtest_list_tests`), so adding a test needs
#   no new configure run.
#
# A suite shares one process: its tests run in the order written, and the
# program's start (sanitizer runtime, loaded modules, shared fixtures) is paid
# once per suite instead of once per test. Suites stay apart, so a suite that
# leaves state behind cannot disturb another, a failure is named by its suite
# in ctest's summary and by its test in the output, and every suite has its
# own timeout. ISOLATED gives every test a process of its own instead, for
# programs whose tests count what the whole process holds.

set(VELORA_SUITE_LISTER ${CMAKE_CURRENT_LIST_DIR}/TestSuitesList.cmake)

function(velora_add_suite_tests target)
  cmake_parse_arguments(S "ISOLATED" "PREFIX;TIMEOUT" "ENVIRONMENT" ${ARGN})
  set(ctest_include ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  if(S_ISOLATED)
    set(ctest_list ${CMAKE_CURRENT_BINARY_DIR}/${target}_tests.cmake)
  else()
    set(ctest_list ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  endif()
  file(GENERATE OUTPUT ${ctest_include} CONTENT
"set(VELORA_SUITE_PROGRAM [==[$<TARGET_FILE:${target}>]==])
set(VELORA_SUITE_LIST [==[${ctest_list}]==])
set(VELORA_SUITE_PREFIX [==[${S_PREFIX}]==])
set(VELORA_SUITE_TIMEOUT [==[${S_TIMEOUT}]==])
set(VELORA_SUITE_ENVIRONMENT [==[${S_ENVIRONMENT}]==])
set(VELORA_SUITE_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(VELORA_SUITE_ISOLATED ${S_ISOLATED})
include([==[${VELORA_SUITE_LISTER}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${ctest_include})
endfunction()
