# The product's facts for its desktop and package data, and the Debian
# packages that `cpack -G DEB` makes in the build folder:
#   tavik-sorvia_VERSION_ARCH.deb      the programs, libPixmo32.so.1, the
#                                      controls folder, demo data, manual
#                                      pages, desktop and AppStream data
#   tavik-sorvia-dev_VERSION_ARCH.deb  Pixmo32.h, pixmo32.pc and the link
#                                      libPixmo32.so, for building against
#                                      the library
# Install rules without a component belong to the first; the second's name
# their component "dev".

set(TAVIK_HOMEPAGE "https://www.dorx.org/taviksorvia/" CACHE STRING
  "The product's web site, named by the package and the AppStream data")
set(TAVIK_SCREENSHOTS "${TAVIK_HOMEPAGE}screenshots" CACHE STRING
  "Where the screenshots that the AppStream data shows are published (the PNG files of the repository)")
set(TAVIK_MAINTAINER "DORX <taviksorvia@dorx.org>" CACHE STRING "The packages' maintainer")
# The date of this build of the version, for the package's changelog and the
# AppStream release; SOURCE_DATE_EPOCH fixes it for reproducible packages.
string(TIMESTAMP TAVIK_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP TAVIK_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

# Debian wants a copyright file and a changelog in each package's doc folder.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
file(ARCHIVE_CREATE OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  PATHS ${CMAKE_BINARY_DIR}/packaging/changelog FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9 MTIME 0)
foreach(package tavik-sorvia tavik-sorvia-dev)
  set(component runtime)
  if(package MATCHES "-dev$")
    set(component dev)
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavik-sorvia)
set(CPACK_PACKAGE_VENDOR DORX)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL ${TAVIK_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TAVIK_MAINTAINER})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime dev)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The package installs under /usr whatever prefix the build folder has, and
# install rules that write files for their prefix (pixmo32.pc) see /usr, not
# the folder the package is put together in.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME tavik-sorvia)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "retail price labels and a start-screen engine
Tavik Sorvia keeps the price labels of a shop in stacks. Every label is a
filled-in copy of a template drawn for a paper format, the geometry of a
sheet of self-adhesive labels, and carries text fields, prices in DM and in
Euro, and small symbol pictures. Stacks are filled by hand or from an ODBC
data source and printed onto label sheets with a preview. German user
interface.
.
This package holds the label program TavikSorvia and its command-line
companion tavik, the start-screen engine autorun with zez, which packs its
project containers, and the GIF library Pixmo32, with demo data.")
# The libraries the programs link are found by dpkg-shlibdeps; the rest is
# what they load at run time: database drivers for the demo's data source
# and the user's, the makers' label sheets of "Aus Katalog...", fonts with
# the metrics of Arial, Qt's German texts, and the GStreamer plug-ins that
# play autorun's sounds.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS
  "libsqliteodbc, odbc-postgresql, unixodbc, glabels-data, fonts-liberation2, qt6-translations-l10n, gstreamer1.0-plugins-good")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SUGGESTS "cups, printer-driver-cups-pdf")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tavik-sorvia.lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME tavik-sorvia)

set(CPACK_DEBIAN_DEV_PACKAGE_NAME tavik-sorvia-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_DESCRIPTION "GIF library Pixmo32 of Tavik Sorvia - development files
Pixmo32 reads and writes GIF files, turns them into bitmaps with
transparency masks and plays GIF animations on threads of its own.
.
This package holds the header Pixmo32.h, the pkg-config file pixmo32.pc and
the link libPixmo32.so for building programs against the library.")
set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

include(CPack)
