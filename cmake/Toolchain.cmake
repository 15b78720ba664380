# How the build is driven: compiler cache and linker. Nothing here changes
# what is built, only how fast.

# ccache when it is installed (scripts/setup installs it; the build does not
# need it). Paths are hashed relative to the checkout and debug information
# names files relative to it, so every checkout of the tree shares one cache.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=.)
endif()

# The linker: mold when installed (scripts/setup installs it), else lld, else
# the compiler's default. Linking the sanitized test programs and modules is
# a good part of a clean build with the default linker.
set(VELORA_LINKER "" CACHE STRING "Linker for -fuse-ld= (empty: mold, else lld, else the default)")
include(CheckLinkerFlag)
if(VELORA_LINKER)
  set(candidates ${VELORA_LINKER})
else()
  set(candidates mold lld)
endif()
foreach(linker IN LISTS candidates)
  check_linker_flag(CXX -fuse-ld=${linker} VELORA_HAS_LINKER_${linker})
  if(VELORA_HAS_LINKER_${linker})
    add_link_options(-fuse-ld=${linker})
    break()
  endif()
endforeach()

# Test programs' own code carries line tables and function names (-g1):
# enough for the sanitizers' stack traces, and a third less compile time than
# full debug information. The code under test keeps full information; set
# VELORA_TEST_DEBUG_INFO=full to step through a test's own code as well.
set(VELORA_TEST_DEBUG_INFO "lines" CACHE STRING "Debug information of test programs' own code: lines or full")
set(VELORA_TEST_COMPILE_OPTIONS "")
if(VELORA_TEST_DEBUG_INFO STREQUAL "lines")
  set(VELORA_TEST_COMPILE_OPTIONS -g1)
endif()
