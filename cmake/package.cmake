# The Debian package (make package, or cpack -G DEB in a build tree): what
# `cmake --install` puts in place, under /usr, with the Debian changelog and
# lintian's overrides added at packing time (cmake/deb_files.cmake). make
# package packs the release build, which has the hardening flags
# (HARDENING=ON); lintian --fail-on error,warning passes it and
# hardening-check confirms the flags (make package-check).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pixolan)
set(CPACK_PACKAGE_VENDOR "The Pixolan authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "reports on picture files, renames them by template, indexes them in HTML")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "One program under three names. zarizo reads PNG, MNG, TIFF, BigTIFF,\n"
  "every JPEG, BMP, GIF, PICT, PCX, MAG/MAKI, XCF, HEIF/HEIC, AVIF, WebP,\n"
  "JPEG XL and camera RAW files and prints one line per file: format, size,\n"
  "details, and whether the file is sound.\n"
  "diziv renames pictures by a name template of date, old name, size and a\n"
  "running counter kept per directory, with an undo file. zuveve writes an\n"
  "HTML page showing the pictures.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# Whoever builds a package for others names themselves here.
set(PACKAGE_MAINTAINER "The Pixolan authors <pixolan@example.org>"
    CACHE STRING "The Debian package's maintainer: a name and an e-mail address")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PACKAGE_MAINTAINER})
# The Debian revision: the package is version-1, and its changelog is
# changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies (libc6, libstdc++6, ...) come from dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# The package's own files, written into the staging tree before it is packed.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/deb_files.cmake)
set(CPACK_PIXOLAN_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_PIXOLAN_DOC_DIR ${CMAKE_INSTALL_DOCDIR})

include(CPack)
