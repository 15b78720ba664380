# Building modules under their DOS names into the installation image.
#
# velora_module(<target> NAME <DOSNAME.DLL|DOSNAME.EXE> [ANCHOR|WINMAIN] [NO_RESOURCES] SOURCES ... [LINKS ...] [PRIVATE_LINKS ...])
#   Creates <target>_objects (an OBJECT library holding the module's code) and
#   <target> (the shared library or program built from those objects).
#   ANCHOR compiles the per-module anchor of the class library into the module;
#   WINMAIN also gives a program the class library's entry, which runs its
#   application object. The resource scripts of <folder>/res/ are compiled
#   and linked in (Resources.cmake), unless NO_RESOURCES says that they come
#   compiled with a library the module links. Every module the default build puts in
#   the image joins the target `image` (velora_image_target), which builds
#   the installation image and nothing else.
# velora_tests(<target> SOURCES ... LINKS ... [TIMEOUT <seconds>] [ISOLATED])
#   One GoogleTest program for a folder, registered with ctest one test suite
#   at a time (TestSuites.cmake); TIMEOUT bounds each suite (300 s: a guard
#   against a hang, with room for a machine busy with other work). ISOLATED runs
#   each test in a process of its own, for tests that count what the whole
#   process holds.
#   LAUNCHER <command>... runs the whole program as one ctest test, <target>,
#   through the command, which takes the program's path as its last argument:
#   for programs that need something around them (a virtual display).
#   UNFINISHED names tests (Suite.DISABLED_Test) of behaviour not built yet:
#   ctest runs each as "<target>.UNFINISHED.Suite.DISABLED_Test" and expects
#   it to fail, so the unfinished shows in every run and a test that starts
#   passing is noticed.

# A program keeps its start-up code (the static initialisers) and its
# rarely run code in sections of their own, as the compiler marks them: its
# start runs a few pages of code together rather than a page in every part
# of the program, and each page first touched is dear on a virtual machine.
# Every program module links so; a launch benchmark's copy of a program
# links with VELORA_PROGRAM_LINK_OPTIONS too.
include(CheckLinkerFlag)
check_linker_flag(CXX -Wl,-z,keep-text-section-prefix VELORA_HAS_KEEP_TEXT_SECTION_PREFIX)
set(VELORA_PROGRAM_LINK_OPTIONS)
if(VELORA_HAS_KEEP_TEXT_SECTION_PREFIX)
  set(VELORA_PROGRAM_LINK_OPTIONS -Wl,-z,keep-text-section-prefix)
endif()

# The same for the code VELORA runs on its way to its main window: the
# optimised builds compile every function into a section of its own, and
# velora_startup_order(<target>) links a module with lld, which lays the
# functions named in startup-order.txt (scripts/startup-order writes it)
# together at the start of the module's code, and relinks it when the list
# changes. Without lld the modules link as they are.
set(VELORA_STARTUP_ORDER_OPTIONS)
set(VELORA_STARTUP_ORDER ${CMAKE_CURRENT_LIST_DIR}/startup-order.txt)
if(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$" AND NOT VELORA_SANITIZE AND NOT VELORA_FUZZ)
  set(order_options -fuse-ld=lld -Wl,--symbol-ordering-file=${VELORA_STARTUP_ORDER}
      -Wl,--no-warn-symbol-ordering)
  check_linker_flag(CXX "${order_options}" VELORA_HAS_STARTUP_ORDER)
  if(VELORA_HAS_STARTUP_ORDER)
    add_compile_options(-ffunction-sections)
    set(VELORA_STARTUP_ORDER_OPTIONS ${order_options})
  endif()
endif()

function(velora_startup_order target)
  if(VELORA_STARTUP_ORDER_OPTIONS)
    target_link_options(${target} PRIVATE ${VELORA_STARTUP_ORDER_OPTIONS})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${VELORA_STARTUP_ORDER})
  endif()
endfunction()

# GCC 12 reports false -Wrestrict and -Wmaybe-uninitialized warnings inside
# the standard library's string code at -O2 and above: the optimized builds
# leave both out, the sanitizer build (-O1) keeps them as warnings.
set(VELORA_WARNINGS -Wall -Wextra -Werror -Wno-error=restrict -Wno-error=maybe-uninitialized
    $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-restrict$<SEMICOLON>-Wno-maybe-uninitialized>)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # clang's -Wall also warns of a function that hides a base's virtual of
  # the same name, as the class library's windows hide CWnd::Create on purpose,
  # and of C exports that return the typed handles the system's calls use.
  list(APPEND VELORA_WARNINGS -Wno-overloaded-virtual -Wno-return-type-c-linkage)
endif()
get_filename_component(VELORA_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/TestSuites.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Resources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Benchmarks.cmake)

