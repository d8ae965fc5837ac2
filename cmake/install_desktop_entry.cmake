# Run by cmake --install: writes the desktop entry with its Exec naming the
# installed desktop program, under the prefix given to the install, so that
# the entry starts the program whether or not its folder is on PATH.
# Takes VORN_DESKTOP_TEMPLATE, VORN_DESKTOP_FILE (where to write it first),
# VORN_DESKTOP_BINDIR and VORN_DESKTOP_DATADIR (as GNUInstallDirs gives them).
if(IS_ABSOLUTE "${VORN_DESKTOP_BINDIR}")
  set(program "${VORN_DESKTOP_BINDIR}/VORN_TALM")
else()
  set(program "${CMAKE_INSTALL_PREFIX}/${VORN_DESKTOP_BINDIR}/VORN_TALM")
endif()
# A prefix given relative to the folder the install runs in.
get_filename_component(program "${program}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")

# The Exec key's rules: "%" is written "%%"; a path with other characters
# than these is quoted, with a backslash before each of \ " ` $ inside the
# quotes, and every backslash doubled once more as the file's strings need.
string(REPLACE "%" "%%" VORN_EXEC "${program}")
if(NOT VORN_EXEC MATCHES "^[A-Za-z0-9/._+%-]+$")
  string(REPLACE "\\" "\\\\\\\\" VORN_EXEC "${VORN_EXEC}")
  string(REPLACE "\"" "\\\\\"" VORN_EXEC "${VORN_EXEC}")
  string(REPLACE "`" "\\\\`" VORN_EXEC "${VORN_EXEC}")
  string(REPLACE "$" "\\\\$" VORN_EXEC "${VORN_EXEC}")
  set(VORN_EXEC "\"${VORN_EXEC}\"")
endif()

configure_file("${VORN_DESKTOP_TEMPLATE}" "${VORN_DESKTOP_FILE}" @ONLY)
if(IS_ABSOLUTE "${VORN_DESKTOP_DATADIR}")
  set(folder "${VORN_DESKTOP_DATADIR}/applications")
else()
  set(folder "${CMAKE_INSTALL_PREFIX}/${VORN_DESKTOP_DATADIR}/applications")
endif()
file(INSTALL DESTINATION "${folder}" TYPE FILE FILES "${VORN_DESKTOP_FILE}")
