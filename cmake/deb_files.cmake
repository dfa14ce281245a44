# Puts the files only the Debian package has into CPack's staging tree
# before the .deb is packed (CPACK_PRE_BUILD_SCRIPTS in cmake/package.cmake):
# lintian's overrides (packaging/debian/lintian-overrides) and the Debian
# changelog, usr/share/doc/pixolan/changelog.Debian.gz, with one entry for
# the packed version, by the package's maintainer, compressed with gzip -n. Its date is
# SOURCE_DATE_EPOCH's where that is set, else that of the sources' git
# commit, else the packing time; the same sources give the same bytes.
set(version ${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(root ${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(doc_dir ${root}/${CPACK_PIXOLAN_DOC_DIR})

file(MAKE_DIRECTORY ${root}/share/lintian/overrides)
configure_file(${CPACK_PIXOLAN_SOURCE_DIR}/packaging/debian/lintian-overrides
  ${root}/share/lintian/overrides/${CPACK_PACKAGE_NAME} COPYONLY)

set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
  set(epoch "")
  find_program(GIT git)
  if(GIT)
    execute_process(COMMAND ${GIT} -C ${CPACK_PIXOLAN_SOURCE_DIR} log -1 --format=%ct
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
      set(epoch "")
    endif()
  endif()
endif()
# The date as RFC 5322 wants it, in UTC: "Sun, 13 Dec 2026 09:26:38 +0000".
if(epoch)
  set(saved "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved}")
else()
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()

file(MAKE_DIRECTORY ${doc_dir})
file(WRITE ${doc_dir}/changelog.Debian "\
${CPACK_PACKAGE_NAME} (${version}) unstable; urgency=medium

  * Package of Pixolan ${CPACK_PACKAGE_VERSION}, built from its sources with
    CMake and CPack.

 -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${date}
")
execute_process(COMMAND gzip -n -9 -f ${doc_dir}/changelog.Debian RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${doc_dir}/changelog.Debian")
endif()
