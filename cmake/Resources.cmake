# Resources: each module's resource scripts, compiled at build time by the
# resource compiler (tools/rc) and linked into the module.
#
# velora_resources(<target> [SCRIPTS <script.rc>...])
#   Compiles the scripts (by default <folder>/res/*.rc) into C++ sources that
#   hold the resources in the system's binary forms and register them with the
#   module, and adds them to the target. A malformed script fails the build
#   with its file and line. Scripts include the ids headers of their folder
#   and of the module's folder; the bitmaps, icons and cursors they name are
#   found beside them.
#   velora_module() calls it for every module with a res/ folder.

# rc: a host tool, built before any module. Its reading and compiling of
# scripts is a library of its own, which its tests and fuzz target use too.
# It encodes dialogs with USER's own dialog templates (dialog_templates,
# platform/windows/user).
add_library(rc_compiler STATIC
  ${VELORA_ROOT}/tools/rc/preprocessor.cpp
  ${VELORA_ROOT}/tools/rc/cursor.cpp
  ${VELORA_ROOT}/tools/rc/symbols.cpp
  ${VELORA_ROOT}/tools/rc/compiler.cpp
  $<TARGET_OBJECTS:dialog_templates>)
target_compile_options(rc_compiler PRIVATE ${VELORA_WARNINGS})
target_include_directories(rc_compiler
  PUBLIC ${VELORA_ROOT}/tools/rc
  PRIVATE ${VELORA_ROOT}/platform/windows/include)
add_executable(rc ${VELORA_ROOT}/tools/rc/main.cpp)
target_compile_options(rc PRIVATE ${VELORA_WARNINGS})
target_link_libraries(rc PRIVATE rc_compiler)

function(velora_resources target)
  cmake_parse_arguments(R "" "" "SCRIPTS" ${ARGN})
  if(NOT R_SCRIPTS)
    file(GLOB R_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/res/*.rc)
  endif()
  # A module's code lives in its objects library, so that a test program
  # linking those objects has the resources too.
  set(into ${target})
  if(TARGET ${target}_objects)
    set(into ${target}_objects)
  endif()
  # The compiled tables register with the kernel's resource calls.
  target_link_libraries(${target} PRIVATE kernel)
  if(NOT into STREQUAL target)
    target_link_libraries(${into} PRIVATE windows_headers)
  endif()
  foreach(script IN LISTS R_SCRIPTS)
    get_filename_component(script ${script} ABSOLUTE)
    get_filename_component(stem ${script} NAME_WE)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_${stem}_rc.cpp)
    add_custom_command(
      OUTPUT ${output}
      COMMAND rc -I ${CMAKE_CURRENT_SOURCE_DIR} -d ${output}.d ${script} ${output}
      DEPENDS rc ${script}
      DEPFILE ${output}.d
      COMMENT "Compiling the resources of ${script}"
      VERBATIM)
    target_sources(${into} PRIVATE ${output})
  endforeach()
endfunction()
