# The Debian package (make package, or cpack -G DEB in a build tree): what
# `cmake --install` puts in place, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pixolan)
set(CPACK_PACKAGE_VENDOR "The Pixolan authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "reports on picture files, renames them by template, indexes them in HTML")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "One program under three names. zarizo reads PNG, MNG, TIFF, JPEG (JFIF,\n"
  "JFXX, Exif), BMP, GIF, PICT, PCX, MAG/MAKI and XCF files and prints one\n"
  "line per file: format, size, details, and whether the file is sound.\n"
  "diziv renames pictures by a name template of date, old name, size and a\n"
  "running counter kept per directory, with an undo file. zuveve writes an\n"
  "HTML page showing the pictures.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pixolan authors")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The dependencies (libc6, libstdc++6, ...) come from dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
