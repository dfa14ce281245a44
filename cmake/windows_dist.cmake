# Windows: the resources of zarizo.exe (version resource and application
# manifest, packaging/windows/) and the zip `make dist-windows` packs:
# pixolan-<version>-windows-x64/ with the three programs, manual.html (the
# man page made into HTML with mandoc, else groff), README-Windows.txt and
# LICENSE.txt, the texts with CR LF line ends.
enable_language(RC)
set(WIN_MANIFEST ${CMAKE_BINARY_DIR}/windows/zarizo.exe.manifest)
configure_file(packaging/windows/zarizo.exe.manifest ${WIN_MANIFEST} @ONLY)
configure_file(packaging/windows/zarizo.rc.in ${CMAKE_BINARY_DIR}/windows/zarizo.rc @ONLY)
target_sources(zarizo PRIVATE ${CMAKE_BINARY_DIR}/windows/zarizo.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/windows/zarizo.rc PROPERTIES
  OBJECT_DEPENDS ${WIN_MANIFEST})

set(DIST_NAME pixolan-${PROJECT_VERSION}-windows-x64)
set(DIST_FILES ${CMAKE_BINARY_DIR}/windows/README-Windows.txt ${CMAKE_BINARY_DIR}/windows/LICENSE.txt)
configure_file(packaging/windows/README-Windows.txt ${CMAKE_BINARY_DIR}/windows/README-Windows.txt
  @ONLY NEWLINE_STYLE CRLF)
configure_file(LICENSE ${CMAKE_BINARY_DIR}/windows/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)

# The manual as HTML, from the man page (cmake/man_page.cmake).
find_program(MANDOC mandoc)
find_program(GROFF groff)
set(MANUAL_HTML ${CMAKE_BINARY_DIR}/windows/manual.html)
if(MANDOC)
  set(MANUAL_COMMAND ${MANDOC} -T html ${CMAKE_BINARY_DIR}/man/man1/zarizo.1)
elseif(GROFF)
  set(MANUAL_COMMAND ${GROFF} -man -T html ${CMAKE_BINARY_DIR}/man/man1/zarizo.1)
else()
  set(MANUAL_COMMAND ${CMAKE_COMMAND} -E echo "make dist-windows needs mandoc or groff for the manual")
  list(APPEND MANUAL_COMMAND COMMAND ${CMAKE_COMMAND} -E false)
endif()
add_custom_command(OUTPUT ${MANUAL_HTML}
  COMMAND ${MANUAL_COMMAND} > ${MANUAL_HTML}
  DEPENDS ${CMAKE_BINARY_DIR}/man/man1/zarizo.1
  COMMENT "Writing the manual as HTML")
list(APPEND DIST_FILES ${MANUAL_HTML})

add_custom_target(dist
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${DIST_NAME} ${DIST_NAME}.zip
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DIST_NAME}
  COMMAND ${CMAKE_COMMAND} -E copy zarizo.exe ${DIST_FILES} ${DIST_NAME}
  # Stripped once and then copied: each strip would stamp its own time.
  COMMAND ${CMAKE_STRIP} ${DIST_NAME}/zarizo.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${DIST_NAME}/zarizo.exe ${DIST_NAME}/diziv.exe
  COMMAND ${CMAKE_COMMAND} -E copy ${DIST_NAME}/zarizo.exe ${DIST_NAME}/zuveve.exe
  COMMAND ${CMAKE_COMMAND} -E tar cf ${DIST_NAME}.zip --format=zip ${DIST_NAME}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS zarizo ${DIST_FILES}
  COMMENT "Packing ${DIST_NAME}.zip")
