# quillon_windows_program_resources(<target> <description> [MANIFEST <file>])
# Gives a Windows program its version information (shown by Explorer's file
# properties, Task Manager and installers) and the program icon as icon group
# 107 (APP_ICON_RESOURCE). Does nothing in a build for another system, so every
# program calls it.
if(WIN32)
  enable_language(RC)
endif()

set(QUILLON_COPYRIGHT "Copyright 2026 the Quillon maintainers")
set(QUILLON_WINDOWS_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/quillon.ico)
# The version as the four numbers Windows wants, missing parts 0: 0.91 is 0.91.0.0.
string(REPLACE "." ";" version_parts "${PROJECT_VERSION}.0.0.0")
list(SUBLIST version_parts 0 4 version_parts)
list(JOIN version_parts "." QUILLON_WINDOWS_VERSION)

function(quillon_windows_program_resources target description)
  if(NOT WIN32)
    return()
  endif()
  # MANIFEST file: the program's application manifest, in the same script.
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "MANIFEST" "")
  set(manifest_line "")
  if(arg_MANIFEST)
    set(manifest_line "CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${arg_MANIFEST}\"")
  endif()
  string(REPLACE "." "," version_numbers "${QUILLON_WINDOWS_VERSION}")
  set(program_file ${target}${CMAKE_EXECUTABLE_SUFFIX})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program_resources.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${QUILLON_WINDOWS_ICON} ${arg_MANIFEST})
  # The icon's number is the skin's (skin/skin_resources.h).
  set_property(SOURCE ${rc} APPEND PROPERTY INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR})
endfunction()
