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
#
# velora_launch_program(<target>)
#   Places a program that a launch benchmark starts (a probe or a floor)
#   beside the benchmarks, finding the installation's modules as they do and
#   launchmarks.h (tools/bench) on its include path.
# velora_shared_modules(<out> <targets>...)
#   The shared libraries <targets> reach through their links: what a floor
#   links to load the same modules as the program it stands beside.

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
  velora_bench_program_place(${target})
endfunction()

# A program of the benchmarks stands in build/<kind>/bench and finds the
# image's modules beside it. Every module it links stays a dependency,
# though it calls none of its symbols: programs find the kits by their
# module names.
function(velora_bench_program_place target)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
    SKIP_BUILD_RPATH OFF BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN/../drive_c/VELORA")
  target_link_options(${target} PRIVATE -Wl,--enable-new-dtags -Wl,--no-as-needed)
endfunction()

function(velora_launch_program target)
  velora_code_options(${target})
  target_include_directories(${target} PRIVATE ${VELORA_ROOT}/tools/bench)
  velora_bench_program_place(${target})
endfunction()

function(velora_shared_modules out)
  set(seen "")
  set(found "")
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue item)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    if(NOT TARGET "${item}" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(type ${item} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      list(APPEND found ${item})
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      if(type STREQUAL "INTERFACE_LIBRARY" AND property STREQUAL "LINK_LIBRARIES")
        continue()
      endif()
      get_target_property(links ${item} ${property})
      if(links)
        list(APPEND queue ${links})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