# exportlist: each shared module's version script, made from its export
# macros, and the test that compares a built module with it. A host tool,
# built before any module.
add_executable(exportlist ${VELORA_ROOT}/tools/exportlist/main.cpp)
target_compile_options(exportlist PRIVATE ${VELORA_WARNINGS})

# The module's exports are enforced at link time: everything its export
# macros do not mark stays local. The script is rewritten only when its
# content changes, so modules relink only then.
# Its list is made from the headers of its folder and its own sources.
function(velora_export_list target stem)
  file(RELATIVE_PATH folder ${VELORA_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  # The system layer's modules share one folder of public headers.
  if(folder MATCHES "^platform/windows/")
    set(root ${VELORA_ROOT}/platform/windows)
  else()
    set(root ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(header ${VELORA_ROOT}/platform/windows/include/win/exports.h)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${root}/*.h)
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]" OUTPUT_VARIABLE sources)
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${stem}.map)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${stem}.map.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    BYPRODUCTS ${map}
    COMMAND exportlist script ${map} ${header} ${root} ${sources}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS exportlist ${header} ${headers} ${sources}
    COMMENT "Export list of ${stem}"
    VERBATIM)
  add_custom_target(${target}_exportlist DEPENDS ${stamp})
  add_dependencies(${target} ${target}_exportlist)
  target_link_options(${target} PRIVATE -Wl,--version-script=${map})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${map})
  if(VELORA_TESTS)
    add_test(NAME exportlist.${stem} COMMAND exportlist check $<TARGET_FILE:${target}> ${map})
  endif()
endfunction()

function(velora_code_options target)
  target_compile_options(${target} PRIVATE ${VELORA_WARNINGS} -fno-strict-aliasing
                         -fvisibility=hidden -fvisibility-inlines-hidden)
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
endfunction()

# The module anchor of the class library and the programs' entry, each
# compiled once and linked into every module that asks for it; the anchor
# reads the module's file name from a one-line source written for each module.
add_library(classlib_anchor OBJECT ${VELORA_ROOT}/platform/classlib/anchor/anchor.cpp)
add_library(classlib_winmain OBJECT ${VELORA_ROOT}/platform/classlib/anchor/winmain.cpp)
foreach(part classlib_anchor classlib_winmain)
  velora_code_options(${part})
  target_link_libraries(${part} PRIVATE classlib_headers)
endforeach()

function(velora_add_anchor target file_name)
  set(name_source ${CMAKE_CURRENT_BINARY_DIR}/${target}_module_name.cpp)
  file(CONFIGURE OUTPUT ${name_source} CONTENT
"// ${file_name}: the module's file name, which its anchor registers.
namespace internal {
extern __attribute__((visibility(\"hidden\"))) const char moduleFileName[];
const char moduleFileName[] = \"${file_name}\";
} // namespace internal
")
  target_sources(${target} PRIVATE ${name_source} $<TARGET_OBJECTS:classlib_anchor>)
  if(ARGN STREQUAL "WINMAIN")
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:classlib_winmain>)
  endif()
endfunction()

function(velora_module target)
  cmake_parse_arguments(M "ANCHOR;WINMAIN;NO_RESOURCES" "NAME" "SOURCES;LINKS;PRIVATE_LINKS;INCLUDES" ${ARGN})
  if(NOT M_NAME)
    message(FATAL_ERROR "velora_module(${target}) needs NAME")
  endif()
  string(REGEX MATCH "\\.[A-Z]+$" suffix ${M_NAME})
  string(REGEX REPLACE "\\.[A-Z]+$" "" stem ${M_NAME})

  set_property(GLOBAL APPEND PROPERTY VELORA_MODULES ${target})
  add_library(${target}_objects OBJECT ${M_SOURCES})
  velora_code_options(${target}_objects)
  target_link_libraries(${target}_objects PUBLIC ${M_LINKS} PRIVATE ${M_PRIVATE_LINKS})
  if(M_INCLUDES)
    target_include_directories(${target}_objects PUBLIC ${M_INCLUDES})
  endif()

  if(suffix STREQUAL ".EXE")
    add_executable(${target} $<TARGET_OBJECTS:${target}_objects>)
    target_link_options(${target} PRIVATE ${VELORA_PROGRAM_LINK_OPTIONS})
  else()
    add_library(${target} SHARED $<TARGET_OBJECTS:${target}_objects>)
    velora_export_list(${target} ${stem} ${M_SOURCES})
    # A module's calls to its own exported functions are bound when it is
    # linked, not looked up by the loader at start or at the first call: no
    # module stands in for another's functions.
    target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
  endif()
  velora_startup_order(${target})
  target_link_libraries(${target} PUBLIC ${M_LINKS} PRIVATE ${M_PRIVATE_LINKS})
  if(M_INCLUDES)
    target_include_directories(${target} INTERFACE ${M_INCLUDES})
  endif()
  target_link_options(${target} PRIVATE -Wl,--no-undefined -Wl,--no-as-needed)

  if(M_WINMAIN)
    velora_add_anchor(${target} ${M_NAME} WINMAIN)
  elseif(M_ANCHOR)
    velora_add_anchor(${target} ${M_NAME})
  endif()
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/res AND NOT M_NO_RESOURCES)
    velora_resources(${target})
  endif()

  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${stem} SUFFIX ${suffix}
    LIBRARY_OUTPUT_DIRECTORY ${VELORA_IMAGE_DIR}
    RUNTIME_OUTPUT_DIRECTORY ${VELORA_IMAGE_DIR}
    SKIP_BUILD_RPATH OFF BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN")
  target_link_options(${target} PRIVATE -Wl,--enable-new-dtags)
endfunction()

# True when <target> is part of the default build: neither the target nor a
# folder above it is left out of `all`.
function(velora_in_default_build target result)
  get_target_property(excluded ${target} EXCLUDE_FROM_ALL)
  get_target_property(directory ${target} SOURCE_DIR)
  while(NOT excluded AND directory)
    get_directory_property(excluded DIRECTORY ${directory} EXCLUDE_FROM_ALL)
    get_directory_property(directory DIRECTORY ${directory} PARENT_DIRECTORY)
  endwhile()
  if(excluded)
    set(${result} FALSE PARENT_SCOPE)
  else()
    set(${result} TRUE PARENT_SCOPE)
  endif()
endfunction()

# image: the installation image alone, what `make run` starts: every module
# the default build puts in the image (a module built elsewhere, such as a
# demo, is not one) and the image's data. Called once every folder is in.
function(velora_image_target)
  add_custom_target(image)
  get_property(modules GLOBAL PROPERTY VELORA_MODULES)
  foreach(module IN LISTS modules)
    get_target_property(type ${module} TYPE)
    if(type STREQUAL "EXECUTABLE")
      get_target_property(directory ${module} RUNTIME_OUTPUT_DIRECTORY)
    else()
      get_target_property(directory ${module} LIBRARY_OUTPUT_DIRECTORY)
    endif()
    velora_in_default_build(${module} in_default_build)
    if(directory STREQUAL VELORA_IMAGE_DIR AND in_default_build)
      add_dependencies(image ${module})
    endif()
  endforeach()
  foreach(data IN ITEMS data_image weather_files system_profile)
    if(TARGET ${data})
      add_dependencies(image ${data})
    endif()
  endforeach()
endfunction()

function(velora_tests target)
  cmake_parse_arguments(T "ANCHOR;ISOLATED" "TIMEOUT" "SOURCES;LINKS;UNFINISHED;LAUNCHER" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${target} ${T_SOURCES})
  target_compile_options(${target} PRIVATE ${VELORA_WARNINGS} ${VELORA_TEST_COMPILE_OPTIONS})
  target_link_libraries(${target} PRIVATE ${T_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(T_ANCHOR)
    string(TOUPPER ${target} upper)
    velora_add_anchor(${target} ${upper}.EXE)
  endif()
  # Test programs live beside the image and find its modules through their RUNPATH.
  # Every module a test links stays a dependency, though the test calls none
  # of its symbols: programs find the kits by their module names, as the
  # programs of the image do.
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${VELORA_TEST_DIR}
    SKIP_BUILD_RPATH OFF BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/../drive_c/VELORA")
  target_link_options(${target} PRIVATE -Wl,--enable-new-dtags -Wl,--no-as-needed)
  target_link_libraries(${target} PRIVATE harness_treepaths)
  if(NOT VELORA_TESTS)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  set(env "LSAN_OPTIONS=suppressions=${VELORA_ROOT}/tools/lsan.supp:print_suppressions=0"
          "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
          "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
          "VELORA_DISPLAY=headless" # no test ever opens a host window
          "VELORA_CACHE_DIR=") # nor reads or writes the user's caches
  if(T_LAUNCHER)
    add_test(NAME ${target} COMMAND ${T_LAUNCHER} $<TARGET_FILE:${target}>)
    set_tests_properties(${target} PROPERTIES TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
    return()
  endif()
  set(isolated "")
  if(T_ISOLATED)
    set(isolated ISOLATED)
  endif()
  velora_add_suite_tests(${target} PREFIX "${target}." TIMEOUT ${T_TIMEOUT} ${isolated} ENVIRONMENT ${env})
  foreach(test IN LISTS T_UNFINISHED)
    add_test(NAME ${target}.UNFINISHED.${test}
             COMMAND ${target} --gtest_filter=${test} --gtest_also_run_disabled_tests)
    set_tests_properties(${target}.UNFINISHED.${test} PROPERTIES
      WILL_FAIL TRUE TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}" LABELS unfinished)
  endforeach()
endfunction()
