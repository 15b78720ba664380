# Benchmarks: every one lives in <folder>/bench/ beside the code it measures
# (as its tests live in <folder>/tests/), is built with -DVELORA_BENCH=ON and
# is run by `make bench`. A folder with benchmarks says
#   if(VELORA_BENCH)
#     add_subdirectory(bench)
#   endif()
#
# velora_benchmark(<target> SOURCES ... [LINKS ...] [INCLUDES ...] [DEPENDS ...] [ANCHOR] [OWN_MAIN])
#   One Google Benchmark program, named <something>_bench and put in
#   <build>/bench, where `make bench` runs every one; it finds the
#   installation's modules through its RUNPATH, and the source tree through
#   the harness's tree paths. ANCHOR compiles a module anchor in, under the
#   target's name in capitals with .EXE, so that the program is a module
#   installed in C:\VELORA and finds its INI files beside it. DEPENDS names
#   what must be built before it runs (the data image, the vocabulary's
#   generated files, the weather files). PairedRounds.h (tools/bench), on
#   every benchmark's include path, times a work beside its floor. OWN_MAIN
#   leaves Google Benchmark's main out, for a program the benchmarks start
#   (a fixture that writes what they measure on), built and placed the same.

if(VELORA_BENCH)
  find_package(benchmark REQUIRED)
endif()

function(velora_benchmark target)
  cmake_parse_arguments(B "ANCHOR;OWN_MAIN" "" "SOURCES;LINKS;INCLUDES;DEPENDS" ${ARGN})
  add_executable(${target} ${B_SOURCES})
  target_compile_options(${target} PRIVATE ${VELORA_WARNINGS})
  target_link_libraries(${target} PRIVATE ${B_LINKS} harness_treepaths benchmark::benchmark)
  if(NOT B_OWN_MAIN)
    target_link_libraries(${target} PRIVATE benchmark::benchmark_main)
  endif()
  # Every benchmark may time its work beside its floor (tools/bench).
  target_include_directories(${target} PRIVATE ${VELORA_ROOT}/tools/bench)
  if(B_INCLUDES)
    target_include_directories(${target} PRIVATE ${B_INCLUDES})
  endif()
  if(B_ANCHOR)
    string(TOUPPER ${target} upper)
    velora_add_anchor(${target} ${upper}.EXE)
  endif()
  if(B_DEPENDS)
    add_dependencies(${target} ${B_DEPENDS})
  endif()
  # Every module it links stays a dependency, though it calls none of its
  # symbols: programs find the kits by their module names.
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
    SKIP_BUILD_RPATH OFF BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/../drive_c/VELORA")
  target_link_options(${target} PRIVATE -Wl,--enable-new-dtags -Wl,--no-as-needed)
endfunction()
