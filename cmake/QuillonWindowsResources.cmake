# quillon_windows_program_resources(<target> <description>)
# Gives a Windows program its version information (shown by Explorer's file
# properties, Task Manager and installers) and the program icon as icon group
# 107. Does nothing in a build for another system, so every program calls it.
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
  string(REPLACE "." "," version_numbers "${QUILLON_WINDOWS_VERSION}")
  set(program_file ${target}${CMAKE_EXECUTABLE_SUFFIX})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/program_resources.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS ${QUILLON_WINDOWS_ICON})
endfunction()
