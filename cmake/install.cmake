# What `cmake --install` (and the package) puts in place: the program, its
# two other names as relative links, the man page (compressed, the other
# two names as links to it), the bash completion of the three names and the
# copyright file.
include(GNUInstallDirs)

install(TARGETS zarizo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(link ${PROGRAM_LINKS})
  # The build tree's links point to "zarizo" beside them; installing a link
  # copies it as a link, so the installed ones are relative too.
  install(FILES ${CMAKE_BINARY_DIR}/${link} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

# Installed, the manual page (cmake/man_page.cmake) is compressed with
# gzip -n (no name, no time stamp: the same page gives the same bytes) and
# the other names' pages are links to it.
set(MAN_INSTALL_DIR ${CMAKE_BINARY_DIR}/man/install)
file(MAKE_DIRECTORY ${MAN_INSTALL_DIR})
set(MAN_INSTALL_FILES ${MAN_INSTALL_DIR}/zarizo.1.gz)
set(MAN_LINK_COMMANDS)
foreach(link ${PROGRAM_LINKS})
  list(APPEND MAN_INSTALL_FILES ${MAN_INSTALL_DIR}/${link}.1.gz)
  list(APPEND MAN_LINK_COMMANDS COMMAND ${CMAKE_COMMAND} -E create_symlink zarizo.1.gz ${link}.1.gz)
endforeach()
add_custom_command(OUTPUT ${MAN_INSTALL_FILES}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/man/man1/zarizo.1 ${MAN_INSTALL_DIR}/zarizo.1
  COMMAND gzip -n -9 -f ${MAN_INSTALL_DIR}/zarizo.1
  ${MAN_LINK_COMMANDS}
  WORKING_DIRECTORY ${MAN_INSTALL_DIR}
  DEPENDS ${CMAKE_BINARY_DIR}/man/man1/zarizo.1
  COMMENT "Compressing the manual page")
add_custom_target(man_page ALL DEPENDS ${CMAKE_BINARY_DIR}/man/man1/zarizo.1 ${MAN_INSTALL_FILES})
install(FILES ${MAN_INSTALL_FILES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Bash completion: one script for the three names, found by each name
# (bash-completion loads completions/<command> on first use).
set(COMPLETION_DIR ${CMAKE_BINARY_DIR}/completions)
file(MAKE_DIRECTORY ${COMPLETION_DIR})
configure_file(packaging/bash-completion/zarizo ${COMPLETION_DIR}/zarizo COPYONLY)
set(COMPLETION_FILES ${COMPLETION_DIR}/zarizo)
foreach(link ${PROGRAM_LINKS})
  file(CREATE_LINK zarizo ${COMPLETION_DIR}/${link} SYMBOLIC)
  list(APPEND COMPLETION_FILES ${COMPLETION_DIR}/${link})
endforeach()
install(FILES ${COMPLETION_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# The licence as a machine-readable copyright file, where Debian looks for it.
install(FILES packaging/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
