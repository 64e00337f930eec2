# The setup program, dist/quillon-setup-VERSION-x86_64.exe, made by makensis
# from installer.nsi and the list of files this build writes. The window program
# and what only it needs (Start menu entry, .bhd file type) are in exactly when
# the build has its target.
find_program(MAKENSIS_EXECUTABLE makensis REQUIRED)

set(window_program quillon)
set(has_window_program $<TARGET_EXISTS:${window_program}>)

# Each file as NAME and SOURCE: QuillonFiles runs the script's ACTION on each.
set(installed_files
  bhd2mp4.exe $<TARGET_FILE:bhd2mp4>
  bhdinfo.exe $<TARGET_FILE:bhdinfo>
  README.txt ${CMAKE_CURRENT_SOURCE_DIR}/README.txt)
set(build_script "!define MAKER_HOST \"${QUILLON_MAKER_HOST}\"\n")
string(APPEND build_script "!define COPYRIGHT \"${QUILLON_COPYRIGHT}\"\n")
string(APPEND build_script "!define ICON \"${QUILLON_WINDOWS_ICON}\"\n")
string(APPEND build_script "!define PATH_ENTRY \"$<TARGET_FILE:path_entry>\"\n")
string(APPEND build_script "$<${has_window_program}:!define WINDOW_PROGRAM\n>")
string(APPEND build_script "!macro QuillonFiles ACTION\n")
while(installed_files)
  list(POP_FRONT installed_files name source)
  string(APPEND build_script "  !insertmacro \${ACTION} \"${name}\" \"${source}\"\n")
endwhile()
string(APPEND build_script
  "$<${has_window_program}:  !insertmacro \${ACTION} \"${window_program}.exe\" \"$<TARGET_FILE:${window_program}>\"\n>")
string(APPEND build_script "!macroend\n")
set(installer_build ${CMAKE_CURRENT_BINARY_DIR}/installer_build.nsh)
file(GENERATE OUTPUT ${installer_build} CONTENT "${build_script}")

set(setup_program ${PROJECT_BINARY_DIR}/dist/quillon-setup-${PROJECT_VERSION}-x86_64.exe)
set(makensis_warnings)
if(QUILLON_WERROR)
  set(makensis_warnings -WX)
endif()
add_custom_command(
  OUTPUT ${setup_program}
  COMMAND ${MAKENSIS_EXECUTABLE} -V2 ${makensis_warnings}
          -DVERSION=${PROJECT_VERSION} -DVERSION_NUMBERS=${QUILLON_WINDOWS_VERSION}
          -DOUTFILE=${setup_program} -DBUILD=${installer_build} ${CMAKE_CURRENT_SOURCE_DIR}/installer.nsi
  DEPENDS installer.nsi ${installer_build} README.txt ${QUILLON_WINDOWS_ICON} bhd2mp4 bhdinfo path_entry
          $<${has_window_program}:${window_program}>
  COMMENT "Making the setup program"
  VERBATIM)
add_custom_target(windows_setup ALL DEPENDS ${setup_program})
