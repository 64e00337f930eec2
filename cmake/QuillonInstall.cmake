# quillon_install_command(<target>)
# Installs a command-line tool with its man page. The page is made at build time
# by help2man from the tool's own --help and --version, so it never drifts from
# the program, plus the hand-written sections of packaging/man/<target>.h2m
# when there is one (NAME, exit status, examples).
include(GNUInstallDirs)

find_program(GZIP_EXECUTABLE gzip REQUIRED)
if(NOT CMAKE_CROSSCOMPILING)
  find_program(HELP2MAN_EXECUTABLE help2man REQUIRED)
endif()

# Compresses a man page the way Debian ships them (-n: no name or time stamp inside).
function(quillon_install_manual page source)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${page}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${GZIP_EXECUTABLE} -9nc ${source} > ${compressed}
    DEPENDS ${source}
    VERBATIM)
  add_custom_target(${page}_manual ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

function(quillon_install_command target)
  install(TARGETS ${target})
  if(CMAKE_CROSSCOMPILING)
    return()  # help2man cannot run a program built for another system
  endif()
  set(include ${PROJECT_SOURCE_DIR}/packaging/man/${target}.h2m)
  set(include_option)
  if(EXISTS ${include})
    set(include_option --include=${include})
  else()
    set(include)
  endif()
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${target}.1)
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${HELP2MAN_EXECUTABLE} --no-info ${include_option} --output=${page} $<TARGET_FILE:${target}>
    DEPENDS ${target} ${include}
    COMMENT "Writing the man page of ${target}"
    VERBATIM)
  quillon_install_manual(${target}.1 ${page})
endfunction()
